#pragma once
// Colliders: shapes that ray casts find and that bodies rest on. A collider belongs to the rigid
// body on its own object or the nearest parent (attachedRigidbody); one without is static.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/ray.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    // Valid for the frame of the cast; keep a Ref to hold on to them longer.
    Collider* collider = nullptr;
    // The attached body's transform when there is a body, else the collider's.
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
};

class Collider : public Behaviour {
  public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool value) { isTrigger_ = value; }
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape.
    virtual Bounds bounds() const = 0;

    // This collider alone, whatever its layer or trigger flag. A ray that starts inside the shape
    // does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    template <class V_>
    void Reflect(V_& v_) {
        Behaviour::Reflect(v_);
        v_("isTrigger", isTrigger_);
    }

  protected:
    // Entry distance along the ray (unit direction) and the surface normal there.
    virtual bool Intersect(const Ray& ray, float& distance, Vector3& normal) const = 0;

  private:
    bool isTrigger_ = false;
};

// A box of `size` around `center`, both in the object's local space, so it turns and scales with
// the object.
class BoxCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c) { center_ = c; }
    Vector3 size() const { return size_; }
    void setSize(const Vector3& s) { size_ = s; }
    Bounds bounds() const override;

    template <class V_>
    void Reflect(V_& v_) {
        Collider::Reflect(v_);
        v_("center", center_);
        v_("size", size_);
    }

  protected:
    bool Intersect(const Ray& ray, float& distance, Vector3& normal) const override;

  private:
    void WorldBox(Vector3& c, Quaternion& r, Vector3& half) const;
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

// A sphere around `center` (local space); its radius grows with the object's largest scale axis.
class SphereCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c) { center_ = c; }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; }
    Bounds bounds() const override;

    template <class V_>
    void Reflect(V_& v_) {
        Collider::Reflect(v_);
        v_("center", center_);
        v_("radius", radius_);
    }

  protected:
    bool Intersect(const Ray& ray, float& distance, Vector3& normal) const override;

  private:
    float WorldRadius() const;
    Vector3 center_;
    float radius_ = 0.5f;
};

namespace detail {
// Every live collider in creation order, templates' included.
const std::vector<Collider*>& AllColliders();
// Enabled, on an active scene object, not being destroyed.
bool ColliderUsable(const Collider* c);
}  // namespace detail

}  // namespace engine
