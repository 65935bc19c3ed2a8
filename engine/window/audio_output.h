// Sound through OpenAL Soft: every frame the playing sound sources (engine/audio/audio.h) become OpenAL
// sources with the source's volume times the global volume and the source's pitch, so the engine sound
// follows the vehicle controller. Spatial sources (the engine, the horn, indicators, doors, traffic, a
// crossing's bell) sound from their object's place as heard from the camera that shows the scene; the
// others play beside the listener. Clips are WAV files under content/sounds, decoded once to mono.
//
// With no sound device the game plays silently: nothing reports an error after the one line that says
// so. Tests open OpenAL Soft's null output (ALSOFT_DRIVERS=null), which plays like a real device, or a
// loopback device whose samples they read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class AudioClip;
class AudioSource;
}  // namespace engine

namespace engine::window {

// Decoded sound: mono 16-bit samples at the file's rate.
struct ClipSamples {
    std::vector<std::int16_t> samples;
    int rate = 44100;
};

class AudioOutput {
public:
    enum class Device { System, Loopback };
    explicit AudioOutput(Engine& engine, Device device = Device::System);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Once a frame, after the engine's frame.
    void sync();
    bool open() const { return context_ != nullptr; }
    const std::string& driver() const { return driver_; }
    // The sources that OpenAL is playing now.
    std::size_t voices() const;
    // A loopback device only: the next `frames` stereo frames (interleaved, 16-bit) of what is heard.
    std::vector<std::int16_t> render(int frames);
    static constexpr int kLoopbackRate = 44100;

    // Decodes a WAV file to mono 16-bit samples; null when it cannot be read.
    static std::shared_ptr<const ClipSamples> decode(const std::filesystem::path& file, std::string& error);

private:
    struct Voice {
        unsigned source = 0;  // ALuint
        unsigned playCount = 0;
        const void* clip = nullptr;
    };
    unsigned buffer(const AudioClip& clip);  // 0: silent
    void placeListener();
    void update(Voice& v, const AudioSource& s, float global);

    Engine& engine_;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::string driver_;
    std::map<std::string, unsigned> buffers_;  // by file; 0: unreadable
    std::map<const AudioSource*, Voice> voices_;
};

}  // namespace engine::window
