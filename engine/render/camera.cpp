/*
 * Keeps a process-wide list of cameras and maps points between world, viewport and screen space.
 * Screen conversions go through viewport space, and the world conversions and rays rest on
 * HalfExtents, so a change of lens or aspect reaches them together. The matrices are worked out
 * separately from the same fields and must stay in step with that mapping.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"

namespace engine {

namespace {
// Every live camera component in creation order (templates' cameras too; they are filtered out
// on use). Never freed, so components destroyed late in the process still find it.
std::vector<Camera*>& Registry() {
    static auto* list = new std::vector<Camera*>();
    return *list;
}
bool Usable(const Camera* c) {
    return c->isActiveAndEnabled() && !c->destroyRequested();
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}
// Members are copied by hand, so a new field must be added here too or copies silently get its
// default. The list holds addresses, so the copy needs an entry of its own.
Camera::Camera(const Camera& other)
    : Behaviour(other),
      fieldOfView_(other.fieldOfView_),
      orthographic_(other.orthographic_),
      orthographicSize_(other.orthographicSize_),
      nearClipPlane_(other.nearClipPlane_),
      farClipPlane_(other.farClipPlane_),
      backgroundColor_(other.backgroundColor_),
      depth_(other.depth_),
      aspectOverride_(other.aspectOverride_) {
    Registry().push_back(this);
}
Camera::~Camera() {
    std::erase(Registry(), this);
}

Camera* Camera::main() {
    for (Camera* c : Registry())
        if (Usable(c) && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (Usable(c)) out.push_back(c);
    return out;
}

float Camera::aspect() const {
    // Zero means no override; setAspect turns any value that is not positive into zero.
    if (aspectOverride_ > 0) return aspectOverride_;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}
int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Matrix4x4 world = Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
    // The transform looks along +z but view space along -z, hence the flip: a point 5 units ahead
    // gets z = -5.
    return Matrix4x4::Scale({1, 1, -1}) * world.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const float h = orthographicSize_, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane_, farClipPlane_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
}

Vector2 Camera::HalfExtents() const {
    // The tangent of half the angle is the half height at distance 1: a 90 degree field of view
    // gives 1.
    const float h = orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    return {h * aspect(), h};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Vector2 half = HalfExtents();
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    // Perspective extents grow with distance. With a 90 degree view and aspect 1, viewport (1,
    // 0.5, 10) becomes local (10, 0, 10).
    const float scale = orthographic_ ? 1.0f : v.z;
    const Vector3 local{nx * half.x * scale, ny * half.y * scale, v.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    // Undoes ViewportToWorldPoint: first the position, then the rotation. In perspective a point
    // behind the camera has a negative z, which also mirrors its x and y, so callers should check
    // z before using them.
    const Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    const Vector2 half = HalfExtents();
    // A point in the camera's own plane has no perspective image; it goes to infinity as it does
    // on a GPU.
    const float scale = orthographic_ ? 1.0f : local.z;
    const float nx = local.x / (half.x * scale), ny = local.y / (half.y * scale);
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, local.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    return {p.x / static_cast<float>(pixelWidth()), p.y / static_cast<float>(pixelHeight()), p.z};
}
Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}
Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
    // The z passes through as the depth. In perspective a z of 0 gives the camera's own position,
    // whatever the x and y.
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}
Vector3 Camera::WorldToScreenPoint(const Vector3& w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane_});
    if (orthographic_) return Ray(origin, transform()->forward());
    // The direction comes from a point at unit depth, so a zero near plane still gives a ray.
    return Ray(origin, ViewportToWorldPoint({v.x, v.y, 1}) - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& p) const {
    return ViewportPointToRay(ScreenToViewportPoint(p));
}

}  // namespace engine
