// Sound: sound sources that play clips, and one global volume. Headless runs keep the state; the window
// build mixes the playing sources through its audio output.
#pragma once

#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource;

class Audio {
public:
    float volume() const { return volume_; }
    void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    void reset() { volume_ = 1; }

    // Advances playing sources by real time; a non-looping source stops at the end of its clip.
    void advance(double realDelta);
    const std::vector<AudioSource*>& playing() const { return playing_; }

private:
    friend class AudioSource;
    float volume_ = 1;
    std::vector<AudioSource*> playing_;
};

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;  // a sound object: plays while its object is active
    // A sound that comes from where its object is (the engine, the horn, a level crossing's bell); the
    // others (clicks, announcements, prompts) sound the same wherever the listener is.
    bool spatial = false;
    float minDistance = 6.0f;    // metres within which a spatial sound plays at its full volume
    float maxDistance = 160.0f;  // metres beyond which it gets no quieter

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    double playhead() const { return playhead_; }
    // Increases every time play() starts the clip again; the audio output uses it to restart voices.
    unsigned playCount() const { return playCount_; }

    ~AudioSource() override;
    void onEnable() override;
    void onDisable() override;
    static void reflect(TypeBuilder<AudioSource>& t);

private:
    friend class Audio;
    bool playing_ = false;
    double playhead_ = 0;
    unsigned playCount_ = 0;
};

void registerAudioTypes();

}  // namespace engine
