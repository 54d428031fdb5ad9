/*
 * Sells heroes on the preparation screen and keeps its buttons and labels in step with the money
 * and the board. Awake subscribes UpdateView to the money and map signals, and OnDestroy removes
 * both subscriptions. A purchase asks the board for a hero first, then charges, signals and stores
 * the raised counter. An ad press instead packs the current amount and kind into a RewardGrant,
 * which runs when the reward comes, asks the board for the heroes and sends the map signal that
 * refreshes the view.
 */
#include "flow/prepare_canvas.h"

#include <string>

#include "engine/store/prefs.h"
#include "flow/signals.h"
#include "framework/abbreviation.h"
#include "gameplay/board.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"
#include "services/ad_mediation.h"

using engine::PlayerPrefs;
using engine::Signals;

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// listPlayer can hold empty references, so its size is not the number of heroes; the non-empty
// ones are counted.
int HeroesOnBoard() {
    int n = 0;
    for (const auto& r : BotsManager::Instance()->listPlayer)
        if (r) ++n;
    return n;
}
}  // namespace

void PrepareCanvasController::Awake() {
    Signals::Get<OnUpdateMoneySignal>().AddListener(this, &PrepareCanvasController::UpdateView);
    Signals::Get<OnUpdateMapSignal>().AddListener(this, &PrepareCanvasController::UpdateView);
}

void PrepareCanvasController::OnDestroy() {
    Signals::Get<OnUpdateMoneySignal>().RemoveListener(this, &PrepareCanvasController::UpdateView);
    Signals::Get<OnUpdateMapSignal>().RemoveListener(this, &PrepareCanvasController::UpdateView);
}

void PrepareCanvasController::Start() { UpdateView(); }

void PrepareCanvasController::UpdateView() {
    // A full board hides all four buttons. With room, exactly one of each pair shows: at a cost of
    // 10, money 10 gives the buy button and money 9 the ad button.
    const bool room = HeroesOnBoard() < GameParam::kCells;
    const std::int64_t melee = GameParam::GetCostMelee();
    const std::int64_t ranger = GameParam::GetCostRanger();
    Show(btnNewMelee, room && GameParam::Money >= melee);
    Show(btnNewMeleeAds, room && GameParam::Money < melee);
    Show(btnNewRanger, room && GameParam::Money >= ranger);
    Show(btnNewRangerAds, room && GameParam::Money < ranger);
    if (engine::TextLabel* t = txtMeleeCost.get()) t->SetText(AbbrevationUtility::AbbreviateNumber(melee));
    if (engine::TextLabel* t = txtRangerCost.get()) t->SetText(AbbrevationUtility::AbbreviateNumber(ranger));
    const std::string ads = "+" + std::to_string(PlayerPrefs::GetInt(kRewardHerosKey, kDefaultRewardHeros));
    if (engine::TextLabel* t = txtMeleeAds.get()) t->SetText(ads);
    if (engine::TextLabel* t = txtRangerAds.get()) t->SetText(ads);
}

// The counter goes up after the money signal, so the refreshes of a purchase still show the
// price just paid; the raised price shows at the next refresh.
void PrepareCanvasController::OnNewMeleeClick() {
    MergeController* board = mergeController.get();
    // The board places the hero before money is taken, so a refused placement costs nothing. The
    // price is not compared here; UpdateView shows this button when the money covers it.
    if (!board || !board->NewMelee()) return;
    GameParam::Money -= GameParam::GetCostMelee();
    Signals::Get<OnUpdateMoneySignal>().Dispatch();
    GameParam::CountUp(GameParam::Melee);
    PlayerPrefs::SetInt("Melee", GameParam::Melee);
}

void PrepareCanvasController::OnNewRangerClick() {
    MergeController* board = mergeController.get();
    if (!board || !board->NewRanger()) return;
    GameParam::Money -= GameParam::GetCostRanger();
    Signals::Get<OnUpdateMoneySignal>().Dispatch();
    GameParam::CountUp(GameParam::Ranger);
    PlayerPrefs::SetInt("Ranger", GameParam::Ranger);
}

void PrepareCanvasController::OnNewMeleeAds() { AskForAd(true); }
void PrepareCanvasController::OnNewRangerAds() { AskForAd(false); }

void PrepareCanvasController::AskForAd(bool melee) {
    RewardGrant grant{this, PlayerPrefs::GetInt(kRewardHerosKey, kDefaultRewardHeros), melee};
    AdMediationManager::Instance()->ShowRewardAds(grant);
}

void PrepareCanvasController::RewardGrant::operator()() const {
    PrepareCanvasController* s = screen.get();
    // The screen went with its scene while the ad showed: nothing to place the heroes on.
    if (!s) return;
    if (amount > 0) {
        if (MergeController* board = s->mergeController.get()) {
            for (std::int32_t i = 0; i < amount; ++i) {
                if (melee) board->NewMelee();
                else board->NewRanger();
            }
        }
        // Each granted ad makes the next one smaller by one hero, down to one: 5, 4, 3, 2, 1, then
        // 1 again.
        if (amount > 1) PlayerPrefs::SetInt(kRewardHerosKey, amount - 1);
    }
    Signals::Get<OnUpdateMapSignal>().Dispatch();
}
