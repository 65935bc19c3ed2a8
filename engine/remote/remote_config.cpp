/*
 * Supplies typed key/value settings fetched from a JSON file, an HTTP server, preset values or
 * answers handed in by the caller. A fetch that succeeds fills a holding set; activate copies that
 * set over the live one, and reads consult the live set before the defaults. HTTP requests run on
 * detached worker threads that share only a mutex-guarded exchange with the main thread, which
 * polls it from advance. Completion callbacks are queued on the service's clock instead of running
 * inside the call that asked for them, and a fetch whose generation no longer matches the clock's
 * is dropped.
 */
#include "engine/remote/remote_config.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace engine::remote {

// ---- values ----

ConfigValue::Type ConfigValue::type() const {
    // The numbers are positions in the variant behind data_, so reordering its alternatives
    // silently changes the reported types. Index 0 is the value that holds nothing.
    switch (data_.index()) {
        case 1:
            return Type::Bool;
        case 2:
            return Type::Number;
        case 3:
            return Type::Text;
        default:
            return Type::None;
    }
}

// Texts are compared exactly: "true" and "1" are true, while "True", "yes" and "2" are false. An
// empty value reads false.
bool ConfigValue::booleanValue() const {
    if (auto* b = std::get_if<bool>(&data_)) return *b;
    if (auto* n = std::get_if<double>(&data_)) return *n != 0;
    if (auto* s = std::get_if<std::string>(&data_)) return *s == "true" || *s == "1";
    return false;
}

double ConfigValue::doubleValue() const {
    if (auto* n = std::get_if<double>(&data_)) return *n;
    if (auto* b = std::get_if<bool>(&data_)) return *b ? 1.0 : 0.0;
    if (auto* s = std::get_if<std::string>(&data_)) {
        try {
            std::size_t used = 0;
            double v = std::stod(*s, &used);
            // The whole text must be a number: for "12abc" stod stops after 2 of 5 characters, so
            // the result is 0 and not 12. Empty text and numbers out of range make stod throw,
            // which also gives 0.
            return used == s->size() ? v : 0.0;
        } catch (const std::exception&) {
            return 0.0;
        }
    }
    return 0.0;
}

std::string ConfigValue::stringValue() const {
    if (auto* s = std::get_if<std::string>(&data_)) return *s;
    if (auto* b = std::get_if<bool>(&data_)) return *b ? "true" : "false";
    if (auto* n = std::get_if<double>(&data_)) {
        // Fifteen significant digits hide binary rounding, so 0.1 gives "0.1" and 5.0 gives "5".
        // The longest result, with sign, point and a three-digit exponent, fits easily in 32
        // characters.
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", *n);
        return buf;
    }
    return {};
}

const char* fetchStatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success:
            return "Success";
        case FetchStatus::Failure:
            return "Failure";
        case FetchStatus::Pending:
            return "Pending";
    }
    // Reached only by a number cast to the enum that matches none of its enumerators.
    return "?";
}

// ---- documents ----

namespace {

// Words for error messages, phrased to follow "found". Whatever is none of the tested kinds falls
// through to "null".
const char* jsonKind(const nlohmann::json& j) {
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "null";
}

// The counterpart of jsonKind for expected types; its wording must match, because parseValues puts
// both into one sentence.
const char* typeWord(ConfigValue::Type t) {
    switch (t) {
        case ConfigValue::Type::Bool:
            return "a boolean";
        case ConfigValue::Type::Number:
            return "a number";
        case ConfigValue::Type::Text:
            return "a text";
        case ConfigValue::Type::None:
            break;
    }
    return "a value";
}

// Turns JSON text into values and stops at the first fault, leaving the entries read so far in
// out.values; parseDocument clears them. A key missing from `expected` may hold any boolean,
// number or text.
ParseResult parseValues(const std::string& text, const std::map<std::string, ConfigValue::Type>& expected) {
    ParseResult out;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        out.error = std::string("malformed JSON: ") + e.what();
        return out;
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double (1e999) is well-formed text the parser still cannot hold.
        out.error = std::string("malformed JSON: ") + e.what();
        return out;
    }
    if (!doc.is_object()) {
        out.error = std::string("the document must be an object of key -> value, found ") + jsonKind(doc);
        return out;
    }
    // Numbers become doubles whatever their JSON form, so integers beyond 2^53 may lose their last
    // digits.
    for (auto& [key, value] : doc.items()) {
        ConfigValue v;
        if (value.is_boolean())
            v = ConfigValue(value.get<bool>());
        else if (value.is_number())
            v = ConfigValue(value.get<double>());
        else if (value.is_string())
            v = ConfigValue(value.get<std::string>());
        else if (expected.count(key)) {
            out.error =
                "key \"" + key + "\": expected a boolean, a number or a text, found " + jsonKind(value);
            return out;
        } else {
            // A structured value under a key this game never reads (one a later version may use) is
            // passed over, so an older game is not kept from its own settings by it.
            continue;
        }
        // An expected type of None accepts any simple value. It still makes the key a known one,
        // so a list, object or null under it has already been refused above.
        if (auto it = expected.find(key);
            it != expected.end() && it->second != ConfigValue::Type::None && it->second != v.type()) {
            out.error =
                "key \"" + key + "\": expected " + typeWord(it->second) + ", found " + jsonKind(value);
            return out;
        }
        out.values[key] = std::move(v);
    }
    return out;
}

}  // namespace

// Callers can rely on a result being either complete or an error with no values, which lets
// finishFetch take the map over whole.
ParseResult parseDocument(const std::string& text, const std::map<std::string, ConfigValue::Type>& expected) {
    ParseResult out = parseValues(text, expected);
    // A refused document brings no values at all, not the ones read before the fault.
    if (!out.ok()) out.values.clear();
    return out;
}

// ---- the service ----

RemoteConfigService::RemoteConfigService(Engine& engine) : engine_(engine), clock_(engine) {
    // The engine keeps this listener and may call it after the service is gone, so `alive` has to
    // be tested before crashReporting_, which is read through `this`.
    engine.addErrorListener([this, alive = clock_.alive()](const std::string& line) {
        if (!alive.expired() && crashReporting_) reportFatal(line);
    });
    // A headless run blocks in its frame until an HTTP answer arrives or the deadline passes;
    // otherwise frames go on and the answer is picked up when it is there.
    limits_.frameWaitsForHttp = engine.config().headless;
    source_.kind = Source::Kind::File;
    source_.file = engine.config().contentDir / "remote_config.json";
    // A configured address takes precedence over the file in the content folder.
    if (!engine.config().remoteConfigUrl.empty()) {
        source_.kind = Source::Kind::Http;
        source_.url = engine.config().remoteConfigUrl;
    }
}

// What the worker thread of one HTTP request and the main thread share. The main thread keeps the
// deadline; the worker keeps a duplicate of its socket here, so that the main thread can shut the
// connection down at any moment (a shut-down socket wakes a blocked connect, send or receive at once,
// and the duplicate keeps its number from being reused while it is held).
struct RemoteConfigService::HttpExchange {
    using Clock = std::chrono::steady_clock;
    std::string url;
    // Set, like url, before the worker starts and only read afterwards, so neither needs the
    // mutex.
    Clock::time_point deadline;
    // Guards finished, cancelled, socket and result, which both threads use.
    std::mutex mutex;
    std::condition_variable answered;
    bool finished = false;
    bool cancelled = false;
    // The duplicate descriptor owned by this exchange, or -1 when none is held.
    int socket = -1;
    ParseResult result;

    // Worker: the request opened a socket (the HTTP client's socket-options hook).
    void adopt(int sock) {
        std::lock_guard lock(mutex);
        // A request may open more than one socket, for instance when it tries several addresses;
        // only the newest is kept, and the earlier duplicate is closed so that it does not leak.
        if (socket >= 0) ::close(socket);
        socket = ::dup(sock);
        // The cancel may have come before there was a socket to shut down. Without this test such
        // a request would run on until its own timeouts.
        if (cancelled) ::shutdown(sock, SHUT_RDWR);
    }
    // Worker: the request is over, whatever its outcome.
    void finish(ParseResult r) {
        std::lock_guard lock(mutex);
        result = std::move(r);
        finished = true;
        // Releases the duplicate and marks it gone under the same lock, so a cancel arriving later
        // finds -1 and cannot touch a descriptor number that has been reused.
        if (socket >= 0) ::close(socket);
        socket = -1;
        answered.notify_all();
    }
    // Main thread: the answer is no longer wanted.
    void cancel() {
        std::lock_guard lock(mutex);
        cancelled = true;
        // Shuts down but does not close: the worker still owns the descriptor and closes it in
        // finish or adopt.
        if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
    }
    // Main thread: the answer if there is one by now (or, with `wait`, by the deadline).
    std::optional<ParseResult> answer(bool wait) {
        std::unique_lock lock(mutex);
        // The predicate covers both an answer that came before the wait began and spurious
        // wake-ups. The mutex is released while waiting, so the worker can still call finish.
        if (wait) answered.wait_until(lock, deadline, [&] { return finished; });
        if (!finished) return std::nullopt;
        return result;
    }
};

// Does not wait for the workers: each holds its own reference to its exchange and ends by itself
// once its connection is shut down.
RemoteConfigService::~RemoteConfigService() {
    cancelHttpRequests();
}

void RemoteConfigService::post(std::function<void()> fn) {
    clock_.post(std::move(fn));
}

void RemoteConfigService::advance(double realDelta) {
    clock_.advance(realDelta);
    // Collected after the clock has advanced, so an answer found now is queued behind the work
    // this advance has just run.
    collectHttpAnswers(limits_.frameWaitsForHttp);
}

// Drops settings, expectations and fetch state, and abandons running requests without calling
// their callbacks. The source, the limits, the forced failure and the dependency status stay as
// they were set.
void RemoteConfigService::reset() {
    cancelHttpRequests();
    clock_.reset();
    defaults_.clear();
    fetched_.clear();
    active_.clear();
    hasFetched_ = false;
    expected_.clear();
    info_ = FetchInfo{};
    lastSuccessAt_ = -1;
    inFlight_ = 0;
    fetchCount_ = 0;
    waiting_.clear();
    crashReporting_ = false;
}

void RemoteConfigService::checkAndFixDependencies(std::function<void(int)> done) {
    // Copied at the time of the call, so changing dependencyStatus_ before the callback runs does
    // not alter the status it receives.
    int status = dependencyStatus_;
    post([done = std::move(done), status] {
        if (done) done(status);
    });
}

void RemoteConfigService::setDefaults(ConfigDocument defaults, std::function<void()> done) {
    // Defaults only fill in types that are not known yet: a key declared a number through
    // expectTypes stays one even if its default is a text. This has to run before the map is moved
    // away below.
    for (auto& [key, value] : defaults)
        if (!expected_.count(key)) expected_[key] = value.type();
    defaults_ = std::move(defaults);
    post([done = std::move(done)] {
        if (done) done();
    });
}

// Unlike setDefaults, this overwrites a type already known for the key.
void RemoteConfigService::expectTypes(std::map<std::string, ConfigValue::Type> types) {
    for (auto& [key, type] : types)
        expected_[key] = type;
}

// Values that have been fetched but not activated are not visible here. A key found in neither set
// gives an empty value, which reads as false, 0 or "".
ConfigValue RemoteConfigService::value(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

// Replaces the live set as a whole, so a key missing from the new document falls back to its
// default. The callback gets true only if the values differ: a second activate with no fetch in
// between reports false.
void RemoteConfigService::activate(std::function<void(bool)> done) {
    bool changed = false;
    if (hasFetched_) {
        // Has to be compared before the assignment on the next line makes the two sets equal.
        changed = active_ != fetched_;
        active_ = fetched_;
        hasFetched_ = false;
    }
    post([done = std::move(done), changed] {
        if (done) done(changed);
    });
}

// Tries the outcomes in order: recent success, no connection, forced failure, then the configured
// source. An expiry of 0 always skips the reuse.
void RemoteConfigService::fetch(double cacheExpirySeconds, std::function<void(const FetchOperation&)> done) {
    ++fetchCount_;
    ++inFlight_;
    info_.lastFetchStatus = FetchStatus::Pending;
    std::uint64_t generation = clock_.generation();
    // Used by the outcomes known at once: they are held back for the local latency and then
    // posted, so `done` never runs inside fetch and the caller sees the same order of events as
    // with a real request.
    auto later = [this, generation, done](ParseResult result) {
        clock_.after(limits_.localLatency, [this, generation, done, result = std::move(result)] {
            post([this, generation, done, result] { finishFetch(generation, result, done); });
        });
    };
    ParseResult failure;
    // A negative lastSuccessAt_ means no success so far. With an expiry of 3600, a success at 100
    // and the clock at 500, 400 seconds have passed and the server is not asked.
    if (cacheExpirySeconds > 0 && lastSuccessAt_ >= 0 && clock_.now() - lastSuccessAt_ < cacheExpirySeconds) {
        // A recent success is reused: the values already fetched stand.
        ParseResult cached;
        cached.values = active_;
        return later(std::move(cached));
    }
    if (!engine_.device().internetReachable()) {
        failure.error = "the device has no internet connection";
        return later(std::move(failure));
    }
    if (forcedFailure_) {
        failure.error = "the server refused the request";
        return later(std::move(failure));
    }
    if (source_.kind == Source::Kind::Http) return fetchHttp(done);
    if (source_.kind == Source::Kind::Recorded) {
        // Nothing is read for a recorded source: the fetch stays pending until answerRecorded
        // supplies its result.
        waiting_.push_back({generation, done});
        return;
    }
    later(readLocal());
}

// Answers the oldest waiting fetch, so recorded answers must be given in the order the fetches
// were made. Returns false, and drops the answer, when no fetch is waiting.
bool RemoteConfigService::answerRecorded(ParseResult answer) {
    if (waiting_.empty()) return false;
    WaitingFetch fetch = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    post([this, fetch, answer = std::move(answer)] { finishFetch(fetch.generation, answer, fetch.done); });
    return true;
}

namespace {

std::string seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// What is wrong with the server part of an address ("host", "host:port", "[v6]:port"), or empty. The
// HTTP library would throw on a port beyond the range of an int, on a worker thread.
std::string authorityProblem(const std::string& authority) {
    std::string host = authority;
    std::string port;
    bool hasPort = false;
    // A bracketed IPv6 address contains colons itself, so only one after the ] starts a port:
    // "[::1]:8080" splits into "[::1]" and "8080".
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) return "has an unclosed [ in its server name";
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return "has text after the ] of its server name";
            hasPort = true;
            port = authority.substr(close + 2);
        }
    } else if (auto colon = authority.rfind(':'); colon != std::string::npos) {
        host = authority.substr(0, colon);
        hasPort = true;
        port = authority.substr(colon + 1);
    }
    if (host.empty() || host == "[]") return "names no server";
    if (!hasPort) return {};
    // The limit of five digits keeps stoi within range, so it cannot throw below; "70000" passes
    // here and is refused by the range test. An empty port, as in "host:", is refused too.
    bool digits =
        !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535)
        return "has the port \"" + port + "\", which is not a number from 1 to 65535";
    return {};
}

std::string timedOut(double timeoutSeconds, const std::string& url) {
    return "timed out after " + seconds(timeoutSeconds) + " s without a complete answer from " + url;
}

// One GET of a remote document, with the service's deadline and body limit. Runs on a worker thread: it
// touches nothing but its arguments; `onSocket` receives the connection's socket as soon as it exists.
ParseResult httpFetch(const std::string& url, RemoteConfigService::Limits limits,
                      const std::map<std::string, ConfigValue::Type>& expected,
                      std::function<void(int)> onSocket) {
    ParseResult out;
    auto schemeEnd = url.find("://");
    std::string scheme = schemeEnd == std::string::npos ? "" : url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") {
        out.error = "\"" + url + "\" is not an http or https address";
        return out;
    }
    auto pathStart = url.find('/', schemeEnd + 3);
    std::string base = url.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (std::string problem = authorityProblem(base.substr(schemeEnd + 3)); !problem.empty()) {
        out.error = "\"" + url + "\" " + problem;
        return out;
    }

    httplib::Client client(base);
    if (!client.is_valid()) {
        out.error = "cannot use the address \"" + url + "\"";
        return out;
    }
    // Each of these restarts with every byte that moves; the deadline of the whole exchange is kept by the
    // service, which shuts the connection down when it passes.
    auto whole = static_cast<time_t>(limits.timeoutSeconds);
    // The library takes whole seconds and microseconds separately: 2.5 s becomes 2 and 500000.
    auto micros = static_cast<time_t>((limits.timeoutSeconds - static_cast<double>(whole)) * 1e6);
    client.set_connection_timeout(whole, micros);
    client.set_read_timeout(whole, micros);
    client.set_write_timeout(whole, micros);
    client.set_socket_options([onSocket](socket_t sock) { onSocket(static_cast<int>(sock)); });

    std::string body;
    bool oversize = false;
    bool late = false;
    auto started = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    auto result = client.Get(
        path, httplib::Headers{{"Accept", "application/json"}},
        [&](const httplib::Response& response) {
            // Refuses a declared oversize before any of the body is read. A missing or unreadable
            // length is let through, because the receiver below counts the bytes itself.
            if (response.has_header("Content-Length")) {
                try {
                    if (std::stoull(response.get_header_value("Content-Length")) > limits.maxBodyBytes) {
                        oversize = true;
                        return false;
                    }
                } catch (const std::exception&) {
                }
            }
            return true;
        },
        [&](const char* data, std::size_t length) {
            // Tested before appending, so the body never grows past the limit even if the server
            // declared no length or a wrong one.
            if (body.size() + length > limits.maxBodyBytes) {
                oversize = true;
                return false;
            }
            // A server that trickles its answer still has to finish within the timeout.
            if (elapsed() > limits.timeoutSeconds) {
                late = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
    // These flags are tested before the library's result: a callback that returns false makes the
    // request fail, and the general branch would then hide the real reason.
    if (oversize) {
        out.error = "the answer is over the size limit of " + std::to_string(limits.maxBodyBytes) + " bytes";
        return out;
    }
    if (late) {
        out.error = timedOut(limits.timeoutSeconds, url);
        return out;
    }
    if (!result) {
        httplib::Error error = result.error();
        // A read error says nothing of its cause, so one that comes in the last tenth of the
        // timeout counts as a timeout: with 10 s, from 9 s on. An earlier one is reported as a
        // failed request.
        if (error == httplib::Error::ConnectionTimeout ||
            (error == httplib::Error::Read && elapsed() >= limits.timeoutSeconds * 0.9))
            out.error = timedOut(limits.timeoutSeconds, url);
        else if (error == httplib::Error::Connection)
            out.error = "cannot reach the server at " + base + " (" + httplib::to_string(error) + ")";
        else
            out.error = "the request to " + base + " failed (" + httplib::to_string(error) + ")";
        return out;
    }
    // The client does not follow redirects unless told to, so a 301 or 302 ends here as an error
    // too.
    if (result->status < 200 || result->status >= 300) {
        out.error = "HTTP error status " + std::to_string(result->status);
        return out;
    }
    return parseDocument(body, expected);
}

}  // namespace

ParseResult RemoteConfigService::readLocal() const {
    ParseResult out;
    if (source_.kind == Source::Kind::Values) {
        // Preset values pass the same type test as a parsed document, so a wrong type fails the
        // fetch whichever source it comes from.
        for (auto& [key, value] : source_.values) {
            if (auto it = expected_.find(key); it != expected_.end() &&
                                               it->second != ConfigValue::Type::None &&
                                               it->second != value.type()) {
                out.error = "key \"" + key + "\": expected " + typeWord(it->second) + ", found " +
                            typeWord(value.type());
                return out;
            }
        }
        out.values = source_.values;
        return out;
    }
    std::ifstream in(source_.file, std::ios::binary);
    if (!in) {
        out.error = "cannot read " + source_.file.string();
        return out;
    }
    std::string text;
    char chunk[4096];
    // The last, partial chunk makes read fail although it delivered bytes, hence the gcount test:
    // a file of 5000 bytes arrives as 4096 and then 904, and the next read yields 0 and ends the
    // loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > limits_.maxBodyBytes) {
            out.error = source_.file.string() + " is over the size limit of " +
                        std::to_string(limits_.maxBodyBytes) + " bytes";
            return out;
        }
    }
    // Reaching the end sets only the eof and fail bits; bad means the reading itself broke, and
    // the partial text must not be parsed.
    if (in.bad()) {
        out.error = "cannot read " + source_.file.string();
        return out;
    }
    out = parseDocument(text, expected_);
    if (!out.ok()) out.error = source_.file.string() + ": " + out.error;
    return out;
}

// Starts a worker and returns at once; collectHttpAnswers later takes the result from the
// exchange. The deadline is for the whole exchange, and a negative timeout counts as 0.
void RemoteConfigService::fetchHttp(std::function<void(const FetchOperation&)> done) {
    auto exchange = std::make_shared<HttpExchange>();
    exchange->url = source_.url;
    exchange->deadline = HttpExchange::Clock::now() +
                         std::chrono::duration_cast<HttpExchange::Clock::duration>(
                             std::chrono::duration<double>(std::max(0.0, limits_.timeoutSeconds)));
    // The worker holds only its own copies and the exchange, so it may outlive the service: a quit never
    // waits for a server that does not answer.
    std::thread([url = source_.url, limits = limits_, expected = expected_, exchange] {
        ParseResult result;
        // Nothing thrown on this thread may end the game: whatever goes wrong is a failed fetch.
        try {
            result = httpFetch(url, limits, expected, [exchange](int sock) { exchange->adopt(sock); });
        } catch (const std::exception& e) {
            result.error = "the request to \"" + url + "\" failed: " + e.what();
        } catch (...) {
            result.error = "the request to \"" + url + "\" failed";
        }
        exchange->finish(std::move(result));
    }).detach();
    // The generation is that of the start of the request, which finishFetch compares with the
    // clock's when the answer is delivered.
    exchanges_.push_back({std::move(exchange), clock_.generation(), std::move(done)});
}

// With `wait`, each exchange is waited for in turn until its own deadline, so none is left in the
// list afterwards; without it, unfinished ones stay for a later call.
void RemoteConfigService::collectHttpAnswers(bool wait) {
    for (auto it = exchanges_.begin(); it != exchanges_.end();) {
        std::optional<ParseResult> result = it->exchange->answer(wait);
        if (!result) {
            if (HttpExchange::Clock::now() < it->exchange->deadline) {
                ++it;
                continue;
            }
            // Past the deadline: whatever the server is still doing, this fetch has failed.
            it->exchange->cancel();
            result.emplace();
            result->error = timedOut(limits_.timeoutSeconds, it->exchange->url);
        }
        // The answer reaches the game at step 1 of the next frame, as every service answer does (a timeout
        // too: a recorded session gives back what the game saw).
        clock_.post(
            [this, generation = it->generation, done = std::move(it->done), result = std::move(*result)] {
                // The listener gets the result before finishFetch does, failures and timeouts
                // included.
                if (httpListener_) httpListener_(result);
                finishFetch(generation, result, done);
            });
        it = exchanges_.erase(it);
    }
}

void RemoteConfigService::cancelHttpRequests() {
    for (auto& pending : exchanges_)
        pending.exchange->cancel();
    // Only this side's references go; a worker still running keeps its exchange alive through its
    // own. The callbacks are discarded uncalled.
    exchanges_.clear();
}

// Kept in the same folder as the preference store.
std::filesystem::path RemoteConfigService::crashReportFile() const {
    return engine_.prefs().file().parent_path() / "crash_reports.log";
}

void RemoteConfigService::reportFatal(const std::string& what) {
    // Append mode keeps earlier reports. If the file cannot be opened, the report is dropped
    // quietly.
    std::ofstream out(crashReportFile(), std::ios::app);
    if (!out) return;
    LocalDateTime t = engine_.clock().nowLocal();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d frame %llu", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, static_cast<unsigned long long>(engine_.time().frameCount()));
    out << "fatal " << stamp << ": " << what << "\n";
}

// The common end of a fetch from any source. A success replaces the holding set but leaves the
// live values alone until activate; a failure leaves both sets and the time of the last success
// untouched.
void RemoteConfigService::finishFetch(std::uint64_t generation, ParseResult result,
                                      std::function<void(const FetchOperation&)> done) {
    // The fetch belongs to a state that is gone: the counters and values now held are not its own,
    // and its callback is not called.
    if (generation != clock_.generation()) return;
    if (inFlight_ > 0) --inFlight_;
    FetchOperation op;
    if (result.ok()) {
        fetched_ = std::move(result.values);
        hasFetched_ = true;
        // Measured on the service's own clock, the one fetch uses for the expiry; the local date
        // and time below serve only the readable fetchTime.
        lastSuccessAt_ = clock_.now();
        LocalDateTime t = engine_.clock().nowLocal();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
        info_.fetchTime = buf;
        info_.lastFetchStatus = FetchStatus::Success;
        info_.failureReason.clear();
        op.succeeded = true;
    } else {
        info_.lastFetchStatus = FetchStatus::Failure;
        info_.failureReason = result.error;
        engine_.log().error("remote configuration: the fetch failed: " + result.error);
        op.error = result.error;
    }
    // Called last, when the state is complete, so the callback can itself activate the values or
    // start another fetch.
    if (done) done(op);
}

}  // namespace engine::remote
