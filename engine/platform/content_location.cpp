#include "engine/platform/content_location.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/engine.h"

// The installed content relative to the installed binary's folder (from bin/ to share/busline): the
// build passes the relation of its install folders, never an absolute path.
#ifndef BUSLINE_CONTENT_FROM_BINDIR
#define BUSLINE_CONTENT_FROM_BINDIR "../share/busline"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {

// A folder the game can run from: every content folder has its scenes.
bool holdsContent(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

// A folder named by the player: it must exist, and then it is used as it is (test content may be small).
fs::path namedFolder(const fs::path& dir, const std::string& namedBy) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        throw ContentError("the content folder " + dir.string() + " named by " + namedBy +
                           (fs::exists(dir, ec) ? " is not a folder" : " does not exist"));
    return dir;
}

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return line;
}

// The build tree's marker beside the binary or one folder up (tests and benchmarks sit in sub-folders of
// the build folder). Returns the content it names, or records why each place was passed over.
std::optional<fs::path> fromBuildTree(const fs::path& binDir, std::vector<std::string>& tried) {
    for (const fs::path& dir : {binDir, binDir.parent_path()}) {
        fs::path marker = dir / kBuildTreeMarker;
        std::error_code ec;
        if (!fs::is_regular_file(marker, ec)) {
            tried.push_back(marker.string() + ": no build-tree marker there");
            continue;
        }
        fs::path named = firstLine(marker);
        if (!named.empty() && holdsContent(named)) return named;
        tried.push_back(marker.string() + ": names \"" + named.string() +
                        "\", which holds no content (moved or deleted source tree?)");
    }
    return std::nullopt;
}

std::string notFound(const std::vector<std::string>& tried) {
    std::string message = "no game content found; looked in, in this order:";
    for (const std::string& place : tried)
        message += "\n  " + place;
    message += "\nName the content folder with --content DIR or ";
    message += kContentVariable;
    message += "=DIR, or install the game (its content goes to <prefix>/share/busline).";
    return message;
}

}  // namespace

fs::path runningExecutable() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

ContentPlaces currentContentPlaces(fs::path chosen) {
    ContentPlaces places;
    places.chosen = std::move(chosen);
    if (const char* value = std::getenv(kContentVariable); value && *value) places.environment = value;
    places.executable = runningExecutable();
    return places;
}

ContentPlaces binaryPlaces(fs::path executable) {
    ContentPlaces places;
    places.executable = std::move(executable);
    return places;
}

fs::path locateContent(const ContentPlaces& places) {
    if (!places.chosen.empty()) return namedFolder(places.chosen, "--content");
    if (places.environment) return namedFolder(*places.environment, kContentVariable);

    std::vector<std::string> tried = {"--content DIR: not given",
                                      std::string(kContentVariable) + ": not set"};
    if (places.executable.empty()) {
        tried.push_back("beside the binary: its own path cannot be read (/proc/self/exe)");
        throw ContentError(notFound(tried));
    }
    fs::path binDir = places.executable.parent_path();
    if (auto built = fromBuildTree(binDir, tried)) return *built;

    fs::path installed = (binDir / BUSLINE_CONTENT_FROM_BINDIR).lexically_normal();
    if (holdsContent(installed)) return installed;
    std::error_code ec;
    tried.push_back(installed.string() +
                    (fs::is_directory(installed, ec) ? ": holds no scenes folder" : ": no such folder"));
    throw ContentError(notFound(tried));
}

}  // namespace engine
