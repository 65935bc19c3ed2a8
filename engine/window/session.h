// One open game window: the SDL window with its OpenGL context, and everything that turns the engine's
// state into pictures and sound and the player's hands into the engine's input. It takes part in the
// engine's frame as a System: step 7 draws the scene, the UI and the adverts.
//
// The frame loop (window_app.cpp) calls, every frame:
//   pumpEvents()   window, mouse, keyboard, text and gamepad events: UI presses and key actions run here,
//                  before the engine's frame, as touches on a phone would
//   beforeFrame()  this frame's touch and drive input into the engine
//   engine.frame() ... which draws at its step 7
//   afterFrame()   the playing sound sources to the audio output
//   present()      shows the picture
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/ui/screen.h"
#include "engine/window/drive_controls.h"
#include "engine/window/key_actions.h"
#include "engine/window/pointer_input.h"
#include "engine/window/scene_renderer.h"
#include "engine/window/screenshot.h"
#include "engine/window/ui_layout.h"
#include "engine/window/window_app.h"

// SDL stays private to the window library.
struct SDL_Window;
struct SDL_KeyboardEvent;
union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {
class Button;
class VehicleController;
struct DriveInput;
}  // namespace engine

namespace engine::window {

class AdOverlay;
class AudioOutput;
class Fonts;
class TextureCache;
class UiPainter;
class UiRenderer;

class Session : public System {
public:
    // Opens the window; throws std::runtime_error naming what failed.
    Session(Engine& engine, const Options& options);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False once the player has closed the window.
    bool pumpEvents();
    void beforeFrame();
    void afterFrame();
    void draw() override;
    // Only the 3D scene, without the UI and the adverts (benchmarks measure its share of a picture).
    void drawScene();
    // Only the UI and the adverts, laid out afresh, over what the window holds (their share).
    void drawUi();
    void present();

    // Without drawing, frames still lay the UI out (for presses) but skip the pictures: fast-forwarding.
    void setDrawing(bool on) { drawing_ = on; }
    // Waits until the GPU has finished the frame's drawing (for measuring it).
    void finishDrawing() const;
    // The picture of the last frame drawn (call before present()).
    Pixels capture() const;
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) const;
    // Saves the session's recording with the last 60 seconds marked, beside the screenshots (F11): what
    // a player hands over when something just went wrong. Returns the file, or empty when it failed.
    std::filesystem::path saveLastMinute();

    // ---- the player's hands, also used by tests that play through the window ----
    // Window pixels from the top left.
    void pointerDown(glm::vec2 windowPixel);
    void pointerMove(glm::vec2 windowPixel);
    void pointerUp(glm::vec2 windowPixel);
    // A key of the keyboard by its SDL key code (a letter's code is its lower-case character), as the
    // window's key events bring it.
    void key(std::int32_t keycode, bool down, bool repeat = false);
    // What a key or gamepad button of the control does: clicks its button, or holds it while down.
    void control(const KeyControl& control, bool down);
    void driveKey(DriveKey key, bool down);
    void focus(bool focused);

    glm::ivec2 drawableSize() const;
    const CanvasScale& canvas() const { return canvas_; }
    const UiLayout& layout() const { return screen_.layout(); }
    const Screen& screen() const { return screen_; }
    double refreshRate() const { return refreshHz_; }
    bool vsync() const { return vsync_; }
    AudioOutput& audio() { return *audio_; }
    // What the last picture drew: cameras, meshes drawn and left out as outside the view.
    const RenderStats& renderStats() const;
    // Measures what each mesh of the 3D scene costs (slow; see SceneRenderer::setProfiling).
    void setProfiling(bool on);
    const std::vector<MeshCost>& renderProfile() const;
    PointerInput& pointer() { return pointer_; }
    const Fonts& fonts() const { return *fonts_; }
    const KeyMap& keys() const { return keys_; }

private:
    void handle(const SDL_Event& e);
    void keyEvent(const SDL_KeyboardEvent& e, bool down);
    void controllerButton(unsigned char button, bool down);
    void layoutUi();
    void paintUi();  // the UI as laid out, then the adverts over it
    void coverBanners(glm::ivec2 size);
    glm::vec2 toDrawable(int x, int y) const;
    static ControlScheme controlScheme(const VehicleController* vehicle);
    VehicleController* playerVehicle() const;
    void steerOnScreenWheel(VehicleController* vehicle, DriveInput& in);
    void noteAdvertClosing();
    bool justClosedAdvertsButton(glm::vec2 canvasPoint) const;

    Engine& engine_;
    KeyMap keys_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    SDL_GameController* pad_ = nullptr;
    double refreshHz_ = 60;
    bool vsync_ = false;
    bool drawing_ = true;
    bool drewOnce_ = false;
    bool backgrounded_ = false;
    bool textInput_ = false;

    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<UiPainter> painter_;
    std::unique_ptr<UiRenderer> uiRenderer_;
    std::unique_ptr<AdOverlay> ads_;
    std::unique_ptr<AudioOutput> audio_;
    CanvasScale canvas_;
    glm::ivec2 coveredRows_{0};  // window rows a banner covers from edge to edge: at the top, at the bottom
    Screen screen_;
    PointerInput pointer_;
    DriveControls drive_;
    std::map<std::string, Ref<Button>> heldKeys_;  // by control name
    bool handsOnWheel_ = false;                    // keys or the stick are turning the on-screen wheel
    bool advertShowing_ = false;                   // a full-screen advert was up at the last look
    double advertClosedAt_ = -1e9;                 // real time the last full-screen advert went away
    int screenshotCount_ = 0;
    replay::SessionRecorder* recorder_ = nullptr;
    int recordingCount_ = 0;
};

}  // namespace engine::window
