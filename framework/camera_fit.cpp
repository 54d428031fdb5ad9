/*
 * Fits a camera to the screen's shape in two separate ways. CameraAspect3D shifts the camera along
 * its local z by the difference between a reference aspect and the screen's, while AspectRaito
 * takes the orthographic size of the listed entry whose aspect is nearest.
 */
#include "framework/camera_fit.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "framework/helpers.h"

namespace {
// Width over height of the screen in pixels (the screen always has a size).
float ScreenAspect() { return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()); }
}  // namespace

void CameraAspect3D::Awake() {
    Cam = GetComponent<engine::Camera>();
    if (!Cam) {
        engine::Log::Error("CameraAspect3D on \"" + gameObject()->name() + "\" has no camera to fit");
        return;
    }
    // UpdateAspect measures from this saved z, so calling it again does not add up the offsets.
    startZ_ = Cam->transform()->localPosition().z;
    UpdateAspect();
}

void CameraAspect3D::UpdateAspect() {
    if (!Cam) return;
    const float t = width / height - ScreenAspect();
    // With a reference aspect of 0.5625, a screen of 0.45 and a depth of -10, t is 0.1125 and the
    // camera moves by -1.125.
    const float offset = engine::Mathf::Lerp(0.0f, depth, t);
    const float keep = std::nanf("");
    engine::Transform* tr = transform();
    tr->setLocalPosition(Tavo::Vec3::set(tr->localPosition(), keep, keep, startZ_ + offset));
}

std::string AspectFilter::ToString() const {
    return Tavo::String::format("Width: {0}, Height: {1}, Aspect: {2}", width, height, Aspect());
}

engine::Camera* AspectRaito::Camera() {
    if (!_Camera) _Camera = GetComponent<engine::Camera>();
    return _Camera.get();
}

AspectFilter AspectRaito::Closest(const std::vector<AspectFilter>& filters, float s) {
    AspectFilter best;
    for (const AspectFilter& f : filters) {
        // An aspect of 0 means nothing is chosen yet, so the first entry is taken whatever its
        // distance.
        if (best.Aspect() == 0) best = f;
        else if (std::fabs(best.Aspect() - s) > std::fabs(f.Aspect() - s)) best = f;
    }
    return best;
}

void AspectRaito::Start() {
    const AspectFilter best = Closest(filters, ScreenAspect());
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) {
        engine::Log::Error("AspectRaito on \"" + gameObject()->name() + "\" has no camera to fit");
        return;
    }
    cam->setOrthographicSize(best.orthoSize);
    engine::Log::Info(best.ToString());
}
