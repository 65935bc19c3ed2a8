/*
 * Draws the simulated adverts over the game and takes the presses that land on them. All advert
 * state is read from the advertising network service at each call, and every method copes with the
 * service being absent. The countdown is worked out from the advert's opening time and decides
 * both the text shown and whether closing a rewarded advert forfeits its reward. Drawing and
 * pressing share the same rect functions, so they agree as long as the caller passes both the same
 * canvas size.
 */
#include "engine/window/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/window/ui_painter.h"

namespace engine::window {

namespace {

const glm::vec4 kBadge{0.98f, 0.78f, 0.1f, 1.0f};
const glm::vec4 kInk{0.1f, 0.1f, 0.12f, 1.0f};

const char* titleOf(ads::Format f) {
    switch (f) {
        case ads::Format::Interstitial:
            return "Interstitial";
        case ads::Format::AppOpen:
            return "App open";
        case ads::Format::Rewarded:
            return "Rewarded video";
        case ads::Format::RewardedInterstitial:
            return "Rewarded interstitial";
    }
    // Reached only by a value outside the cases above.
    return "Advert";
}

}  // namespace

AdOverlay::AdOverlay(Engine& engine) : engine_(engine) {}

// Looked up on each call and not kept; null when the engine has no such service.
ads::AdNetwork* AdOverlay::network() const {
    return engine_.service<ads::AdNetwork>();
}

bool AdOverlay::fullScreenShowing() const {
    auto* n = network();
    return n && n->showing().has_value();
}

bool AdOverlay::rewarded() const {
    auto* n = network();
    if (!n || !n->showing()) return false;
    auto f = n->showing()->format;
    return f == ads::Format::Rewarded || f == ads::Format::RewardedInterstitial;
}

// A positive auto-close time applies to every format. Without one, only rewarded formats count
// down; the others get 0 and show their closing text at once.
double AdOverlay::countdownLength() const {
    auto* n = network();
    if (!n) return 0;
    double autoClose = n->settings().autoClose;
    if (autoClose > 0) return autoClose;
    return rewarded() ? kRewardSecondsWithoutAutoClose : 0.0;
}

double AdOverlay::countdown() const {
    auto* n = network();
    if (!n || !n->showing()) return 0;
    double elapsed = engine_.time().realTime() - n->showing()->openedAt;
    // Opened at 12 s with a length of 5, an advert has 2.5 s left at 14.5 s. The maximum holds it
    // at zero afterwards, which the other methods take as finished.
    return std::max(0.0, countdownLength() - elapsed);
}

// A 72-unit square, 24 units in from the top right corner: (1184, 624) to (1256, 696) on a
// 1280x720 canvas.
CanvasRect AdOverlay::closeButton(glm::vec2 canvas) {
    glm::vec2 max(canvas.x - 24, canvas.y - 24);
    return {max - glm::vec2(72, 72), max};
}

void AdOverlay::close() {
    auto* n = network();
    if (!n || !n->showing()) return;
    // Only a rewarded advert with time left takes this path; any other advert closes normally,
    // even during its countdown.
    if (rewarded() && countdown() > 0) {
        // Closed before the end: the reward is given up.
        bool grant = n->settings().grantReward;
        // The setting belongs to the network, so it is switched off just for this closing and then
        // put back to its earlier value, which may itself have been false.
        n->settings().grantReward = false;
        n->closeShowing();
        n->settings().grantReward = grant;
        engine_.log().info("window: the rewarded test advert was closed early; no reward");
        return;
    }
    n->closeShowing();
}

// Returns true when the press is used up and must not reach the game.
bool AdOverlay::press(glm::vec2 p, glm::vec2 canvas) {
    auto* n = network();
    if (!n) return false;
    if (n->showing()) {
        // A full-screen advert takes every press, but only one on the close button has an effect.
        if (closeButton(canvas).contains(p)) close();
        return true;
    }
    // A banner takes the press and does nothing more with it.
    for (const auto& banner : n->banners())
        if (banner->visible() && bannerRect(*banner, canvas).contains(p)) return true;
    return false;
}

// Uses the same visibility test and rect function as Screen::build, in the network's order.
std::vector<CanvasRect> AdOverlay::visibleBanners(glm::vec2 canvas) const {
    std::vector<CanvasRect> out;
    if (auto* n = network())
        for (const auto& banner : n->banners())
            if (banner->visible()) out.push_back(bannerRect(*banner, canvas));
    return out;
}

void AdOverlay::draw(UiPainter& painter, glm::vec2 canvas) {
    auto* n = network();
    if (!n) return;
    // Banners are drawn before the full-screen part, so an advert's backdrop goes over them.
    for (const auto& banner : n->banners()) {
        if (!banner->visible()) continue;
        CanvasRect r = bannerRect(*banner, canvas);
        glm::vec2 size = r.max - r.min;
        painter.fillRect(r.min, r.max, {0.93f, 0.94f, 0.96f, 1.0f});
        painter.outlineRect(r.min, r.max, {0.55f, 0.58f, 0.62f, 1.0f}, 2.0f);
        // The badge scales with the banner up to a height of 40: a 50-unit banner gives h = 40 and
        // a badge 88 wide and 24 high, while a lower banner gets a smaller one.
        float h = std::min(size.y, 40.0f);
        glm::vec2 badgeMin(r.min.x + 6, r.max.y - 6 - h * 0.6f),
            badgeMax(r.min.x + 6 + h * 2.2f, r.max.y - 6);
        painter.fillRect(badgeMin, badgeMax, kBadge, 3.0f);
        painter.text("TEST AD", badgeMin, badgeMax, h * 0.34f, kInk, "center", false);
        // Shows the size the banner reports, which for an adaptive banner need not be the width
        // drawn.
        std::string label = "Test banner " + std::to_string(banner->size().width) + "x" +
                            std::to_string(banner->size().height);
        painter.text(label, {badgeMax.x + 8, r.min.y}, {r.max.x - 6, r.max.y},
                     std::min(size.y * 0.36f, 26.0f), {0.2f, 0.22f, 0.26f, 1.0f}, "center");
    }
    auto showing = n->showing();
    if (!showing) return;
    painter.fillRect({0, 0}, canvas, {0.03f, 0.04f, 0.06f, 0.94f});
    glm::vec2 centre = canvas * 0.5f;
    // Half the panel's size, so the panel is 760x460 and spans (260, 130) to (1020, 590) on a
    // 1280x720 canvas. The texts below are placed from its centre and edges with y up.
    glm::vec2 half(380, 230);
    painter.fillRect(centre - half, centre + half, {0.97f, 0.97f, 0.98f, 1.0f}, 14.0f);
    glm::vec2 badgeMin(centre.x - half.x + 24, centre.y + half.y - 70),
        badgeMax(badgeMin.x + 170, centre.y + half.y - 24);
    painter.fillRect(badgeMin, badgeMax, kBadge, 6.0f);
    painter.text("TEST AD", badgeMin, badgeMax, 26, kInk, "center", false);
    painter.text(titleOf(showing->format), {centre.x - half.x, centre.y + 40},
                 {centre.x + half.x, centre.y + 120}, 48, kInk);
    painter.text("A simulated advert of the test network. No real advert is shown.",
                 {centre.x - half.x + 40, centre.y - 40}, {centre.x + half.x - 40, centre.y + 40}, 24,
                 {0.3f, 0.32f, 0.36f, 1.0f});
    painter.text(showing->unitId, {centre.x - half.x + 20, centre.y - 90},
                 {centre.x + half.x - 20, centre.y - 50}, 16, {0.5f, 0.52f, 0.56f, 1.0f}, "center", false);
    // Reaching zero only changes the wording here; drawing does not close the advert.
    double left = countdown();
    // Rounded up, so 2.5 s left reads as 3 and the display does not reach 0 while time remains.
    int seconds = static_cast<int>(std::ceil(left));
    std::string line;
    if (rewarded())
        line = left > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned - close to collect";
    else
        line = left > 0 ? "Closes in " + std::to_string(seconds) + " s" : "Close the advert to go on";
    painter.text(line, {centre.x - half.x, centre.y - half.y + 20},
                 {centre.x + half.x, centre.y - half.y + 80}, 30, {0.15f, 0.45f, 0.85f, 1.0f}, "center",
                 false);
    // Drawn last, so it stays visible above the backdrop and the panel.
    CanvasRect x = closeButton(canvas);
    painter.fillRect(x.min, x.max, {0.92f, 0.92f, 0.94f, 0.95f}, 36.0f);
    painter.text("X", x.min, x.max, 40, kInk, "center", false);
}

}  // namespace engine::window
