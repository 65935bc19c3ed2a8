#include "engine/window/audio_output.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"

namespace engine::window {

namespace {

constexpr int kSampleRate = 44100;

// Whether the machine looks as if it had somewhere to play sound: a sound card, or a sound server socket.
// Without one SDL's own drivers fail noisily, so the dummy driver is chosen straight away.
bool soundDeviceLikely() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    return false;
}

SDL_AudioDeviceID openDevice(void* self, SDL_AudioCallback cb) {
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = cb;
    want.userdata = self;
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

}  // namespace

AudioOutput::AudioOutput(Engine& engine) : engine_(engine), mixer_(kSampleRate) {
    if (!std::getenv("SDL_AUDIODRIVER") && !soundDeviceLikely()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = openDevice(this, &AudioOutput::callback);
    if (device_ == 0) {
        // No device after all: play into the dummy driver, which drains the samples like a real one.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = openDevice(this, &AudioOutput::callback);
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "none";
    if (device_ == 0) {
        engine_.log().info(std::string("window: no sound output (") + SDL_GetError() +
                           "); the game plays silently");
        return;
    }
    if (driver_ == "dummy") engine_.log().info("window: no sound device found; the game plays silently");
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    out->mixer_.mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

std::size_t AudioOutput::voices() const {
    if (!device_) return 0;
    SDL_LockAudioDevice(device_);
    std::size_t n = mixer_.voiceCount();
    SDL_UnlockAudioDevice(device_);
    return n;
}

std::shared_ptr<const ClipSamples> AudioOutput::decode(const std::filesystem::path& file, int sampleRate,
                                                       std::string& error) {
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &buffer, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, sampleRate) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    auto clip = std::make_shared<ClipSamples>();
    clip->samples.resize(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
    return clip;
}

std::shared_ptr<const ClipSamples> AudioOutput::clip(const AudioClip& c) {
    auto it = clips_.find(c.file);
    if (it != clips_.end()) return it->second;
    std::shared_ptr<const ClipSamples> samples;
    if (c.file.empty()) {
        engine_.log().error("sound \"" + c.name() + "\" has no file; it plays silently");
    } else {
        std::string error;
        std::filesystem::path path = engine_.config().contentDir / "sounds" / c.file;
        samples = decode(path, kSampleRate, error);
        if (!samples)
            engine_.log().error("sound \"" + c.name() + "\": cannot read " + path.string() + " (" + error +
                                ")");
    }
    clips_[c.file] = samples;
    return samples;
}

void AudioOutput::sync() {
    if (!device_) return;
    std::vector<VoiceRequest> voices;
    const float global = engine_.audio().volume();
    for (AudioSource* s : engine_.audio().playing()) {
        const AudioClip* c = s->clip.get();
        if (!c) continue;
        voices.push_back({s, clip(*c), s->playCount(), s->volume * global, s->pitch, s->loop});
    }
    SDL_LockAudioDevice(device_);
    mixer_.setVoices(voices);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace engine::window
