/*
 * Holds the vector operations that need square roots, trigonometry or thresholds. Lengths are
 * compared squared where possible, and degenerate input gets a defined result before any division
 * by a length. The Vector2 and Vector3 versions follow the same steps, so a change to one usually
 * belongs in the other.
 */
#include "engine/math/vector.h"

namespace engine {

namespace {
constexpr float kNormalizeThreshold = 1e-5f;
constexpr float kAngleEpsilon = 1e-15f;  // on the product of the squared lengths
}  // namespace

// ---- Vector2 ----

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeThreshold ? *this / mag : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 to = target - current;
    const float sqDist = to.sqrMagnitude();
    // Returning the target itself prevents overshoot and a division by zero. A negative step skips
    // the distance test and moves away from the target.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // The denominator is the product of both lengths, taken with a single square root.
    if (denominator < kAngleEpsilon) return 0.0f;
    // Rounding can carry the cosine of parallel vectors past 1, where acos gives NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // This is the z of the 3D cross product: from (1, 0) to (0, 1) it is 1, so the result is +90.
    const float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sq = v.sqrMagnitude();
    // Comparing squares saves the square root for vectors already short enough.
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    // Expects a unit normal: (1, -1) against (0, 1) has dot -1 and becomes (1, 1).
    return -2.0f * Dot(normal, direction) * normal + direction;
}

// ---- Vector3 ----

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeThreshold ? *this / mag : zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 to = target - current;
    const float sqDist = to.sqrMagnitude();
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kAngleEpsilon) return 0.0f;
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The cross product is perpendicular to the turn, so the sign tells whether it points to the
    // same side as axis.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return zero();
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is 2
    // * 6 / 4 = 3 along x.
    return onNormal * Dot(v, onNormal) / sq;
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sq = Dot(planeNormal, planeNormal);
    // A near-zero normal defines no plane, so v is returned unchanged.
    if (sq < Mathf::Epsilon) return v;
    return v - planeNormal * Dot(v, planeNormal) / sq;
}

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    return -2.0f * Dot(normal, direction) * normal + direction;
}

// ---- Vector4 ----

Vector4 Vector4::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeThreshold ? *this / mag : zero();
}

}  // namespace engine
