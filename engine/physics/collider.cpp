/*
 * Keeps a process-wide list of live colliders and works out where a ray enters a box or sphere and
 * which world-axis box surrounds it. Construction and destruction maintain the list, so disabled
 * colliders stay in it and ColliderUsable is the separate filter. Raycast checks the ray, lets the
 * shape's Intersect find distance and normal, then fills the hit. Shapes are stored in local space
 * and converted through the transform on each call.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Never freed, so colliders destroyed late in the process still find it.
std::vector<Collider*>& Registry() {
    static auto* list = new std::vector<Collider*>();
    return *list;
}
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
}  // namespace

namespace detail {
const std::vector<Collider*>& AllColliders() {
    return Registry();
}
bool ColliderUsable(const Collider* c) {
    return c->isActiveAndEnabled() && !c->destroyRequested();
}
}  // namespace detail

Collider::Collider() {
    Registry().push_back(this);
}
// A copy is a separate live object, so it has to register itself or casts would never see it.
Collider::Collider(const Collider& other) : Behaviour(other), isTrigger_(other.isTrigger_) {
    Registry().push_back(this);
}
Collider::~Collider() {
    std::erase(Registry(), this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // The negated comparison refuses a NaN distance as well as a negative one.
    if (!gameObject() || ray.direction == Vector3::zero() || !(maxDistance >= 0)) return false;
    float distance = 0;
    Vector3 normal;
    if (!Intersect(ray, distance, normal) || distance > maxDistance) return false;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : transform();
    return true;
}

// ---- box ----

void BoxCollider::WorldBox(Vector3& c, Quaternion& r, Vector3& half) const {
    c = transform()->TransformPoint(center_);
    r = transform()->rotation();
    // Abs keeps the halves positive under a mirrored scale: scale (-2, 1, 1) with size (1, 1, 1)
    // gives (1, 0.5, 0.5).
    half = Abs(Vector3::Scale(transform()->lossyScale(), size_)) * 0.5f;
}

Bounds BoxCollider::bounds() const {
    Vector3 c, half;
    Quaternion r;
    WorldBox(c, r, half);
    const Vector3 ax = Abs(r * Vector3::right()), ay = Abs(r * Vector3::up()),
                  az = Abs(r * Vector3::forward());
    Bounds b;
    b.center = c;
    // Sums the reach of the three turned axes. A unit cube turned 45 degrees about y extends 0.5 *
    // 0.707 + 0.5 * 0.707, about 0.707, along x.
    b.extents = ax * half.x + ay * half.y + az * half.z;
    return b;
}

bool BoxCollider::Intersect(const Ray& ray, float& distance, Vector3& normal) const {
    Vector3 c, half;
    Quaternion r;
    WorldBox(c, r, half);
    const Quaternion inv = Quaternion::Inverse(r);
    // The ray is shifted and turned but not scaled, so distances found in the box's frame also
    // hold in world space.
    const Vector3 o = inv * (ray.origin - c), d = inv * ray.direction;
    float enter = -Mathf::Infinity, exit = Mathf::Infinity;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;  // parallel and outside this slab
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box between its latest slab entry and its earliest slab exit; the
        // axis entered last names the face that was hit.
        if (t1 > enter) {
            enter = t1;
            enterAxis = i;
        }
        exit = std::min(exit, t2);
        if (exit < enter) return false;
    }
    // Starting inside (or with the box behind) is no hit, as for every other shape.
    if (enterAxis < 0 || enter < 0) return false;
    Vector3 n;
    n[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    distance = enter;
    normal = r * n;
    return true;
}

// ---- sphere ----

float SphereCollider::WorldRadius() const {
    const Vector3 s = Abs(transform()->lossyScale());
    return std::fabs(radius_) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::bounds() const {
    const float r = WorldRadius();
    Bounds b;
    b.center = transform()->TransformPoint(center_);
    b.extents = {r, r, r};
    return b;
}

bool SphereCollider::Intersect(const Ray& ray, float& distance, Vector3& normal) const {
    const Vector3 c = transform()->TransformPoint(center_);
    const float r = WorldRadius();
    const Vector3 oc = ray.origin - c;
    const float b = Vector3::Dot(oc, ray.direction);
    const float cc = oc.sqrMagnitude() - r * r;
    if (cc <= 0) return false;  // starts inside
    // With a unit direction the quadratic's leading term is 1. For radius 1, a start 3 units
    // before the centre and a ray straight at it, b = -3, cc = 8, disc = 1 and t = 2.
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0) return false;
    distance = t;
    normal = (ray.GetPoint(t) - c).normalized();
    return true;
}

}  // namespace engine
