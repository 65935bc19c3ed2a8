// Where the game's content (scenes, prefabs, assets, sounds) is found. Nothing of the machine the game
// was built on is compiled in, so a build can be installed, packaged or moved. The places, in order:
//   1. the folder named on the command line (--content DIR)
//   2. the folder named by the environment variable BUSLINE_CONTENT
//   3. the build tree, when the binary runs from it: the build folder writes a file `busline-content`
//      (beside the binary or in the folder above it) that names the source tree's content folder
//   4. <prefix>/share/busline, <prefix> being the folder above the binary's own (<prefix>/bin/busline)
// A folder named by 1 or 2 must exist: a wrong choice is an error, never quietly replaced by another
// place. When no place has content, the error names every place tried and why each was passed over.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

inline constexpr const char* kContentVariable = "BUSLINE_CONTENT";
inline constexpr const char* kBuildTreeMarker = "busline-content";

struct ContentPlaces {
    std::filesystem::path chosen;            // --content DIR; empty when not given
    std::optional<std::string> environment;  // the value of BUSLINE_CONTENT when it is set
    std::filesystem::path executable;        // the running binary; empty when unknown
};

// The running binary's own path (/proc/self/exe, links resolved); empty when it cannot be read.
std::filesystem::path runningExecutable();

// The places of this process: the folder chosen on its command line, its environment, its binary.
ContentPlaces currentContentPlaces(std::filesystem::path chosen = {});

// Only the places beside a binary (build tree, install prefix): what an engine uses when it is given no
// content folder (tests, benchmarks, tools), so a developer's environment does not change them.
ContentPlaces binaryPlaces(std::filesystem::path executable = runningExecutable());

// The content folder, or a ContentError naming every place tried.
std::filesystem::path locateContent(const ContentPlaces& places);

}  // namespace engine
