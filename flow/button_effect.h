#pragma once
// Click feedback for the game's buttons: a click sound, a short scale pulse and a soft haptic tap.
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

class ButtonEffect : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)

    static constexpr float kPulseScale = 1.2f;
    static constexpr float kPulseTime = 0.1f;

    void OnPointerClick(engine::PointerEventData& eventData) override;
};
