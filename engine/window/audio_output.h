// Sound through SDL2 audio: every frame the playing sound sources (engine/audio/audio.h) become the
// mixer's voices, with the source's volume times the global volume and the source's pitch, so the engine
// sound follows the vehicle controller. Clips are WAV files under content/sounds, decoded once.
//
// With no sound device the game plays silently: SDL's dummy driver takes the samples, and nothing
// reports an error after the one line that says so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/window/mixer.h"

namespace engine {
class Engine;
class AudioClip;
}  // namespace engine

namespace engine::window {

class AudioOutput {
public:
    explicit AudioOutput(Engine& engine);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Once a frame, after the engine's frame.
    void sync();
    bool open() const { return device_ != 0; }
    const std::string& driver() const { return driver_; }
    std::size_t voices() const;

    // Decodes a WAV file to the mixer's format (mono float); null when it cannot be read.
    static std::shared_ptr<const ClipSamples> decode(const std::filesystem::path& file, int sampleRate,
                                                     std::string& error);

private:
    std::shared_ptr<const ClipSamples> clip(const AudioClip& clip);
    static void callback(void* self, std::uint8_t* stream, int bytes);

    Engine& engine_;
    Mixer mixer_;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID
    std::string driver_;
    std::map<std::string, std::shared_ptr<const ClipSamples>> clips_;  // by file; null: unreadable
};

}  // namespace engine::window
