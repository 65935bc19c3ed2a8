/*
 * Checks how playing audio sources of the game turn into sound, without needing a sound card. Some
 * tests step the session's frames and look at the number of voices and the log; one decodes files
 * directly. The last opens a second output on a loopback device, syncs it by hand and measures the
 * rendered samples for each ear.
 */
#if BUSLINE_HAS_WINDOW
#include "engine/window/audio_output.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/window/window_harness.h"

namespace test::window {
namespace {

using engine::window::AudioOutput;

class AudioOutputTest : public WindowTest {
protected:
    engine::AudioSource& ambience() {
        return *engine().world().find("Ambience")->getComponent<engine::AudioSource>();
    }
    int logCount(const std::string& text) {
        int n = 0;
        for (auto& l : engine().log().lines())
            n += l.text.find(text) != std::string::npos;
        return n;
    }
};

// The loudness of each channel of a stretch of stereo sound.
struct Loudness {
    double left = 0, right = 0;
};
// Root mean square per channel of interleaved left and right samples. For {300, 0, -300, 0} the
// left sum is 180000 over 2 frames, giving 300, and the right gives 0. Empty input gives 0 for
// both, because the divisor is at least 1.
Loudness loudness(const std::vector<std::int16_t>& stereo) {
    Loudness l;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        // Multiplied as double, since a sum of 16-bit squares would soon overflow an int.
        l.left += double(stereo[i]) * stereo[i];
        l.right += double(stereo[i + 1]) * stereo[i + 1];
    }
    std::size_t frames = std::max<std::size_t>(1, stereo.size() / 2);
    return {std::sqrt(l.left / double(frames)), std::sqrt(l.right / double(frames))};
}

TEST_F(AudioOutputTest, WithoutASoundCardThePlayingSourcesStillBecomeOpenAlSources) {
    auto& audio = session().audio();
    ASSERT_TRUE(audio.open()) << "OpenAL Soft's null output";
    frame();
    EXPECT_EQ(audio.voices(), 1u) << "the scene's looping ambience";
    // Voices follow the source's state only when a frame runs, so each change is followed by one.
    ambience().stop();
    frame();
    EXPECT_EQ(audio.voices(), 0u);
    ambience().play();
    frame();
    EXPECT_EQ(audio.voices(), 1u);
}

TEST_F(AudioOutputTest, ClipsAreTheContentsWavFilesInMono) {
    std::string error;
    auto horn = AudioOutput::decode(fixtures() / "window_content" / "sounds" / "win_horn.wav", error);
    ASSERT_NE(horn, nullptr) << error;
    // Mono has one sample per moment, so the count is length times rate: at 44100 it would be
    // 35280. Stereo data would give twice that and fail.
    EXPECT_NEAR(static_cast<double>(horn->samples.size()), 0.8 * horn->rate, 200)
        << "the asset's length of 0.8 s";
    EXPECT_EQ(AudioOutput::decode("/no/such/file.wav", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(AudioOutputTest, AClipWhoseFileIsMissingPlaysSilentlyAndIsReportedOnce) {
    auto clip = std::make_unique<engine::AudioClip>();
    clip->setName("lost_clip");
    clip->file = "lost_clip.wav";
    // The assets take over the clip, so the test goes on with the reference they return.
    auto& added = static_cast<engine::AudioClip&>(engine().assets().add(std::move(clip)));
    ambience().clip = engine::Ref<engine::AudioClip>(&added);
    ambience().play();
    // Several frames give the missing file several chances to be reported, yet the log may hold
    // one line.
    frames(5);
    EXPECT_EQ(logCount("sound \"lost_clip\": cannot read"), 1);
    EXPECT_EQ(session().audio().voices(), 0u);
    EXPECT_TRUE(ambience().isPlaying()) << "the game's own state is untouched";
}

// What the camera hears, through a loopback device: a spatial sound comes from its side and fades with
// distance; a plain one sounds the same on both sides; the global volume scales everything.
TEST_F(AudioOutputTest, ASpatialSoundIsHeardFromWhereItIsSeenFrom) {
    AudioOutput ears(engine(), AudioOutput::Device::Loopback);
    ASSERT_TRUE(ears.open()) << "OpenAL Soft's loopback device";
    // Sets every property it depends on, so measurements do not affect one another. No frames run
    // here, so sync() has to carry the changes over. The first 1/20 s is thrown away and the next
    // 1/5 s measured.
    auto heard = [&](glm::vec3 at, bool spatial) {
        ambience().object().transform().setPosition(at);
        ambience().spatial = spatial;
        ambience().volume = 1.0f;
        ears.sync();
        ears.render(AudioOutput::kLoopbackRate / 20);  // let the change settle
        return loudness(ears.render(AudioOutput::kLoopbackRate / 5));
    };
    // The main camera stands at (0, 3, 10) looking north (-Z): its right is east (+X).
    Loudness west = heard({-8, 3, 10}, true);
    Loudness east = heard({8, 3, 10}, true);
    EXPECT_GT(west.left, west.right * 2) << "a sound to the west is heard on the left";
    EXPECT_GT(east.right, east.left * 2) << "and one to the east on the right";
    Loudness far = heard({80, 3, 10}, true);
    EXPECT_LT(far.right, east.right * 0.5) << "ten times as far is quieter";
    // Same place as the faint sound before; without the spatial flag neither side nor distance
    // counts.
    Loudness plain = heard({80, 3, 10}, false);
    EXPECT_NEAR(plain.left, plain.right, plain.left * 0.05) << "a plain sound is in the middle";
    // Two silent channels would also be equal, so this makes sure something was heard.
    EXPECT_GT(plain.left, 100);
    engine().audio().setVolume(0);
    Loudness muted = heard({8, 3, 10}, true);
    EXPECT_LT(muted.left + muted.right, (east.left + east.right) * 0.01) << "the global volume";
}

}  // namespace
}  // namespace test::window
#endif
