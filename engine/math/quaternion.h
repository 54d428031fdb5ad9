#pragma once
// Unit quaternions for rotations. Euler angles are in degrees and applied Z first, then X, then Y
// (q = qY * qX * qZ), as in the usual engines: x pitches (positive looks down), y yaws (positive turns
// right), z rolls.
#include "engine/math/vector.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Rotation by the Euler angles (degrees), Z then X then Y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& eulerDeg);
    // The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation. Pitch
    // comes back in [0, 90] or [270, 360); at +-90 pitch the roll is folded into the yaw (roll 0).
    Vector3 eulerAngles() const;

    // Rotation of angleDeg about axis (need not be unit length); identity for a zero axis.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // Angle in degrees and unit axis of this rotation.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // Rotation whose forward (z) points along `forward` and whose up is as close to `up` as possible.
    // Identity for a zero forward; when up is parallel to forward, the shortest turn from z to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation turning direction `from` into direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Unit length; a (near) zero quaternion becomes identity.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
};

// Hamilton product: (a * b) rotates by b first, then by a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates the vector.
Vector3 operator*(const Quaternion& q, const Vector3& v);

// Same rotation within float noise (dot > 1 - 1e-6), as the usual engines compare rotations.
// Note that q and -q are the same rotation yet compare unequal, as they do there.
inline bool operator==(const Quaternion& a, const Quaternion& b) { return Quaternion::Dot(a, b) > 1.0f - 1e-6f; }
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

}  // namespace engine
