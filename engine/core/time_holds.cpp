/*
 * Keeps the list of reasons for which game time stands still, each identified by its owner and a
 * name. Calls that change the list first drop holds whose owner is gone; the const queries cannot,
 * so they skip dead entries instead. A running count of unexplained real time sits beside the list
 * and returns to zero whenever the list empties, so a new hold never inherits an old one's wait.
 */
#include "engine/core/time_holds.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

// Compares by address through the handle. A handle whose target was cleared matches nobody.
bool sameOwner(const std::shared_ptr<Handle>& handle, const Component& owner) {
    return handle && handle->target == &owner;
}

}  // namespace

void TimeHolds::take(const Component& owner, std::string what, Explanation explains) {
    dropOrphans();
    for (Hold& h : holds_)
        if (sameOwner(h.owner, owner) && h.what == what) {
            h.explaining = std::move(explains);
            return;
        }
    // Built now, while the owner and its path can still be read, and before `what` is moved into
    // the hold.
    std::string description = owner.className() + " (" + owner.object().path() + "): " + what;
    holds_.push_back({owner.handle(), std::move(what), std::move(description), std::move(explains)});
}

bool TimeHolds::release(const Component& owner, std::string_view what) {
    dropOrphans();
    auto it = std::find_if(holds_.begin(), holds_.end(),
                           [&](const Hold& h) { return sameOwner(h.owner, owner) && h.what == what; });
    if (it == holds_.end()) return false;
    holds_.erase(it);
    if (holds_.empty()) unexplained_ = 0;
    return true;
}

int TimeHolds::releaseAll(const Component& owner) {
    dropOrphans();
    auto n = std::erase_if(holds_, [&](const Hold& h) { return sameOwner(h.owner, owner); });
    if (holds_.empty()) unexplained_ = 0;
    return static_cast<int>(n);
}

bool TimeHolds::holds(const Component& owner, std::string_view what) const {
    return std::any_of(holds_.begin(), holds_.end(),
                       [&](const Hold& h) { return sameOwner(h.owner, owner) && h.what == what; });
}

bool TimeHolds::any() const {
    return std::any_of(holds_.begin(), holds_.end(), [](const Hold& h) { return h.alive(); });
}

std::vector<std::string> TimeHolds::describe() const {
    std::vector<std::string> out;
    for (const Hold& h : holds_)
        if (h.alive()) out.push_back(h.description);
    return out;
}

bool TimeHolds::explained() const {
    return std::any_of(holds_.begin(), holds_.end(), [](const Hold& h) { return h.alive() && h.explains(); });
}

std::vector<std::string> TimeHolds::breakDeadEnd(double realDelta) {
    dropOrphans();
    // One explained frame restarts the count: after 20 unexplained seconds and a moment with a
    // panel showing, a full 30 more are needed.
    if (holds_.empty() || explained()) {
        unexplained_ = 0;
        return {};
    }
    unexplained_ += realDelta;
    if (unexplained_ < kDeadEndSeconds) return {};
    // The texts are copied out before clear() discards the holds that carry them.
    std::vector<std::string> broken = describe();
    clear();
    return broken;
}

bool TimeHolds::Hold::explains() const {
    if (!explaining) return false;
    // A throwing explanation counts as none, so it can't interrupt the frame or keep the holds
    // from being broken.
    try {
        return explaining();
    } catch (...) {
        return false;
    }
}

void TimeHolds::clear() {
    holds_.clear();
    unexplained_ = 0;
}

void TimeHolds::dropOrphans() {
    std::erase_if(holds_, [](const Hold& h) { return !h.alive(); });
}

}  // namespace engine
