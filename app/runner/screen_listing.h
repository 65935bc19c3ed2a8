// What is on screen, as a player (or a tester) would list it: the buttons a finger can reach with the
// actions they are bound to, the panels that are up, the time scale with whoever holds it, and the
// advertising state. The runner's `screen` command prints it; the random play mode picks from it.
#pragma once

#include <string>
#include <vector>

namespace runner {

class Runner;

struct ScreenListing {
    struct Button {
        std::string path;                  // the object path from the scene root, as a tap target
        std::vector<std::string> actions;  // "GamePlay2.Pause", "picklevellockimg.Selectlevel 3"
        bool held = false;                 // reacts to being held down (a pedal) rather than clicked
    };
    std::string scene;
    float timeScale = 1;
    float ownScale = 1;
    std::vector<std::string> holders;
    std::string advert;               // the full-screen advert on screen ("interstitial"), or empty
    std::vector<int> banners;         // visible banners, by the ad manager's slot index
    std::vector<std::string> panels;  // full-screen panels and covers that are up
    std::vector<Button> buttons;      // reachable and interactable, in drawing order

    // Lines for printing, each starting with "== screen: ".
    std::vector<std::string> lines() const;
};

ScreenListing listScreen(Runner& runner);

// A target as a scenario line writes it: quoted when it holds a space.
std::string targetToken(const std::string& path);

}  // namespace runner
