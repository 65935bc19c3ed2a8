/*
 * Checks three small helpers of the game: looking up and opening web links, fitting typed text
 * into a field, and adding coins to the stored balance. The link tests write short JSON files,
 * point the lookup at them, and read back both the address and the stated problem; one also opens
 * links through an engine whose device records them. The chosen link file outlives a test, so the
 * fixture has to restore it. The coin test works on a preference store in a directory of its own.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "game/core/coins.h"
#include "game/core/links.h"
#include "game/core/text_fit.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

class LinksTest : public ::testing::Test {
protected:
    // useLinksFile() changes state the whole process shares, so without this reload a later test
    // would look up its links in the file chosen here.
    void TearDown() override { reloadLinks(); }
    std::filesystem::path write(const std::string& name, const std::string& body) {
        auto file = dir_ / name;
        std::ofstream(file) << body;
        return file;
    }
    // Members are built in declaration order and dir_ is initialised from folder_, so folder_ has
    // to stay first.
    test::TempDir folder_{"links"};
    const std::filesystem::path dir_ = folder_.path();
};

TEST_F(LinksTest, TheGameShipsEveryAddressItOpensOnItsOwnDomain) {
    for (const char* name : {"privacy", "store", "developer", "othergame", "othergame2"}) {
        SCOPED_TRACE(name);
        std::string address = link(name);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(address.rfind("https://busline.example.com/", 0), 0u) << address;
    }
}

TEST_F(LinksTest, AnotherFileIsReadWhenChosenAndItsProblemsAreNamed) {
    useLinksFile(write("links.json", R"({ "privacy": "https://example.org/p", "store": 3 })"));
    EXPECT_EQ(link("privacy"), "https://example.org/p");
    // The problem is read after each lookup because it follows that lookup: it is empty after
    // "privacy", although the same file holds a bad "store" entry.
    EXPECT_EQ(linksProblem(), "");
    EXPECT_EQ(link("store"), "");
    EXPECT_NE(linksProblem().find("entries that are not texts: store"), std::string::npos) << linksProblem();
    EXPECT_EQ(link("developer"), "");
    EXPECT_NE(linksProblem().find("looking for \"developer\""), std::string::npos) << linksProblem();

    useLinksFile(write("broken.json", "{ not json"));
    EXPECT_EQ(link("privacy"), "");
    EXPECT_NE(linksProblem().find("broken.json: not a JSON object"), std::string::npos) << linksProblem();

    useLinksFile(dir_ / "missing.json");
    EXPECT_EQ(link("privacy"), "");
    EXPECT_NE(linksProblem().find("missing.json: cannot be read"), std::string::npos) << linksProblem();
}

TEST_F(LinksTest, OpeningAMissingLinkIsLoggedAndOpensNothing) {
    engine::EngineConfig config;
    config.dataDir = dir_ / "data";
    config.echoLog = false;
    engine::Engine e(config);
    EXPECT_TRUE(openLink(e, "privacy"));
    EXPECT_FALSE(openLink(e, "nosuchlink"));
    ASSERT_EQ(e.device().openedUrls().size(), 1u);
    bool reported = false;
    for (const auto& line : e.log().lines())
        reported |=
            line.level == engine::Log::Level::Error && line.text.find("link nosuchlink") != std::string::npos;
    EXPECT_TRUE(reported);

    // An address that is not a web address is refused by the device, never started.
    useLinksFile(write("odd.json", R"({ "privacy": "file:///etc/passwd" })"));
    // The count below stays at 1, from the first "privacy" call, so the refused address was not
    // recorded as opened.
    EXPECT_FALSE(openLink(e, "privacy"));
    EXPECT_EQ(e.device().openedUrls().size(), 1u);
}

TEST(TextFitTest, NamesAreMadePlainAndCutToTheirField) {
    struct Row {
        const char* typed;
        float fontSize;
        float width;
        const char* shown;
    };
    // Ten characters fit in 110 px, and the dots use three of them, so 26 letters keep their first
    // seven. At 30 px only two would fit, yet the three dots still come whole.
    const Row rows[] = {
        {"Robin", 20, 200, "Robin"},
        {"{0} %s %n", 20, 200, "{0} %s %n"},
        {"Ann\nLee\t", 20, 200, "Ann Lee "},
        {"abcdefghijklmnopqrstuvwxyz", 20, 110, "abcdefg..."},  // room for 10 characters at 11 px
        {"abcdefghij", 20, 110, "abcdefghij"},                  // exactly fits
        {"ZoëZoëZoëZoë", 20, 110, "ZoëZoëZ..."},                // cut between characters, not bytes
        {"\xff\xfeok", 20, 200, "??ok"},                        // broken UTF-8
        {"\xe2\x82", 20, 200, "??"},                            // a sequence cut short
        {"long name", 20, 0, "long name"},                      // no width: no cut
        {"abcdef", 20, 30, "..."},
    };
    for (const auto& row : rows)
        EXPECT_EQ(fitText(row.typed, row.fontSize, row.width), row.shown) << row.typed;
}

TEST(CoinsTest, ChangesSaturateInsteadOfWrapping) {
    auto dir = std::filesystem::temp_directory_path() / ("busline-coins-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The inner block destroys the store before its directory is removed, and the log,
        // declared first, outlives the store that was given it.
        engine::Log log;
        log.setEcho(false);
        engine::PreferenceStore prefs(dir / "prefs.db", log);
        EXPECT_EQ(addCoins(prefs, 250), 250);
        // A balance may go below zero: 250 - 1000 is kept as -750.
        EXPECT_EQ(addCoins(prefs, -1000), -750);
        prefs.setInt("coins", std::numeric_limits<int>::max() - 10);
        EXPECT_EQ(addCoins(prefs, 500), std::numeric_limits<int>::max());
        EXPECT_EQ(coins(prefs), std::numeric_limits<int>::max());

        prefs.setInt("coins", 0);
        EXPECT_TRUE(payWelcomeBonus(prefs));
        EXPECT_FALSE(payWelcomeBonus(prefs));
        EXPECT_EQ(coins(prefs), 400);
        prefs.setInt("c", -1);  // still due while "c" is 0 or less
        // Paying from -1 leaves "c" at 0, so a payment does not set the key to a fixed 1.
        EXPECT_TRUE(payWelcomeBonus(prefs));
        EXPECT_EQ(prefs.getInt("c"), 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
