#pragma once
// The scene camera: where the world is seen from and how screen points map into it. Screen points
// are in pixels with the origin at the bottom left (engine::Screen gives the size); viewport
// points run 0..1 over the screen; the z of a screen or viewport point is the distance in world
// units in front of the camera, along its forward axis. The camera's own scale is ignored.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/ray.h"

namespace engine {

class Camera : public Behaviour {
  public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", in creation order; null
    // when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();

    // Vertical field of view in degrees (perspective only).
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float deg) { fieldOfView_ = Mathf::Clamp(deg, 1e-5f, 179.0f); }
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool value) { orthographic_ = value; }
    // Half the view's height in world units (orthographic only).
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size) { orthographicSize_ = size; }
    float nearClipPlane() const { return nearClipPlane_; }
    void setNearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void setFarClipPlane(float d) { farClipPlane_ = d; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
    // Drawing order among cameras: lower first.
    float depth() const { return depth_; }
    void setDepth(float d) { depth_ = d; }

    // Width over height; the screen's unless set.
    float aspect() const;
    void setAspect(float a) { aspectOverride_ = a > 0 ? a : 0; }
    void ResetAspect() { aspectOverride_ = 0; }
    int pixelWidth() const;
    int pixelHeight() const;

    // World to view space (view space looks down -z) and view to clip space.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;

    // Rays start on the near plane; a perspective ray points away from the camera's position
    // through the point, an orthographic one along the camera's forward axis.
    Ray ScreenPointToRay(const Vector3& screenPx) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPx) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPx) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    template <class V_>
    void Reflect(V_& v_) {
        Behaviour::Reflect(v_);
        v_("fieldOfView", fieldOfView_);
        v_("orthographic", orthographic_);
        v_("orthographicSize", orthographicSize_);
        v_("nearClipPlane", nearClipPlane_);
        v_("farClipPlane", farClipPlane_);
        v_("backgroundColor", backgroundColor_);
        v_("depth", depth_);
    }

  private:
    // Half extents of the view at distance 1 (perspective) or absolute (orthographic).
    Vector2 HalfExtents() const;

    float fieldOfView_ = 60;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000;
    Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0};
    float depth_ = 0;
    float aspectOverride_ = 0;
};

}  // namespace engine
