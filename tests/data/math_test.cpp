// Maths and geometry: clamps, tolerance tests, sine and cosine, directions, ellipse parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "data/math.h"

namespace {

// Checks the numeric helpers against values worked out by hand and against the standard library.
// Results that must be exact are compared with EXPECT_EQ, while rounded ones get a tolerance. The
// tests share no state, so their order doesn't matter.
TEST(Math, IntegerAndDoubleClamps) {
    // The two bounds may come in either order: 32767 between 5 and -5 gives 5, just as 12 between
    // 0 and 10 gives 10.
    struct c16 {
        int16_t v, lo, hi, want;
    } cases[] = {{5, 10, 0, 5},
                 {-3, 10, 0, 0},
                 {12, 0, 10, 10},
                 {0, 0, 0, 0},
                 {-32768, -32768, 32767, -32768},
                 {32767, 5, -5, 5}};
    for (auto& c : cases)
        EXPECT_EQ(math_clamp(c.v, c.lo, c.hi), c.want) << c.v << " " << c.lo << " " << c.hi;
    EXPECT_EQ(math_max(4, 4), 4);
    EXPECT_EQ(math_min(4, 4), 4);
    EXPECT_EQ(math_max(-1, 3), 3);
    EXPECT_EQ(math_min(-1, 3), -1);
    EXPECT_EQ(math_clamp_d(5.5, 10.0, 0.0), 5.5);
    EXPECT_EQ(math_clamp_d(-1.0, 10.0, 0.0), 0.0);
    EXPECT_EQ(math_clamp_d(11.0, 0.0, 10.0), 10.0);
}

TEST(Math, ToleranceTests) {
    // The pairs close in on the tolerance from both sides: a difference of 1e-9 is equal and one
    // of 2e-8 is not.
    EXPECT_EQ(math_equal(1.0, 1.0 + 1e-9), 1);
    EXPECT_EQ(math_equal(1.0, 1.00000002), 0);
    EXPECT_EQ(math_sign(5e-9), 0.0);
    EXPECT_EQ(math_sign(-2.0), -1.0);
    EXPECT_EQ(math_sign(3e-8), 1.0);
    EXPECT_EQ(math_percent(2.0, 75), 1.5);
    EXPECT_DOUBLE_EQ(math_times_pi(0.5), M_PI / 2);
}

TEST(Math, SineAndCosineMatchTheLibrary) {
    double s = -1, c = -1;
    math_sincos_deg(0.0, &s, &c);
    EXPECT_EQ(s, 0.0);
    EXPECT_EQ(c, 1.0);
    // 1085 is three full turns and 5 degrees, so both signs and repeated reduction are covered.
    // Steps of 2.5 are exact in binary, so the loop reaches its end value.
    for (double deg = -1085.0; deg <= 1085.0; deg += 2.5) {
        math_sincos_deg(deg, &s, &c);
        double r = deg * M_PI / 180.0;
        EXPECT_NEAR(s, std::sin(r), 1e-15) << deg;
        EXPECT_NEAR(c, std::cos(r), 1e-15) << deg;
    }
    for (double rad = -20.0; rad <= 20.0; rad += 0.37) {
        math_sincos_rad(rad, &s, &c);
        EXPECT_NEAR(s, std::sin(rad), 1e-15) << rad;
        EXPECT_NEAR(c, std::cos(rad), 1e-15) << rad;
    }
    math_sincos_rad(INFINITY, &s, &c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
    // At this size only the range of the result is checked, not its value.
    math_sincos_deg(1e300, &s, &c);
    EXPECT_LE(std::fabs(s), 1.0);
    math_sincos_deg(90.0, &s, &c);
    EXPECT_NEAR(s, 1.0, 1e-16);
    EXPECT_NEAR(c, 0.0, 1e-16);
}

TEST(Math, RotationAndPolarPoint) {
    double x = 1, y = 0;
    // The cosine comes first and the sine second, so 0 and 1 mean a quarter turn: (1, 0) goes to
    // (0, 1).
    math_rotate(0, 1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
    x = 2, y = 3;
    math_rotate(-1, 0, &x, &y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, -3);
    geo_polar_point(1, 1, 2, 90, &x, &y);
    EXPECT_NEAR(x, 1, 1e-15);
    EXPECT_NEAR(y, 3, 1e-15);
}

TEST(Math, Directions) {
    EXPECT_EQ(geo_angle(1, 0), 0.0);
    EXPECT_DOUBLE_EQ(geo_angle(0, 1), M_PI / 2);
    EXPECT_DOUBLE_EQ(geo_angle(-1, 0), M_PI);
    EXPECT_DOUBLE_EQ(geo_angle(0, -1), 3 * M_PI / 2);
    // Adding a full turn to so small a negative angle would round to exactly 2 pi, yet the result
    // must stay below it.
    EXPECT_LT(geo_angle(1, -1e-300), 2 * M_PI);
    for (double a = 0.5; a < 360; a += 7.25) {
        double r = a * M_PI / 180;
        EXPECT_NEAR(geo_angle(std::cos(r) * 3, std::sin(r) * 3), r, 1e-12) << a;
    }
    // 1000 means that there is no direction, because the points coincide or lie only 1e-9 apart.
    // The last row is about -1e-9 degrees, which snaps to 0 and not to 360.
    struct dcase {
        double x1, y1, x2, y2, want;
    } cases[] = {{0, 0, 1, 1, 45.0},   {0, 0, 1, -1, 315.0},        {2, 2, 2, 2, 1000.0},
                 {0, 0, -1, 0, 180.0}, {5, 5, 5, 5 + 1e-9, 1000.0}, {0, 0, 1, -1.745329e-11, 0.0}};
    for (auto& c : cases)
        EXPECT_EQ(math_direction_deg(c.x1, c.y1, c.x2, c.y2), c.want) << c.x2 << " " << c.y2;
    EXPECT_EQ(math_snap_deg(89.999999995), 90.0);
    // This is 1e-4 away from 90 and stays, while the value above is only 5e-9 away and snaps.
    EXPECT_EQ(math_snap_deg(89.9999), 89.9999);
    EXPECT_EQ(math_snap_deg(359.999999999), 0.0);
    EXPECT_EQ(math_snap_deg(-0.3), -0.3);
}

TEST(Math, EllipseParameter) {
    // The parameter's tangent is that of the polar angle times a / b, here 1 * 2 / 1 = 2.
    EXPECT_NEAR(geo_ellipse_param(2, 1, 45), std::atan(2.0), 1e-12);
    EXPECT_EQ(geo_ellipse_param(3, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(geo_ellipse_param(3, 1, 90), M_PI / 2);
    // With both axes zero the result is the no-direction value 1000, converted to radians like an
    // angle.
    EXPECT_DOUBLE_EQ(geo_ellipse_param(0, 0, 30), 1000 * M_PI / 180);
    // The parameter puts (a cos p, b sin p) on the ray at the polar angle.
    double p = geo_ellipse_param(4, 1.5, 200);
    // atan2 returns 200 degrees as -160, so a full turn is added before comparing.
    EXPECT_NEAR(std::atan2(1.5 * std::sin(p), 4 * std::cos(p)) + 2 * M_PI, 200 * M_PI / 180, 1e-12);
}

}  // namespace
