// The game in a window: SDL2 window and input, OpenGL 3.3 drawing, SDL2 sound and the test adverts.
// app/main.cpp launches the engine and hands it to `run`, which owns the frame loop until the player
// closes the window or the game quits.
#pragma once

#include <string>

namespace engine {
class Engine;
namespace replay {
class SessionRecorder;
}
}  // namespace engine

namespace engine::window {

struct Options {
    // With a file: run on simulated time (1/60 s frames, as fast as the machine goes) for
    // `screenshotAfter` seconds, write a PNG of the last frame and return.
    std::string screenshotFile;
    double screenshotAfter = 0;
    int width = 1280;
    int height = 720;
    // The session's recorder, made before the launch (its frames are counted here; F11 saves the last
    // minute of it beside the screenshots).
    replay::SessionRecorder* recorder = nullptr;
};

class Session;

// One frame of the window loop: the window's events, the frame's input, the recorder's count of it, the
// engine's frame (which draws), the sound. False once the player has closed the window.
bool playFrame(Session& session, Engine& engine, double delta, replay::SessionRecorder* recorder);

// Whether a window can be opened here (a display, or SDL_VIDEODRIVER=offscreen).
bool displayAvailable();

// Runs the launched engine in a window. Returns the process exit status: 0 after the player quits or
// the screenshot was written, 1 when the window cannot be opened or the screenshot cannot be written, 2
// when the content's key table is wrong (checked before the window opens).
int run(Engine& engine, const Options& options);

}  // namespace engine::window
