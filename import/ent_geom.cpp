// Point, line, circle, arc, solid, trace and face entities.
#include <cstring>

#include "data/elem_fields.h"
#include "import/imp_geo.h"
#include "import/imp_read.h"

namespace {

// The slot at ent_slot_index as a fresh record of a kind, with the header of proto.
elem_record& ent_slot_like(const elem_record& proto, char type) {
    // proto must not be the current slot itself: clear() would wipe the header before it is
    // copied, so callers pass a copy.
    elem_record& s = ent_slot();
    s.clear();
    s.set_chain(proto.chain());
    s.set_colour(proto.colour());
    s.set_layer(proto.layer());
    s.set_type(type);
    return s;
}

// Coordinates arrive already shifted by the import origin, and w is in thousandths of a unit.
// Type, chain, colour and layer stay as the slot has them.
void put_line(elem_record& r, double x1, double y1, double x2, double y2, int16_t lt, int16_t w) {
    r.put_point(elem_line_from, x1, y1);
    r.put_point(elem_line_to, x2, y2);
    r.put_int16(elem_line_ltype, lt);
    r.put_int16(elem_line_width, w);
}

// The -2 is what a handler stores before its group loop, and a group 6 replaces it. Call this
// after the loop, since a group 8 may still change the layer whose line type is the fallback.
int16_t ent_resolved_ltype(const elem_record& r) {
    return ent.entity_ltype == -2 ? ent_layer_ltype(r.layer()) : ent.entity_ltype;
}

// The corners of SOLID, TRACE and 3DFACE in DXF coordinates, with the rules a DXF reader
// applies to missing groups: a corner that is not given is (0, 0), a fourth corner that is
// not given (or a coordinate of it) is the third.
struct ent_corners {
    double x[4] = {}, y[4] = {};
    bool x4 = false, y4 = false;
};

void ent_read_corners(ent_corners& c) {
    for (int16_t code; (code = ent_next_group()) != 0;) {
        if (code >= 10 && code <= 13) {
            // The last digit of the code is the corner index: group 12 fills x[2], group 22 fills
            // y[2].
            c.x[code - 10] = ent.group.real;
            if (code == 13) c.x4 = true;
        } else if (code >= 20 && code <= 23) {
            c.y[code - 20] = ent.group.real;
            if (code == 23) c.y4 = true;
        }
    }
    // The loop has consumed the code-0 group that ends this entity; it is pushed back so that
    // ent_read_entities meets it.
    urcgval(ent.group);
    // Done after the loop, as the third corner may follow the fourth in the file. x and y fall
    // back apart: with a group 13 but no 23, only y is taken from the third corner.
    if (!c.x4) c.x[3] = c.x[2];
    if (!c.y4) c.y[3] = c.y[2];
    for (int i = 0; i < 4; ++i) {
        c.x[i] -= imp.origin_x;
        c.y[i] -= imp.origin_y;
    }
}

// Exact comparison is enough, because a defaulted fourth corner is a copy of the third shifted by
// the same origin. A file that repeats the third corner counts as a triangle too.
int16_t ent_corner_count(const ent_corners& c) {
    return (c.x[3] != c.x[2] || c.y[3] != c.y[2]) ? 4 : 3;
}

}  // namespace

void ent_line() {
    ent_begin_record('L');
    ent.entity_ltype = -2;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (int16_t code; (code = ent_next_group()) != 0;) {
        switch (code) {
        case 10: x1 = ent.group.real; break;
        case 20: y1 = ent.group.real; break;
        case 11: x2 = ent.group.real; break;
        case 21: y2 = ent.group.real; break;
        default: break;
        }
    }
    urcgval(ent.group);
    // Leaving before the increment keeps a dropped entity out of the count; its slot is cleared
    // for the next one.
    if (ent.no_record) return;
    elem_record& s = ent_slot();
    put_line(s, x1 - imp.origin_x, y1 - imp.origin_y, x2 - imp.origin_x, y2 - imp.origin_y,
             ent_resolved_ltype(s), 0);
    // ent_flush writes the slots below slot_index, so the record counts only from here on.
    ++ent.slot_index;
}

void ent_point() {
    ent_begin_record('O');
    double x = 0, y = 0;
    for (int16_t code; (code = ent_next_group()) != 0;) {
        if (code == 10)
            x = ent.group.real;
        else if (code == 20)
            y = ent.group.real;
    }
    urcgval(ent.group);
    if (ent.no_record) return;
    ent_slot().put_point(elem_point_at, x - imp.origin_x, y - imp.origin_y);
    ++ent.slot_index;
}

void ent_circle_arc() {
    ent_begin_record('K');
    ent.entity_ltype = -2;
    // One handler serves both names. The circle's default of 0 to 360 degrees is the form in which
    // a 'K' record marks a whole circle.
    bool circle = std::strcmp(ent.entity_name, "CIRCLE") == 0;
    double x = 0, y = 0, radius = 0, start = 0.0, end = circle ? 360.0 : 0.0;
    for (int16_t code; (code = ent_next_group()) != 0;) {
        switch (code) {
        case 10: x = ent.group.real; break;
        case 20: y = ent.group.real; break;
        case 40: radius = ent.group.real; break;
        case 50: start = ent.group.real; break;
        case 51: end = ent.group.real; break;
        default: break;
        }
    }
    urcgval(ent.group);
    if (ent.no_record) return;
    elem_record& s = ent_slot();
    s.put_point(elem_arc_centre, x - imp.origin_x, y - imp.origin_y);
    s.put_double(elem_arc_end, end);
    s.put_double(elem_arc_start, start);
    s.put_int16(elem_arc_ltype, ent_resolved_ltype(s));
    s.put_int16(elem_arc_width, 0);
    s.put_double(elem_arc_radius, radius);
    ++ent.slot_index;
}

// Writes a closed run of 'L' records, each starting where the one before ends. Corners come in
// SOLID order, the third next to the first: (0,0), (1,0), (0,1), (1,1) give the path (1,0), (0,0),
// (0,1), (1,1), (1,0).
void ent_outline(const double xs[4], const double ys[4], int16_t count) {
    static constexpr int edges3[][2] = {{1, 0}, {0, 2}, {2, 1}};
    static constexpr int edges4[][2] = {{1, 0}, {0, 2}, {2, 3}, {3, 1}};
    // A copy, because the first pass clears this very slot and growth of the store can move its
    // records.
    const elem_record proto = ent_slot();
    const int(*edges)[2] = count == 4 ? edges4 : edges3;
    int n = count == 4 ? 4 : 3;
    for (int i = 0; i < n; ++i) {
        elem_record& s = ent_slot_like(proto, 'L');
        // The chain value marks the place in the run, so four edges get 7, 8, 8, 9 and three get
        // 7, 8, 9.
        s.set_chain(i == 0 ? 7 : (i == n - 1 ? 9 : 8));
        put_line(s, xs[edges[i][0]], ys[edges[i][0]], xs[edges[i][1]], ys[edges[i][1]], 0, 0);
        ++ent.slot_index;
    }
}

void ent_solid() {
    ent_begin_record('m');
    ent_corners c;
    ent_read_corners(c);
    if (ent.no_record) return;
    int16_t count = ent_corner_count(c);
    if (imp.fill_mode == 0) {
        ent_outline(c.x, c.y, count);
        return;
    }
    elem_record& first = ent_slot();
    first.put_point(elem_fill_p0, c.x[1], c.y[1]);
    first.put_point(elem_fill_p1, c.x[0], c.y[0]);
    first.put_point(elem_fill_p2, c.x[2], c.y[2]);
    ++ent.slot_index;
    if (count == 4) {
        // A fourth corner splits the area along the line between corners 2 and 3, giving triangles
        // 2-1-3 and 4-2-3. The first is marked as part of a pair only now, and is fetched again by
        // index since slot_index has moved on.
        ent_slot_at(ent.slot_index - 1).set_chain(131);
        const elem_record proto = ent_slot_at(ent.slot_index - 1);
        elem_record& second = ent_slot_like(proto, 'm');
        // Must follow ent_slot_like, which has just copied the first triangle's 131.
        second.set_chain(133);
        second.put_point(elem_fill_p0, c.x[3], c.y[3]);
        second.put_point(elem_fill_p1, c.x[1], c.y[1]);
        second.put_point(elem_fill_p2, c.x[2], c.y[2]);
        ++ent.slot_index;
    }
}

// Turns the four corners into one thick line between the midpoints of sides 1-2 and 3-4, as wide
// as side 1-2. Corners (0,0), (0,2), (10,0), (10,2) give a line from (0,1) to (10,1) of width
// 2000; widths above 32.767 units are held at 32767.
void ent_trace() {
    ent_begin_record('L');
    ent_corners c;
    ent_read_corners(c);
    if (ent.no_record) return;
    if (imp.fill_mode == 0) {
        ent_outline(c.x, c.y, 4);
        return;
    }
    elem_record& s = ent_slot();
    double x1, y1, x2, y2;
    geo_midpoint(&x1, &y1, c.x[0], c.y[0], c.x[1], c.y[1]);
    geo_midpoint(&x2, &y2, c.x[2], c.y[2], c.x[3], c.y[3]);
    // The trace's own line type has no effect: a thick line carries its layer's.
    put_line(s, x1, y1, x2, y2, ent_layer_ltype(s.layer()),
             ent_to_thousandths(geo_distance(c.x[0], c.y[0], c.x[1], c.y[1])));
    ++ent.slot_index;
}

void ent_3dface() {
    ent_begin_record('L');
    ent_corners c;
    ent_read_corners(c);
    if (ent.no_record) return;
    // Corner order 1-2-3-4 around the face, handed to the outline walked backwards.
    double xs[4] = {c.x[0], c.x[1], c.x[3], c.x[2]};
    double ys[4] = {c.y[0], c.y[1], c.y[3], c.y[2]};
    // With a count of 3 the outline uses entries 0 to 2. Entry 2 is corner 4, which then equals
    // corner 3, so the swap does not disturb a triangle.
    ent_outline(xs, ys, ent_corner_count(c));
}
