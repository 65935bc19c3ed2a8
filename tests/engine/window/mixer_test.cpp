/*
 * Checks the mixer by handing it voice requests, pulling a few frames and comparing single output
 * values with hand-worked ones. Output is interleaved stereo, so frame f has its left value at
 * index 2f. A mixer keeps playback positions between calls, so the order of setVoices and mix
 * within a test matters.
 */
#if BUSLINE_HAS_WINDOW
#include "engine/window/mixer.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using engine::window::ClipSamples;
using engine::window::Mixer;
using engine::window::VoiceRequest;

// A clip whose sample i has the value (i + 1) / 100, so the mixed output tells where a voice is.
std::shared_ptr<const ClipSamples> ramp(int n) {
    auto c = std::make_shared<ClipSamples>();
    for (int i = 0; i < n; ++i)
        c->samples.push_back(static_cast<float>(i + 1) / 100.0f);
    return c;
}

std::vector<float> mix(Mixer& m, int frames) {
    // The 7.0 filler lies outside the mixed range, so a frame left unwritten, or added to instead
    // of overwritten, fails the checks, silence included.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 7.0f);
    m.mix(out.data(), frames);
    return out;
}

// Only its address matters here: it identifies the source a voice belongs to.
const int kSource = 0;

TEST(Mixer, PlaysTheClipWithItsGainOnBothChannels) {
    Mixer m;
    m.setVoices({{&kSource, ramp(10), 1, 0.5f, 1.0f, false}});
    auto out = mix(m, 3);
    EXPECT_FLOAT_EQ(out[0], 0.005f);
    EXPECT_FLOAT_EQ(out[1], 0.005f);
    EXPECT_FLOAT_EQ(out[4], 0.015f);
}

TEST(Mixer, AVoiceGoesOnAcrossFramesAndStartsOverWhenPlayedAgain) {
    Mixer m;
    auto clip = ramp(10);
    m.setVoices({{&kSource, clip, 1, 1.0f, 1.0f, false}});
    mix(m, 4);
    m.setVoices({{&kSource, clip, 1, 1.0f, 1.0f, false}});  // the same play: carries on
    // Four frames used up samples 0 to 3, so the next is sample 4: 5 / 100.
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.05f);
    m.setVoices({{&kSource, clip, 2, 1.0f, 1.0f, false}});  // played again
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.01f);
}

TEST(Mixer, AClipEndsOrLoopsAndAStoppedSourceFallsSilent) {
    Mixer m;
    auto clip = ramp(3);
    m.setVoices({{&kSource, clip, 1, 1.0f, 1.0f, false}});
    auto once = mix(m, 5);
    EXPECT_FLOAT_EQ(once[4], 0.03f);
    EXPECT_FLOAT_EQ(once[6], 0.0f) << "after the end";

    // A second address makes this a new voice, which starts at sample 0; frame 3 of the
    // three-sample clip then wraps to 0.01.
    int looping = 0;
    m.setVoices({{&looping, clip, 1, 1.0f, 1.0f, true}});
    auto loop = mix(m, 5);
    EXPECT_FLOAT_EQ(loop[6], 0.01f) << "back at the start";

    m.setVoices({});
    EXPECT_EQ(m.voiceCount(), 0u);
    auto silent = mix(m, 2);
    EXPECT_EQ(std::accumulate(silent.begin(), silent.end(), 0.0f), 0.0f);
}

TEST(Mixer, PitchChangesThePlaybackSpeedAndLoudVoicesAreClipped) {
    Mixer m;
    m.setVoices({{&kSource, ramp(10), 1, 1.0f, 2.0f, false}});
    auto fast = mix(m, 3);
    // At pitch 2, frame 1 reads sample 2 and frame 2 reads sample 4.
    EXPECT_FLOAT_EQ(fast[2], 0.03f) << "every other sample";
    EXPECT_FLOAT_EQ(fast[4], 0.05f);

    Mixer half;
    half.setVoices({{&kSource, ramp(10), 1, 1.0f, 0.5f, false}});
    std::vector<float> out(4);
    half.mix(out.data(), 2);
    // Frame 1 sits at position 0.5: (0.01 + 0.02) / 2.
    EXPECT_FLOAT_EQ(out[2], 0.015f) << "half way between two samples";

    auto loud = std::make_shared<ClipSamples>(ClipSamples{{0.9f}});
    int a = 0, b = 0;
    Mixer sum;
    // Separate sources sound together: 0.9 + 0.9 = 1.8, limited to 1.
    sum.setVoices({{&a, loud, 1, 1.0f, 1.0f, true}, {&b, loud, 1, 1.0f, 1.0f, true}});
    EXPECT_FLOAT_EQ(mix(sum, 1)[0], 1.0f);
}

}  // namespace
#endif
