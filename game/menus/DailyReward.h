// The daily reward: a row of cards offering one coin reward per local calendar day. The current card is
// claimed with the claim button; the next one becomes claimable at local midnight, and until then the
// current card counts down to it. The k-th claim pays 250 x k coins; progress never resets.
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/script.h"
#include "engine/platform/clock.h"
#include "game/core/prefs_keys.h"

namespace game {

class DailyReward : public engine::Script {
public:
    // The moment of the last claim in local time; 0001-01-01 00:00:00 when nothing has been claimed.
    engine::LocalDateTime lastClaimedDate;
    engine::Ref<engine::SceneObject> claimBtn;
    // The cards in day order. Each carries an Image (its tint) and at least four children: 1 the
    // countdown holder (its child 0 carries the countdown Text), 2 the claimed mark, 3 the highlight.
    std::vector<engine::Ref<engine::SceneObject>> rewardCards;

    static constexpr std::string_view LastClaimedDateKey = keys::lastClaimedDate.name;
    static constexpr std::string_view clamedItemsKey = keys::rewardClaimed.name;

    static constexpr glm::vec4 kNotReachedTint{1.0f, 1.0f, 0.88235295f, 0.39215687f};
    static constexpr glm::vec4 kWaitingTint{1.0f, 1.0f, 1.0f, 1.0f};

    void onEnable() override;
    void onStart() override;

    void ClaimReward();
    void cheeckRewardStateForCards();
    void UpdateRewardText();
    void UpdateTimerText();
    bool CanClaimReward() const;
    void GiveReward();

    static void reflect(engine::TypeBuilder<DailyReward>& t);

private:
    // Runs UpdateTimerText once a frame after every script's frame update.
    engine::Routine afterUpdates(unsigned generation);
    int claimed();
    int cardCount() const { return static_cast<int>(rewardCards.size()); }
    engine::SceneObject& card(int i);
    engine::SceneObject& cardPart(int i, int child);

    unsigned loopGeneration_ = 0;
    bool started_ = false;
    bool reportedBadCount_ = false;
};

}  // namespace game
