// Who keeps game time stopped. Pausing, a full-screen advert, its loading panel and being offline each
// stop the game for a reason of their own; each takes a hold with its owner and releases only that hold.
// While any hold is taken the time scale reads 0; otherwise it reads the game's own scale. So one reason
// ending can never restart a game that another still keeps stopped, and none of them has to remember
// and put back a value that another left.
//
// A hold belongs to a component: when the component is destroyed (its scene was replaced), its holds go
// with it, since nobody is left to release them. A hold may say what on screen explains it to the player
// (its panel); time held for a long stretch with nothing on screen to explain it is a dead end that no
// player can leave, so the engine logs the holders as an error and releases them (breakDeadEnd).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;

class TimeHolds {
public:
    // Answers whether the player can see why the game stands still (a pause panel, an advert).
    using Explanation = std::function<bool()>;
    // Real seconds of unexplained stopped time after which the holds are broken.
    static constexpr double kDeadEndSeconds = 30.0;

    // Takes the hold `what` of `owner`; taking a hold that is already taken keeps it (and its explanation
    // is replaced), so repeating a request never needs two releases.
    void take(const Component& owner, std::string what, Explanation explains = {});
    // Releases one hold of `owner`; false when it held none of that name.
    bool release(const Component& owner, std::string_view what);
    // Releases every hold of `owner`; the number released.
    int releaseAll(const Component& owner);
    bool holds(const Component& owner, std::string_view what) const;

    // Any hold of a living owner.
    bool any() const;
    // "GamePlay2 (Bus): pause", in the order the holds were taken.
    std::vector<std::string> describe() const;
    // Some hold is explained by what is on screen now.
    bool explained() const;

    // Called once a frame with its real delta. After kDeadEndSeconds of held, unexplained time every hold
    // is released and their descriptions are returned (empty otherwise).
    std::vector<std::string> breakDeadEnd(double realDelta);
    double unexplainedSeconds() const { return unexplained_; }

    void clear();

private:
    struct Hold {
        std::shared_ptr<Handle> owner;
        std::string what;
        std::string description;
        Explanation explaining;
        bool alive() const { return owner && owner->target; }
        // An explanation that cannot answer (its panel is gone) explains nothing.
        bool explains() const;
    };
    void dropOrphans();

    std::vector<Hold> holds_;
    double unexplained_ = 0;
};

}  // namespace engine
