#pragma once
// The preparation screen after the tutorial: buy a melee or a ranged hero for money at the
// current price, or, when the money does not cover it, watch a rewarded ad for several heroes of
// that kind. The board places the heroes; the screen charges, counts and keeps its buttons and
// labels in step with the money and the board.
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

class MergeController;

class PrepareCanvasController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> btnNewMelee;
    engine::Ref<engine::GameObject> btnNewRanger;
    engine::Ref<engine::GameObject> btnNewMeleeAds;
    engine::Ref<engine::GameObject> btnNewRangerAds;
    engine::Ref<engine::TextLabel> txtMeleeCost;
    engine::Ref<engine::TextLabel> txtRangerCost;
    engine::Ref<engine::TextLabel> txtMeleeAds;
    engine::Ref<engine::TextLabel> txtRangerAds;
    engine::Ref<MergeController> mergeController;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, btnNewMelee, btnNewRanger, btnNewMeleeAds, btnNewRangerAds,
                            txtMeleeCost, txtRangerCost, txtMeleeAds, txtRangerAds, mergeController)

    static constexpr const char* kRewardHerosKey = "RewardHerosAmount";
    static constexpr std::int32_t kDefaultRewardHeros = 5;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Recomputes all four buttons and labels from the money, the board and the stored amount.
    void UpdateView();
    void OnNewMeleeClick();
    void OnNewRangerClick();
    void OnNewMeleeAds();
    void OnNewRangerAds();

    // What an ad grants once its reward comes: `amount` heroes of one kind, fixed at the press.
    struct RewardGrant {
        engine::Ref<PrepareCanvasController> screen;
        std::int32_t amount = 0;
        bool melee = true;
        void operator()() const;
    };

private:
    void AskForAd(bool melee);
};
