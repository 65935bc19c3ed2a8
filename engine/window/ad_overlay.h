// The simulated advertising network's adverts on screen, clearly marked as test adverts:
//   full-screen adverts (interstitial, app-open, rewarded, rewarded interstitial) cover the game with a
//     "TEST AD" card, a countdown and a close button. The countdown is the network's automatic close
//     time; a rewarded advert grants its reward when the countdown ends (closing it earlier gives it up,
//     as on a phone). With no automatic close, a rewarded advert's countdown is five seconds, after which
//     the close button collects the reward.
//   banners sit at their anchor position with their size (SDK units are reference pixels; the adaptive
//     banner spans the window).
// While a full-screen advert shows, the game's UI takes no input; a banner catches presses on itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/screen.h"
#include "engine/window/ui_layout.h"

namespace engine {
class Engine;
namespace ads {
class AdNetwork;
class BannerView;
}  // namespace ads
}  // namespace engine

namespace engine::window {

class UiPainter;

inline constexpr double kRewardSecondsWithoutAutoClose = 5.0;

// Where each banner sits is the headless screen's geometry (engine/ui/screen.h), shared with the hit test.
using engine::bannerRect;
using engine::CanvasRect;

class AdOverlay {
public:
    explicit AdOverlay(Engine& engine);

    bool fullScreenShowing() const;
    // Seconds left on the showing advert's countdown (0 when done or none).
    double countdown() const;
    // The close button of the full-screen advert, on a canvas of the given size.
    static CanvasRect closeButton(glm::vec2 canvasSize);

    // A press on the canvas: true when an advert took it (the game does not see it).
    bool press(glm::vec2 canvasPoint, glm::vec2 canvasSize);
    // The player closes the full-screen advert (the close button, or Escape).
    void close();

    void draw(UiPainter& painter, glm::vec2 canvasSize);
    // Where the banners on screen are, on a canvas of the given size.
    std::vector<CanvasRect> visibleBanners(glm::vec2 canvasSize) const;

private:
    ads::AdNetwork* network() const;
    bool rewarded() const;
    double countdownLength() const;

    Engine& engine_;
};

}  // namespace engine::window
