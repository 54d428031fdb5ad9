/*
 * Listens for the money signal between Awake and OnDestroy, and on each signal, as well as once at
 * Start, clamps, stores and shows the current amount.
 */
#include "flow/money.h"

#include <string>

#include "engine/store/prefs.h"
#include "flow/signals.h"
#include "framework/abbreviation.h"
#include "gameplay/game_param.h"

void MoneyController::Awake() { engine::Signals::Get<OnUpdateMoneySignal>().AddListener(this, &MoneyController::UpdateMoney); }

void MoneyController::OnDestroy() {
    engine::Signals::Get<OnUpdateMoneySignal>().RemoveListener(this, &MoneyController::UpdateMoney);
}

void MoneyController::Start() { UpdateMoney(); }

void MoneyController::UpdateMoney() {
    // A purchase may charge more than there is; the stored money is never negative.
    if (GameParam::Money < 0) GameParam::Money = 0;
    // The store gets the full amount in digits; the abbreviated form goes to the label only.
    engine::PlayerPrefs::SetString(kMoneyKey, std::to_string(GameParam::Money));
    if (engine::TextLabel* label = txtMoney.get()) label->SetText(AbbrevationUtility::AbbreviateNumber(GameParam::Money));
}
