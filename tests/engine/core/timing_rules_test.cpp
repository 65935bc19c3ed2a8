// Three timing rules that every timed sequence of the game stands on: a routine wakes after all of the
// frame's updates, a script switched off before its first frame never starts, and a routine started on an
// object that is not in play never runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/test_support.h"

namespace {

// A script that writes its moments and its routine's wake-ups to one shared list.
class Ticker : public engine::Script {
public:
    std::vector<std::string>* out = nullptr;
    std::string label;

    void onStart() override { note("start"); }
    void onUpdate() override { note("update"); }
    engine::Routine everyFrame() {
        for (;;) {
            co_await nextFrame();
            note("routine");
        }
    }
    engine::Routine once(double seconds) {
        co_await wait(seconds);
        note("waited");
    }

private:
    void note(const char* what) { out->push_back(label + ":" + what); }
};

class TimingRules : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().launch();
        frames(1);
    }
    Ticker& ticker(const std::string& label, engine::SceneObject* parent = nullptr) {
        auto& object = engine().world().createObject(label, parent);
        auto& t = object.addComponent<Ticker>();
        t.out = &moments_;
        t.label = label;
        return t;
    }
    std::vector<std::string> moments_;
};

TEST_F(TimingRules, routinesWakeAfterEveryUpdateOfTheFrame) {
    auto& first = ticker("first");
    ticker("second");
    frames(1);  // both start and update once
    first.startRoutine(first.everyFrame());
    first.startRoutine(first.once(0.5 / 60.0));
    first.invoke(0.5 / 60.0, [&] { moments_.push_back("first:invoked"); });
    moments_.clear();

    frames(1);
    EXPECT_EQ(moments_, (std::vector<std::string>{"first:update", "second:update", "first:routine",
                                                  "first:waited", "first:invoked"}));
}

TEST_F(TimingRules, aScriptSwitchedOffBeforeItsFirstFrameNeverStarts) {
    auto& disabled = ticker("disabled");
    disabled.setEnabled(false);
    auto& flashed = ticker("flashed");  // a panel shown and hidden again within one frame
    flashed.object().setActive(false);
    frames(3);
    EXPECT_TRUE(moments_.empty()) << moments_.front();

    disabled.setEnabled(true);
    flashed.object().setActive(true);
    frames(1);
    EXPECT_EQ(moments_, (std::vector<std::string>{"disabled:start", "flashed:start", "disabled:update",
                                                  "flashed:update"}));
}

TEST_F(TimingRules, aRoutineStartedOnAnObjectOutOfPlayNeverRuns) {
    auto& parent = engine().world().createObject("parent");
    auto& hidden = ticker("hidden", &parent);
    parent.setActive(false);
    hidden.startRoutine(hidden.everyFrame());
    frames(2);
    parent.setActive(true);
    frames(3);
    for (const auto& m : moments_)
        EXPECT_NE(m, "hidden:routine");
    EXPECT_EQ(engine().scheduler().routineCount(), 0u);
}

}  // namespace
