#include "engine/platform/content_location.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A machine in a folder: an installed game (prefix/bin, prefix/share/busline), a build folder with its
// marker (build/app/busline, build/busline-content) and a source tree's content (src/content).
class ContentLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "busline-content-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(root_ / "prefix" / "bin");
        fs::create_directories(root_ / "build" / "app");
        fs::create_directories(root_ / "build" / "tests");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path content(const fs::path& dir) {
        fs::create_directories(root_ / dir / "scenes");
        return root_ / dir;
    }
    void mark(const fs::path& markerDir, const std::string& text) {
        std::ofstream(root_ / markerDir / kBuildTreeMarker) << text;
    }
    ContentPlaces installedBinary() const { return binaryPlaces(root_ / "prefix" / "bin" / "busline"); }
    ContentPlaces builtBinary(const char* sub = "app") const {
        return binaryPlaces(root_ / "build" / sub / "busline");
    }
    std::string failure(const ContentPlaces& places) {
        try {
            fs::path found = locateContent(places);
            return "found " + found.string();
        } catch (const ContentError& e) {
            return e.what();
        }
    }

    fs::path root_;
};

TEST_F(ContentLocationTest, InstalledGameFindsItsContentBesideItsPrefix) {
    fs::path installed = content("prefix/share/busline");
    EXPECT_EQ(locateContent(installedBinary()), installed);
}

TEST_F(ContentLocationTest, BuildTreeMarkerNamesTheSourceContentBesideTheBinaryOrOneFolderUp) {
    fs::path source = content("src/content");
    mark("build", source.string() + "\n");
    EXPECT_EQ(locateContent(builtBinary("app")), source);
    EXPECT_EQ(locateContent(builtBinary("tests")), source);

    // A marker beside the binary comes before the build folder's.
    fs::path other = content("other/content");
    mark("build/app", other.string());
    EXPECT_EQ(locateContent(builtBinary("app")), other);
}

TEST_F(ContentLocationTest, EarlierPlacesWin) {
    fs::path chosen = content("chosen");
    fs::path fromEnvironment = content("env");
    fs::path source = content("src/content");
    content("prefix/share/busline");
    mark("prefix/bin", source.string());

    ContentPlaces places = installedBinary();
    EXPECT_EQ(locateContent(places), source);  // the build-tree marker before the install prefix
    places.environment = fromEnvironment.string();
    EXPECT_EQ(locateContent(places), fromEnvironment);
    places.chosen = chosen;
    EXPECT_EQ(locateContent(places), chosen);
}

TEST_F(ContentLocationTest, NamedFolderIsUsedAsItIsButMustExist) {
    content("prefix/share/busline");
    fs::create_directories(root_ / "small");  // test content may lack scenes: a named folder is trusted
    ContentPlaces places = installedBinary();
    places.chosen = root_ / "small";
    EXPECT_EQ(locateContent(places), root_ / "small");

    // A wrong choice is an error even though the installed content is there.
    struct Case {
        fs::path chosen;
        std::optional<std::string> environment;
        std::string expected;
    };
    std::ofstream(root_ / "a-file") << "x";
    const Case cases[] = {
        {root_ / "missing", std::nullopt,
         (root_ / "missing").string() + " named by --content does not exist"},
        {root_ / "a-file", std::nullopt, (root_ / "a-file").string() + " named by --content is not a folder"},
        {{},
         (root_ / "gone").string(),
         (root_ / "gone").string() + " named by BUSLINE_CONTENT does not exist"},
    };
    for (const Case& c : cases) {
        places.chosen = c.chosen;
        places.environment = c.environment;
        EXPECT_NE(failure(places).find(c.expected), std::string::npos) << failure(places);
    }
}

TEST_F(ContentLocationTest, NothingFoundNamesEveryPlaceTriedInOrder) {
    mark("build", (root_ / "moved" / "content").string());
    std::string message = failure(builtBinary());
    std::vector<std::string> places = {
        "--content DIR: not given",
        "BUSLINE_CONTENT: not set",
        (root_ / "build" / "app" / kBuildTreeMarker).string() + ": no build-tree marker there",
        (root_ / "build" / kBuildTreeMarker).string() + ": names \"" +
            (root_ / "moved" / "content").string() + "\", which holds no content",
        (root_ / "build" / "share" / "busline").string() + ": no such folder",
    };
    std::size_t at = 0;
    for (const std::string& place : places) {
        std::size_t next = message.find(place, at);
        ASSERT_NE(next, std::string::npos) << "missing or out of order: " << place << "\n" << message;
        at = next;
    }

    // A prefix folder without scenes is not content either.
    fs::create_directories(root_ / "prefix" / "share" / "busline");
    EXPECT_NE(failure(installedBinary()).find("share/busline: holds no scenes folder"), std::string::npos);
    EXPECT_NE(failure(binaryPlaces("")).find("its own path cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace engine
