/*
 * Answers a link name from a JSON file that is parsed once and then served from a table keyed by
 * its path. A file set with useLinksFile comes first; otherwise the engine's content folder or the
 * located game content supplies the path. The public functions end in lookup, which also records
 * why a search failed, so linksProblem must be read before another lookup replaces the text.
 */
#include "game/core/links.h"

#include <fstream>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/content_location.h"

namespace game {

namespace {

struct LinkTable {
    std::string loadProblem;  // why (part of) the file gave no addresses
    std::map<std::string, std::string, std::less<>> addresses;
};

// Function-local statics are built on first use, so a lookup made during static initialisation
// elsewhere still finds them ready.
std::map<std::filesystem::path, LinkTable>& tables() {
    static std::map<std::filesystem::path, LinkTable> t;
    return t;
}

std::string& lastProblem() {
    static std::string p;
    return p;
}

std::optional<std::filesystem::path>& chosenFile() {
    static std::optional<std::filesystem::path> file;
    return file;
}

LinkTable read(const std::filesystem::path& file) {
    LinkTable t;
    std::ifstream in(file);
    if (!in) {
        t.loadProblem = file.string() + ": cannot be read";
        return t;
    }
    // The false argument turns parse exceptions off; malformed input comes back as a discarded
    // value and becomes a load problem.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        t.loadProblem = file.string() + ": not a JSON object of link names and addresses";
        return t;
    }
    std::string bad;
    for (const auto& [name, value] : doc.items()) {
        if (value.is_string())
            t.addresses[name] = value.get<std::string>();
        else
            bad += (bad.empty() ? "" : ", ") + name;
    }
    // The good entries stay usable; the bad ones are reported when they are asked for.
    if (!bad.empty()) t.loadProblem = file.string() + ": entries that are not texts: " + bad;
    return t;
}

std::string lookup(const std::filesystem::path& file, std::string_view name) {
    auto it = tables().find(file);
    // A failed read is cached too: a file that could not be opened is not tried again until its
    // entry is erased or the tables are cleared.
    if (it == tables().end()) it = tables().emplace(file, read(file)).first;
    const LinkTable& t = it->second;
    // An empty address counts as missing, so callers can take an empty result as failure.
    if (auto a = t.addresses.find(name); a != t.addresses.end() && !a->second.empty()) {
        lastProblem().clear();
        return a->second;
    }
    lastProblem() = !t.loadProblem.empty() ? t.loadProblem + " (looking for \"" + std::string(name) + "\")"
                                           : file.string() + ": no address for \"" + std::string(name) + "\"";
    return {};
}

}  // namespace

std::string link(std::string_view name) {
    if (chosenFile()) return lookup(*chosenFile(), name);
    // The game's own content, found where an engine finds it when no folder is named.
    try {
        return lookup(engine::locateContent(engine::binaryPlaces()) / "links.json", name);
    } catch (const engine::ContentError& e) {
        lastProblem() = e.what();
        return {};
    }
}

std::string link(const engine::Engine& engine, std::string_view name) {
    if (chosenFile()) return lookup(*chosenFile(), name);
    std::filesystem::path own = engine.config().contentDir / "links.json";
    return std::filesystem::exists(own) ? lookup(own, name) : link(name);
}

std::string linksProblem() {
    return lastProblem();
}

void useLinksFile(std::filesystem::path file) {
    // The erase must come before the move, which may leave the path empty.
    tables().erase(file);
    chosenFile() = std::move(file);
}

void reloadLinks() {
    tables().clear();
    chosenFile().reset();
}

bool openLink(engine::Engine& engine, std::string_view name) {
    std::string address = link(engine, name);
    if (address.empty()) {
        engine.log().error("link " + std::string(name) + ": " + linksProblem());
        return false;
    }
    return engine.device().openUrl(address);
}

}  // namespace game
