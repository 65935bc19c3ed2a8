// The web addresses the game opens in the browser (its own store page, the maker's developer page,
// another of the maker's games, the privacy policy). They are content, kept in links.json at the top of
// the content folder:
//
//     { "privacy": "https://busline.example.com/privacy", "store": "https://...?id=...", ... }
//
// Each file is read once, the first time an address is asked for. Names in use: "privacy", "store",
// "developer", "othergame", "othergame2".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The address stored under `name` in the game's own content/links.json; empty when the file or the name
// is missing (linksProblem() then says why).
std::string link(std::string_view name);

// The same from the links.json of the engine's content folder, or of the game's own content when that
// folder has none (test content folders).
std::string link(const engine::Engine& engine, std::string_view name);

// Opens the address stored under `name` through the device's browser opener. A missing address is
// logged at error level, naming the link and the file, and nothing is opened.
bool openLink(engine::Engine& engine, std::string_view name);

// Why the last lookup found nothing ("" when it found its address).
std::string linksProblem();

// Reads every address from `file` from now on, whatever the content folder (tests, other content
// folders); the file is read again at its next lookup.
void useLinksFile(std::filesystem::path file);

// Forgets every file read so far and any file given to useLinksFile.
void reloadLinks();

}  // namespace game
