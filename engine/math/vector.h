/*
 * Defines the two, three and four component float vectors used as plain values. Simple arithmetic
 * is constexpr and inline here, while operations with square roots, trigonometry or thresholds are
 * mostly only declared and live in the source file. The types share one pattern: compound
 * operators change the object, free operators return new values, and each Lerp clamps t and passes
 * it to LerpUnclamped. Components start at zero unless given.
 */
#pragma once
// Vectors in the usual game-engine convention: left-handed, y up, z forward, angles in degrees.
// == and != compare components exactly; use Distance or Approximately for tolerant checks.
//
// Vector2 <-> Vector3: explicit constructors (Vector3(v2) sets z = 0, Vector2(v3) drops z) and the
// free functions ToVector3(v2) / ToVector2(v3), which do the same.
#include <cmath>
#include <stdexcept>

#include "engine/math/mathf.h"

namespace engine {

// Vector2's converting constructor names Vector3 before it is defined; a reference parameter needs
// only this declaration.
struct Vector3;

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Explicit, so z is not dropped by an unnoticed conversion. The body has to wait until Vector3
    // is complete.
    constexpr explicit Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Avoids the square root, so prefer it for comparing lengths, with the limit squared as well.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector; vectors shorter than 1e-5 become zero.
    Vector2 normalized() const;
    // Changes this vector in place, whereas normalized() returns a copy; a vector too short to
    // normalise is overwritten with zero.
    void Normalize() { *this = normalized(); }
    void Set(float nx, float ny) { x = nx; y = ny; }

    // Returns a reference, so v[1] = 2 writes y. Comparing names instead of indexing from &x
    // avoids relying on member layout, and a bad index throws.
    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        throw std::out_of_range("Invalid Vector2 index");
    }
    // Reuses the checked lookup above. Casting away const is harmless because the component is
    // only read and returned by value.
    float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // d is a copy, so v *= v.x scales both components by the original x; a reference would see x
    // change before y is scaled.
    constexpr Vector2& operator*=(float d) { x *= d; y *= d; return *this; }
    // Zero is not checked for, so dividing by it gives infinities or NaN under the usual IEEE
    // floats.
    constexpr Vector2& operator/=(float d) { x /= d; y /= d; return *this; }

    static float Distance(Vector2 a, Vector2 b);
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // t = 0 gives a exactly, while t = 1 can miss b by rounding. Values outside 0..1 extrapolate:
    // from 2 to 10 with t = 1.5 gives 14.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    static float Angle(Vector2 from, Vector2 to);
    // Angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vector2 from, Vector2 to);
    // Multiplies component by component; the result is a vector, unlike Dot.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Shortens v to maxLength but never lengthens it, and the direction is kept. maxLength is
    // squared for the test, so it should not be negative.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // Works on each component separately, so the result may equal neither input: (1, 5) and (3, 2)
    // give (1, 2). Min and Max of two points are the corners of the box around them.
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // A quarter turn counter-clockwise with y up: (1, 0) becomes (0, 1). The length is unchanged.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Mirrors direction off the line whose normal is given; the normal must be unit length for the
    // result to keep its length.
    static Vector2 Reflect(Vector2 direction, Vector2 normal);
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
// Lets the scalar stand on the left, as in -2.0f * v.
constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
// Exact comparison means values that differ by rounding are unequal, 0 equals -0, and a vector
// holding NaN is unequal even to itself.
constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    // With z defaulted, Vector3(x, y) builds a point in the z = 0 plane.
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit so that a 2D value enters 3D code only where the caller asks for it.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector; vectors shorter than 1e-5 become zero.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    void Set(float nx, float ny, float nz) { x = nx; y = ny; z = nz; }

    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        throw std::out_of_range("Invalid Vector3 index");
    }
    // Same approach as in Vector2: one checked lookup serves both const and non-const access.
    float operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    // Each component reads only its own counterpart, so v += v is correct even though o then
    // refers to this same object.
    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float d) { x *= d; y *= d; z *= d; return *this; }
    constexpr Vector3& operator/=(float d) { x /= d; y /= d; z /= d; return *this; }

    static float Distance(const Vector3& a, const Vector3& b);
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Same formula in either handedness; read left-handed: Cross(right, up) == forward, Cross(up, forward) == right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // The result is perpendicular to both inputs, and swapping them negates it. For right (1,
        // 0, 0) and up (0, 1, 0) only the last term remains, 1 * 1 - 0 * 0, giving (0, 0, 1).
        // Parallel or zero inputs give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        // Clamping keeps the result between a and b, apart from rounding.
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Moves in a straight line by at most maxDistanceDelta and lands exactly on target once within
    // reach, so callers may test arrival with ==.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Unsigned angle in degrees, 0..180; 0 when either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, its sign from which side of `axis` the turn goes.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // v projected onto the line along onNormal; zero when onNormal is zero.
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v with its component along planeNormal removed.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Flips the part of direction along normal and keeps the rest; normal must be unit length.
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    // Bounds::Encapsulate relies on this and Max to combine box corners axis by axis.
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
};

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
constexpr bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

// Defined here because reading v.x needs the complete Vector3.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// The constructor call is required, since the conversion is explicit.
constexpr Vector3 ToVector3(Vector2 v) { return Vector3(v); }
constexpr Vector2 ToVector2(const Vector3& v) { return Vector2(v); }

// Four independent components: length, dot product and blending treat w like the other three, and
// nothing here divides by it.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    // w defaults to 0, which a 4x4 transform treats as a direction, without translation. Pass 1
    // for a point.
    constexpr explicit Vector4(const Vector3& v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 one() { return {1, 1, 1, 1}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Uses the same 1e-5 cutoff as the smaller vectors, measured over all four components.
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }

    float& operator[](int i) {
        if (i == 0) return x;
        if (i == 1) return y;
        if (i == 2) return z;
        if (i == 3) return w;
        throw std::out_of_range("Invalid Vector4 index");
    }
    float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float d) { x *= d; y *= d; z *= d; w *= d; return *this; }
    constexpr Vector4& operator/=(float d) { x /= d; y /= d; z /= d; w /= d; return *this; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Blends w linearly as well, so for homogeneous points with different w the result is not the
    // straight blend of the points they stand for.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator*(const Vector4& a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
// Forwards to the operator above so both orders share one formula.
constexpr Vector4 operator*(float d, const Vector4& a) { return a * d; }
constexpr Vector4 operator/(const Vector4& a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
// Defined through == so the two cannot disagree, including for NaN, where != is true.
constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

}  // namespace engine
