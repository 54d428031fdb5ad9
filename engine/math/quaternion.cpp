/*
 * Builds rotations from angles, axes and directions, reads them back, blends them and applies them
 * to vectors. Normalize is the shared step: eulerAngles and ToAngleAxis run their input through
 * it, and FromToRotation and the blends run their result through it. Slerp and Lerp only clamp t
 * before handing over to the unclamped versions, while RotateTowards measures with Angle and then
 * calls SlerpUnclamped. Nothing is stored between calls.
 */
#include "engine/math/quaternion.h"

#include <cmath>

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// The dot is the cosine of half the angle between the rotations, so this threshold treats turns of
// less than about 0.16 degrees as equal.
bool IsEqualUsingDot(float dot) { return dot > 1.0f - 1e-6f; }

// Degrees folded into [0, 360) as a float; a value that rounds up to 360 becomes 0.
float WrapDegrees(double deg) {
    // fmod keeps the sign of its input, so -390 becomes -30 here and 330 after the next line.
    deg = std::fmod(deg, 360.0);
    if (deg < 0.0) deg += 360.0;
    const auto f = static_cast<float>(deg);
    return f >= 360.0f ? 0.0f : f;
}

// Rotation matrix (columns: rotated x, y, z axes) to quaternion, Shepperd's method.
Quaternion FromMatrix(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                      double m21, double m22) {
    double x, y, z, w;
    // Each branch divides by s, four times the component it solves first, so the tests pick a
    // component that is well away from zero. A half turn about y has diagonal (-1, 1, -1) and
    // trace -1, so the m11 branch runs with s = 4 and y = 1.
    const double trace = m00 + m11 + m22;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        w = s / 4.0;
        x = (m21 - m12) / s;
        y = (m02 - m20) / s;
        z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        w = (m21 - m12) / s;
        x = s / 4.0;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = s / 4.0;
        z = (m12 + m21) / s;
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = s / 4.0;
    }
    // The axes arrive as rounded floats and are only nearly orthonormal; this brings the result
    // back to unit length.
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
            static_cast<float>(w / n)};
}
}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Built in double and rounded once so round trips through eulerAngles stay tight.
    const double hx = xDeg * kDegToRad * 0.5, hy = yDeg * kDegToRad * 0.5, hz = zDeg * kDegToRad * 0.5;
    // A quaternion holds the sine and cosine of half the turn: Euler(0, 90, 0) has hy at 45
    // degrees and gives y = w = 0.7071.
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qY * qX * qZ expanded.
    const double x = cy * sx * cz + sy * cx * sz;
    const double y = sy * cx * cz - cy * sx * sz;
    const double z = cy * cx * sz - sy * sx * cz;
    const double w = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

Quaternion Quaternion::Euler(const Vector3& eulerDeg) { return Euler(eulerDeg.x, eulerDeg.y, eulerDeg.z); }

Vector3 Quaternion::eulerAngles() const {
    // The matrix formulas below hold only for a unit quaternion.
    const Quaternion q = Normalize(*this);
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    // Rotation matrix R = Ry * Rx * Rz; its entries give the angles back:
    //   m12 = -sin(ax), m02 / m22 = tan(ay), m10 / m11 = tan(az).
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);
    double sx = -m12;
    // Rounding can push the sine just past 1, where asin would return NaN.
    if (sx > 1.0) sx = 1.0;
    if (sx < -1.0) sx = -1.0;
    double ax, ay, az;
    // m02, m22, m10 and m11 all carry a factor cos(ax). Within about 0.08 degrees of straight up
    // or down they are mostly rounding noise, and atan2 would return arbitrary angles.
    if (std::fabs(sx) < 0.999999) {
        ax = std::asin(sx);
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so put it all in yaw.
        ax = sx > 0.0 ? kPi / 2.0 : -kPi / 2.0;
        // With roll taken as 0, m00 is cos(ay) and m20 is -sin(ay). Euler(90, 50, 20) therefore
        // reads back as about (90, 30, 0), the same rotation.
        ay = std::atan2(-m20, m00);
        az = 0.0;
    }
    return {WrapDegrees(ax * kRadToDeg), WrapDegrees(ay * kRadToDeg), WrapDegrees(az * kRadToDeg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    // normalized() returns exact zero for axes shorter than 1e-5, so the exact comparison also
    // catches tiny axes.
    if (n == Vector3::zero()) return identity();
    const double half = angleDeg * kDegToRad * 0.5;
    const double s = std::sin(half);
    return {static_cast<float>(n.x * s), static_cast<float>(n.y * s), static_cast<float>(n.z * s),
            static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const Quaternion q = Normalize(*this);
    // Keeps acos in its domain when rounding leaves w slightly beyond 1.
    const double w = std::fmin(1.0, std::fmax(-1.0, static_cast<double>(q.w)));
    // The sign of w is kept, so the angle spans 0 to 360: w = -0.5 gives 240 degrees about the
    // stored axis, not 120 about its opposite.
    angleDeg = static_cast<float>(2.0 * std::acos(w) * kRadToDeg);
    const double s = std::sqrt(1.0 - w * w);
    // s is the length of the (x, y, z) part. Near zero there is no turn to take an axis from, so a
    // fixed unit axis is returned instead of dividing.
    if (s < 1e-6) {
        axis = Vector3::right();
    } else {
        axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    const Vector3 r = Vector3::Cross(up, f).normalized();
    // The cross product vanishes when up is parallel to f or is itself zero, leaving no sideways
    // axis to build on.
    if (r == Vector3::zero()) return FromToRotation(Vector3::forward(), f);
    // f and r are perpendicular unit vectors, so u needs no normalising. It is the given up with
    // its part along f removed.
    const Vector3 u = Vector3::Cross(f, r);
    // Arguments go in row by row, which makes r, u and f the matrix columns.
    return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: any axis perpendicular to a does.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The first cross product vanishes when a lies along x; crossing with up cannot vanish as
        // well.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // c has length sin(angle) and 1 + d is 1 + cos(angle), which are sin and cos of the half angle
    // times one common factor that Normalize removes. At 90 degrees both are 1, giving 0.7071
    // each. Near 180 degrees both approach 0, hence the separate case above.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    // The conjugate divided by the squared length inverts non-unit input too. Unit input skips the
    // division, and a zero quaternion falls through without dividing by zero.
    if (n > 0.0f && n != 1.0f) return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    return {-q.x, -q.y, -q.z, q.w};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot is dropped; the cap at 1 keeps acos
    // from returning NaN.
    const float dot = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    return IsEqualUsingDot(dot) ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float dot = Dot(a, b);
    // Negating b leaves its rotation unchanged but puts it on a's side of the sphere, so the blend
    // takes the shorter arc.
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    double wa, wb;
    if (dot > 0.9995f) {
        // Nearly the same rotation: sin(theta) is too small to divide by; a straight blend is exact enough.
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(static_cast<double>(dot));
        const double st = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / st;
        wb = std::sin(t * theta) / st;
    }
    return Normalize({static_cast<float>(a.x * wa + b.x * wb), static_cast<float>(a.y * wa + b.y * wb),
                      static_cast<float>(a.z * wa + b.z * wb), static_cast<float>(a.w * wa + b.w * wb)});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Puts the shorter-arc flip into b's weight instead of negating b.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float u = 1.0f - t;
    const float v = t * sign;
    return Normalize({a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v});
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Also keeps the division below from dividing by zero.
    if (angle == 0.0f) return to;
    // For rotations 90 degrees apart and a step of 30, t is 1/3. Only the upper end is limited, so
    // a negative step turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float mag = std::sqrt(Dot(q, q));
    // Written as a negated >= so that a NaN length also yields identity; an overflowed, infinite
    // length is caught by isfinite.
    if (!(mag >= 1e-20f) || !std::isfinite(mag)) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

// Multiplies v by the rotation matrix of q, sharing the doubled products between entries. q must
// be unit length, as nothing here divides by its length. A 90 degree yaw, (0, 0.7071, 0, 0.7071),
// takes (0, 0, 1) to (1, 0, 0).
Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
}

}  // namespace engine
