// The remote configuration service: documents are checked before anything is fetched into the game,
// every source fails cleanly with a reason, values become active only on activation, and the
// crash-report switch appends reports to the data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/remote/loopback_server.h"
#include "engine/remote/remote_config.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace engine::remote;
using Kind = RemoteConfigService::Source::Kind;

// Each row runs parseDocument against the same expected types. A key in that map must hold its own
// type, a scalar under another key is accepted as it is, and a list, object or null is refused or
// passed over depending on whether the key is expected.
TEST(RemoteDocument, acceptsAnObjectOfScalarsAndNamesWhatIsWrongOtherwise) {
    const std::map<std::string, ConfigValue::Type> expected{{"flag", ConfigValue::Type::Bool},
                                                            {"seconds", ConfigValue::Type::Number}};
    struct Case {
        const char* text;
        const char* error;  // null: accepted
    };
    // Empty text is malformed, while an empty object is accepted. A number too large for a double
    // refuses the whole document even under "other", a key with no expected type.
    const Case cases[] = {
        {R"({"flag": true, "seconds": 90.5, "other": "text"})", nullptr},
        {R"({})", nullptr},
        {R"({"flag": tru)", "malformed JSON"},
        {R"()", "malformed JSON"},
        {R"([1, 2])", "must be an object"},
        {R"({"flag": "yes"})", "key \"flag\": expected a boolean, found a text"},
        {R"({"seconds": false})", "key \"seconds\": expected a number, found a boolean"},
        {R"({"flag": [1]})", "key \"flag\": expected a boolean, a number or a text, found a list"},
        {R"({"seconds": null})", "found null"},
        {R"({"other": 1, "flag": true, "seconds": "late"})", "key \"seconds\": expected a number"},
        {R"({"seconds": 1e999})", "malformed JSON"},
        {R"({"other": -77777777777777777777777777e6666})", "number overflow"},
        // Structured values under keys the game does not read are passed over.
        {R"({"flag": true, "later": [1], "nested": {"a": 1}, "none": null})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto result = parseDocument(c.text, expected);
        if (!c.error) {
            EXPECT_TRUE(result.ok()) << result.error;
        } else {
            EXPECT_FALSE(result.ok());
            // The table holds just a part of each message, so "found null" matches whatever the
            // message says about the key before it.
            EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
            // Refusal is all or nothing: in the row where "seconds" is "late", the good "other"
            // and "flag" stand before the bad key and must still not come through.
            EXPECT_TRUE(result.values.empty()) << "a refused document brings no values";
        }
    }
    // The table checks acceptance alone, so the values are read here. "other" has no expected type
    // and is still kept, as the text it was.
    auto good = parseDocument(R"({"flag": true, "seconds": 90.5, "other": "text"})", expected);
    EXPECT_TRUE(good.values["flag"].booleanValue());
    EXPECT_DOUBLE_EQ(good.values["seconds"].doubleValue(), 90.5);
    EXPECT_EQ(good.values["other"].stringValue(), "text");
    // count is used because operator[] would insert the missing key and hide whether the parser
    // had left it out.
    auto skipped = parseDocument(R"({"flag": true, "later": [1]})", expected);
    EXPECT_EQ(skipped.values.count("later"), 0u);
}

// A default-constructed ConfigValue has a harmless reading for each type, so callers can read an
// unknown key without checking that it exists.
TEST(RemoteDocument, anUnknownKeyReadsFalseZeroAndEmpty) {
    ConfigValue none;
    EXPECT_FALSE(none.booleanValue());
    EXPECT_EQ(none.doubleValue(), 0.0);
    EXPECT_EQ(none.stringValue(), "");
    // A number read as text drops a needless fraction: 2.0 gives "2", not "2.0".
    EXPECT_EQ(ConfigValue(2.0).stringValue(), "2");
}

// Gives each test a launched headless engine with its own data folder. The helpers choose a
// source, start a fetch or activation and run the frames that deliver the answer, since callbacks
// arrive during a frame and not inside the call that asked.
class RemoteServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.contentDir = std::filesystem::path(BUSLINE_TEST_FIXTURES) / "ads" / "engine_only";
        config.buildList = {"empty"};
        config.dataDir = dir_;
        config.echoLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // Overridden so that the result does not depend on the network of the machine running the
        // tests; the offline tests switch it to false.
        engine_->device().setReachabilityOverride(true);
        engine_->launch();
        // These types are what make a fetched "flag" or "seconds" of another type fail in the
        // tests below.
        service().expectTypes({{"flag", ConfigValue::Type::Bool}, {"seconds", ConfigValue::Type::Number}});
    }
    // Resetting an empty pointer does nothing, so a test may destroy the engine itself beforehand.
    void TearDown() override { engine_.reset(); }
    // Looked up through engine_ at each call and dereferenced unchecked, so it must not be called
    // once engine_ has been reset.
    RemoteConfigService& service() { return *engine_->service<RemoteConfigService>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->frame(1.0 / 60.0);
    }
    std::filesystem::path writeFile(const std::string& name, const std::string& text) {
        auto path = dir_ / name;
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the path is returned. An existing file of that name is replaced.
        std::ofstream(path) << text;
        return path;
    }
    void useFile(const std::filesystem::path& path) {
        RemoteConfigService::Source s;
        s.kind = Kind::File;
        s.file = path;
        service().setSource(s);
    }
    void useUrl(const std::string& url) {
        RemoteConfigService::Source s;
        s.kind = Kind::Http;
        s.url = url;
        service().setSource(s);
    }
    // Fetches and runs frames until the answer is back (HTTP answers come from a worker thread, so the
    // bound is in wall-clock time).
    FetchOperation fetchNow(double expiry = 0) {
        std::optional<FetchOperation> got;
        service().fetch(expiry, [&](const FetchOperation& op) { got = op; });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // An answer ends the loop at once; the 20 s bound matters only when none comes, and then
        // the test fails instead of hanging.
        while (!got && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::yield();
        }
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
        // Without an answer the caller gets a default FetchOperation.
        EXPECT_TRUE(got) << "the fetch never answered";
        return got.value_or(FetchOperation{});
    }
    // One frame must be enough for the callback. Its bool is ignored, so this also serves after a
    // failed fetch, when there is nothing new to activate.
    void activateNow() {
        bool done = false;
        service().activate([&](bool) { done = true; });
        frames(1);
        EXPECT_TRUE(done);
    }
    // Runs frames until the server has the request's connection (bounded in wall-clock time).
    void awaitConnection(const test::DripServer& server) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server.accepted() == 0 && std::chrono::steady_clock::now() < until) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Fails both when no connection came in time and when more than one did. A fatal failure
        // here returns from this helper, not from the calling test.
        ASSERT_EQ(server.accepted(), 1);
    }
    bool loggedError(const std::string& text) const {
        for (auto& l : engine_->log().lines())
            if (l.level == engine::Log::Level::Error && l.text.find(text) != std::string::npos) return true;
        return false;
    }

    // Declaration order matters: dir_ is initialised from folder_, and members are destroyed in
    // reverse, so the engine goes before the folder it writes to.
    test::TempDir folder_{"remote"};
    const std::filesystem::path dir_ = folder_.path();
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(RemoteServiceTest, aFetchedDocumentBecomesActiveOnlyWhenActivated) {
    useFile(writeFile("good.json", R"({"flag": true, "seconds": 42})"));
    // "seconds" is in both the defaults and the file, "name" in the defaults alone. After
    // activation the fetched 42 must win over 7 while "local" stays.
    service().setDefaults({{"seconds", ConfigValue(7.0)}, {"name", ConfigValue("local")}}, nullptr);
    EXPECT_EQ(service().value("seconds").doubleValue(), 7.0);
    FetchOperation op = fetchNow();
    EXPECT_TRUE(op.isCompleted);
    EXPECT_TRUE(op.succeeded);
    EXPECT_EQ(service().info().lastFetchStatus, FetchStatus::Success);
    EXPECT_FALSE(service().info().fetchTime.empty());
    EXPECT_EQ(service().value("seconds").doubleValue(), 7.0) << "not active before activation";
    activateNow();
    EXPECT_TRUE(service().value("flag").booleanValue());
    EXPECT_EQ(service().value("seconds").doubleValue(), 42.0);
    EXPECT_EQ(service().value("name").stringValue(), "local") << "defaults fill what the server leaves out";
    EXPECT_FALSE(service().value("missing").booleanValue());
}

// Each row changes one thing that makes a fetch fail, then the same checks run on the operation,
// the service's info and the log.
TEST_F(RemoteServiceTest, everyLocalFailureIsAFailedFetchWithItsReasonLogged) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* reason;
    };
    const Case cases[] = {
        {"unreadable file", [&] { useFile(dir_ / "absent.json"); }, "cannot read"},
        {"malformed JSON", [&] { useFile(writeFile("bad.json", "{\"flag\": ")); }, "malformed JSON"},
        {"wrong value type", [&] { useFile(writeFile("type.json", R"({"seconds": "ninety"})")); },
         "key \"seconds\": expected a number"},
        {"file over the limit",
         [&] {
             service().limits().maxBodyBytes = 64;
             // The text is valid JSON of 211 bytes (9 + 200 + 2) against a limit of 64, so its
             // size is the one thing to refuse.
             useFile(writeFile("big.json", "{\"pad\": \"" + std::string(200, 'x') + "\"}"));
         },
         "over the size limit"},
        {"offline",
         [&] {
             // The file is readable and valid, which leaves the missing connection as the cause:
             // being offline fails even a fetch from a local file.
             useFile(writeFile("fine.json", "{}"));
             engine_->device().setReachabilityOverride(false);
         },
         "no internet connection"},
        {"server refuses", [&] { service().setForcedFailure(true); }, "refused"},
        {"runner value of the wrong type",
         [&] {
             // Values handed over directly, with no document to parse, go through the same type
             // check: 3.0 under "flag" is refused.
             RemoteConfigService::Source s;
             s.kind = Kind::Values;
             s.values = {{"flag", ConfigValue(3.0)}};
             service().setSource(s);
         },
         "key \"flag\": expected a boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what earlier rows changed, before the row's own arrange. The source is not reset:
        // "server refuses" sets none and runs on the valid fine.json of the row before it, so row
        // order matters.
        engine_->device().setReachabilityOverride(true);
        service().setForcedFailure(false);
        service().limits().maxBodyBytes = 64 * 1024;
        // Without this, a reason logged by an earlier row could satisfy loggedError for this one.
        engine_->log().clear();
        c.arrange();
        FetchOperation op = fetchNow();
        EXPECT_TRUE(op.isCompleted);
        EXPECT_FALSE(op.succeeded);
        EXPECT_EQ(service().info().lastFetchStatus, FetchStatus::Failure);
        EXPECT_NE(service().info().failureReason.find(c.reason), std::string::npos)
            << service().info().failureReason;
        EXPECT_TRUE(loggedError(c.reason));
    }
}

TEST_F(RemoteServiceTest, aFailedFetchLeavesTheActiveValuesAsTheyWere) {
    useFile(writeFile("good.json", R"({"seconds": 42})"));
    fetchNow();
    activateNow();
    useFile(writeFile("bad.json", "nonsense"));
    fetchNow();
    // Activating after a failed fetch must neither clear the active values nor bring in anything
    // from the refused document.
    activateNow();
    EXPECT_EQ(service().value("seconds").doubleValue(), 42.0);
}

TEST_F(RemoteServiceTest, aCacheExpiryReusesARecentSuccessAndZeroAlwaysGoesToTheSource) {
    auto file = writeFile("values.json", R"({"seconds": 1})");
    useFile(file);
    fetchNow();
    activateNow();
    // Same path, new content: the value read afterwards tells whether the source was read again.
    std::ofstream(file) << R"({"seconds": 2})";
    // The success just before is well within an expiry of 3600, so it is reused and "seconds"
    // stays 1. The later fetch with 0 accepts no earlier success and finds 2.
    fetchNow(3600);
    activateNow();
    EXPECT_EQ(service().value("seconds").doubleValue(), 1.0);
    fetchNow(0);
    activateNow();
    EXPECT_EQ(service().value("seconds").doubleValue(), 2.0);
}

TEST_F(RemoteServiceTest, theDependencyCheckAnswersTheConfiguredStatusOnALaterFrame) {
    std::optional<int> status;
    service().setDependencyStatus(3);
    service().checkAndFixDependencies([&](int s) { status = s; });
    // The callback must not run inside the call itself; the next frame delivers it.
    EXPECT_FALSE(status);
    frames(1);
    EXPECT_EQ(status, 3);
}

TEST_F(RemoteServiceTest, aNewRunForgetsValuesAndTheSwitchButKeepsTheSource) {
    auto file = writeFile("good.json", R"({"seconds": 42})");
    useFile(file);
    fetchNow();
    activateNow();
    service().setCrashReporting(true);
    engine_->launch();
    // No defaults are set here, so once the fetched 42 is forgotten the key is unknown and reads
    // 0.
    EXPECT_EQ(service().value("seconds").doubleValue(), 0.0);
    EXPECT_FALSE(service().crashReporting());
    EXPECT_EQ(service().source().file, file);
}

TEST_F(RemoteServiceTest, crashReportsAreWrittenOnlyWhileTheSwitchIsOn) {
    engine_->reportError("a script", "before the switch");
    service().setCrashReporting(true);
    engine_->reportError("gameplay (Bus) frame update", "missing reference: door");
    // Read with the engine still running and no frame run since, so the report must be on disk by
    // the time reportError returns.
    std::ifstream in(service().crashReportFile());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("fatal"), std::string::npos);
    EXPECT_NE(text.str().find("missing reference: door"), std::string::npos);
    // An error from before the switch is not kept back and written later.
    EXPECT_EQ(text.str().find("before the switch"), std::string::npos);
    EXPECT_EQ(service().crashReportFile().parent_path(), dir_);
}

// ---- over HTTP, against a server this test starts on loopback ----

TEST_F(RemoteServiceTest, aRealFetchOverHttpBringsTheServersValues) {
    test::LoopbackServer server;
    ASSERT_TRUE(server.running());
    server.setConfig(R"({"flag": true, "seconds": 75})");
    useUrl(server.url("/config"));
    FetchOperation op = fetchNow();
    EXPECT_TRUE(op.succeeded) << op.error;
    activateNow();
    EXPECT_TRUE(service().value("flag").booleanValue());
    EXPECT_EQ(service().value("seconds").doubleValue(), 75.0);
}

TEST_F(RemoteServiceTest, everyHttpFailureIsAFailedFetchWithItsReason) {
    test::LoopbackServer server(4096);
    ASSERT_TRUE(server.running());
    // The expected reasons below quote these two limits ("0.3 s", "1024 bytes"), so change them
    // together.
    service().limits().timeoutSeconds = 0.3;
    service().limits().maxBodyBytes = 1024;
    struct Case {
        const char* name;
        std::string url;
        std::string body;
        const char* reason;
    };
    // The port rows fail in different ways: 99999999999 does not fit 32 bits, 70000 does but
    // exceeds 65535, and "8o8o" starts with a digit, so a parser that stops at the first non-digit
    // would take it for 8.
    const Case cases[] = {
        {"malformed JSON", server.url("/config"), "{\"flag\": ", "malformed JSON"},
        {"wrong value type", server.url("/config"), R"({"flag": 1})", "key \"flag\": expected a boolean"},
        {"HTTP error status", server.url("/status/503"), "", "HTTP error status 503"},
        {"not found", server.url("/status/404"), "", "HTTP error status 404"},
        {"body over the limit", server.url("/big"), "", "over the size limit of 1024 bytes"},
        {"timeout", server.silentUrl(), "", "timed out after 0.3 s"},
        {"unreachable server", test::LoopbackServer::unreachableUrl(), "", "cannot reach the server"},
        {"not a web address", "ftp://127.0.0.1/config", "", "not an http or https address"},
        {"no server named", "http:///config", "", "names no server"},
        {"port out of range", "http://127.0.0.1:99999999999/config", "", "port \"99999999999\""},
        {"port not a number", "http://127.0.0.1:8o8o/config", "", "port \"8o8o\""},
        {"port beyond 65535", "http://127.0.0.1:70000/config", "", "port \"70000\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.body.empty()) server.setConfig(c.body);
        useUrl(c.url);
        FetchOperation op = fetchNow();
        EXPECT_FALSE(op.succeeded);
        EXPECT_EQ(service().info().lastFetchStatus, FetchStatus::Failure);
        EXPECT_NE(op.error.find(c.reason), std::string::npos) << op.error;
        EXPECT_TRUE(loggedError(c.reason));
    }
    // The same service fetches again once the server answers properly.
    server.setConfig(R"({"seconds": 5})");
    useUrl(server.url("/config"));
    EXPECT_TRUE(fetchNow().succeeded);
}

// A server that sends its headers one byte at a time restarts every per-read timeout; the deadline
// covers the whole exchange, so the fetch fails at it and the connection is shut down.
TEST_F(RemoteServiceTest, aServerDrippingItsHeadersIsCutOffAtTheDeadline) {
    test::DripServer server;
    service().limits().timeoutSeconds = 0.3;
    useUrl(server.url());
    std::optional<FetchOperation> got;
    // fetchNow would run as many frames as it needs; here the exact frame that brings the answer
    // is what is tested.
    service().fetch(0, [&](const FetchOperation& op) { got = op; });
    frames(1);  // headless: this frame waits for the answer, but never past the deadline
    EXPECT_FALSE(got) << "an answer reaches the game at the start of the next frame";
    frames(1);
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeeded);
    EXPECT_NE(got->error.find("timed out after 0.3 s"), std::string::npos) << got->error;
    EXPECT_NE(got->error.find(server.url()), std::string::npos) << got->error;
    EXPECT_TRUE(loggedError("timed out after 0.3 s"));
    EXPECT_EQ(service().info().lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(service().httpRequestsUnderWay(), 0u);
    EXPECT_TRUE(server.waitForHangUp(std::chrono::seconds(2))) << "the connection is shut down";
    EXPECT_FALSE(server.gaveUp()) << "the fetch ended at its deadline, not when the server gave up";
}

// In the window the frames go on while a request is under way; the fetch still fails at its deadline.
TEST_F(RemoteServiceTest, framesThatDoNotWaitStillSeeTheFetchFailAtTheDeadline) {
    test::DripServer server;
    service().limits().timeoutSeconds = 0.3;
    service().limits().frameWaitsForHttp = false;
    useUrl(server.url());
    std::optional<FetchOperation> got;
    service().fetch(0, [&](const FetchOperation& op) { got = op; });
    int framesRun = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < until) {
        frames(1);
        ++framesRun;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(got);
    // Had the frames waited, the answer would have come by the second one, as in the test above;
    // more than two shows that they went on meanwhile.
    EXPECT_GT(framesRun, 2) << "frames did not wait for the network";
    EXPECT_NE(got->error.find("timed out after 0.3 s"), std::string::npos) << got->error;
    EXPECT_FALSE(server.gaveUp());
}

// Quitting the game destroys the service with a request under way: it cuts the request off and does not
// wait for the server (which would drip for 10 s more).
TEST_F(RemoteServiceTest, aQuitNeverWaitsForAServerThatDoesNotAnswer) {
    test::DripServer server;
    // Far longer than the test runs, so the deadline cannot be what ends the request.
    service().limits().timeoutSeconds = 60;
    service().limits().frameWaitsForHttp = false;
    useUrl(server.url());
    service().fetch(0, nullptr);
    // The request must have reached the server first; otherwise there might be no connection to
    // cut off and the checks below would prove nothing.
    awaitConnection(server);
    engine_.reset();
    EXPECT_FALSE(server.gaveUp()) << "the engine waited for the server";
    EXPECT_TRUE(server.waitForHangUp(std::chrono::seconds(2))) << "the request was cut off";
}

// A new run forgets a request of the earlier one: its late answer never reaches the new run.
TEST_F(RemoteServiceTest, aNewRunCutsOffTheEarlierRunsRequest) {
    test::DripServer server;
    service().limits().timeoutSeconds = 60;
    service().limits().frameWaitsForHttp = false;
    useUrl(server.url());
    bool answered = false;
    service().fetch(0, [&](const FetchOperation&) { answered = true; });
    awaitConnection(server);
    engine_->launch();
    // The request is dropped within launch itself, before another frame runs.
    EXPECT_EQ(service().httpRequestsUnderWay(), 0u);
    EXPECT_TRUE(server.waitForHangUp(std::chrono::seconds(2)));
    // An answer is delivered at the start of a frame, so a few are run to give a late one the
    // chance to show up.
    frames(3);
    EXPECT_FALSE(answered);
}

TEST_F(RemoteServiceTest, anHttpFetchOfflineFailsWithoutTryingTheServer) {
    test::LoopbackServer server;
    useUrl(server.url("/config"));
    // The address is a valid one on a local server, so the failure must come from the connection
    // check and carry its reason.
    engine_->device().setReachabilityOverride(false);
    FetchOperation op = fetchNow();
    EXPECT_FALSE(op.succeeded);
    EXPECT_NE(op.error.find("no internet connection"), std::string::npos);
}

}  // namespace
