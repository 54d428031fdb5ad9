#pragma once
// Small components of the fighter and effect templates: a spinner, a material tint and the face
// model that reseeds the world's random generator.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

// Spins its object about the chosen world Euler axes at RotateSpeed degrees per second.
class ParticleRotation : public engine::Behaviour {
public:
    float RotateSpeed = 10;
    bool RotateX = false;
    bool RotateY = false;
    bool RotateZ = false;
    float OriAngleX = 0;
    float OriAngleY = 0;
    float OriAngleZ = 0;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, RotateSpeed, RotateX, RotateY, RotateZ, OriAngleX, OriAngleY,
                            OriAngleZ)

    void Start() override;
    void Update() override;
};

// Sets one colour property of a material when asked: by a control, or by an animation event
// "Shit" of an animator on the same object.
class TintVar : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    std::string leVariable = engine::Material::kColor;
    engine::Color leColor;
    engine::Ref<engine::Material> materialShit;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, leVariable, leColor, materialShit)

    void Shit();
    bool OnAnimationEvent(std::string_view function) override;
};

// On a hero's face model: reseeds the world's generator when created, from the millisecond part
// of the local time of day as the engine's clock gives it (a manual clock set from the seed in
// headless runs, so such a run repeats and another seed plays differently).
class Face : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)

    // The seed a face created now would use: 0 to 999.
    static int Seed();
    void Awake() override;
};
