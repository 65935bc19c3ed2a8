/*
 * Builds the engine's services, starts runs and drives each frame in a fixed order. launch empties
 * the state of the previous run, reloads the assets and then loads the first scene; frame advances
 * the clocks, runs the game's code and finishes with loads, preference writes and drawing. Posted
 * calls wait in posted_ and scene requests in pendingLoad_, and frame picks both up at set points,
 * so neither takes effect in the middle of a script's update.
 */
#include "engine/core/engine.h"

#include <cstdlib>

#include "engine/audio/audio.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_loader.h"
#include "engine/core/script.h"
#include "engine/modules.h"
#include "engine/platform/content_location.h"

namespace engine {

Engine::Engine(EngineConfig config) : config_(std::move(config)), device_(log_) {
    log_.setEcho(config_.echoLog);
    if (config_.contentDir.empty()) config_.contentDir = locateContent(binaryPlaces());
    // A non-empty list from the content folder replaces the one passed in, and only then are its
    // files checked. A missing scene file makes the constructor throw ContentError.
    if (auto names = readBuildList(config_.contentDir); !names.empty()) {
        config_.buildList = names;
        checkBuildList();
    }
    registerEngineTypes();
    scheduler_ = std::make_unique<Scheduler>(time_, log_);
    world_ = std::make_unique<World>(*this);
    audio_ = std::make_unique<Audio>();
    if (config_.dataDir.empty()) config_.dataDir = defaultDataDir();
    const std::filesystem::path& dataDir = config_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    prefs_ = std::make_unique<PreferenceStore>(dataDir / "prefs.db", log_);
    if (config_.offline) device_.setReachabilityOverride(false);
    // Comes last, so the modules are handed an engine whose world, scheduler, audio and
    // preferences already exist.
    installEngineModules(*this);
}

Engine::~Engine() {
    // Scene objects go first, while the services their components talk to still exist.
    world_->clear();
    scheduler_->clear();
    services_.clear();
}

// An empty variable counts as unset. XDG_DATA_HOME=/data gives /data/busline; with neither
// variable usable, the data goes to busline-data under the current directory.
std::filesystem::path Engine::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "busline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "busline";
    return std::filesystem::current_path() / "busline-data";
}

void Engine::removeSystem(System& system) {
    std::erase(systems_, &system);
}

// ---- notifications ----

void Engine::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::notifyPause(bool paused) {
    InputEvent event;
    event.kind = InputEvent::Kind::Pause;
    event.on = paused;
    // The listener, if this input came from outside the game, hears the event here, before the
    // call is queued. Scripts hear of it later, when deliverNotifications runs the posted call.
    InputEvents::Delivery delivery(inputEvents_, event);
    post([this, paused] {
        world_->broadcast(
            [&](Script& s) { guarded(s, "application pause", [&] { s.onApplicationPause(paused); }); });
    });
}

void Engine::notifyFocus(bool focused) {
    InputEvent event;
    event.kind = InputEvent::Kind::Focus;
    event.on = focused;
    InputEvents::Delivery delivery(inputEvents_, event);
    post([this, focused] {
        world_->broadcast(
            [&](Script& s) { guarded(s, "application focus", [&] { s.onApplicationFocus(focused); }); });
    });
}

void Engine::deliverNotifications() {
    if (focusOnFirstFrame_) {
        focusOnFirstFrame_ = false;
        world_->broadcast(
            [&](Script& s) { guarded(s, "application focus", [&] { s.onApplicationFocus(true); }); });
    }
    // The queue is swapped out under the lock and run without it. A call that itself posts
    // therefore does not deadlock on postMutex_, and what it posts waits for the next frame
    // instead of extending this batch.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(postMutex_);
        batch.swap(posted_);
    }
    for (auto& fn : batch) {
        try {
            fn();
        } catch (const std::exception& e) {
            reportError("platform notification", e.what());
        }
    }
}

// ---- runs and frames ----

void Engine::launch(bool fresh) {
    InputEvents::GameRuns running(inputEvents_);
    world_->clear();
    scheduler_->clear();
    {
        // Drops calls left from the old run, including those posted while its world was being
        // cleared, so they cannot reach the new run's scripts.
        std::lock_guard lock(postMutex_);
        posted_.clear();
    }
    pendingLoad_ = -1;
    time_.reset();
    input_.reset();
    audio_->reset();
    device_.resetEffects();
    types().resetStatics();
    if (fresh) prefs_->clearAll();
    assets_.clear();
    loadAssets(*this, config_.contentDir / "assets");
    for (System* s : systems_)
        s->onLaunch();
    if (config_.buildList.empty())
        throw ContentError((config_.contentDir / "build.json").string() +
                           ": no build list, so there is no first scene to launch");
    loadSceneNow(config_.buildList.front());
    // Only set once the first scene has loaded; the first frame then sends focus gained to that
    // scene's scripts.
    focusOnFirstFrame_ = true;
}

void Engine::frame(double realDelta) {
    time_.advance(realDelta);
    // After the time advance, so that lines logged during this frame carry its own time and
    // number.
    log_.setStamp(time_.realTime(), time_.frameCount());
    clock_.advance(realDelta);
    {
        InputEvents::GameRuns running(inputEvents_);
        deliverNotifications();  // 1
        world_->runStarts();     // 2
        for (System* s : systems_)
            s->fixedUpdate(time_.delta());  // 3
        world_->runUpdates();               // 4
        scheduler_->resumeDue();            // 5
        for (System* s : systems_)
            s->lateUpdate();
        audio_->advance(realDelta);
        world_->reapDestroyed();  // 6
        // Runs after the starts and updates, so the scripts of a scene loaded here wait for
        // runStarts in the next frame.
        applyPendingLoad();
        prefs_->endFrame();
        breakTimeDeadEnd(realDelta);
    }
    // What the window does while it draws (letting go of a button that left the screen) is input again.
    for (System* s : systems_)
        s->draw();  // 7
}

// A safety net: nothing the game does should ever leave it stopped with nothing on screen saying why.
void Engine::breakTimeDeadEnd(double realDelta) {
    std::vector<std::string> broken = time_.holds().breakDeadEnd(realDelta);
    if (broken.empty()) return;
    std::string line = "game time stood still for " + std::to_string(int(TimeHolds::kDeadEndSeconds)) +
                       " s with nothing on screen to explain it; released the holds of";
    // The first name follows a space and later ones a comma: holds "menu" and "advert" end the
    // line with "released the holds of menu, advert".
    for (std::size_t i = 0; i < broken.size(); ++i)
        line += (i ? ", " : " ") + broken[i];
    log_.error(line);
}

// ---- scenes ----

int Engine::buildIndexOf(const std::string& name) const {
    // For a name listed twice the first position is returned.
    for (std::size_t i = 0; i < config_.buildList.size(); ++i)
        if (config_.buildList[i] == name) return static_cast<int>(i);
    return -1;
}

void Engine::checkBuildList() const {
    for (std::size_t i = 0; i < config_.buildList.size(); ++i) {
        std::filesystem::path file = scenePath(config_.buildList[i]);
        if (!std::filesystem::exists(file))
            throw ContentError((config_.contentDir / "build.json").string() + ": entry " + std::to_string(i) +
                               " \"" + config_.buildList[i] + "\" names no scene (there is no " +
                               file.string() + ")");
    }
}

std::filesystem::path Engine::scenePath(const std::string& name) const {
    std::string file = name;
    // Only spaces change: "Night Route" becomes scenes/Night_Route.json. Names that differ only in
    // space against underscore share one file.
    for (char& ch : file)
        if (ch == ' ') ch = '_';
    return config_.contentDir / "scenes" / (file + ".json");
}

void Engine::loadScene(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        log_.error("cannot load scene \"" + name + "\": it is not in the build list");
        return;
    }
    // A later valid request in the same frame overwrites this one, while a refused request returns
    // above and leaves an earlier one standing.
    pendingLoad_ = index;
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(config_.buildList.size())) {
        log_.error("cannot load scene number " + std::to_string(buildIndex) +
                   ": it is not in the build list");
        return;
    }
    pendingLoad_ = buildIndex;
}

void Engine::loadSceneNow(const std::string& name) {
    InputEvents::GameRuns running(inputEvents_);
    int index = buildIndexOf(name);
    if (index < 0) throw ContentError("scene \"" + name + "\" is not in the build list");
    // Built completely before the world is touched, so an error thrown by the loader leaves the
    // current scene running.
    BuiltScene scene = SceneLoader(*this).loadFile(scenePath(name), name);
    // Cleared before the swap, so a request made by the new scene's own code during replaceScene
    // is kept for later.
    pendingLoad_ = -1;
    world_->replaceScene(std::move(scene), index);
}

void Engine::applyPendingLoad() {
    if (pendingLoad_ < 0) return;
    const std::string name = config_.buildList[pendingLoad_];
    // Cleared before loading, so a scene that fails with ContentError is reported once and not
    // tried again every frame. The index needs no check here because both loadScene overloads
    // checked it.
    pendingLoad_ = -1;
    try {
        loadSceneNow(name);
    } catch (const ContentError& e) {
        reportError("scene load", e.what());
    }
}

// ---- errors ----

void Engine::reportError(const Component& component, const char* moment, const std::string& what) {
    // Builds a place such as "Camera (path) onUpdate" and hands it to the other overload, so
    // script errors reach the log and the listeners the same way.
    reportError(component.className() + " (" + component.object().path() + ") " + moment, what);
}

void Engine::reportError(const std::string& where, const std::string& what) {
    std::string line = "error in " + where + ": " + what;
    log_.error(line);
    for (auto& listener : errorListeners_)
        listener(line);
}

}  // namespace engine
