/*
 * Tracks live rigid bodies in creation order and enforces their frozen axes. Both constructors
 * register the body and the destructor removes it, so the list Physics::Simulate walks holds no
 * destroyed pointers. Constraints act by zeroing velocity components, both when they are set and
 * during each simulated step.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

namespace engine {

namespace {
// Never freed, so bodies destroyed late in the process still find it.
std::vector<Rigidbody*>& Registry() {
    static auto* list = new std::vector<Rigidbody*>();
    return *list;
}
}  // namespace

namespace detail {
const std::vector<Rigidbody*>& AllRigidbodies() {
    return Registry();
}
}  // namespace detail

Rigidbody::Rigidbody() {
    Registry().push_back(this);
}
// The member list is written out because the copy must also register itself; a new field has to be
// added here too, or copies get its default.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      constraints_(other.constraints_) {
    Registry().push_back(this);
}
Rigidbody::~Rigidbody() {
    std::erase(Registry(), this);
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    // Applied at once, so velocity() already reads zero on a frozen axis before the next step.
    ApplyConstraints();
}

void Rigidbody::ApplyConstraints() {
    using RC = RigidbodyConstraints;
    if (HasConstraint(constraints_, RC::FreezePositionX)) velocity_.x = 0;
    if (HasConstraint(constraints_, RC::FreezePositionY)) velocity_.y = 0;
    if (HasConstraint(constraints_, RC::FreezePositionZ)) velocity_.z = 0;
    if (HasConstraint(constraints_, RC::FreezeRotationX)) angularVelocity_.x = 0;
    if (HasConstraint(constraints_, RC::FreezeRotationY)) angularVelocity_.y = 0;
    if (HasConstraint(constraints_, RC::FreezeRotationZ)) angularVelocity_.z = 0;
}

}  // namespace engine
