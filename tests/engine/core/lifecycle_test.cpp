// The engine contract that every script relies on: moment order, start once, routines, delayed calls,
// scene loads, references, error guards and statics.
#include <gtest/gtest.h>

#include "engine/core/test_support.h"
#include "engine/ui/ui.h"

namespace {

using test::journal;
using test::Recorder;

// Adds nothing of its own; engine(), frames(), recorder() and logHas() are inherited from
// test::EngineTest.
class Lifecycle : public test::EngineTest {};

TEST_F(Lifecycle, loadRunsCreatedThenEnabledPerActiveObjectInFileOrderAndStartsOnTheFirstFrame) {
    engine().launch();
    // Created and enabled alternate object by object: a is enabled before b is created, so a
    // script cannot count on later objects in its enable moment. The inactive Hidden object does
    // not appear at all.
    EXPECT_EQ(journal(), (std::vector<std::string>{"keeper:created", "keeper:enable", "a:created", "a:enable",
                                                   "b:created", "b:enable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"keeper:start", "a:start", "b:start"}));
}

TEST_F(Lifecycle, laterActivationCreatesOnceEnablesEachTimeAndStartsOnceBeforeTheNextUpdate) {
    engine().launch();
    frames(1);
    journal().clear();
    auto* hidden = engine().world().find("Hidden");
    hidden->setActive(true);
    // Both moments run inside setActive(), before it returns; start waits for the next frame.
    EXPECT_EQ(journal(), (std::vector<std::string>{"hidden:created", "hidden:enable"}));
    EXPECT_EQ(recorder("Hidden").updates, 0);
    frames(1);
    // The journal ends with start although one update has run, because Recorder counts updates
    // without writing them to the journal.
    EXPECT_EQ(journal().back(), "hidden:start");
    EXPECT_EQ(recorder("Hidden").updates, 1);

    journal().clear();
    hidden->setActive(false);
    hidden->setActive(true);
    frames(2);
    // No second "created" or "start": those belong to the first activation, while disable and
    // enable follow each change.
    EXPECT_EQ(journal(), (std::vector<std::string>{"hidden:disable", "hidden:enable"}));
}

TEST_F(Lifecycle, deactivatingAParentDisablesItsChildrenAndReactivatingEnablesThem) {
    engine().launch();
    frames(1);
    journal().clear();
    engine().world().find("A")->setActive(false);
    // B is a child of A and hears of the change through it, parent first.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:disable", "b:disable"}));
    EXPECT_FALSE(engine().world().find("A/B")->activeInHierarchy());
    // The child's own flag is untouched, which is how it comes back when the parent is
    // reactivated.
    EXPECT_TRUE(engine().world().find("A/B")->activeSelf());
    journal().clear();
    engine().world().find("A")->setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"a:enable", "b:enable"}));
}

TEST_F(Lifecycle, routinesStopOnDeactivationAndDestructionButNotOnDisabling) {
    engine().launch();
    frames(1);
    int disabledTicks = 0, deactivatedTicks = 0, destroyedTicks = 0;
    // frames() on a Recorder is a routine that adds one to the counter per frame. Three different
    // objects are used so that each way of stopping is tested apart from the others.
    recorder("A").startRoutine(recorder("A").frames(&disabledTicks));
    recorder("A/B").startRoutine(recorder("A/B").frames(&deactivatedTicks));
    recorder("Keeper").startRoutine(recorder("Keeper").frames(&destroyedTicks));
    frames(2);
    EXPECT_EQ(disabledTicks, 2);

    recorder("A").setEnabled(false);
    engine().world().find("A/B")->setActive(false);
    engine().world().destroy(*engine().world().find("Keeper"));
    frames(3);
    // Two ticks before disabling and three after it make 5.
    EXPECT_EQ(disabledTicks, 5) << "a disabled script's routine goes on";
    EXPECT_EQ(deactivatedTicks, 2) << "a deactivated object's routine stops";
    EXPECT_EQ(destroyedTicks, 2) << "a destroyed object's routine stops";
    // Just A's routine is left; the two stopped ones have been removed from the scheduler, not
    // merely paused.
    EXPECT_EQ(engine().scheduler().routineCount(), 1u);
}

TEST_F(Lifecycle, gameTimeWaitsStandStillAtTimeScaleZeroWhileRealTimeWaitsRun) {
    engine().launch();
    frames(1);
    int game = 0, real = 0;
    auto& a = recorder("A");
    // The second argument chooses the clock: false waits in game time, true in real time.
    a.startRoutine(a.count(1.0, false, &game));
    a.startRoutine(a.count(1.0, true, &real));
    frames(60);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1);
    engine().time().setTimeScale(0);
    // 120 frames are two seconds of real time, which takes that counter from 1 to 3 while the game
    // clock stands still.
    frames(120);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 3);
    engine().time().setTimeScale(1);
    frames(60);
    // The game-time wait carries on where it stopped: one more second gives one more tick, with
    // nothing made up for the stopped time.
    EXPECT_EQ(game, 2);
}

TEST_F(Lifecycle, aTwoSecondWaitEndsOnTheFrameThatReachesTwoSeconds) {
    engine().launch();
    frames(1);
    int ticks = 0;
    recorder("A").startRoutine(recorder("A").count(2.0, false, &ticks));
    // 119 frames are about 1.983 s. The next one reaches two seconds, and rounding in the summed
    // frame times must not push the wait on to frame 121.
    frames(119);
    EXPECT_EQ(ticks, 0);
    frames(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Lifecycle, delayedCallsRunInGameTimeSurviveDeactivationAndGoWithTheObject) {
    engine().launch();
    frames(1);
    auto& a = recorder("A");
    auto& b = recorder("A/B");
    a.invoke(0.5, &Recorder::bump);
    b.invoke(0.5, &Recorder::bump);
    a.object().setActive(false);  // deactivation keeps delayed calls
    // 29 frames are about 0.483 s, and the thirtieth reaches the half second. B is inactive as
    // well, being a child of A, and its call still comes.
    frames(29);
    EXPECT_EQ(a.hits, 0);
    frames(1);
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(b.hits, 1);

    auto& keeper = recorder("Keeper");
    keeper.invoke(0.5, &Recorder::bump);
    engine().world().destroy(keeper.object());
    frames(60);
    // The keeper's call was taken out with its object, so nothing is left that could run on a
    // destroyed script.
    EXPECT_EQ(engine().scheduler().invokeCount(), 0u);
}

TEST_F(Lifecycle, aSceneLoadReplacesEverythingButSurvivingObjectsAtTheEndOfTheFrame) {
    engine().launch();
    frames(1);
    // Held as references, not raw pointers, because they are read again after the load may have
    // destroyed their objects.
    engine::Ref<engine::SceneObject> a = engine().world().find("A");
    engine::Ref<engine::SceneObject> keeper = engine().world().find("Keeper");
    journal().clear();
    engine().loadScene("second");
    EXPECT_TRUE(a) << "the load waits for the end of the frame";
    frames(1);
    EXPECT_EQ(engine().world().sceneName(), "second");
    EXPECT_FALSE(a);
    EXPECT_TRUE(keeper);
    // The same object as before, not a new one with the same name.
    EXPECT_EQ(engine().world().find("Keeper"), keeper.get());
    EXPECT_NE(std::find(journal().begin(), journal().end(), "a:destroy"), journal().end());
    EXPECT_EQ(std::find(journal().begin(), journal().end(), "keeper:destroy"), journal().end());
    ASSERT_NE(engine().world().find("C"), nullptr);

    // Reloading the active scene uses its build index.
    engine::Ref<engine::SceneObject> c = engine().world().find("C");
    engine().reloadScene();
    frames(1);
    // The old C is gone even though a new C exists: a reference follows the object, not its name.
    EXPECT_FALSE(c);
    EXPECT_NE(engine().world().find("C"), nullptr);
    EXPECT_EQ(engine().world().sceneIndex(), 1);
}

TEST_F(Lifecycle, aReferenceToADestroyedObjectReadsNullAtOnceAndDereferencingNamesTheField) {
    engine().launch();
    engine().loadSceneNow("second");
    frames(1);
    auto& c = recorder("C");
    ASSERT_TRUE(c.other);
    EXPECT_EQ(c.other->name(), "D");
    engine().world().destroy(*engine().world().find("D"));
    // The object reads as gone straight after destroy(), but its disabled and destroyed moments
    // wait for the frame. The journal is cleared just before that frame to show it.
    EXPECT_FALSE(c.other) << "destroyed objects read null at once";
    EXPECT_EQ(engine().world().find("D"), nullptr) << "and are out of every lookup";
    try {
        c.other->name();
        FAIL() << "dereferencing a null reference throws";
    } catch (const engine::MissingReference& e) {
        EXPECT_NE(std::string(e.what()).find("other"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("SceneObject"), std::string::npos) << e.what();
    }
    journal().clear();
    frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"pair:disable", "pair:destroy"}));
}

TEST_F(Lifecycle, destroyingManyObjectsInOneFrameTakesOutExactlyThoseAndKeepsTheOrderOfTheRest) {
    engine().launch();
    engine::World& w = engine().world();
    // The label is set to the object's name, so the journal can be searched by name. A null parent
    // makes a root.
    auto make = [&](const std::string& name, engine::SceneObject* parent) -> engine::SceneObject& {
        auto& o = w.createObject(name, parent);
        o.addComponent<Recorder>().label = name;
        return o;
    };
    std::vector<engine::SceneObject*> roots, children;
    for (int i = 0; i < 30; ++i)
        roots.push_back(&make("r" + std::to_string(i), nullptr));
    // All the children hang on r0, which survives, so removal from a child list is tested apart
    // from removal from the list of roots.
    for (int i = 0; i < 30; ++i)
        children.push_back(&make("c" + std::to_string(i), roots[0]));
    frames(1);
    // One made and destroyed within the same frame: it never starts, but it was created, so it goes
    // through its disabled and destroyed moments like the others.
    auto& brief = make("brief", nullptr);
    engine::Ref<engine::SceneObject> kept(roots[1]), gone(roots[2]);
    journal().clear();
    // Takes out r2 to r28 by twos, 14 roots, and r29 follows. That leaves 15: r0, r1 and the odd
    // ones from r3 to r27. Gaps all through the list, and at its very end, would expose a removal
    // that skips or reorders neighbours.
    for (int i = 2; i < 30; i += 2)
        w.destroy(*roots[i]);
    w.destroy(*roots[29]);
    // Removes c0 to c28 by twos, the first child included, and leaves the 15 odd ones.
    for (int i = 0; i < 30; i += 2)
        w.destroy(*children[i]);
    w.destroy(brief);
    w.destroy(*roots[2]);  // twice: nothing more happens
    frames(1);

    std::vector<std::string> left;
    for (auto* r : w.roots())
        if (r->name()[0] == 'r') left.push_back(r->name());  // the scene's own roots aside
    std::vector<std::string> keptChildren;
    for (auto& c : roots[0]->children())
        keptChildren.push_back(c->name());
    std::vector<std::string> expectedRoots = {"r0",  "r1",  "r3",  "r5",  "r7",  "r9",  "r11", "r13",
                                              "r15", "r17", "r19", "r21", "r23", "r25", "r27"};
    EXPECT_EQ(left, expectedRoots);
    std::vector<std::string> expectedChildren;
    for (int i = 1; i < 30; i += 2)
        expectedChildren.push_back("c" + std::to_string(i));
    EXPECT_EQ(keptChildren, expectedChildren);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "brief:start"), 0);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "brief:destroy"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r2:destroy"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r29:destroy"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "c28:destroy"), 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "r1:destroy"), 0);
    // The survivors still run their frame, and a new object still joins the world.
    int before = recorder("r27").updates;
    make("late", nullptr);
    frames(2);
    EXPECT_EQ(recorder("r27").updates, before + 2);
    EXPECT_EQ(recorder("late").updates, 2) << "started and updated on its first frame";
    EXPECT_EQ(journal().back(), "late:start");
}

TEST_F(Lifecycle, anErrorEscapingOneScriptIsLoggedAndTheNextScriptStillRuns) {
    engine().launch();
    frames(1);
    recorder("A").throwInUpdate = true;
    // A is updated before its child B, so B's count rises only if the error is caught around A's
    // script alone.
    int before = recorder("A/B").updates;
    frames(1);
    EXPECT_EQ(recorder("A/B").updates, before + 1);
    // The line gives the script type, the object, the moment and the text of the error.
    EXPECT_TRUE(logHas("Recorder (A) update: boom in a"));
    EXPECT_EQ(engine().log().lines().back().level, engine::Log::Level::Error);
}

TEST_F(Lifecycle, aClickBindingCallsTheActionWithItsArgumentOnlyWhileTheButtonCanBeUsed) {
    engine().launch();
    frames(1);
    auto* button = engine().world().find("Canvas/Go")->getComponent<engine::Button>();
    EXPECT_TRUE(button->click());
    // One click takes hits to 7, so the value comes from the binding's argument and is not a count
    // of clicks.
    EXPECT_EQ(recorder("A").hits, 7);
    button->interactable = false;
    EXPECT_FALSE(button->click());
    button->interactable = true;
    // The button itself is interactable again; it is the inactive parent that makes the click
    // fail.
    engine().world().find("Canvas")->setActive(false);
    EXPECT_FALSE(button->click());
    EXPECT_EQ(recorder("A").hits, 7);
}

TEST_F(Lifecycle, staticsResetOnLaunch) {
    engine().launch();
    frames(1);
    // Raises the static counter, so that the zero after the second launch is a real reset and not
    // just its starting value.
    recorder("A").hit(1);
    EXPECT_EQ(Recorder::counter, 1);
    engine().launch();
    EXPECT_EQ(Recorder::counter, 0);
    EXPECT_EQ(engine().world().find("Keeper")->name(), "Keeper") << "a launch starts with scene 0 again";
}

TEST_F(Lifecycle, prefabsInstantiateWithTheirOwnRelativeReferencesAndOverriddenPlacement) {
    engine().launch();
    engine().loadSceneNow("second");
    auto* d = engine().world().find("D");
    ASSERT_NE(d, nullptr);
    // The position comes from the scene's entry for the prefab and wins over the prefab's own
    // placement.
    EXPECT_EQ(d->transform().position(), glm::vec3(1, 2, 3));
    // The reference written inside the prefab resolves below this instance, to D/Inner, not from
    // the root of the scene.
    EXPECT_EQ(recorder("D").other.get(), engine().world().find("D/Inner"));
}

TEST_F(Lifecycle, focusIsGainedOnceOnTheFirstFrameOfALaunch) {
    struct Focus : engine::Script {
        int gained = 0;
        // Adds 1 for a gain and 0 for a loss, so the total counts gains alone.
        void onApplicationFocus(bool f) override { gained += f; }
    };
    engine().launch();
    // Added after the launch but before its first frame, just in time to receive the notification;
    // the two further frames would show a repeat.
    auto& f = engine().world().createObject("F").addComponent<Focus>();
    frames(3);
    EXPECT_EQ(f.gained, 1);
}

}  // namespace
