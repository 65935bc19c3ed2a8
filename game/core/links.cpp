#include "game/core/links.h"

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace game {

namespace {

struct LinkTable {
    std::filesystem::path file = std::filesystem::path(BUSLINE_CONTENT_DIR) / "links.json";
    bool loaded = false;
    std::string loadProblem;  // why the file gave no table
    std::map<std::string, std::string, std::less<>> addresses;
    std::string lastProblem;
};

LinkTable& table() {
    static LinkTable t;
    return t;
}

void load(LinkTable& t) {
    t.loaded = true;
    t.addresses.clear();
    t.loadProblem.clear();
    std::ifstream in(t.file);
    if (!in) {
        t.loadProblem = t.file.string() + ": cannot be read";
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        t.loadProblem = t.file.string() + ": not a JSON object of link names and addresses";
        return;
    }
    std::string bad;
    for (const auto& [name, value] : doc.items()) {
        if (value.is_string())
            t.addresses[name] = value.get<std::string>();
        else
            bad += (bad.empty() ? "" : ", ") + name;
    }
    // The good entries stay usable; the bad ones are reported when they are asked for.
    if (!bad.empty()) t.loadProblem = t.file.string() + ": entries that are not texts: " + bad;
}

}  // namespace

std::string link(std::string_view name) {
    LinkTable& t = table();
    if (!t.loaded) load(t);
    if (auto it = t.addresses.find(name); it != t.addresses.end() && !it->second.empty()) {
        t.lastProblem.clear();
        return it->second;
    }
    t.lastProblem = !t.loadProblem.empty() ? t.loadProblem + " (looking for \"" + std::string(name) + "\")"
                                           : t.file.string() + ": no address for \"" + std::string(name) + "\"";
    return {};
}

std::string linksProblem() { return table().lastProblem; }

void useLinksFile(std::filesystem::path file) {
    LinkTable& t = table();
    t.file = std::move(file);
    t.loaded = false;
}

bool openLink(engine::Engine& engine, std::string_view name) {
    std::string address = link(name);
    if (address.empty()) {
        engine.log().error("link " + std::string(name) + ": " + linksProblem());
        return false;
    }
    return engine.device().openUrl(address);
}

}  // namespace game
