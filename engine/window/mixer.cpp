/*
 * Keeps one voice per sound source and sums them into a stereo stream. setVoices rebuilds the
 * table that mix reads and advances, and neither takes a lock, so the caller must keep them from
 * overlapping.
 */
#include "engine/window/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::window {

void Mixer::setVoices(const std::vector<VoiceRequest>& requests) {
    std::unordered_map<const void*, Voice> next;
    for (const VoiceRequest& r : requests) {
        // mix relies on this: it dereferences the clip and wraps by its length.
        if (!r.clip || r.clip->samples.empty()) continue;
        auto it = voices_.find(r.source);
        Voice v;
        // The finished flag is carried over too, so a one-shot that has ended stays silent until
        // its play count changes.
        if (it != voices_.end() && it->second.request.playCount == r.playCount &&
            it->second.request.clip == r.clip) {
            v = it->second;  // carries on where it was
        }
        // Set after the copy, so a new gain, pitch or loop flag acts mid-clip.
        v.request = r;
        next[r.source] = std::move(v);
    }
    voices_.swap(next);
}

void Mixer::mix(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    for (auto& [source, v] : voices_) {
        if (v.finished) continue;
        const std::vector<float>& s = v.request.clip->samples;
        const double length = static_cast<double>(s.size());
        // The lower limit keeps the position moving forwards.
        const double step = std::clamp(static_cast<double>(v.request.pitch), 0.05, 4.0);
        const float gain = std::clamp(v.request.gain, 0.0f, 2.0f);
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.request.loop) {
                    v.finished = true;
                    break;
                }
                // Keeps the overshoot: in 100 samples, 101.5 becomes 1.5.
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbouring samples (a loop wraps to its start).
            auto i0 = static_cast<std::size_t>(v.position);
            std::size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.request.loop ? 0 : i0);
            float t = static_cast<float>(v.position - static_cast<double>(i0));
            float sample = (s[i0] * (1.0f - t) + s[i1] * t) * gain;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
            v.position += step;
        }
    }
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine::window
