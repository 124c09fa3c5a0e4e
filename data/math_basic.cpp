// Integer and double clamps, the tolerance tests and small arithmetic helpers.
#include "data/math.h"

#include <cmath>

// Stateless scalar helpers that do not call one another. The clamps sort their two bounds before
// comparing, and math_equal and math_sign share math_tolerance as an absolute limit, whatever the
// size of the values.
int16_t math_clamp(int16_t v, int16_t lo, int16_t hi)
{
    int16_t low = lo < hi ? lo : hi;
    int16_t high = lo < hi ? hi : lo;
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

int16_t math_max(int16_t a, int16_t b)
{
    return a >= b ? a : b;
}

int16_t math_min(int16_t a, int16_t b)
{
    return a < b ? a : b;
}

double math_clamp_d(double x, double a, double b)
{
    double low = a < b ? a : b;
    double high = a < b ? b : a;
    // A NaN x fails both comparisons and is returned as it came.
    if (x < low) return low;
    if (x > high) return high;
    return x;
}

int16_t math_equal(double a, double b)
{
    return std::fabs(b - a) <= math_tolerance ? 1 : 0;
}

double math_sign(double x)
{
    if (std::fabs(x) <= math_tolerance) return 0.0;
    return x > 0 ? 1.0 : -1.0;
}

double math_times_pi(double x)
{
    return x * math_pi;
}

double math_percent(double x, int16_t n)
{
    return x * n / 100.0;
}
