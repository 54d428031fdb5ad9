/*
 * Answers ray queries and advances rigid bodies by one time step, walking the collider and body
 * lists in creation order. Queries filter by usability, layer and trigger setting before testing a
 * shape. Simulate updates a body's velocity first, then its transform, and finally lets
 * RestOnGround lift it back onto a static top it crossed. Gravity, the trigger default and the
 * layer names share one Settings object, so changing them affects later calls everywhere.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <array>

#include "engine/core/reset.h"

namespace engine {

namespace {

struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    std::array<std::string, 32> layerNames{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};
Settings& S() {
    // Built on first use, so code running during static initialization can already reach it.
    static Settings s;
    return s;
}
const ResetHook reset([] { S() = Settings{}; });

bool OnMask(const Collider* c, int layerMask) {
    const int layer = c->gameObject()->layer();
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers
    // match no mask.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}

bool Queried(const Collider* c, int layerMask, QueryTriggerInteraction triggers) {
    // Usability is tested first because OnMask dereferences the game object without a null check.
    if (!detail::ColliderUsable(c) || !OnMask(c, layerMask)) return false;
    if (!c->isTrigger()) return true;
    if (triggers == QueryTriggerInteraction::UseGlobal) return S().queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

bool BodyUsable(const Rigidbody* b) {
    const GameObject* go = b->gameObject();
    // The body list also holds templates, which must not be simulated; isAsset keeps them out.
    return go && !go->isAsset() && go->activeInHierarchy() && !b->destroyRequested();
}

// The box around a body's own solid colliders; false when it has none.
bool SolidBounds(const Rigidbody* body, Bounds& out) {
    bool any = false;
    for (Collider* c : body->GetComponentsInChildren<Collider>()) {
        // A child collider below a nested body belongs to that body, so it must not enlarge this
        // one's box.
        if (!detail::ColliderUsable(c) || c->isTrigger() || c->attachedRigidbody() != body) continue;
        const Bounds b = c->bounds();
        if (any) {
            out.Encapsulate(b);
        } else {
            // The first box replaces out, since merging into its starting value would stretch the
            // result towards a box that belongs to no collider.
            out = b;
            any = true;
        }
    }
    return any;
}

// Ground contact: a body that moved down through the top face of a static solid collider this
// step is put back on top of it and loses its downward speed. Only tops crossed from above count,
// so a body that starts inside something (an orb dropped from a hero's hand) is not thrown onto it.
void RestOnGround(Rigidbody* body, float prevBottom) {
    Bounds mine;
    if (!SolidBounds(body, mine)) return;
    constexpr float kTolerance = 1e-3f;
    const float bottom = mine.min().y;
    bool landed = false;
    float top = 0;
    for (Collider* c : detail::AllColliders()) {
        if (!detail::ColliderUsable(c) || c->isTrigger() || c->attachedRigidbody()) continue;
        const Bounds g = c->bounds();
        const float gTop = g.max().y;
        // The bottom must go from at or above the top to below it. The tolerance absorbs rounding
        // in a resting body: with a top at 1, a previous bottom of 0.9995 still counts as above.
        if (prevBottom < gTop - kTolerance || bottom >= gTop) continue;
        const bool overlapX = mine.min().x < g.max().x && mine.max().x > g.min().x;
        const bool overlapZ = mine.min().z < g.max().z && mine.max().z > g.min().z;
        if (!overlapX || !overlapZ) continue;
        // When several tops were crossed in one step, the highest wins, being the first one met on
        // the way down.
        if (!landed || gTop > top) top = gTop;
        landed = true;
    }
    if (!landed) return;
    Transform* t = body->transform();
    Vector3 p = t->position();
    // Lifts by the penetration depth: top 1 and bottom 0.98 raise the body by 0.02, whatever the
    // offset between its origin and its colliders.
    p.y += top - bottom;
    t->setPosition(p);
    Vector3 v = body->velocity();
    // Upward speed is kept, so landing does not cancel a jump.
    if (v.y < 0) v.y = 0;
    body->setVelocity(v);
}

}  // namespace

// ---- layers ----

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold an empty name, so an empty query would otherwise match one of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (S().layerNames[i] == name) return i;
    return -1;
}
std::string LayerMask::LayerToName(int layer) {
    return layer < 0 || layer > 31 ? std::string() : S().layerNames[layer];
}
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    // "Default" and "UI" give 1 | 32 = 33 with the built-in names. The unsigned shift keeps layer
    // 31 well defined.
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int>(mask);
}
void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer <= 31) S().layerNames[layer] = std::move(name);
}

// ---- settings ----

Vector3 Physics::gravity() {
    return S().gravity;
}
void Physics::setGravity(const Vector3& g) {
    S().gravity = g;
}
bool Physics::queriesHitTriggers() {
    return S().queriesHitTriggers;
}
void Physics::setQueriesHitTriggers(bool value) {
    S().queriesHitTriggers = value;
}

// ---- ray casts ----

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    for (Collider* c : detail::AllColliders()) {
        if (!Queried(c, layerMask, triggers)) continue;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance)) hits.push_back(h);
    }
    // Stability keeps colliders at equal distance in creation order, matching the tie rule of the
    // single-hit Raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    bool found = false;
    for (Collider* c : detail::AllColliders()) {
        if (!Queried(c, layerMask, triggers)) continue;
        RaycastHit h;
        // The strict comparison leaves ties with the earlier collider, and testing found first
        // means the caller's old hit.distance is never compared. On a miss, hit stays untouched.
        if (c->Raycast(ray, h, maxDistance) && (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

// ---- the step ----

void Physics::Simulate(float step) {
    // Also refuses a NaN step, which would otherwise spread into every moving body's position.
    if (!(step > 0)) return;
    // A copy: moving a transform runs no callbacks today, but the walk must not depend on that.
    const std::vector<Rigidbody*> bodies = detail::AllRigidbodies();
    for (Rigidbody* body : bodies) {
        if (!BodyUsable(body) || body->isKinematic()) continue;
        Vector3 v = body->velocity_;
        if (body->useGravity_) v += S().gravity * step;
        // Drag 2 over a 0.02 step keeps 0.96 of the speed. The clamp stops a large product from
        // reversing motion: drag 60 would give -0.2.
        v *= Mathf::Max(0.0f, 1.0f - body->drag_ * step);
        Vector3 w = body->angularVelocity_ * Mathf::Max(0.0f, 1.0f - body->angularDrag_ * step);
        body->velocity_ = v;
        body->angularVelocity_ = w;
        // Runs after gravity has been added, so a body frozen in Y does not fall; the values are
        // then read again because frozen axes were zeroed.
        body->ApplyConstraints();
        v = body->velocity_;
        w = body->angularVelocity_;

        Bounds before;
        // Has to be measured before the transform changes, as RestOnGround compares this bottom
        // with the one after the move.
        const bool solid = SolidBounds(body, before);
        Transform* t = body->transform();
        // Uses the velocity already updated this step: from rest, 0.02 s of default gravity gives
        // -0.1962 and a move of -0.003924.
        if (v != Vector3::zero()) t->setPosition(t->position() + v * step);
        if (w != Vector3::zero()) {
            // Angular velocity is in radians but AngleAxis takes degrees. Multiplying on the left
            // turns the body about world axes.
            const float angle = w.magnitude() * step * Mathf::Rad2Deg;
            t->setRotation(Quaternion::AngleAxis(angle, w) * t->rotation());
        }
        if (solid) RestOnGround(body, before.min().y);
    }
}

}  // namespace engine
