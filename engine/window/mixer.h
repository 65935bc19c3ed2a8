// Mixes the playing sound sources into the output stream. The game thread describes, once a frame, which
// sources play with which clip, gain, pitch and loop flag; the audio thread pulls mixed samples. A voice
// keeps its place in the clip from frame to frame and starts over when its source was played again
// (its play count changed). The mixer itself never touches game state.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine::window {

// Decoded sound: mono float samples at the mixer's rate.
struct ClipSamples {
    std::vector<float> samples;
};

struct VoiceRequest {
    const void* source = nullptr;  // identity of the sound source
    std::shared_ptr<const ClipSamples> clip;
    unsigned playCount = 0;
    float gain = 1;   // source volume times the global volume
    float pitch = 1;  // playback speed
    bool loop = false;
};

class Mixer {
public:
    explicit Mixer(int sampleRate = 44100) : sampleRate_(sampleRate) {}

    // Game thread (under the device lock): the sources playing this frame. Voices of sources missing
    // from the list stop.
    void setVoices(const std::vector<VoiceRequest>& voices);
    // Audio thread: adds `frames` stereo frames (interleaved) into `out`, which is cleared first.
    void mix(float* out, int frames);

    int sampleRate() const { return sampleRate_; }
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceRequest request;
        double position = 0;  // in samples
        bool finished = false;
    };
    int sampleRate_;
    std::unordered_map<const void*, Voice> voices_;
};

}  // namespace engine::window
