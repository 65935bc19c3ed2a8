/*
 * Plays the engine's sounds through OpenAL, or leaves the game silent when no device or context
 * can be had. The constructor opens a system or loopback device with its context, and the
 * destructor takes both down. sync() is the per-frame path: it places the listener, matches the
 * playing sources to the voices kept from the last frame, fetches each clip's buffer, and starts,
 * updates or drops voices. buffer() fills its cache through decode(), which itself needs no OpenAL
 * context. A null context_ marks the silent state.
 */
#include "engine/window/audio_output.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/render.h"

namespace engine::window {

namespace {

// The header keeps the device as void*, so it needs no OpenAL include; the cast back happens here.
ALCdevice* asDevice(void* d) {
    return static_cast<ALCdevice*>(d);
}

// OpenAL calls go to the current context: each output makes its own current before it speaks (a test
// may have a second one open beside the window's).
void makeCurrent(void* context) {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(static_cast<ALCcontext*>(context));
}

// The three-dimensional picture's main camera is the listener; without one, the world's origin.
const SceneObject* listenerObject(Engine& engine) {
    const Camera* camera = Camera::main(engine.world());
    return camera ? &camera->object() : nullptr;
}

// Whether the machine looks as if it had somewhere to play sound: a sound card, or a sound server socket.
// Without one OpenAL Soft's own drivers fail noisily, so its null output is chosen straight away.
bool soundDeviceLikely() {
    // With the error_code overloads a path that cannot be examined counts as absent instead of
    // throwing. A true result only lets OpenAL try: the constructor still copes with a failed
    // open.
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

}  // namespace

AudioOutput::AudioOutput(Engine& engine, Device kind) : engine_(engine) {
    // The variable must be set before the device is opened, since OpenAL Soft reads it when it
    // picks its driver. A value already in the environment is left alone.
    if (kind == Device::System && !std::getenv("ALSOFT_DRIVERS") && !soundDeviceLikely())
        ::setenv("ALSOFT_DRIVERS", "null", 1);
    if (kind == Device::Loopback) {
        // Loopback is an extension, so its entry point is looked up at run time. Where it is
        // absent device_ stays null and the constructor ends in the silent state below.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device_ = open ? open(nullptr) : nullptr;
        driver_ = "loopback";
    } else {
        device_ = alcOpenDevice(nullptr);
        if (device_) {
            const ALCchar* name = alcGetString(asDevice(device_), ALC_DEVICE_SPECIFIER);
            driver_ = name ? name : "OpenAL";
            if (driver_ == "No Output")
                engine_.log().info("window: no sound device found; the game plays silently");
        }
    }
    if (device_) {
        // OpenAL takes name and value pairs closed by a 0. They fix the loopback format to the
        // 16-bit stereo that render() sizes its buffer for; a system device gets null and picks
        // its own format.
        std::vector<ALCint> attributes;
        if (kind == Device::Loopback)
            attributes = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          ALC_FREQUENCY,
                          kLoopbackRate,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          0};
        context_ = alcCreateContext(asDevice(device_), attributes.empty() ? nullptr : attributes.data());
    }
    // Reached when either the device or the context failed. The driver name is overwritten too, so
    // a failed loopback does not pass for an open one.
    if (!context_) {
        if (device_) alcCloseDevice(asDevice(device_));
        device_ = nullptr;
        driver_ = "none";
        engine_.log().info("window: no sound device found; the game plays silently");
        return;
    }
    // The distance model belongs to the current context, so the context has to be made current
    // first.
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    // Spatial sounds fade with distance from their full volume near the listener.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

AudioOutput::~AudioOutput() {
    if (!context_) return;
    makeCurrent(context_);
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // holds.
    for (auto& [source, v] : voices_)
        alDeleteSources(1, &v.source);
    for (auto& [file, id] : buffers_)
        if (id) alDeleteBuffers(1, &id);
    // The context is released before it is destroyed, and the device closes last, since it cannot
    // close while it has a context.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(asDevice(device_));
}

// Asks OpenAL for each state instead of returning the map's size: a clip that has run out keeps
// its voice until a sync() no longer finds its source among the playing ones.
std::size_t AudioOutput::voices() const {
    if (!context_) return 0;
    makeCurrent(context_);
    std::size_t n = 0;
    for (const auto& [source, v] : voices_) {
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++n;
    }
    return n;
}

std::vector<std::int16_t> AudioOutput::render(int frames) {
    // Two samples per frame, left and right: 441 frames give 882 samples, 10 ms at the loopback
    // rate. Without a loopback device the caller gets this buffer as zeros, which is silence of
    // the length asked for.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 0);
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(asDevice(device_), "alcRenderSamplesSOFT"));
    if (!context_ || driver_ != "loopback" || !renderSamples) return out;
    makeCurrent(context_);
    renderSamples(asDevice(device_), out.data(), frames);
    return out;
}

std::shared_ptr<const ClipSamples> AudioOutput::decode(const std::filesystem::path& file,
                                                       std::string& error) {
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &data, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    // Mono, so that OpenAL can place it; 16-bit, which every OpenAL takes.
    SDL_AudioCVT cvt;
    // The source and target rates are the same, so only the sample format and channel count
    // change; OpenAL adapts the rate on playback.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, wav.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size. 1000 bytes of
    // 8-bit mono need len_mult 2, hence 2000 bytes.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(work.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // len_cvt is only filled in by a conversion. 4000 bytes of 16-bit stereo become 2000 bytes, or
    // 1000 mono samples; a file already in the target format keeps its loaded length.
    int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    auto clip = std::make_shared<ClipSamples>();
    clip->rate = wav.freq;
    clip->samples.resize(static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(std::int16_t));
    return clip;
}

// Returns the clip's OpenAL buffer, decoding on first use. A failure is cached as 0 as well, so
// that sync(), which asks every frame, does not read the file and log the error again each time.
unsigned AudioOutput::buffer(const AudioClip& c) {
    auto it = buffers_.find(c.file);
    if (it != buffers_.end()) return it->second;
    ALuint id = 0;
    if (c.file.empty()) {
        engine_.log().error("sound \"" + c.name() + "\" has no file; it plays silently");
    } else {
        std::string error;
        std::filesystem::path path = engine_.config().contentDir / "sounds" / c.file;
        // A file that decodes to nothing is treated as unreadable. alBufferData copies the
        // samples, so they may be freed when this block ends.
        if (auto samples = decode(path, error); samples && !samples->samples.empty()) {
            alGenBuffers(1, &id);
            alBufferData(id, AL_FORMAT_MONO16, samples->samples.data(),
                         static_cast<ALsizei>(samples->samples.size() * sizeof(std::int16_t)), samples->rate);
        } else {
            engine_.log().error("sound \"" + c.name() + "\": cannot read " + path.string() + " (" +
                                (samples ? "no samples" : error) + ")");
        }
    }
    buffers_[c.file] = id;
    return id;
}

void AudioOutput::placeListener() {
    const SceneObject* ear = listenerObject(engine_);
    glm::vec3 at = ear ? ear->transform().position() : glm::vec3(0.0f);
    glm::vec3 forward = ear ? ear->transform().forward() : glm::vec3(0, 0, -1);
    glm::vec3 up = ear ? ear->transform().up() : glm::vec3(0, 1, 0);
    // OpenAL expects six floats, the forward vector followed by the up vector.
    ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, at.x, at.y, at.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioOutput::update(Voice& v, const AudioSource& s, float global) {
    alSourcef(v.source, AL_GAIN, std::clamp(s.volume * global, 0.0f, 2.0f));
    // The lower bound keeps the pitch above zero, so a very low value slows the sound but does not
    // freeze it.
    alSourcef(v.source, AL_PITCH, std::clamp(s.pitch, 0.05f, 4.0f));
    alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    if (s.spatial) {
        glm::vec3 p = s.object().transform().position();
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(v.source, AL_POSITION, p.x, p.y, p.z);
        // Up to the reference distance the sound has its full gain. With minDistance 5 and
        // maxDistance 50, a source 20 away gets 5 / (5 + 15) = 0.25 of it, and from 50 on it stays
        // at 0.1 instead of fading out.
        alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(0.1f, s.minDistance));
        alSourcef(v.source, AL_MAX_DISTANCE, std::max(s.minDistance, s.maxDistance));
    } else {
        // Position zero relative to the listener means no panning or fading. Both branches set the
        // flag and the position each frame, so a voice can switch between the two modes.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0, 0, 0);
    }
}

void AudioOutput::sync() {
    if (!context_) return;
    makeCurrent(context_);
    placeListener();
    const float global = engine_.audio().volume();
    // Voices still in use move from voices_ to next, so what remains in voices_ after the loop
    // belongs to sources that no longer play.
    std::map<const AudioSource*, Voice> next;
    for (AudioSource* s : engine_.audio().playing()) {
        const AudioClip* c = s->clip.get();
        ALuint id = c ? buffer(*c) : 0;
        // A source without a usable clip is skipped before its voice is moved, so a voice it had
        // earlier is stopped with the leftovers.
        if (!id) continue;
        Voice v;
        if (auto it = voices_.find(s); it != voices_.end()) {
            v = it->second;
            voices_.erase(it);
        } else {
            alGenSources(1, &v.source);
        }
        // A source played again, or given another clip, starts over.
        bool restart = v.clip != c || v.playCount != s->playCount();
        // A new voice has a null clip, which differs from c, so it starts here too. The stop comes
        // first because OpenAL does not allow changing the buffer of a playing source.
        if (restart) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, static_cast<ALint>(id));
            v.clip = c;
            v.playCount = s->playCount();
        }
        // Settings go in before the play call, so the first samples already have the right volume
        // and place.
        update(v, *s, global);
        if (restart) alSourcePlay(v.source);
        next[s] = v;
    }
    // Sources that stopped playing in the game stop here too.
    for (auto& [source, v] : voices_) {
        // Only the OpenAL handle is used here; the map's key is not followed, so the AudioSource
        // need not exist any more.
        alSourceStop(v.source);
        alDeleteSources(1, &v.source);
    }
    voices_.swap(next);
}

}  // namespace engine::window
