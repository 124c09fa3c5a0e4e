// Geometry routines of the import: the helpers that TRACE and polyline arcs build on.
#include "import/imp_geo.h"

#include <cmath>

#include "data/math.h"

double geo_distance(double x1, double y1, double x2, double y2) {
    double dx = x1 - x2, dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

void geo_midpoint(double* x, double* y, double x1, double y1, double x2, double y2) {
    // Computed before either store: the outputs may alias the inputs' storage.
    double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    *x = mx;
    *y = my;
}

void math_swap_d(double* a, double* b) {
    double t = *a;
    *a = *b;
    *b = t;
}

double math_reduce_deg(double angle, double full) {
    double x = angle - full * std::trunc(angle / full);
    if (x < 0) x += full;
    return math_snap_deg(x);
}

void math_normalize_arc(double* start, double* end) {
    double s = math_reduce_deg(*start, 360.0);
    double e = math_reduce_deg(*end, 360.0);
    if (std::fabs(e - s) <= 1e-8) {
        // Equal angles mean a whole circle, in the form a 'K' record marks one.
        *start = 0.0;
        *end = 360.0;
        return;
    }
    if (!(e > s)) e += 360.0;
    *start = s;
    *end = e;
}
