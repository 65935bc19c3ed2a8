#include "engine/platform/device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/log.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { log_.setEcho(false); }

    int errorCount() const {
        int n = 0;
        for (const auto& line : log_.lines())
            n += line.level == Log::Level::Error;
        return n;
    }

    Log log_;
    Device device_{log_};
};

TEST_F(DeviceTest, OpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#top", true},
        {"HTTPS://Example.COM/", true},
        {"hTtP://example.com:8080/", true},
        {"http://[2001:db8::1]:8080/x", true},
        {"https://example.com/a%20b", true},
        // Shell syntax is harmless here: the address is never read by a shell.
        {"https://example.com/a;rm$IFS-rf$IFS~&&reboot", true},
        {"https://example.com/" + std::string(2048 - 20, 'a'), true},
        {"https://example.com/" + std::string(2048 - 19, 'a'), false},  // 2049 characters
        {"", false},
        {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.com", false},
        {"data:text/html,hi", false},
        {"http://", false},
        {"https://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"http://user@/", false},
        // A user name in front of the server disguises where the address really goes.
        {"https://trusted@evil/", false},
        {"https://user@example.com/", false},
        {"https://user:secret@example.com:443/", false},
        {"http://example.com@evil.example/path", false},
        {"https://@example.com/", false},
        {"https://example.com/profile@home", true},  // an @ in the path is not user-info
        {"https://example.com/?mail=a@b.example", true},
        {"http://[]/", false},
        {"http:example.com", false},
        {"httpx://example.com", false},
        {"example.com", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm -rf ~", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\x7f", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/caf\xc3\xa9", false},
        {"https://example.com:80a/", false},
        {"https://example.com\\@evil.example/", false},
        {"https://example.com/\"onload", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("address \"" + c.url + "\"");
        EXPECT_EQ(Device::isSafeWebAddress(c.url), c.ok);

        Device device(log_);
        log_.clear();
        EXPECT_EQ(device.openUrl(c.url), c.ok);
        if (c.ok) {
            ASSERT_EQ(device.openedUrls().size(), 1u);
            EXPECT_EQ(device.openedUrls()[0], c.url);
            EXPECT_EQ(errorCount(), 0);
        } else {
            EXPECT_TRUE(device.openedUrls().empty());
            EXPECT_EQ(errorCount(), 1);
        }
    }
}

TEST_F(DeviceTest, RefusedAddressIsLoggedOnOneLine) {
    device_.openUrl("javascript:alert(1)\nERROR forged line");
    ASSERT_EQ(log_.lines().size(), 1u);
    const std::string& text = log_.lines()[0].text;
    EXPECT_NE(text.find("javascript:alert(1)"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;

    log_.clear();
    device_.openUrl("https://trusted@evil/");
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].text.find("user name before its server"), std::string::npos)
        << log_.lines()[0].text;
}

// A stand-in for xdg-open on PATH that reports its arguments through an inherited pipe, so the test sees
// exactly what the browser would have been given.
class BrowserLaunchTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        fs::path opener = dir_ / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\n"
                                 "printf '%s|' \"$#\" \"$@\" >&\"$BUSLINE_TEST_OPENER_FD\"\n";
        fs::permissions(opener, fs::perms::owner_all);

        ASSERT_EQ(pipe(fds_), 0);
        fcntl(fds_[0], F_SETFD, FD_CLOEXEC);  // only the write end goes to the opener
        if (const char* path = std::getenv("PATH")) savedPath_ = path;
        setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
        setenv("BUSLINE_TEST_OPENER_FD", std::to_string(fds_[1]).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        unsetenv("BUSLINE_TEST_OPENER_FD");
        if (fds_[0] >= 0) close(fds_[0]);
        if (fds_[1] >= 0) close(fds_[1]);
    }

    // What every started opener wrote, once all of them have finished. Gives up after a generous bound
    // so that a broken launch fails the test instead of hanging it.
    std::string openerOutput() {
        close(fds_[1]);
        fds_[1] = -1;
        std::string out;
        char buf[4096];
        pollfd p{fds_[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            ssize_t n = read(fds_[0], buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }

    test::TempDir folder_{"device"};
    const std::filesystem::path dir_ = folder_.path();
    int fds_[2] = {-1, -1};
    std::string savedPath_;
};

TEST_F(BrowserLaunchTest, PassesTheAddressAsOneArgumentWithoutAShell) {
    // Through a shell this would create the file named at its end.
    const fs::path marker = dir_ / "injected";
    const std::string url = "https://example.com/a;touch$IFS" + marker.string() + "&&echo$IFS'x'";
    ASSERT_TRUE(Device::isSafeWebAddress(url));

    device_.setLaunchBrowser(true);
    EXPECT_TRUE(device_.openUrl(url));
    EXPECT_EQ(openerOutput(), "1|" + url + "|");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(device_.openedUrls(), std::vector<std::string>{url});
}

TEST_F(BrowserLaunchTest, HeadlessRecordsTheAddressWithoutStartingABrowser) {
    EXPECT_TRUE(device_.openUrl("https://example.com/"));
    EXPECT_EQ(openerOutput(), "");
    EXPECT_EQ(device_.openedUrls(), std::vector<std::string>{"https://example.com/"});
}

TEST_F(DeviceTest, MemoryIsTheMachinesUnlessOverridden) {
    long long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    const long long machineMB = pages * pageSize / (1024 * 1024);
    // MB, not kB or bytes: both sources describe the same memory.
    EXPECT_NEAR(device_.systemMemoryMB(), machineMB, 2);

    device_.setSystemMemoryMB(512);
    EXPECT_EQ(device_.systemMemoryMB(), 512);
    device_.setSystemMemoryMB(std::nullopt);
    EXPECT_NEAR(device_.systemMemoryMB(), machineMB, 2);
}

TEST_F(DeviceTest, ReachabilityOverrideWinsOverTheProbeUntilCleared) {
    const bool probed = device_.internetReachable();
    for (bool forced : {true, false}) {
        device_.setReachabilityOverride(forced);
        EXPECT_EQ(device_.internetReachable(), forced);
    }
    device_.setReachabilityOverride(std::nullopt);
    EXPECT_EQ(device_.internetReachable(), probed);
}

TEST_F(DeviceTest, ResetForgetsTheRunsEffectsButKeepsOverrides) {
    EXPECT_EQ(device_.versionText(), BUSLINE_VERSION);
    device_.setVersionText("2.5-test");
    device_.setSystemMemoryMB(256);
    device_.setReachabilityOverride(false);
    device_.openUrl("https://example.com/");
    device_.quit();
    device_.vibrate();
    device_.vibrate();
    device_.setSleepTimeout(Device::SleepTimeout::Never);

    device_.resetEffects();
    EXPECT_TRUE(device_.openedUrls().empty());
    EXPECT_FALSE(device_.quitRequested());
    EXPECT_EQ(device_.vibrationCount(), 0);
    EXPECT_EQ(device_.sleepTimeout(), Device::SleepTimeout::System);
    EXPECT_EQ(device_.versionText(), "2.5-test");
    EXPECT_EQ(device_.systemMemoryMB(), 256);
    EXPECT_FALSE(device_.internetReachable());
}

}  // namespace
}  // namespace engine
