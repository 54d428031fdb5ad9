#pragma once
// The money label: the only writer of the stored money. Whoever changes GameParam::Money
// dispatches OnUpdateMoneySignal; the label clamps the money at 0, stores it and shows it.
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

class MoneyController : public engine::Behaviour {
public:
    engine::Ref<engine::TextLabel> txtMoney;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, txtMoney)

    static constexpr const char* kMoneyKey = "Money";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void UpdateMoney();
};
