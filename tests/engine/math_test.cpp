/*
 * Checks scalar, vector, quaternion and colour math against hand-worked values and algebraic
 * identities. Results that floats can hold exactly are mostly compared with EXPECT_EQ; where
 * rounding enters, ExpectNear compares vectors by component and RotationGap compares quaternions
 * by the angle between them. RotationGap matters because a quaternion and its negation are the
 * same rotation, so comparing components would reject correct results. Degenerate input such as
 * zero vectors, NaN and parallel directions is tested next to the ordinary cases.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

using engine::Color;
using engine::Color32;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

// The tolerance is absolute, so the default suits components of about unit size; Euler angles in
// degrees pass a wider 2e-3. The streamed letter names the axis that failed.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// Angle between two rotations in degrees, from the component distance (well conditioned near 0, unlike
// acos of the dot, and free of the 1e-6 snap in Quaternion::Angle).
double RotationGap(const Quaternion& a, const Quaternion& b) {
    // The distances to b and to -b are both summed, and the smaller one is used, because both
    // signs describe the same rotation.
    double minus = 0, plus = 0;
    const double av[4] = {a.x, a.y, a.z, a.w};
    const double bv[4] = {b.x, b.y, b.z, b.w};
    for (int i = 0; i < 4; ++i) {
        minus += (av[i] - bv[i]) * (av[i] - bv[i]);
        plus += (av[i] + bv[i]) * (av[i] + bv[i]);
    }
    const double chord = std::sqrt(std::fmin(minus, plus));  // = 2 sin(angle / 4)
    // Two rotations 90 degrees apart have a chord of 2 sin(22.5) = 0.765, and 4 asin(0.383) brings
    // back 90. The inner fmin keeps asin in its domain. It also returns 1 when the chord is NaN,
    // so a NaN quaternion reports a gap of 360 and fails every check that uses this.
    return 4.0 * std::asin(std::fmin(1.0, chord / 2.0)) * 180.0 / 3.14159265358979323846;
}

}  // namespace

// ---------------------------------------------------------------- Mathf

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float in;
        float out;
    };
    // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Two values catch rounding done
    // as floor(x + 0.5): 0.49999997 is the largest float below 0.5 and its sum rounds up to 1,
    // while 8388609 is 2^23 + 1, where floats are 1 apart and the added half moves it to 8388610.
    const Case cases[] = {{0.5f, 0},     {1.5f, 2},    {2.5f, 2},     {3.5f, 4},   {-0.5f, 0},
                          {-1.5f, -2},   {-2.5f, -2},  {127.5f, 128}, {2.4f, 2},   {2.6f, 3},
                          {-2.6f, -3},   {0.49999997f, 0}, {-0.49999997f, 0}, {8388609.0f, 8388609.0f},
                          {1e20f, 1e20f}};
    for (const auto& c : cases) {
        // Rounding -0.5 may give -0.0, which compares equal to the 0 in the table.
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out == 1e20f ? INT_MAX : c.out)) << c.in;
    }
}

TEST(Mathf, IntConversionsFloorCeilAndSaturate) {
    // Floor goes towards negative infinity, not towards zero, so -0.5 gives -1 where a plain cast
    // would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.0f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
    // A cast from a float outside the int range is undefined in C++, so out-of-range input has to
    // be pinned to the nearer limit: 3e9 is above 2147483647 and gives INT_MAX. NaN has no nearer
    // limit and is fixed at INT_MIN.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::quiet_NaN()), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
}

TEST(Mathf, ScalarHelpers) {
    // Zero counts as positive, and so does -0.0, so a sign used as a factor doesn't wipe out the
    // other operand at zero.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    // Lerp limits t to 1 and stops at 4; the unclamped form goes on to 2 + 2 * 1.5 = 5.
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // An empty range would divide by zero, so the answer is fixed at 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // The third argument is the largest step, whatever the direction. A gap smaller than the step
    // ends exactly on the target, as in 0 to 2 with step 3.
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    // The result wraps into the range from 0 up to 3, so -1 becomes 2; std::fmod would keep the
    // sign and return -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1.0f);
    // Past the top the value walks back down: 4 is 1 beyond 3, so it folds to 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1, 3), 1.0f);
    // The shortest signed turn: 10 - 350 = -340, which wraps to 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    // 540 is a turn and a half, and the remaining half turn is reported as +180, not -180.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // The curve is 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625, times the span of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    // The sum rounds to the next float after 1, so the two sides really differ and exact equality
    // would fail.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180.0f);
}

// ---------------------------------------------------------------- Vectors

TEST(Vector, NormalizeKeepsTinyVectorsZero) {
    ExpectNear(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0));
    // Below a small length the direction is mostly rounding noise, so the result is zero and not a
    // unit vector; callers must be ready for a zero result.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    Vector3 v(0, 0, 5);
    v.Normalize();
    EXPECT_EQ(v, Vector3::forward());
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero());
    EXPECT_FLOAT_EQ(Vector2(-3, 4).normalized().magnitude(), 1.0f);
}

TEST(Vector, LeftHandedAxesAndCross) {
    // The cross product formula is the usual one, (0,1,0) x (0,0,1) = (1,0,0); the handedness
    // comes from naming +z forward. The three cyclic products pin down all the axes, and swapping
    // the operands would flip each sign.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(-Vector3::forward(), Vector3::back());
    EXPECT_EQ(-Vector3::right(), Vector3::left());
    EXPECT_EQ(Vector2::left(), Vector2(-1, 0));
}

TEST(Vector, ArithmeticAndIndexing) {
    // Steps: (2,3,4), then (4,6,8), then (4,6,0), then (2,3,0). Small whole numbers stay exact in
    // float, so EXPECT_EQ is enough.
    Vector3 v(1, 2, 3);
    v += Vector3(1, 1, 1);
    v *= 2.0f;
    v -= Vector3(0, 0, 8);
    v /= 2.0f;
    EXPECT_EQ(v, Vector3(2, 3, 0));
    EXPECT_EQ(2.0f * v, v * 2.0f);
    EXPECT_EQ(v[0], 2.0f);
    EXPECT_EQ(v[2], 0.0f);
    v[1] = 7;
    EXPECT_EQ(v.y, 7.0f);
    // Indexing checks its bounds and throws, so a bad index can't read neighbouring memory. The
    // cast to void only discards the unused result.
    EXPECT_THROW((void)v[3], std::out_of_range);
    EXPECT_THROW((void)Vector2(1, 2)[-1], std::out_of_range);
    // Vector comparison is exact: a difference of 1e-7 in z is enough to make them unequal. The
    // two-argument constructor sets z to 0.
    EXPECT_NE(Vector3(1, 2), Vector3(1, 2, 1e-7f));
    EXPECT_EQ(Vector3(1, 2).z, 0.0f);
    EXPECT_EQ(engine::ToVector3(Vector2(4, 5)), Vector3(4, 5, 0));
    EXPECT_EQ(engine::ToVector2(Vector3(4, 5, 6)), Vector2(4, 5));
    EXPECT_EQ(Vector2(Vector3(4, 5, 6)), Vector2(4, 5));
}

TEST(Vector, AnglesDistancesAndMovement) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3(1, 0, 0), Vector3(-2, 0, 0)), 180.0f);
    // A zero vector has no direction, and dividing by its length would give NaN; the angle is
    // defined as 0.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 0), Vector2(1, 1)), 45.0f);
    // In 2D, counterclockwise is positive, so +x to -y is -90. The 3D form below takes its sign
    // from the axis passed last: forward to right is positive about up.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2(1, 0), Vector2(0, -1)), -90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 2, 3), Vector3(4, 6, 3)), 5.0f);

    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 0, 0), 3), Vector3(1, 0, 0));
    // Start and target coincide and the step is 0, the case where dividing by the distance would
    // be 0/0.
    EXPECT_EQ(Vector2::MoveTowards(Vector2(1, 1), Vector2(1, 1), 0), Vector2(1, 1));
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3(2, 4, 6), 2.0f), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3(2, 4, 6), -0.5f), Vector3(-1, -2, -3));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 0, -1)), Vector3(2, 0, -3));
    // The length 50 is scaled down to 5 with the direction kept; a vector already shorter than the
    // limit comes back unchanged.
    ExpectNear(Vector3::ClampMagnitude(Vector3(30, 40, 0), 5), Vector3(3, 4, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(1, 1, 0), 5), Vector3(1, 1, 0));
}

TEST(Vector, ProjectAndProjectOnPlane) {
    const Vector3 v(3, 4, 5);
    // The normal has length 2 on purpose, so the method has to divide by its squared length: dot
    // 8, over 4, gives 2, times (0,2,0) is (0,4,0).
    ExpectNear(Vector3::Project(v, Vector3(0, 2, 0)), Vector3(0, 4, 0));
    ExpectNear(Vector3::ProjectOnPlane(v, Vector3(0, 2, 0)), Vector3(3, 0, 5));
    // With a zero normal there is nothing to project on: the projection is zero and the plane
    // version returns v whole, so the two parts still add up to v.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
    // Reflection is v - 2(v.n)n: the dot is -1, so 2 is added to y.
    ExpectNear(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
}

// ---------------------------------------------------------------- Quaternions

TEST(Quaternion, EulerRotatesZThenXThenY) {
    // To trace a mixed row, take {0, 90, 90} applied to up: the roll turns up to left, pitch is 0,
    // and the yaw then turns left to forward.
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    // Worked by hand: positive x pitches forward down, positive y turns forward to the right,
    // positive z rolls right to up. The mixed cases only come out this way in the Z, X, Y order.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{90, 90, 0}, Vector3::right(), Vector3::back()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},  // Y before Z would give left
        {{90, 0, 90}, Vector3::up(), Vector3::left()},     // X before Z would give forward
        {{0, 180, 0}, Vector3(1, 2, 3), Vector3(-1, 2, -3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        // Each row goes through both overloads, so the vector form and the three-float form can't
        // drift apart in argument order.
        ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
        ExpectNear(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z) * c.in, c.out);
    }
}

TEST(Quaternion, EulerEqualsAxisProductYXZ) {
    const Vector3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {300, 200, 100}, {89, 1, -89}};
    for (const auto& e : angles) {
        // In a product the rightmost factor acts on the vector first, so Y * X * Z means roll,
        // then pitch, then yaw.
        const Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::up()) *
                                    Quaternion::AngleAxis(e.x, Vector3::right()) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward());
        EXPECT_LT(RotationGap(Quaternion::Euler(e), expected), 1e-3) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Pitch in [0, 90) or (270, 360): the representation eulerAngles gives back unchanged.
    const Vector3 table[] = {{0, 0, 0},      {10, 20, 30},   {45, 90, 0},     {300, 200, 100},
                             {80, 350, 5},   {359, 1, 359},  {0, 180, 0},     {0, 0, 180},
                             {271, 90, 45},  {30, 359.5f, 0}, {89.5f, 10, 20}, {5, 270, 300}};
    for (const auto& e : table) {
        SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
        const Vector3 back = Quaternion::Euler(e).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            // 360 itself is excluded: a tiny negative angle that has 360 added can round up to
            // exactly 360 in float and must still come out below it.
            EXPECT_LT(back[i], 360.0f);
            // DeltaAngle measures across the wrap, so 359.999 returned for 0 counts as 0.001 off,
            // not almost 360.
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], e[i]), 0.0f, 2e-3f) << "component " << i;
        }
    }
}

TEST(Quaternion, EulerAnglesOutsidePrincipalRangeAndGimbal) {
    // Same rotation, other representation: pitch beyond 90 flips yaw and roll by 180.
    ExpectNear(Quaternion::Euler(100, 0, 0).eulerAngles(), Vector3(80, 180, 180), 2e-3f);
    // Negative angles come back with 360 added: -30 becomes 330.
    ExpectNear(Quaternion::Euler(-30, -45, -60).eulerAngles(), Vector3(330, 315, 300), 2e-3f);
    // These angles can't be expected back as given, so the test rebuilds a rotation from the
    // result and compares rotations. At pitch 90, 270 and -90, yaw and roll turn about the same
    // axis and many angle pairs describe one rotation.
    const Vector3 table[] = {{100, 20, 30}, {90, 30, 20}, {270, 30, 20}, {-90, 0, 45}, {180, 0, 0}, {720, -400, 30}};
    for (const auto& e : table) {
        SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        // Near the poles rounding can push the sine of the pitch just past 1, where asin returns
        // NaN.
        EXPECT_FALSE(std::isnan(back.x) || std::isnan(back.y) || std::isnan(back.z));
        EXPECT_LT(RotationGap(Quaternion::Euler(back), q), 1e-2);
    }
    // Straight down: the roll is folded into the yaw.
    const Vector3 down = Quaternion::Euler(90, 30, 20).eulerAngles();
    EXPECT_NEAR(down.x, 90.0f, 1e-2f);
    // Exactly 0, not merely near it: at the pole the roll is assigned, not computed from noisy
    // components.
    EXPECT_EQ(down.z, 0.0f);
}

TEST(Quaternion, AngleAxisAndToAngleAxis) {
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
    // The axis needn't have unit length; (0,5,0) must act like up.
    ExpectNear(Quaternion::AngleAxis(90, Vector3(0, 5, 0)) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::AngleAxis(-90, Vector3::right()) * Vector3::forward(), Vector3::up());
    // A third of a turn about the diagonal cycles the axes, x to y to z to x, so right lands on
    // up.
    ExpectNear(Quaternion::AngleAxis(120, Vector3(1, 1, 1)) * Vector3::right(), Vector3::up());
    // A zero axis can't be normalised, so there is no rotation at all.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());

    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(70, Vector3(0, 3, 4)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    // The axis comes back at unit length: (0,3,4) over 5.
    ExpectNear(axis, Vector3(0, 0.6f, 0.8f));
}

TEST(Quaternion, LookRotation) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
    EXPECT_LT(RotationGap(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)), 1e-3);
    EXPECT_LT(RotationGap(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)), 1e-3);
    // Down is parallel to the default up, so up can't settle the roll; the result has to agree
    // with a plain 90 degree pitch.
    EXPECT_LT(RotationGap(Quaternion::LookRotation(Vector3::down()), Quaternion::Euler(90, 0, 0)), 1e-2);

    const Vector3 dirs[] = {{1, 1, 0}, {-2, 0.5f, 3}, {0, -1, -1}, {0.1f, 0, -5}};
    for (const auto& d : dirs) {
        SCOPED_TRACE(::testing::Message() << d.x << "," << d.y << "," << d.z);
        const Quaternion q = Quaternion::LookRotation(d);
        ExpectNear(q * Vector3::forward(), d.normalized());
        const Vector3 up = q * Vector3::up();
        // The rotated up must be perpendicular to the view direction. Together with the checks on
        // up.y and on the right vector this fixes the whole orientation, not just where forward
        // points.
        EXPECT_NEAR(Vector3::Dot(up, d.normalized()), 0.0f, 1e-5f);
        EXPECT_GT(up.y, 0.0f);  // as close to world up as facing d allows
        EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);  // no roll
    }
    // A custom up: looking forward with up along +x rolls the camera 90 degrees.
    ExpectNear(Quaternion::LookRotation(Vector3::forward(), Vector3::right()) * Vector3::up(), Vector3::right());
    // Degenerate input gives a usable rotation, never NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Parallel to up again, this time with length 3, so it tests the fallback and the normalising
    // together.
    ExpectNear(Quaternion::LookRotation(Vector3(0, 3, 0)) * Vector3::forward(), Vector3::up());
    ExpectNear(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down());
}

TEST(Quaternion, ProductInverseAndAngle) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 5, 60);
    const Vector3 v(1, -2, 0.5f);
    // A product applies its right factor first, the same order as nested calls. Parent and child
    // rotations rely on this when they are combined.
    ExpectNear((a * b) * v, a * (b * v));
    ExpectNear(Quaternion::Inverse(a) * (a * v), v);
    EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::identity());
    EXPECT_EQ(Quaternion::identity() * v, v);

    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // Negating all four components leaves the rotation unchanged, so the angle must ignore the
    // sign of the dot product; otherwise this would read as 360.
    EXPECT_EQ(Quaternion::Angle(a, Quaternion(-a.x, -a.y, -a.z, -a.w)), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(a, b), Quaternion::Angle(b, a), 1e-4f);
}

TEST(Quaternion, InterpolationAndRotateTowards) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_LT(RotationGap(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3);
    // Slerp holds t at 1 and stays on the target, while SlerpUnclamped goes on to twice the 90
    // degrees.
    EXPECT_LT(RotationGap(Quaternion::Slerp(from, to, 2.0f), to), 1e-3);
    EXPECT_LT(RotationGap(Quaternion::SlerpUnclamped(from, to, 2.0f), Quaternion::Euler(0, 180, 0)), 1e-3);
    // Lerp doesn't turn at constant speed, but at the midpoint symmetry makes it agree with Slerp,
    // so the same 45 degrees can be expected.
    EXPECT_LT(RotationGap(Quaternion::Lerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3);
    // The shorter way round, even when the target is stored with the other sign.
    const Quaternion negTo(-to.x, -to.y, -to.z, -to.w);
    EXPECT_LT(RotationGap(Quaternion::Slerp(from, negTo, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3);
    EXPECT_LT(RotationGap(Quaternion::Lerp(from, negTo, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3);

    // The last argument is the largest step in degrees: 30 of the 90 are covered. With 200, more
    // than the gap, it stops at the target and doesn't swing past.
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30.0f, 1e-2f);
    const Quaternion reached = Quaternion::RotateTowards(from, to, 200);
    EXPECT_LT(RotationGap(reached, to), 1e-3);

    const Quaternion n = Quaternion::Normalize(Quaternion(0, 2, 0, 0));
    EXPECT_EQ(n.y, 1.0f);
    // A zero quaternion has no length to divide by and becomes identity, so the result can still
    // be used as a rotation.
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0, 0, 0, 0)), Quaternion::identity());
}

// ---------------------------------------------------------------- Colours

TEST(Color, ToColor32ClampsAndRoundsHalfToEven) {
    struct Case {
        float in;
        uint8_t out;
    };
    // Channels are clamped to 0..1, scaled by 255 and rounded: 0.25 gives 63.75 and so 64. NaN is
    // mapped to 0, since casting it to an integer would be undefined.
    const Case cases[] = {{0.0f, 0},   {1.0f, 255},  {0.5f, 128},  // 127.5 -> 128 (even)
                          {0.25f, 64}, {-1.0f, 0},   {2.0f, 255},  {1.5f / 255.0f, 2},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        const Color32 c32(Color(c.in, c.in, c.in, c.in));
        EXPECT_EQ(c32.r, c.out) << c.in;
        EXPECT_EQ(c32.a, c.out) << c.in;
    }
    EXPECT_EQ(Color32(Color(1, 0, 0.5f, 0.25f)), Color32(255, 0, 128, 64));
}

TEST(Color, Color32RoundTripsEveryByte) {
    // Dividing by 255 is inexact for most bytes, so the way back has to round; truncating could
    // land one too low.
    for (int i = 0; i < 256; ++i) {
        const auto b = static_cast<uint8_t>(i);
        const Color32 c(b, static_cast<uint8_t>(255 - i), b, static_cast<uint8_t>(i / 2));
        EXPECT_EQ(Color32(Color(c)), c) << i;
    }
    const Color c = Color32(51, 102, 255, 0);
    // 51/255 = 0.2 and 102/255 = 0.4. Assigning a Color32 to a Color converts implicitly.
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_EQ(c.a, 0.0f);
}

TEST(Color, ParseHtmlColorAcceptsHexAndNames) {
    struct Case {
        const char* text;
        Color32 out;
    };
    // Short forms double each digit: #F0A8 reads as FF 00 AA 88, or 255, 0, 170, 136. Without
    // alpha digits the colour is opaque. Names ignore case, and "green" is the HTML value with
    // 128, not full 255.
    const Case cases[] = {
        {"#f00", {255, 0, 0, 255}},          {"#F0A8", {255, 0, 170, 136}},
        {"#12ab34", {0x12, 0xab, 0x34, 255}}, {"#12AB34cc", {0x12, 0xab, 0x34, 0xcc}},
        {"red", {255, 0, 0, 255}},           {"RED", {255, 0, 0, 255}},
        {"grey", {128, 128, 128, 255}},      {"gray", {128, 128, 128, 255}},
        {"orange", {255, 165, 0, 255}},      {"green", {0, 128, 0, 255}},
        {"white", {255, 255, 255, 255}},     {"black", {0, 0, 0, 255}},
        {"Yellow", {255, 255, 0, 255}},      {"cyan", {0, 255, 255, 255}},
        {"magenta", {255, 0, 255, 255}},     {"blue", {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        // The starting colour matches no row, so a parser that returned true without writing its
        // output would be caught.
        Color out(0.3f, 0.3f, 0.3f, 0.3f);
        ASSERT_TRUE(engine::ParseHtmlColor(c.text, out)) << c.text;
        EXPECT_EQ(Color32(out), c.out) << c.text;
    }
}

TEST(Color, ParseHtmlColorRejectsMalformedAndKeepsOutput) {
    // Only 3, 4, 6 or 8 digits may follow the '#', names must match whole, and spaces aren't
    // trimmed. "#-12" has the right length for a short form but a sign where a digit belongs,
    // which strtol-style parsing would accept.
    const char* bad[] = {"", "#", "#12", "#12345", "#1234567", "#123456789", "#gg0000", "redd",
                         "12ab34", " #fff", "#fff ", "re", "#-12"};
    for (const char* text : bad) {
        Color out(0.1f, 0.2f, 0.3f, 0.4f);
        EXPECT_FALSE(engine::ParseHtmlColor(text, out)) << '"' << text << '"';
        // On failure the output keeps its old value exactly, so callers can load a default first
        // and ignore the result.
        EXPECT_EQ(out, Color(0.1f, 0.2f, 0.3f, 0.4f)) << text;
    }
}

TEST(Color, OperatorsLerpAndHex) {
    EXPECT_EQ(Color(0.5f, 1, 0, 1) * Color(0.5f, 0.5f, 1, 0), Color(0.25f, 0.5f, 0, 0));
    // Alpha takes part in the arithmetic like the other channels: 1 - 1 leaves 0.
    EXPECT_EQ(Color::white() - Color::red(), Color(0, 1, 1, 0));
    EXPECT_EQ(2.0f * Color(0.25f, 0, 0, 0.5f), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3.0f), Color::white());
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color::clear().a, 0.0f);
    EXPECT_EQ(engine::ToHtmlStringRGBA(Color::blue()), "0000FFFF");
    // 0.5 becomes 128, hex 80, and 10 is padded to 0A so that each channel keeps two digits.
    EXPECT_EQ(engine::ToHtmlStringRGB(Color(0, 0.5f, 10.0f / 255.0f)), "00800A");
}
