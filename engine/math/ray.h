/*
 * Provides a ray and an axis-aligned box as small value types. The box stores only centre and half
 * size and works out its corners on demand, so growing it goes through corners and back via
 * SetMinMax.
 */
#pragma once
#include "engine/math/vector.h"

namespace engine {

// A half-line; the direction is kept at unit length (zero for a zero direction).
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    Ray() = default;
    // Normalising here makes GetPoint's parameter a true distance; a direction assigned to the
    // field later must already be unit length.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box by centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    // size is the full edge length: (2, 4, 6) is stored as extents (1, 2, 3).
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    // A default box is a point at the origin, so growing one keeps the origin inside.
    void Encapsulate(const Bounds& b) {
        const Vector3 lo = Vector3::Min(min(), b.min()), hi = Vector3::Max(max(), b.max());
        SetMinMax(lo, hi);
    }
    bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Touching counts as intersecting.
    bool Intersects(const Bounds& b) const {
        const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
};

}  // namespace engine
