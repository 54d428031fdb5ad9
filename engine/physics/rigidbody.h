#pragma once
// A body moved by the physics step: its velocity (world units per second) is integrated once per
// step of Time::fixedDeltaTime, after the FixedUpdate callbacks. Gravity pulls it, drag slows it,
// frozen axes hold it, and it comes to rest on top of static solid boxes below it. Kinematic
// bodies are left where their transform puts them.
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

// Frozen axes, in world space. Values as the usual engines store them, so templates carry them
// as the same integers.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
// Whether every axis of `flags` is frozen in `c`.
constexpr bool HasConstraint(RigidbodyConstraints c, RigidbodyConstraints flags) {
    return (c & flags) == flags;
}

class Rigidbody : public Component {
  public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    Vector3 velocity() const { return velocity_; }
    void setVelocity(const Vector3& v) { velocity_ = v; }
    // Radians per second about the world axes.
    Vector3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const Vector3& w) { angularVelocity_ = w; }
    float mass() const { return mass_; }
    void setMass(float m) { mass_ = m > 1e-7f ? m : 1e-7f; }
    // Fraction of the speed lost per second (linear; 0 keeps it).
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d > 0 ? d : 0; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d > 0 ? d : 0; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool value) { useGravity_ = value; }
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool value) { isKinematic_ = value; }
    RigidbodyConstraints constraints() const { return constraints_; }
    // Freezing an axis also stops any motion the body has along it.
    void setConstraints(RigidbodyConstraints c);

    Vector3 position() const { return transform()->position(); }
    // Moves the body to p now (the step does not sweep it there).
    void MovePosition(const Vector3& p) { transform()->setPosition(p); }
    void MoveRotation(const Quaternion& q) { transform()->setRotation(q); }

    template <class V_>
    void Reflect(V_& v_) {
        v_("mass", mass_);
        v_("drag", drag_);
        v_("angularDrag", angularDrag_);
        v_("useGravity", useGravity_);
        v_("isKinematic", isKinematic_);
        v_("constraints", constraints_);
    }

  private:
    friend class Physics;
    void ApplyConstraints();

    Vector3 velocity_;
    Vector3 angularVelocity_;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
};

namespace detail {
// Every live body in creation order, templates' included.
const std::vector<Rigidbody*>& AllRigidbodies();
}  // namespace detail

}  // namespace engine
