#pragma once
// Fitting a camera to the device's screen shape, once when the scene starts. CameraAspect3D
// pulls a perspective camera along its local z on screens narrower than a reference portrait
// shape; AspectRaito gives an orthographic camera the size of the closest reference shape.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "framework/singleton.h"

class CameraAspect3D : public engine::Behaviour {
public:
    float width = 960;
    float height = 1600;
    float depth = 5;  // the largest offset along local z; negative values move the other way

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, width, height, depth)

    void Awake() override;
    // Sets the local z to its value at creation + depth x clamp01(width / height - screen aspect).
    void UpdateAspect();

    float startZ() const { return startZ_; }

private:
    engine::Ref<engine::Camera> Cam;
    float startZ_ = 0;
};

// A reference screen shape and the orthographic size for it.
struct AspectFilter {
    float width = 0;
    float height = 0;
    float orthoSize = 0;
    ENGINE_FIELDS(width, height, orthoSize)

    // width / height; 0 when either is 0.
    float Aspect() const { return width == 0 || height == 0 ? 0.0f : width / height; }
    // "Width: {0}, Height: {1}, Aspect: {2}".
    std::string ToString() const;
};

class AspectRaito : public Tavo::Singleton<AspectRaito> {
public:
    std::vector<AspectFilter> filters;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, filters)

    // The camera on this object, looked up on first read.
    engine::Camera* Camera();

    // The entry closest to the screen aspect `s`, the earlier one on ties; an entry of aspect 0
    // in first place gives way to the next one; all zero for an empty list.
    static AspectFilter Closest(const std::vector<AspectFilter>& filters, float s);

    void Start() override;

private:
    engine::Ref<engine::Camera> _Camera;
};
