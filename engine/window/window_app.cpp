/*
 * Opens the game's window and drives its frame loop, either in real time or on simulated time up
 * to a screenshot. run creates the Session, then repeats: choose the frame's delta, let playFrame
 * handle events, input and the engine's frame, then save the screenshot or present and sleep off
 * the rest of the period. Failures end up in the engine's log and in the exit status.
 */
#include "engine/window/window_app.h"

#include <chrono>
#include <memory>
#include <thread>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/replay/session_recorder.h"
#include "engine/window/frame_pacing.h"
#include "engine/window/session.h"

namespace engine::window {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kScreenshotStep = 1.0 / 60.0;

}  // namespace

bool displayAvailable() {
    // SDL counts initialisations per subsystem, so the quit below undoes just this one and leaves
    // video running if it already was.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    bool any = SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return any;
}

// Events come first so that the engine's frame sees fresh input; once the window is closed,
// neither the recorder nor the engine gets another frame.
bool playFrame(Session& session, Engine& engine, double delta, replay::SessionRecorder* recorder) {
    if (!session.pumpEvents()) return false;
    session.beforeFrame();
    if (recorder) recorder->frameBegins(delta);
    engine.frame(delta);
    session.afterFrame();
    return true;
}

int run(Engine& engine, const Options& options) {
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(engine, options);
    } catch (const ContentError& e) {
        engine.log().error(std::string("window: ") + e.what());
        return 2;
    } catch (const std::exception& e) {
        engine.log().error(std::string("window: ") + e.what() +
                           " (without a display, play the headless demo: busline --headless --demo)");
        return 1;
    }
    const bool screenshot = !options.screenshotFile.empty();
    FramePacer pacer(session->refreshRate());
    FrameClock frameClock(pacer.period());
    auto last = Clock::now();
    for (;;) {
        auto start = Clock::now();
        // Screenshots run on simulated time; play runs on the real clock in whole display periods, a slow
        // frame counting as 0.1 s.
        double delta = screenshot ? kScreenshotStep
                                  : frameClock.next(std::chrono::duration<double>(start - last).count());
        // Taken from the frame's start, so the next delta also covers this frame's present and
        // sleep.
        last = start;
        if (engine.device().quitRequested() || !playFrame(*session, engine, delta, options.recorder)) {
            if (!screenshot) break;
            engine.log().error("window: the game ended before the screenshot's time");
            return 1;
        }
        // The 1e-9 absorbs rounding: 0.9999999999 counts as 1 s instead of costing another frame.
        if (screenshot && engine.time().realTime() + 1e-9 >= options.screenshotAfter) {
            std::string error;
            if (!session->saveScreenshot(options.screenshotFile, error)) {
                engine.log().error("window: " + error);
                return 1;
            }
            engine.log().info("window: screenshot " + options.screenshotFile + " after " +
                              std::to_string(engine.time().realTime()) + " s");
            return 0;
        }
        session->present();
        if (!screenshot) {
            double rest = pacer.sleepAfter(std::chrono::duration<double>(Clock::now() - start).count());
            if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }
    return 0;
}

}  // namespace engine::window
