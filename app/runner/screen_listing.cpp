/*
 * Takes a snapshot of what is on screen and formats it as text. listScreen first copies the scene,
 * time, advert and banner state, then builds the UI layout once and picks panels and reachable
 * buttons from its elements. It stores names, paths and numbers, which lines later turns into
 * output without asking the engine again.
 */
#include "app/runner/screen_listing.h"

#include <cstdio>

#include "app/runner/runner.h"
#include "engine/ads/ad_network.h"
#include "engine/core/scene_object.h"
#include "engine/ui/screen.h"
#include "game/ads/AdmobAdManager.h"

namespace runner {

namespace {

std::string bindingText(const engine::Binding& b) {
    std::string text = b.script;
    text += '.';
    text += b.action;
    // Without an argument the text ends at the action: script Menu and action Open give Menu.Open,
    // and an argument described as 2 makes it Menu.Open 2.
    if (!b.arg.isNull()) {
        text += ' ';
        text += b.arg.describe();
    }
    return text;
}

std::string joined(const std::vector<std::string>& items, const char* none) {
    if (items.empty()) return none;
    std::string out;
    for (const auto& i : items) {
        if (!out.empty()) out += ", ";
        out += i;
    }
    return out;
}

// A laid-out element that covers the whole canvas with a picture: a panel or a cover.
bool isPanel(const engine::UiElement& e, glm::vec2 canvas) {
    // Elements without a parent are left out, even if they carry a picture.
    if (e.parent < 0 || !e.image) return false;
    auto* rect = e.object->getComponent<engine::RectPlacement>();
    if (!rect || !rect->stretch) return false;
    glm::vec2 size = e.canvasSize();
    // One unit of slack absorbs rounding in the layout: on an 800 by 600 canvas, 799 by 599 still
    // counts as full size.
    return size.x >= canvas.x - 1 && size.y >= canvas.y - 1;
}

}  // namespace

// Writes a path so that tokenize reads it back as one token. Backslashes are doubled only in the
// quoted form, because tokenize leaves them alone in a bare token.
std::string targetToken(const std::string& path) {
    if (path.find(' ') == std::string::npos && path.find('"') == std::string::npos) return path;
    std::string out(1, '"');
    for (char c : path) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

ScreenListing listScreen(Runner& r) {
    engine::Engine& eng = r.engine();
    ScreenListing s;
    s.scene = eng.world().sceneName();
    s.timeScale = eng.time().timeScale();
    s.ownScale = eng.time().ownScale();
    s.holders = eng.time().holds().describe();
    // With no ad service, or nothing showing, advert stays empty and is printed as none.
    if (auto* network = eng.service<engine::ads::AdNetwork>())
        if (auto showing = network->showing()) s.advert = engine::ads::formatName(showing->format);
    // The slot number is recorded, not a running count: visible banners in slots 0 and 2 are
    // listed as 0, 2.
    if (auto* ads = game::AdmobAdManager::instance.get())
        for (std::size_t i = 0; i < ads->_bannerView.size(); ++i)
            if (ads->_bannerView[i] && ads->_bannerView[i]->visible())
                s.banners.push_back(static_cast<int>(i));

    engine::Screen screen;
    screen.build(eng);
    for (const engine::UiElement& e : screen.layout().elements()) {
        // Panels are tested before the button filter below, so a full-size element is listed
        // whether or not it can be pressed.
        if (isPanel(e, screen.canvasSize())) s.panels.push_back(e.object->path());
        engine::Button* b = e.button;
        if (!b || !b->interactable || !b->isActiveAndEnabled() || !screen.pointReaching(*e.object)) continue;
        ScreenListing::Button entry;
        entry.path = e.object->path();
        for (const auto& binding : b->onClick)
            entry.actions.push_back(bindingText(binding));
        // Only click bindings go into actions, so a button that works purely by press and release
        // is marked held and printed with no action.
        entry.held = !b->onPress.empty() || !b->onRelease.empty() || e.hold;
        // A target must lead back to this very object (names are not unique everywhere).
        if (eng.world().find(entry.path) != e.object) continue;
        s.buttons.push_back(std::move(entry));
    }
    return s;
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) about some chains of string additions.
std::vector<std::string> ScreenListing::lines() const {
    std::vector<std::string> out;
    // %g writes at most 13 characters for a double, so both numbers and the words between them
    // fit.
    char scale[64];
    std::snprintf(scale, sizeof scale, "%g (the game's own %g)", timeScale, ownScale);
    std::string first = "== screen: scene \"";
    first += scene;
    first += "\", time scale ";
    first += scale;
    first += ", held by ";
    first += joined(holders, "nobody");
    out.push_back(std::move(first));

    std::vector<std::string> bannerNames;
    for (int b : banners)
        bannerNames.push_back(std::to_string(b));
    std::string adverts = "== screen: advert ";
    adverts += advert.empty() ? std::string("none") : advert + " on screen";
    adverts += ", banners ";
    adverts += joined(bannerNames, "none");
    out.push_back(std::move(adverts));

    std::string shownPanels = "== screen: panels ";
    shownPanels += joined(panels, "none");
    out.push_back(std::move(shownPanels));
    for (const auto& b : buttons) {
        std::string line = "== screen: button ";
        // Quoting the path where needed lets it be copied into a scenario line as a target.
        line += targetToken(b.path);
        if (b.held) line += " (held)";
        line += " -> ";
        line += joined(b.actions, "no action");
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace runner
