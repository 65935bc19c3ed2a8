// The web addresses the game opens in the browser (its own store page, the maker's developer page,
// another of the maker's games, the privacy policy). They are content, kept in content/links.json:
//
//     { "privacy": "https://busline.example.com/privacy", "store": "https://...?id=...", ... }
//
// The file is read once, the first time an address is asked for.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The address stored under `name` in the game's links file; empty when the file or the name is missing
// (linksProblem() then says why).
std::string link(std::string_view name);

// Opens the address stored under `name` through the device's browser opener. A missing address is
// logged at error level, naming the link and the file, and nothing is opened.
bool openLink(engine::Engine& engine, std::string_view name);

// Why the last lookup found nothing ("" when it found its address).
std::string linksProblem();

// Reads the links from another file from now on (tests, other content folders). The next lookup
// reads it.
void useLinksFile(std::filesystem::path file);

}  // namespace game
