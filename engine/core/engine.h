// The engine: the context every script reaches through `engine()`. It owns the world, time, routines,
// assets and the platform services, and runs the frame. One frame, in order:
//   1. deliver queued platform notifications and SDK/service continuations (everything asynchronous
//      reaches scripts here, on the main thread); focus gained on the first frame of a launch
//   2. onStart for scripts that became active and have not started
//   3. fixed physics steps in game time, and the contact moments they produce
//   4. onUpdate
//   5. resume due routines and delayed calls
//   6. end of frame: destroyed objects go, a requested scene load is applied, preference writes commit,
//      and game time held still for long with nothing on screen to explain it is let go (time_holds.h)
//   7. draw (window build only)
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/assets.h"
#include "engine/core/input.h"
#include "engine/core/input_events.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"

namespace engine {

class Component;

// A part of the engine that takes part in the frame (physics, audio output, the window).
class System {
public:
    virtual ~System() = default;
    virtual void fixedUpdate(double /*gameDelta*/) {}  // step 3
    virtual void lateUpdate() {}                       // after step 5
    virtual void draw() {}                             // step 7
    virtual void onLaunch() {}                         // a new run starts
};

struct EngineConfig {
    std::filesystem::path contentDir;  // empty: found where content_location.h says
    std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/busline
    bool headless = true;
    bool echoLog = true;
    bool offline = false;           // --offline: the device reports no internet
    std::string remoteConfigUrl;    // --remote-config URL: fetch remote settings from there
    // The scenes in build order. The content folder's build.json, when it has one, gives the list (and
    // every scene it names must have its file); a list given here serves content without one.
    std::vector<std::string> buildList;
};

// Bad content (scene files, assets, prefabs): the message names the file, the location and the reason.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    // $XDG_DATA_HOME/busline (or ~/.local/share/busline): where the player's data lives by default.
    static std::filesystem::path defaultDataDir();
    Log& log() { return log_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    // Input from outside the game as it reaches it (the session recorder listens).
    InputEvents& inputEvents() { return inputEvents_; }
    World& world() { return *world_; }
    Scheduler& scheduler() { return *scheduler_; }
    AssetLibrary& assets() { return assets_; }
    PreferenceStore& prefs() { return *prefs_; }
    LocalClock& clock() { return clock_; }
    Device& device() { return device_; }
    Audio& audio() { return *audio_; }

    // Optional services (physics, advertising network, remote configuration), one per type.
    template <class S>
    S* service() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    template <class S>
    S& provide(std::shared_ptr<S> s) {
        S& ref = *s;
        services_[typeid(S)] = std::move(s);
        return ref;
    }
    void addSystem(System& system) { systems_.push_back(&system); }
    void removeSystem(System& system);

    // ---- threads and notifications ----
    // Thread-safe: runs `fn` on the main thread at step 1 of the next frame.
    void post(std::function<void()> fn);
    void notifyPause(bool paused);
    void notifyFocus(bool focused);

    // ---- runs and frames ----
    // A new run: statics reset, all scenes unloaded, assets reloaded, scene 0 loaded now (its objects
    // created and enabled; they start on the first frame). `fresh` also empties the preference store.
    void launch(bool fresh = false);
    void frame(double realDelta);

    // ---- scenes ----
    const std::vector<std::string>& buildList() const { return config_.buildList; }
    int buildIndexOf(const std::string& name) const;
    std::filesystem::path scenePath(const std::string& name) const;
    // Every scene the content folder's build list names has its file; throws ContentError naming the entry.
    void checkBuildList() const;
    // Requests: applied at the end of the frame.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    void reloadScene() { loadScene(world_->sceneIndex()); }
    // Loads at once; throws ContentError (the current scene stays) when the scene has errors.
    void loadSceneNow(const std::string& name);
    bool loadPending() const { return pendingLoad_ >= 0; }

    // ---- errors ----
    // Runs fn; an error escaping it is logged with the script class and moment, and the frame goes on.
    template <class F>
    void guarded(const Component& component, const char* moment, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            reportError(component, moment, e.what());
        } catch (...) {
            reportError(component, moment, "unknown error");
        }
    }
    void reportError(const Component& component, const char* moment, const std::string& what);
    void reportError(const std::string& where, const std::string& what);
    // Listeners see every error that escaped a script (the crash-report switch uses this).
    void addErrorListener(std::function<void(const std::string&)> fn) { errorListeners_.push_back(std::move(fn)); }

private:
    void deliverNotifications();
    void applyPendingLoad();
    void breakTimeDeadEnd(double realDelta);

    EngineConfig config_;
    Log log_;
    Time time_;
    Input input_;
    InputEvents inputEvents_;
    LocalClock clock_;
    Device device_;
    AssetLibrary assets_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Audio> audio_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<System*> systems_;
    std::vector<std::function<void(const std::string&)>> errorListeners_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> notifications_;
    bool focusOnFirstFrame_ = false;
    int pendingLoad_ = -1;
};

}  // namespace engine
