#pragma once
#include "engine/core/game_object.h"

// Switches analytics collection on once the SDK has checked its dependencies, whatever the
// check reports.
class AnalyticsInit : public engine::Behaviour {
public:
    void Awake() override;
    ENGINE_NO_FIELDS(engine::Behaviour)
};

// Initialises the ad-network SDK once when created (the ad mediation manager does too; the SDK
// takes repeated calls).
class AdNetworkInit : public engine::Behaviour {
public:
    void Awake() override;
    ENGINE_NO_FIELDS(engine::Behaviour)
};
