// Holds of game time: the time scale is 0 while anyone holds the game still, each hold is released only by
// its owner, holds of destroyed owners go with them, and an unexplained stop is broken after 30 s.
#include <gtest/gtest.h>

#include "engine/core/test_support.h"

namespace {

using test::Recorder;

class TimeHoldsTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The base makes the engine, so it has to run before the launch. The tests then start with
        // the first scene already one frame old.
        EngineTest::SetUp();
        engine().launch();
        frames(1);
    }
    engine::TimeHolds& holds() { return engine().time().holds(); }
    float scale() { return engine().time().timeScale(); }
    // Adding 0.5 rounds to the nearest whole frame, where a bare cast would lose one whenever the
    // product falls just below it. 29.5 s gives 1770 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(TimeHoldsTest, theScaleIsZeroWhileAnyoneHoldsAndEachOwnerReleasesOnlyItsOwnHold) {
    auto& a = recorder("A");
    auto& b = recorder("A/B");
    engine().time().setTimeScale(0.5f);
    holds().take(a, "pause");
    holds().take(b, "advert");
    holds().take(a, "pause");  // asked again: still one hold
    EXPECT_FLOAT_EQ(scale(), 0.0f);
    EXPECT_FLOAT_EQ(engine().time().ownScale(), 0.5f) << "the game's own scale is kept apart";
    // A release must match both the owner and the reason. The return value says whether a hold was
    // removed.
    EXPECT_FALSE(holds().release(b, "pause")) << "B holds no pause";
    EXPECT_TRUE(holds().release(a, "pause"));
    EXPECT_FLOAT_EQ(scale(), 0.0f) << "B still holds";
    // This changes only the game's own scale, from 0.5 to 1. It shows once the last hold is gone,
    // which is why the final check expects 1 and not 0.5.
    engine().time().setTimeScale(1);  // a scene start sets the game's own scale, not the holds
    EXPECT_FLOAT_EQ(scale(), 0.0f);
    EXPECT_EQ(holds().describe(), (std::vector<std::string>{"Recorder (A/B): advert"}));
    EXPECT_TRUE(holds().release(b, "advert"));
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(TimeHoldsTest, gameTimeStandsStillWhileHeld) {
    int ticks = 0;
    auto& a = recorder("A");
    // The routine waits on game time, so the 3 held seconds must not bring its 1 s wait any closer
    // to its end.
    a.startRoutine(a.count(1.0, false, &ticks));
    holds().take(a, "pause");
    seconds(3);
    EXPECT_EQ(ticks, 0);
    // Returns how many holds were removed.
    EXPECT_EQ(holds().releaseAll(a), 1);
    seconds(1);
    // Exactly one tick: the held seconds are neither counted nor caught up afterwards.
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimeHoldsTest, theHoldsOfADestroyedOwnerGoWithIt) {
    holds().take(recorder("A"), "pause");
    holds().take(recorder("A/B"), "advert");
    holds().take(recorder("Keeper"), "offline");
    engine().world().destroy(*engine().world().find("A/B"));
    // Read without running a frame, so the destroyed owner's hold must already be gone.
    EXPECT_EQ(holds().describe(),
              (std::vector<std::string>{"Recorder (A): pause", "Recorder (Keeper): offline"}));
    engine().loadSceneNow("second");
    EXPECT_EQ(holds().describe(), (std::vector<std::string>{"Recorder (Keeper): offline"}))
        << "a new scene leaves no hold of the old one's objects; a surviving object keeps its own";
}

TEST_F(TimeHoldsTest, aLaunchStartsWithNoHolds) {
    holds().take(recorder("A"), "pause");
    engine().launch();
    EXPECT_FALSE(holds().any());
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

TEST_F(TimeHoldsTest, thirtySecondsHeldWithNothingExplainingItAreLoggedAndBroken) {
    bool panelUp = true;
    // The explanation captures `panelUp` by reference, so the test can change the answer while the
    // hold is in place.
    holds().take(recorder("A"), "pause", [&] { return panelUp; });
    holds().take(recorder("A/B"), "advert");
    // Twice the limit. The advert hold has no explanation, so one explained hold is enough to keep
    // all of them.
    seconds(60);
    EXPECT_FLOAT_EQ(scale(), 0.0f) << "explained by A's panel: no dead end";
    panelUp = false;
    // 29.5 s stays just short of the limit, and the further second makes 30.5 s and crosses it.
    seconds(29.5);
    EXPECT_FLOAT_EQ(scale(), 0.0f);
    seconds(1);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    ASSERT_TRUE(
        logHas("game time stood still for 30 s with nothing on screen to explain it; released the holds "
               "of Recorder (A): pause, Recorder (A/B): advert"));
    for (auto& l : engine().log().lines())
        if (l.text.find("game time stood still") != std::string::npos) {
            EXPECT_EQ(l.level, engine::Log::Level::Error);
        }
}

TEST_F(TimeHoldsTest, theDeadEndClockStartsAgainWhenAnExplanationShowsOrTheHoldsEnd) {
    bool panelUp = false;
    auto& a = recorder("A");
    holds().take(a, "pause", [&] { return panelUp; });
    // There are 40 s without an explanation in all, but the explained frame in the middle splits
    // them into two runs of 20 s, each under 30.
    seconds(20);
    panelUp = true;
    frames(1);
    panelUp = false;
    seconds(20);
    EXPECT_TRUE(holds().any()) << "the 30 s count again from the moment the panel went";
    holds().release(a, "pause");
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void.
    holds().take(a, "pause", []() -> bool { throw std::runtime_error("panel gone"); });
    // Had the earlier 20 s carried over, the count would stand at 49 s and the hold would be
    // broken by now.
    seconds(29);
    EXPECT_TRUE(holds().any()) << "released and taken again: a new count";
    // 29 + 2 = 31 s, past the limit. The exception is treated as "no explanation" and does not
    // escape the frame.
    seconds(2);
    EXPECT_FALSE(holds().any()) << "an explanation that cannot answer explains nothing";
}

}  // namespace
