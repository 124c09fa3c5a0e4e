// Maths and geometry: int16 clamps, tolerance tests, sine and cosine, rotation, directions, ellipses.
#pragma once
#include <cstdint>

// The tolerance of every geometric comparison.
constexpr double math_tolerance = 1e-8;
constexpr double math_pi = 3.14159265358979323846;
// The direction in degrees of two coincident points.
constexpr double math_no_direction = 1000.0;

int16_t math_clamp(int16_t v, int16_t lo,
                   int16_t hi);                     // v within the bounds, given in either order
int16_t math_max(int16_t a, int16_t b);             // a when a >= b, else b
int16_t math_min(int16_t a, int16_t b);             // a when a < b, else b
double math_clamp_d(double x, double a, double b);  // x within the bounds, given in either order
int16_t math_equal(double a, double b);             // 1 when |b - a| <= 1e-8
double math_sign(double x);                         // 0.0 within the tolerance, else +-1.0
double math_times_pi(double x);                     // x * pi
double math_percent(double x, int16_t n);           // x * n / 100, the product first
void math_sincos_deg(double angle, double* s, double* c);    // sine and cosine of degrees
void math_sincos_rad(double angle, double* s, double* c);    // sine and cosine of radians
void math_rotate(double c, double s, double* x, double* y);  // (x, y) turned counter-clockwise
double geo_angle(double dx, double dy);  // direction in radians, 0 to below 2 pi
double math_direction_deg(double x1, double y1, double x2, double y2);  // degrees, or 1000.0
double math_snap_deg(double a);  // whole degrees within 1e-8; 360 -> 0
void geo_polar_point(double cx, double cy, double r, double angle, double* x, double* y);
double geo_ellipse_param(double a, double b,
                         double t);  // parameter angle (radians) of polar angle t (degrees)
