#pragma once
#include "engine/core/game_object.h"

// Switches analytics collection on once the SDK has checked its dependencies, whatever the
// check reports.
class AnalyticsInit : public engine::Behaviour {
public:
    void Awake() override;
    ENGINE_NO_FIELDS(engine::Behaviour)
};
