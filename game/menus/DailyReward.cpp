/*
 * Keeps two stored values, the moment of the last claim and the number of claims, and derives the
 * state of the cards from them. The count doubles as the index of the current card, and the date
 * decides whether that card can be claimed or counts down. onStart loads the date and draws the
 * cards; after that a routine refreshes the countdown each frame and switches the card over when
 * the date changes. A claim updates the date first, then the count and coins, and redraws.
 */
#include "game/menus/DailyReward.h"

#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/ads/AdmobAdManager.h"
#include "game/core/coins.h"
#include "game/menus/reward_date.h"

namespace game {

namespace {

engine::LocalDateTime neverClaimed() {
    return {};
}

}  // namespace

// ---- start and the per-frame countdown ----

void DailyReward::onEnable() {
    // Raising the generation ends a loop left from an earlier enable, so repeated enabling does
    // not stack countdowns.
    startRoutine(afterUpdates(++loopGeneration_));
}

engine::Routine DailyReward::afterUpdates(unsigned generation) {
    // Routines resume after the frame's updates, so the countdown sees every change of the frame.
    while (generation == loopGeneration_) {
        co_await nextFrame();
        // Tested again because the component may have been enabled anew while this routine was
        // suspended.
        if (generation != loopGeneration_) break;
        // onEnable can start the loop before onStart has loaded the date; until then the countdown
        // would work from an unset value.
        if (started_ && isEnabled()) UpdateTimerText();
    }
}

void DailyReward::onStart() {
    auto& prefs = engine().prefs();
    lastClaimedDate = neverClaimed();
    if (keys::lastClaimedDate.stored(prefs)) {
        std::string problem;
        std::string stored = keys::lastClaimedDate.read(prefs);
        if (auto ticks = reward_date::decode(stored, &problem)) {
            lastClaimedDate = reward_date::toLocal(*ticks);
        } else {
            // Kept as it is until the next claim overwrites it; meanwhile nothing counts as claimed.
            engine().log().error("DailyReward: stored LastClaimedDate " + problem +
                                 "; treating the daily reward as never claimed");
        }
    }
    started_ = true;
    cheeckRewardStateForCards();
    if (auto* ads = AdmobAdManager::instance.get()) ads->showAdmobAppOpenAd1();
}

// ---- the cards ----

int DailyReward::claimed() {
    // A negative count would index before the first card, so it is read as 0 and logged once per
    // instance, since this runs every frame.
    int c = keys::rewardClaimed.read(engine().prefs());
    if (c >= 0) return c;
    if (!reportedBadCount_) {
        reportedBadCount_ = true;
        engine().log().error("DailyReward: stored RewardClaimed " + std::to_string(c) +
                             " is negative; counting it as no claims");
    }
    return 0;
}

engine::SceneObject& DailyReward::card(int i) {
    // at() throws on an index outside the list instead of reading past it.
    return *rewardCards.at(static_cast<std::size_t>(i));
}

engine::SceneObject& DailyReward::cardPart(int i, int child) {
    engine::SceneObject& c = card(i);
    engine::SceneObject* part = c.child(static_cast<std::size_t>(child));
    if (!part)
        throw std::runtime_error("DailyReward: reward card " + std::to_string(i) + " (" + c.name() +
                                 ") has no child " + std::to_string(child));
    return *part;
}

// Redraws from the stored count alone. With 2 claims and 5 cards, cards 0 and 1 get the claimed
// mark, card 2 the highlight, and cards 3 and 4 the not-reached tint.
void DailyReward::cheeckRewardStateForCards() {
    int c = claimed();
    int n = cardCount();
    for (int i = 0; i < n; ++i) {
        // Switching the three parts off first removes whatever the previous state had shown.
        for (int k = 1; k <= 3; ++k)
            cardPart(i, k).setActive(false);
        if (c < i) {
            if (auto* image = card(i).getComponent<engine::Image>()) image->color = kNotReachedTint;
        }
        if (i < c) cardPart(i, 2).setActive(true);
    }
    // Once the count reaches the number of cards there is no current card to highlight.
    if (c < n) cardPart(c, 3).setActive(true);
    UpdateRewardText();
}

// This and UpdateTimerText call each other on opposite answers of CanClaimReward, so the calls do
// not go round in circles.
void DailyReward::UpdateRewardText() {
    int c = claimed();
    if (c >= cardCount()) {
        claimBtn->setActive(false);
        return;
    }
    if (CanClaimReward()) {
        claimBtn->setActive(true);
        cardPart(c, 1).setActive(false);
        cardPart(c, 3).setActive(true);
    } else {
        cardPart(c, 1).setActive(true);
        if (auto* image = card(c).getComponent<engine::Image>()) image->color = kWaitingTint;
        claimBtn->setActive(false);
        UpdateTimerText();
    }
}

// Counts down to the local midnight after the last claim, as the wall clock shows it.
void DailyReward::UpdateTimerText() {
    int c = claimed();
    if (c >= cardCount()) return;
    if (CanClaimReward()) {
        UpdateRewardText();
        return;
    }
    engine::LocalDateTime now = engine().clock().nowLocal();
    // After a claim at 15:00, a clock reading 22:30 on the same day leaves one and a half hours.
    std::int64_t remaining =
        reward_date::wallTicks(reward_date::nextMidnight(lastClaimedDate)) - reward_date::wallTicks(now);
    if (remaining <= 0) return;
    engine::SceneObject* holder = cardPart(c, 1).child(0);
    auto* text = holder ? holder->getComponent<engine::Text>() : nullptr;
    if (!text)
        throw std::runtime_error("DailyReward: reward card " + std::to_string(c) +
                                 " has no countdown Text under its child 1");
    text->text = reward_date::countdownText(remaining);
}

// Only the calendar date counts: a claim at 23:59 allows the next one at 00:00.
bool DailyReward::CanClaimReward() const {
    return reward_date::laterDate(engine().clock().nowLocal(), lastClaimedDate);
}

void DailyReward::ClaimReward() {
    if (!CanClaimReward()) return;
    std::int64_t now = reward_date::ticksOf(engine().clock().nowUtc());
    // Set before GiveReward, whose redraw asks CanClaimReward and must already see today's claim
    // to start the countdown on the next card.
    lastClaimedDate = reward_date::toLocal(now);
    auto& prefs = engine().prefs();
    keys::lastClaimedDate.write(prefs, reward_date::encode(now));
    // The one write of the game that goes to disk at once: a claim must not be paid twice.
    prefs.flush();
    GiveReward();
}

// The date test lies in ClaimReward, not here. With 2 claims stored, k is 3: the count becomes 3
// and 750 coins are added.
void DailyReward::GiveReward() {
    engine().log().info("Reward claimed!");
    // 64 bits keep the addition and the product from overflowing when the stored count is near the
    // int limit, where the written count is capped.
    std::int64_t k = static_cast<std::int64_t>(claimed()) + 1;
    keys::rewardClaimed.write(engine().prefs(),
                              static_cast<int>(std::min<std::int64_t>(k, std::numeric_limits<int>::max())));
    addCoins(engine().prefs(), k * 250);
    // Must follow the count's write, because the redraw reads the count back from the preferences.
    cheeckRewardStateForCards();
}

void DailyReward::reflect(engine::TypeBuilder<DailyReward>& t) {
    // The date is exposed as text such as 2024-03-10T15:00:00; text that does not parse leaves the
    // current value unchanged.
    t.property<std::string>(
         "lastClaimedDate",
         [](const DailyReward& d) {
             const auto& v = d.lastClaimedDate;
             char buffer[32];
             std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", v.year, v.month, v.day,
                           v.hour, v.minute, v.second);
             return std::string(buffer);
         },
         [](DailyReward& d, const std::string& text) {
             engine::LocalDateTime parsed;
             if (engine::LocalClock::parse(text, parsed)) d.lastClaimedDate = parsed;
         })
        .field("claimBtn", &DailyReward::claimBtn)
        .field("rewardCards", &DailyReward::rewardCards)
        .action("ClaimReward", &DailyReward::ClaimReward)
        .action("cheeckRewardStateForCards", &DailyReward::cheeckRewardStateForCards)
        .action("UpdateRewardText", &DailyReward::UpdateRewardText)
        .action("UpdateTimerText", &DailyReward::UpdateTimerText)
        .action("GiveReward", &DailyReward::GiveReward);
}

}  // namespace game
