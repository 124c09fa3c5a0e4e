// Maths and geometry: clamps, tolerance tests, sine and cosine by octants, rotation, directions, ellipses.
#include "data/math.h"

#include <cmath>
#include <limits>

// Limits numbers, compares doubles within one shared tolerance, and converts between angles and
// coordinates. math_sincos, behind its degree and radian wrappers, turns an angle into a
// direction; geo_angle does the reverse, and math_direction_deg adds a coincident-point test and
// snapping. geo_ellipse_param runs both ways in turn. No state is kept between calls.
int16_t math_clamp(int16_t v, int16_t lo, int16_t hi) {
    int16_t low = lo < hi ? lo : hi;
    int16_t high = lo < hi ? hi : lo;
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

int16_t math_max(int16_t a, int16_t b) { return a >= b ? a : b; }

int16_t math_min(int16_t a, int16_t b) { return a < b ? a : b; }

double math_clamp_d(double x, double a, double b) {
    double low = a < b ? a : b;
    double high = a < b ? b : a;
    if (x < low) return low;
    if (x > high) return high;
    return x;
}

int16_t math_equal(double a, double b) { return std::fabs(b - a) <= math_tolerance ? 1 : 0; }

double math_sign(double x) {
    if (std::fabs(x) <= math_tolerance) return 0.0;
    return x > 0 ? 1.0 : -1.0;
}

double math_times_pi(double x) { return x * math_pi; }

double math_percent(double x, int16_t n) { return x * n / 100.0; }

namespace {
// Sine and cosine of a radian angle: reduced to an octant so that the one tangent
// evaluation stays within 0 to pi/4, then signs and order restored from the octant bits.
void math_sincos(double angle, double* s, double* c) {
    if (angle == 0.0) {
        *s = 0.0;
        *c = 1.0;
        return;
    }
    if (!std::isfinite(angle)) {
        // No octant to reduce to: a damaged angle gives no direction rather than a guess.
        *s = *c = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    long double a = std::fabs(static_cast<long double>(angle));
    const long double quarter = 3.14159265358979323846264338327950288L / 4.0L;
    long double qd = std::floor(a / quarter);
    long double r = a - qd * quarter;
    // Rounding in the floor or the subtraction can leave r just outside the octant.
    if (r < 0) r = 0;
    if (r > quarter) r = quarter;
    // The reduction modulo 8 comes before the cast, since a large octant count would not fit an
    // unsigned.
    unsigned q = static_cast<unsigned>(std::fmod(qd, 8.0L));
    if (q & 1u) r = quarter - r;
    long double y = std::tan(r);
    long double x = 1.0L;
    long double h = std::sqrt(x * x + y * y);
    long double sn = y / h;
    long double cs = x / h;
    bool b0 = q & 1u, b1 = q & 2u, b2 = q & 4u;
    // At 120 degrees q is 2 and r is 30 degrees: the swap gives sine 0.866 and cosine 0.5, then
    // the next step makes the cosine -0.5.
    if (b0 != b1) {
        long double t = sn;
        sn = cs;
        cs = t;
    }
    if (b1 != b2) cs = -cs;
    // Sine is odd: a negative angle and the lower half turn each flip it, and together they
    // cancel.
    if (b2 != (angle < 0)) sn = -sn;
    *s = static_cast<double>(sn);
    *c = static_cast<double>(cs);
}
}  // namespace

void math_sincos_deg(double angle, double* s, double* c) {
    math_sincos(angle * math_pi / 180.0, s, c);
}

void math_sincos_rad(double angle, double* s, double* c) { math_sincos(angle, s, c); }

void math_rotate(double c, double s, double* x, double* y) {
    double ox = *x, oy = *y;
    *x = c * ox - s * oy;
    *y = s * ox + c * oy;
}

double geo_angle(double dx, double dy) {
    double ax = std::fabs(dx), ay = std::fabs(dy);
    // Dividing the smaller by the larger keeps the ratio within 1; dx and dy must not both be
    // zero, which would give 0/0.
    double t = ax > ay ? std::atan(ay / ax) : math_pi / 2 - std::atan(ax / ay);
    bool same = (dx >= 0) == (dy >= 0);
    double r = same ? t : math_pi - t;
    if (dy < 0) r += math_pi;
    // A tiny negative dy can round up to a full turn, which must come out as 0.
    if (r >= 2 * math_pi) r -= 2 * math_pi;
    return r;
}

double math_snap_deg(double a) {
    double r = std::round(a);
    if (std::fabs(a - r) < math_tolerance) a = r;
    if (std::fabs(a - 360.0) < math_tolerance) a = 0.0;
    return a;
}

double math_direction_deg(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) + std::fabs(dy) <= math_tolerance) return math_no_direction;
    return math_snap_deg(geo_angle(dx, dy) / math_pi * 180.0);
}

void geo_polar_point(double cx, double cy, double r, double angle, double* x, double* y) {
    double s, c;
    math_sincos_deg(angle, &s, &c);
    *x = cx + r * c;
    *y = cy + r * s;
}

// The parameter p puts (a cos p, b sin p) at polar angle t: with a = 2, b = 1 and t = 45, the
// direction of (0.707, 1.414) gives 1.107 radians.
double geo_ellipse_param(double a, double b, double t) {
    double s, c;
    math_sincos_deg(t, &s, &c);
    return math_direction_deg(0, 0, b * c, a * s) * math_pi / 180.0;
}
