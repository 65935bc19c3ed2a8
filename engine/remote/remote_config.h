// The remote configuration service: a dependency check, in-app defaults, a fetch with a cache expiry,
// fetch information, activation and typed values by key. Fetched values come from one source:
//   - a JSON file (the embedded default, content/remote_config.json),
//   - an HTTP(S) address (--remote-config URL), fetched on a worker thread with one deadline for the whole
//     exchange (connecting, the headers, the body) and a body limit,
//   - values held in memory (the runner's simulated server),
//   - the answers of a recorded session (the runner replaying a recording made against an HTTP server:
//     each fetch waits for the answer the recording gives it).
// A document is one JSON object of key -> boolean, number or text. A fetch fails cleanly, with the reason
// logged and kept in the fetch information, on: no network, timeout, HTTP error status, an unreachable
// server, a source that cannot be read, malformed JSON, a value of the wrong type, a body over the limit.
// Every continuation reaches the caller on the main thread (step 1 of a frame).
//
// The crash-report switch lives here too: once on, every error that escapes a script also appends a
// report to crash_reports.log in the data folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/service_clock.h"

namespace engine {

class Engine;

namespace remote {

// One configuration value: what the service holds for a key.
class ConfigValue {
public:
    enum class Type { None, Bool, Number, Text };
    ConfigValue() = default;
    ConfigValue(bool b) : data_(b) {}
    ConfigValue(int n) : data_(static_cast<double>(n)) {}
    ConfigValue(double n) : data_(n) {}
    ConfigValue(std::string s) : data_(std::move(s)) {}
    ConfigValue(const char* s) : data_(std::string(s)) {}

    Type type() const;
    // A key the service does not know reads false, 0.0 and empty.
    bool booleanValue() const;
    double doubleValue() const;
    std::string stringValue() const;
    bool operator==(const ConfigValue&) const = default;

private:
    std::variant<std::monostate, bool, double, std::string> data_;
};

using ConfigDocument = std::map<std::string, ConfigValue>;

enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };
const char* fetchStatusName(FetchStatus status);  // "Success", "Failure", "Pending"

struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    // Local date and time of the last fetch that ended ("2024-05-01 10:00:00"); empty before.
    std::string fetchTime;
    std::string failureReason;  // the last failure's reason
};

// What a fetch's continuation receives.
struct FetchOperation {
    bool isCompleted = true;
    bool succeeded = false;
    std::string error;
};

// Parses a document; on failure returns the reason ("malformed JSON at byte 12: ...",
// "key \"StopShowingAds\": expected a boolean, found a text").
struct ParseResult {
    ConfigDocument values;
    std::string error;
    bool ok() const { return error.empty(); }
};
// `expected` holds the value types the caller declared for some keys; other keys may hold any scalar.
ParseResult parseDocument(const std::string& text, const std::map<std::string, ConfigValue::Type>& expected);

class RemoteConfigService {
public:
    struct Source {
        enum class Kind { File, Http, Values, Recorded };
        Kind kind = Kind::File;
        std::filesystem::path file;
        std::string url;
        ConfigDocument values;
    };
    struct Limits {
        // The deadline of a whole HTTP exchange: connecting, sending, the headers and the body. A server
        // that drips its answer a byte at a time is cut off here all the same.
        double timeoutSeconds = 10.0;
        std::size_t maxBodyBytes = 64 * 1024;
        double localLatency = 0.2;  // seconds of real time for a file or in-memory fetch
        // A headless run advances its clock as fast as the CPU allows, so a network answer would seem
        // to take many seconds of game time; there the frame waits for an HTTP answer (never past the
        // deadline) and the answer arrives on the next frame, as it would on a quick network.
        bool frameWaitsForHttp = false;
    };

    explicit RemoteConfigService(Engine& engine);
    // Never waits on the network: requests still under way are cut off and left to end on their own.
    ~RemoteConfigService();
    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    // ---- the service surface ----
    // Answers the dependency status (0: available) on the next frame.
    void checkAndFixDependencies(std::function<void(int status)> done);
    void setDefaults(ConfigDocument defaults, std::function<void()> done);
    // Declares the value types of keys the game reads; a fetched value of another type fails the fetch.
    void expectTypes(std::map<std::string, ConfigValue::Type> types);
    // Fetches from the source. A cache expiry of 0 always goes to the source; otherwise a success younger
    // than the expiry (in real time) is reused without a new request.
    void fetch(double cacheExpirySeconds, std::function<void(const FetchOperation&)> done);
    FetchInfo info() const { return info_; }
    // Makes the last fetched values the active ones; `done` receives whether anything changed.
    void activate(std::function<void(bool)> done);
    // The active value, or the in-app default, or an empty value.
    ConfigValue value(const std::string& key) const;
    const ConfigDocument& activeValues() const { return active_; }
    bool fetchInFlight() const { return inFlight_ > 0; }
    // HTTP requests whose answer the service still waits for.
    std::size_t httpRequestsUnderWay() const { return exchanges_.size(); }
    int fetchCount() const { return fetchCount_; }

    // ---- crash reports ----
    void setCrashReporting(bool on) { crashReporting_ = on; }
    bool crashReporting() const { return crashReporting_; }
    std::filesystem::path crashReportFile() const;
    // Appends one report (the engine's error listener calls it for every error escaping a script).
    void reportFatal(const std::string& what);

    // ---- configuration (command line, runner, tests) ----
    Source& source() { return source_; }
    void setSource(Source source) { source_ = std::move(source); }
    Limits& limits() { return limits_; }
    void setDependencyStatus(int status) { dependencyStatus_ = status; }
    int dependencyStatus() const { return dependencyStatus_; }
    // Makes every fetch fail (the runner's `remote fail on`).
    void setForcedFailure(bool on) { forcedFailure_ = on; }
    bool forcedFailure() const { return forcedFailure_; }

    // A recorded session's server (Source::Kind::Recorded): the oldest fetch waiting for an answer gets
    // `answer` at the next frame's first step, as an HTTP answer arrives. False when no fetch waits.
    bool answerRecorded(ParseResult answer);
    int fetchesWaiting() const { return static_cast<int>(waiting_.size()); }
    // Hears every HTTP answer as it reaches the game, on the main thread (the session recorder writes
    // it down, since a real server cannot be asked again).
    void setHttpAnswerListener(std::function<void(const ParseResult&)> listener) {
        httpListener_ = std::move(listener);
    }

    // Advances the service's real-time timers (called once a frame).
    void advance(double realDelta);
    // A new run: defaults, values, fetch information and the switch are forgotten; configuration stays.
    void reset();

private:
    void post(std::function<void()> fn);
    void finishFetch(std::uint64_t generation, ParseResult result,
                     std::function<void(const FetchOperation&)> done);
    void fetchHttp(std::function<void(const FetchOperation&)> done);
    ParseResult readLocal() const;
    // Hands the answers of finished HTTP requests (or a timeout for those past their deadline) to the
    // main thread; with `wait`, first waits for each request's answer, never past its deadline.
    void collectHttpAnswers(bool wait);
    void cancelHttpRequests();

    Engine& engine_;
    Source source_;
    Limits limits_;
    int dependencyStatus_ = 0;
    bool forcedFailure_ = false;
    bool crashReporting_ = false;
    ConfigDocument defaults_;
    ConfigDocument fetched_;
    ConfigDocument active_;
    bool hasFetched_ = false;
    std::map<std::string, ConfigValue::Type> expected_;
    FetchInfo info_;
    ServiceClock clock_;
    double lastSuccessAt_ = -1;
    int inFlight_ = 0;
    int fetchCount_ = 0;
    // One HTTP request on its worker thread; the worker shares nothing with the service but this.
    struct HttpExchange;
    struct PendingHttp {
        std::shared_ptr<HttpExchange> exchange;
        std::uint64_t generation;
        std::function<void(const FetchOperation&)> done;
    };
    std::vector<PendingHttp> exchanges_;
    struct WaitingFetch {
        std::uint64_t generation;
        std::function<void(const FetchOperation&)> done;
    };
    std::vector<WaitingFetch> waiting_;  // fetches of a recorded session, oldest first
    std::function<void(const ParseResult&)> httpListener_;
};

}  // namespace remote
}  // namespace engine
