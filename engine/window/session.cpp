#include "engine/window/session.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <SDL.h>
#include <imgui.h>

#include "engine/core/scene_object.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/replay/session_recorder.h"
#include "engine/ui/ui.h"
#include "engine/window/ad_overlay.h"
#include "engine/window/audio_output.h"
#include "engine/window/driver_pinning.h"
#include "engine/window/gl.h"
#include "engine/window/scene_renderer.h"
#include "engine/window/textures.h"
#include "engine/window/ui_painter.h"
#include "engine/window/ui_renderer.h"

namespace engine::window {

namespace {

constexpr double kLastSeconds = 60.0;  // what F11 marks in the recording it saves

std::optional<EditKey> editKeyFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_BACKSPACE:
            return EditKey::Backspace;
        case SDLK_DELETE:
            return EditKey::Delete;
        case SDLK_LEFT:
            return EditKey::Left;
        case SDLK_RIGHT:
            return EditKey::Right;
        case SDLK_HOME:
            return EditKey::Home;
        case SDLK_END:
            return EditKey::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return EditKey::Enter;
        case SDLK_ESCAPE:
            return EditKey::Escape;
        default:
            return std::nullopt;
    }
}

// Mesa's llvmpipe and softpipe, and the like: the frame is drawn by the CPU.
bool isSoftwareRenderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string r = renderer ? renderer : "";
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR", "Software"})
        if (r.find(name) != std::string::npos) return true;
    return false;
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

Session::Session(Engine& engine, const Options& options)
    : engine_(engine), keys_(KeyMap::load(engine)), recorder_(options.recorder) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail("cannot start the video system");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine_.log().info(std::string("window: no gamepad support (") + SDL_GetError() + ")");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("Busline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(320, options.width), std::max(180, options.height),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) fail("cannot open the window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        fail("cannot create an OpenGL 3.3 context");
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Screenshot runs go as fast as the machine can; play follows the display (the loop also sleeps to
    // the display rate where vsync is not available, e.g. under Xvfb).
    vsync_ = options.screenshotFile.empty() && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
        refreshHz_ = mode.refresh_rate;
    // The click that brings the window to the front is also a press on the game, as a tap is on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Text input is on only while an input field is being edited.
    SDL_StopTextInput();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    fonts_ = std::make_unique<Fonts>(Fonts::load(engine_.log()));
    try {
        textures_ = std::make_unique<TextureCache>(engine_.config().contentDir / "textures", engine_.log(),
                                                   isSoftwareRenderer());
        renderer_ = std::make_unique<SceneRenderer>(engine_, *textures_);
        uiRenderer_ = std::make_unique<UiRenderer>(textures_->white().id);
    } catch (...) {
        renderer_.reset();
        textures_.reset();
        ImGui::DestroyContext();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        throw;
    }
    painter_ = std::make_unique<UiPainter>(*textures_, *fonts_);
    ads_ = std::make_unique<AdOverlay>(engine_);
    audio_ = std::make_unique<AudioOutput>(engine_);
    glm::ivec2 size = drawableSize();
    canvas_ = CanvasScale::forWindow(size.x, size.y);
    engine_.log().info(std::string("window: ") + std::to_string(size.x) + "x" + std::to_string(size.y) +
                       ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", video " +
                       SDL_GetCurrentVideoDriver() + ", sound " + audio_->driver());
    pinLoadedLibraries();
    engine_.addSystem(*this);
}

Session::~Session() {
    engine_.removeSystem(*this);
    audio_.reset();
    if (pad_) SDL_GameControllerClose(pad_);
    uiRenderer_.reset();
    renderer_.reset();
    textures_.reset();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The video system stays up until the process ends: shutting it down unloads the GL driver, whose
    // leftovers then show as anonymous leaks under the sanitizers; a later window reuses it.
}

glm::ivec2 Session::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(1, w), std::max(1, h)};
}

glm::vec2 Session::toDrawable(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    glm::ivec2 d = drawableSize();
    return {static_cast<float>(x) * d.x / std::max(1, ww), static_cast<float>(y) * d.y / std::max(1, wh)};
}

VehicleController* Session::playerVehicle() const {
    std::vector<VehicleController*> vehicles = activeVehicles(engine_.world());
    return vehicles.empty() ? nullptr : vehicles.front();
}

ControlScheme Session::controlScheme(const VehicleController* vehicle) {
    if (vehicle)
        if (const VehicleSettings* s = vehicle->settings.get()) return s->controlScheme;
    return ControlScheme::Wheel;
}

// Where the on-screen wheel is shown, keys and the stick turn it, and the bus steers by the wheel: the
// player sees the steering that is being given. A wheel held by the pointer stays the pointer's.
void Session::steerOnScreenWheel(VehicleController* vehicle, DriveInput& in) {
    SteeringWheel* wheel = vehicle ? vehicle->steeringWheel.get() : nullptr;
    bool shown = wheel && wheel->isActiveAndEnabled() && controlScheme(vehicle) == ControlScheme::Wheel &&
                 screen_.layout().find(wheel->object()) >= 0;
    if (!shown || pointer_.holdsWheel()) {
        handsOnWheel_ = false;
        return;
    }
    float hands = drive_.handSteering();
    if (hands != 0) {
        wheel->drag(hands * wheel->maxAngle);
        handsOnWheel_ = true;
        in.steer = 0;  // the wheel carries it
    } else if (handsOnWheel_) {
        wheel->release();
        handsOnWheel_ = false;
    }
}

// ---- events ----

bool Session::pumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        handle(e);
    }
    return open;
}

void Session::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) pointerDown(toDrawable(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) pointerUp(toDrawable(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            pointerMove(toDrawable(e.motion.x, e.motion.y));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    focus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    focus(true);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    drive_.setPointer(std::nullopt);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            keyEvent(e.key, true);
            break;
        case SDL_KEYUP:
            keyEvent(e.key, false);
            break;
        case SDL_TEXTINPUT:
            pointer_.type(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) {
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
                if (pad_) engine_.log().info(std::string("window: gamepad ") + SDL_GameControllerName(pad_));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            controllerButton(e.cbutton.button, true);
            break;
        case SDL_CONTROLLERBUTTONUP:
            controllerButton(e.cbutton.button, false);
            break;
        default:
            break;
    }
}

void Session::keyEvent(const SDL_KeyboardEvent& e, bool down) {
    key(e.keysym.sym, down, e.repeat != 0);
}

void Session::key(std::int32_t k, bool down, bool repeat) {
    if (pointer_.editing()) {
        if (down)
            if (auto edit = editKeyFor(k)) pointer_.editKey(*edit);
        return;
    }
    if (down && k == SDLK_F12) {
        std::string error;
        auto file = engine_.prefs().file().parent_path() /
                    ("screenshot-" + std::to_string(++screenshotCount_) + ".png");
        if (saveScreenshot(file, error))
            engine_.log().info("window: screenshot " + file.string());
        else
            engine_.log().error("window: " + error);
        return;
    }
    if (down && k == SDLK_F11) {
        saveLastMinute();
        return;
    }
    if (auto drive = keys_.driveKeyFor(k)) driveKey(*drive, down);
    if (repeat) return;
    if (ads_->fullScreenShowing()) {
        // Escape (the phone's back button) closes a test advert; nothing else reaches the game under it.
        if (down && k == SDLK_ESCAPE) ads_->close();
        return;
    }
    if (const KeyControl* c = keys_.controlForKey(k)) control(*c, down);
}

void Session::controllerButton(unsigned char button, bool down) {
    if (ads_->fullScreenShowing()) {
        if (down && button == SDL_CONTROLLER_BUTTON_B) ads_->close();
        return;
    }
    if (const KeyControl* c = keys_.controlForButton(button)) control(*c, down);
}

// ---- the player's hands ----

// A full-screen advert closes itself when its countdown ends, often just as the player goes for its
// close button; the press would then land on whatever lies under that button (the driving scenes' pause
// button). For a moment after an advert went away, a press there is the player closing the advert.
constexpr double kAdvertCloseGraceSeconds = 0.5;

void Session::noteAdvertClosing() {
    bool showing = ads_->fullScreenShowing();
    if (advertShowing_ && !showing) advertClosedAt_ = engine_.time().realTime();
    advertShowing_ = showing;
}

bool Session::justClosedAdvertsButton(glm::vec2 canvasPoint) const {
    return engine_.time().realTime() - advertClosedAt_ < kAdvertCloseGraceSeconds &&
           AdOverlay::closeButton(canvas_.size).contains(canvasPoint);
}

void Session::pointerDown(glm::vec2 p) {
    glm::vec2 c = canvas_.toCanvas(p);
    noteAdvertClosing();
    if (justClosedAdvertsButton(c)) return;
    // The same hit test as every headless check of what a finger reaches: adverts take their presses.
    Screen::Receiver::Kind kind = screen_.at(c).kind;
    if (kind == Screen::Receiver::Kind::Advert || kind == Screen::Receiver::Kind::Banner ||
        ads_->fullScreenShowing()) {
        ads_->press(c, canvas_.size);
        return;
    }
    pointer_.press(p, c, screen_.layout());
}

void Session::pointerMove(glm::vec2 p) {
    glm::vec2 size = drawableSize();
    drive_.setPointer(p.x / size.x);
    pointer_.move(p, canvas_.toCanvas(p), screen_.layout());
}

void Session::pointerUp(glm::vec2 p) {
    pointer_.release(p, canvas_.toCanvas(p), screen_.layout());
}

void Session::control(const KeyControl& c, bool down) {
    if (c.held) {
        if (down) {
            if (Button* b = buttonFor(engine_.world(), c); b && b->press())
                heldKeys_[c.name] = Ref<Button>(b);
        } else if (auto it = heldKeys_.find(c.name); it != heldKeys_.end()) {
            if (Button* b = it->second.get()) b->release();
            heldKeys_.erase(it);
        }
        return;
    }
    if (!down) return;
    if (Button* b = buttonFor(engine_.world(), c)) b->click();
}

void Session::driveKey(DriveKey key, bool down) {
    drive_.setKey(key, down);
}

void Session::focus(bool focused) {
    // As on a phone: losing the window is going to the background (focus lost, then pause); coming back
    // is resume, then focus gained, which is when the game may show its app-open advert.
    if (!focused && !backgrounded_) {
        backgrounded_ = true;
        // A name being typed is kept, as a phone's keyboard closing ends the edit.
        if (pointer_.editing()) pointer_.endEdit();
        pointer_.cancel();
        drive_.releaseKeys();
        for (auto& [key, button] : heldKeys_)
            if (Button* b = button.get()) b->release();
        heldKeys_.clear();
        engine_.notifyFocus(false);
        engine_.notifyPause(true);
    } else if (focused && backgrounded_) {
        backgrounded_ = false;
        engine_.notifyPause(false);
        engine_.notifyFocus(true);
    }
}

// ---- the frame ----

void Session::beforeFrame() {
    bool editing = pointer_.editing();
    if (editing != textInput_) {
        editing ? SDL_StartTextInput() : SDL_StopTextInput();
        textInput_ = editing;
    }
    if (ads_->fullScreenShowing()) pointer_.cancel();
    engine_.input().setTouches(pointer_.takeTouches(static_cast<float>(drawableSize().y)));
    if (pad_) {
        auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad_, a) / 32767.0f; };
        drive_.setGamepad(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
                          axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    }
    // One search of the world for the player's vehicle a frame.
    VehicleController* vehicle = playerVehicle();
    drive_.advance(engine_.time().delta(), vehicle ? vehicle->forwardSpeedKmh() : 0.0f);
    DriveInput in = drive_.input(controlScheme(vehicle), vehicle && vehicle->canReverse,
                                 vehicle ? vehicle->forwardSpeedKmh() : 0.0f);
    steerOnScreenWheel(vehicle, in);
    engine_.input().drive() = ads_->fullScreenShowing() ? DriveInput{} : in;
}

void Session::afterFrame() {
    noteAdvertClosing();
    audio_->sync();
}

void Session::layoutUi() {
    glm::ivec2 size = drawableSize();
    canvas_ = CanvasScale::forWindow(size.x, size.y);
    screen_.build(engine_, canvas_.size);
    pointer_.update(screen_.layout());
}

// The banner adverts are drawn opaque over the scene; one spanning the window at its top or bottom edge
// hides every pixel of the scene in its rows, which the renderer then leaves out (an eighth of a 720-row
// window for the usual banner, that much of the scene's cost on a software rasteriser).
void Session::coverBanners(glm::ivec2 size) {
    int top = 0, bottom = 0;
    for (const CanvasRect& r : ads_->visibleBanners(canvas_.size)) {
        glm::vec2 a = canvas_.toWindow({r.min.x, r.max.y}), b = canvas_.toWindow({r.max.x, r.min.y});
        if (a.x > 0.0f || b.x < static_cast<float>(size.x)) continue;
        // Only rows that lie wholly inside the banner.
        if (a.y <= 0.0f) top = std::max(top, static_cast<int>(std::floor(b.y)));
        if (b.y >= static_cast<float>(size.y))
            bottom = std::max(bottom, size.y - static_cast<int>(std::ceil(a.y)));
    }
    coveredRows_ = {std::min(top, size.y), std::min(bottom, size.y)};
    renderer_->setCoveredRows(coveredRows_.x, coveredRows_.y);
}

// The 3D scene is sent first and flushed, and only then is the UI laid out and painted: a software
// rasteriser's thread draws the scene meanwhile, where it would otherwise wait for this thread to have
// built the UI too. The layout reads the same state of the world either way: drawing changes nothing.
void Session::draw() {
    if (!drawing_) {
        layoutUi();
        return;
    }
    drawScene();
    glFlush();
    layoutUi();
    paintUi();
    if (!drewOnce_) {
        drewOnce_ = true;
        pinLoadedLibraries();
    }
}

void Session::drawScene() {
    glm::ivec2 size = drawableSize();
    canvas_ = CanvasScale::forWindow(size.x, size.y);  // where the banners cover the scene
    coverBanners(size);
    renderer_->draw(size.x, size.y);
}

void Session::drawUi() {
    layoutUi();
    paintUi();
}

void Session::paintUi() {
    glm::ivec2 size = drawableSize();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    io.DeltaTime = static_cast<float>(std::max(engine_.time().realDelta(), 1e-4));
    ImGui::NewFrame();
    // The layout is left out in the rows a banner covers too: the banner is drawn opaque over it.
    ImDrawList* layout = ImGui::GetBackgroundDrawList();
    layout->PushClipRect(ImVec2(0.0f, static_cast<float>(coveredRows_.x)),
                         ImVec2(static_cast<float>(size.x), static_cast<float>(size.y - coveredRows_.y)),
                         true);
    painter_->begin(layout, canvas_);
    painter_->drawLayout(screen_.layout(), pointer_.state(engine_.time().realTime()));
    painter_->end();
    layout->PopClipRect();
    painter_->begin(ImGui::GetForegroundDrawList(), canvas_);
    ads_->draw(*painter_, canvas_.size);
    painter_->end();
    ImGui::Render();
    uiRenderer_->render(*ImGui::GetDrawData(), size.x, size.y);
}

void Session::present() {
    SDL_GL_SwapWindow(window_);
}

void Session::finishDrawing() const {
    glFinish();
}

void Session::setProfiling(bool on) {
    renderer_->setProfiling(on);
}

const std::vector<MeshCost>& Session::renderProfile() const {
    return renderer_->profile();
}

const RenderStats& Session::renderStats() const {
    return renderer_->stats();
}

Pixels Session::capture() const {
    glm::ivec2 size = drawableSize();
    return readFramebuffer(size.x, size.y);
}

std::filesystem::path Session::saveLastMinute() {
    if (!recorder_) {
        engine_.log().error("window: this session is not being recorded");
        return {};
    }
    auto file =
        engine_.prefs().file().parent_path() / ("recording-" + std::to_string(++recordingCount_) + ".scn");
    std::ofstream out(file, std::ios::trunc);
    out << recorder_->textMarkingLast(kLastSeconds);
    out.close();
    if (!out) {
        engine_.log().error("window: cannot write the recording " + file.string());
        return {};
    }
    engine_.log().info("window: the last 60 seconds saved as " + file.string());
    return file;
}

bool Session::saveScreenshot(const std::filesystem::path& file, std::string& error) const {
    return writePng(capture(), file, error);
}

}  // namespace engine::window
