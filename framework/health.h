#pragma once
// Two health-bar kits. Tavo::Health is a world-space sprite bar whose fill is a float property
// of its own material, made under any transform by Tavo::HealthManager and hidden while full or
// empty. HealthBarHandler is a screen-space image bar reached through static calls and coloured
// by its fill.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "framework/singleton.h"

namespace Tavo {

class Health : public engine::Behaviour {
public:
    std::string property = "_Horizontal";  // the material's float that shows the fill
    std::function<void(int)> onValueChanged;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, property, startHealth, _health)

    // The sprite renderer of this object, looked up on first read.
    engine::SpriteRenderer* spriteRenderer();

    int health() const { return _health; }
    // Stores the value, writes value / full to the material, shows the bar only between empty
    // and full (1 <= value < full), then tells onValueChanged. Without a sprite renderer the
    // value is kept and an error logged; with a full value of 0 the fill written is 0.
    void setHealth(int value);
    // Full and current value at once.
    void LoadHealth(int value);
    int fullHealth() const { return startHealth; }

    void OnDisable() override;

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    std::int32_t startHealth = 0;
    std::int32_t _health = 0;
};

class HealthManager : public Singleton<HealthManager> {
public:
    engine::Ref<Health> Source;
    engine::Vector3 position;
    bool lockRotation = false;
    engine::Vector3 rotationConstraint;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, Source, position, lockRotation, rotationConstraint)

    // A copy of Source under `handler` (at its own local placement), full at `health`, at
    // `offset` + position, scaled so that it keeps Source's scale in the world whatever the
    // handler's scale. Null (and an error in the log) without a Source.
    Health* CreateHealth(int health, engine::Vector3 offset, engine::Transform* handler);
    // As above, then turned to `rotation` in the world.
    Health* CreateHealth(int health, engine::Vector3 offset, engine::Quaternion rotation, engine::Transform* handler);
    void Remove(Health* bar);
    // The bars made and not yet removed; destroyed ones read as null.
    const std::vector<engine::Ref<Health>>& Healths() const { return healths_; }

    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<Health>> healths_;
    engine::Quaternion euler = engine::Quaternion::identity();
};

}  // namespace Tavo

// A screen-space bar: the image of the handler that started last, addressed statically. The
// static calls throw std::logic_error while no handler has started.
class HealthBarHandler : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)

    static engine::Image* HealthBarImage();

    // Fill (kept within 0..1 by the image), then red below 0.2, yellow below 0.4, else green.
    static void SetHealthBarValue(float value);
    static float GetHealthBarValue();
    static void SetHealthBarColor(const engine::Color& color);

    static engine::Color Red() { return {1, 0, 0, 1}; }
    static engine::Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static engine::Color Green() { return {0, 1, 0, 1}; }

    void Start() override;
};

// Demonstration: drains the screen bar by 0.01 a frame from full.
class TestBehaviour : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)
    void Start() override;
    void Update() override;
};
