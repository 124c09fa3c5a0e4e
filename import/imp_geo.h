// Geometry routines of the import: distance, midpoint, exchange and arc-angle normalisation.
#pragma once

double geo_distance(double x1, double y1, double x2, double y2);  // Euclidean distance
void geo_midpoint(double* x, double* y, double x1, double y1, double x2, double y2);  // midpoint
void math_swap_d(double* a, double* b);               // exchange two doubles
double math_reduce_deg(double angle, double full);    // into [0, full), snapped
void math_normalize_arc(double* start, double* end);  // start in [0,360), end above it
