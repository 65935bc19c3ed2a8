// Device values and effects: memory size, version text, internet reachability, opening web addresses,
// quitting, vibration and the screen-sleep setting. Headless runs record the effects.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

class Device {
public:
    enum class SleepTimeout { System, Never };

    explicit Device(Log& log);

    // System memory in MB, read from the machine unless overridden.
    int systemMemoryMB() const;
    void setSystemMemoryMB(std::optional<int> mb) { memoryOverride_ = mb; }

    // The app's version text: the project version unless overridden.
    const std::string& versionText() const { return version_; }
    void setVersionText(std::string text) { version_ = std::move(text); }

    // A real probe of the machine's network state (an interface other than loopback that is up with an
    // address and a route), unless overridden by --offline or the runner's `net` command.
    bool internetReachable() const;
    void setReachabilityOverride(std::optional<bool> reachable) { reachOverride_ = reachable; }
    std::optional<bool> reachabilityOverride() const { return reachOverride_; }

    // Opens an http or https address in the browser. Anything else is refused and logged. The address
    // is recorded; a real browser is started (without a shell) only when launching is enabled.
    bool openUrl(std::string_view url);
    const std::vector<std::string>& openedUrls() const { return urls_; }
    void setLaunchBrowser(bool on) { launchBrowser_ = on; }
    static bool isSafeWebAddress(std::string_view url);
    // Why an address is not opened, or empty when it is safe to open.
    static std::string webAddressProblem(std::string_view url);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void clearQuit() { quitRequested_ = false; }

    void vibrate() { ++vibrations_; }
    int vibrationCount() const { return vibrations_; }

    void setSleepTimeout(SleepTimeout t) { sleep_ = t; }
    SleepTimeout sleepTimeout() const { return sleep_; }

    // Effects of a run (urls, quit, vibrations, sleep) are forgotten at a new launch; overrides are kept.
    void resetEffects();

private:
    Log& log_;
    std::optional<int> memoryOverride_;
    std::optional<bool> reachOverride_;
    std::string version_;
    std::vector<std::string> urls_;
    bool launchBrowser_ = false;
    bool quitRequested_ = false;
    int vibrations_ = 0;
    SleepTimeout sleep_ = SleepTimeout::System;
};

}  // namespace engine
