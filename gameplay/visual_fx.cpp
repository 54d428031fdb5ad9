/*
 * Turns an object by angles it keeps itself, sets a material colour on request, and seeds the
 * random generator from the clock.
 */
#include "gameplay/visual_fx.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/math/random.h"

using namespace engine;

void ParticleRotation::Start() {
    // Overwrites any stored OriAngle values, so the spin starts from the object's present
    // rotation.
    const Vector3 e = transform()->eulerAngles();
    OriAngleX = e.x;
    OriAngleY = e.y;
    OriAngleZ = e.z;
}

void ParticleRotation::Update() {
    const float step = Time::deltaTime() * RotateSpeed;
    if (RotateX) OriAngleX += step;
    if (RotateY) OriAngleY += step;
    if (RotateZ) OriAngleZ += step;
    transform()->setRotation(Quaternion::Euler(OriAngleX, OriAngleY, OriAngleZ));
}

void TintVar::Shit() {
    if (Material* m = materialShit.get()) m->SetColor(leVariable, leColor);
}

bool TintVar::OnAnimationEvent(std::string_view function) {
    if (function != "Shit") return false;
    Shit();
    return true;
}

int Face::Seed() {
    // For example, 12.3456 s gives 12345 whole ms, and the seed is 345.
    const double ms = std::floor(Time::localTimeOfDay() * 1000.0);
    return static_cast<int>(std::fmod(ms, 1000.0));
}

void Face::Awake() { Random::InitState(Seed()); }
