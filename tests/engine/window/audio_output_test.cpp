#if BUSLINE_HAS_WINDOW
#include "engine/window/audio_output.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/window/window_harness.h"

namespace test::window {
namespace {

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

TEST_F(AudioOutputTest, WithoutASoundDeviceThePlayingSourcesStillBecomeVoices) {
    auto& audio = session().audio();
    ASSERT_TRUE(audio.open());
    EXPECT_EQ(audio.driver(), "dummy");
    frame();
    EXPECT_EQ(audio.voices(), 1u) << "the scene's looping ambience";
    ambience().stop();
    frame();
    EXPECT_EQ(audio.voices(), 0u);
    ambience().play();
    frame();
    EXPECT_EQ(audio.voices(), 1u);
}

TEST_F(AudioOutputTest, ClipsAreTheContentsWavFilesAtTheMixersRate) {
    std::string error;
    auto horn = engine::window::AudioOutput::decode(fixtures() / "window_content" / "sounds" / "win_horn.wav",
                                                    44100, error);
    ASSERT_NE(horn, nullptr) << error;
    EXPECT_NEAR(static_cast<double>(horn->samples.size()), 0.8 * 44100, 200) << "the asset's length of 0.8 s";
    EXPECT_EQ(engine::window::AudioOutput::decode("/no/such/file.wav", 44100, error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(AudioOutputTest, AClipWhoseFileIsMissingPlaysSilentlyAndIsReportedOnce) {
    auto clip = std::make_unique<engine::AudioClip>();
    clip->setName("lost_clip");
    clip->file = "lost_clip.wav";
    auto& added = static_cast<engine::AudioClip&>(engine().assets().add(std::move(clip)));
    ambience().clip = engine::Ref<engine::AudioClip>(&added);
    ambience().play();
    frames(5);
    EXPECT_EQ(logCount("sound \"lost_clip\": cannot read"), 1);
    EXPECT_EQ(session().audio().voices(), 0u);
    EXPECT_TRUE(ambience().isPlaying()) << "the game's own state is untouched";
}

}  // namespace
}  // namespace test::window
#endif
