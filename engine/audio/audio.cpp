/*
 * Keeps a list of the sources now playing and moves their playheads by real time. Sources enter it
 * in play() and leave it in stop() or on destruction, with playing_ on the source matching its
 * presence in the list.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine {

void Audio::advance(double realDelta) {
    // Walks a copy, since stop() erases from the list.
    auto playing = playing_;
    for (AudioSource* s : playing) {
        s->playhead_ += realDelta * s->pitch;
        float length = s->clip ? s->clip->length : 0.0f;
        // Looping sources and those without a clip length run until stopped, their playhead
        // growing without wrapping. Otherwise, length 3 at pitch 2 ends after 1.5 seconds.
        if (s->loop || length <= 0) continue;
        if (s->playhead_ >= length) s->stop();
    }
}

AudioSource::~AudioSource() {
    // The list holds raw pointers, so a destroyed source must leave it.
    if (playing_) std::erase(engine().audio().playing_, this);
}

void AudioSource::play() {
    playhead_ = 0;
    ++playCount_;
    // Playing again restarts from 0 without a second list entry.
    if (!playing_) {
        playing_ = true;
        engine().audio().playing_.push_back(this);
    }
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    std::erase(engine().audio().playing_, this);
}

void AudioSource::onEnable() {
    // Applies at each enable, not just the first.
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatial", &AudioSource::spatial)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .property<bool>(
            "playing", [](const AudioSource& s) { return s.isPlaying(); },
            [](AudioSource& s, bool on) { on ? s.play() : s.stop(); });
}

void registerAudioTypes() {
    types().add<AudioSource>("AudioSource");
}

}  // namespace engine
