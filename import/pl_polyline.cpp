// Polylines: POLYLINE, VERTEX and SEQEND become a chain of 'L' and 'K' records.
#include <cmath>
#include <cstdlib>

#include "data/elem_fields.h"
#include "data/math.h"
#include "import/imp_geo.h"
#include "import/imp_read.h"

// Vertex flags: spline frame control points and polyface face records carry no point
// of the outline.
constexpr int16_t pl_vf_frame = 16;
constexpr int16_t pl_vf_mesh = 64;
constexpr int16_t pl_vf_face = 128;

void pl_polyline() {
    pl_state_rec& p = pl_state;
    p.open = false;
    p.closed = 0;
    p.curve_fit = 0;
    p.mesh = 0;
    p.default_start = p.default_end = 0.0;
    p.head_flags = 0;
    pl_mesh_begin();
    p.fill = 0;
    p.older = 1;
    p.newer = 2;
    for (int16_t code; (code = ent_next_group()) != 0;) {
        switch (code) {
        case 40: p.default_start = ent.group.real; break;
        case 41: p.default_end = ent.group.real; break;
        case 70:
            p.head_flags = ent.group.integer;
            p.closed = ent.group.integer & 1;
            p.curve_fit = ent.group.integer & 2;
            p.mesh = ent.group.integer & (16 | 64);
            break;
        case 71: p.grid.m = ent.group.integer; break;
        case 72: p.grid.n = ent.group.integer; break;
        case 73: p.grid.m_density = ent.group.integer; break;
        case 74: p.grid.n_density = ent.group.integer; break;
        default: break;
        }
    }
    urcgval(ent.group);
    ent.no_record = 1;
    p.colour = ent_slot().colour();
    if (ent.dropped)
        return;  // the whole polyline lies on a frozen layer: its vertices are not drawn
    if (p.mesh) pl_mesh_head();
    p.open = true;
    p.chain = 7;
    p.counter = 1;
}

void pl_line_segment(const pl_vertex_rec& from, const pl_vertex_rec& to) {
    elem_record& s = ent_slot();
    s.set_type('L');
    s.put_point(elem_line_from, from.x, from.y);
    s.put_point(elem_line_to, to.x, to.y);
    s.put_int16(elem_line_ltype, ent.entity_ltype);
    s.put_int16(elem_line_width, ent_to_thousandths((from.start_width + from.end_width) / 2.0));
}

void pl_arc_segment(const pl_vertex_rec& from, const pl_vertex_rec& to) {
    double B = from.bulge;
    double b = std::fabs(B);
    double sgn = math_sign(B);
    double mx, my;
    geo_midpoint(&mx, &my, from.x, from.y, to.x, to.y);
    double h = geo_distance(from.x, from.y, mx, my);
    double radius = (b * b + 1.0) * h / (2.0 * b);
    double k = (1.0 - b * b) / (2.0 * b);
    double cx = k * sgn * (from.y - my) + mx;
    double cy = k * sgn * (mx - from.x) + my;
    double start = math_direction_deg(cx, cy, from.x, from.y);
    double end = math_direction_deg(cx, cy, to.x, to.y);
    if (sgn == -1.0) math_swap_d(&start, &end);
    math_normalize_arc(&start, &end);
    elem_record& s = ent_slot();
    s.set_type('K');
    s.put_point(elem_arc_centre, cx, cy);
    s.put_double(elem_arc_end, end);
    s.put_double(elem_arc_start, start);
    s.put_int16(elem_arc_ltype, ent.entity_ltype);
    s.put_int16(elem_arc_width, ent_to_thousandths((from.start_width + from.end_width) / 2.0));
    s.put_double(elem_arc_radius, radius);
}

void pl_emit_segment(const pl_vertex_rec& from, const pl_vertex_rec& to) {
    elem_record& s = ent_slot();
    if (ent.entity_ltype == -2) ent.entity_ltype = ent_layer_ltype(s.layer());
    s.clear();
    s.set_chain(pl_state.chain);
    s.set_colour(from.colour);
    s.set_layer(from.layer);
    // A bulge too small to put a centre off the chord (or no number at all) is a straight segment.
    if (!std::isfinite(from.bulge) || math_sign(from.bulge) == 0.0)
        pl_line_segment(from, to);
    else
        pl_arc_segment(from, to);
    if (pl_state.chain < 8) pl_state.chain = 8;
    ++ent.slot_index;
}

// A vertex that gives no colour is drawn in its polyline's, as DXF readers draw it; its own
// layer still says whether it is switched off.
static void pl_vertex_colour() {
    elem_record& s = ent_slot();
    int16_t c = pl_state.colour;
    if (c != 0) c = static_cast<int16_t>(s.colour() < 0 ? -std::abs(c) : std::abs(c));
    s.set_colour(c);
}

void pl_vertex() {
    pl_state_rec& p = pl_state;
    ent.entity_ltype = -2;
    pl_vertex_rec& v = p.buf[p.fill];
    v.start_width = p.default_start;
    v.end_width = p.default_end;
    v.bulge = 0.0;
    v.tangent = 0.0;
    v.flags = 0;
    double x = 0.0, y = 0.0;
    int16_t face[4] = {0, 0, 0, 0};
    for (int16_t code; (code = ent_next_group()) != 0;) {
        switch (code) {
        case 71:
        case 72:
        case 73:
        case 74: face[code - 71] = ent.group.integer; break;
        case 10: x = ent.group.real; break;
        case 20: y = ent.group.real; break;
        case 40: v.start_width = ent.group.real; break;
        case 41: v.end_width = ent.group.real; break;
        case 42: v.bulge = ent.group.real; break;
        case 50: v.tangent = ent.group.real; break;
        case 70: v.flags = ent.group.integer; break;
        default: break;
        }
    }
    urcgval(ent.group);
    ent.no_record = 1;
    if (ent.dropped || !p.open) return;
    if (!ent.colour_seen) pl_vertex_colour();
    if (p.mesh) {
        pl_mesh_vertex(x - imp.origin_x, y - imp.origin_y, v.flags, face);
        return;
    }
    if ((v.flags & pl_vf_frame) || ((v.flags & pl_vf_face) && !(v.flags & pl_vf_mesh))) return;
    v.x = x - imp.origin_x;
    v.y = y - imp.origin_y;
    const elem_record& s = ent_slot();
    v.colour = s.colour();
    v.layer = s.layer();
    if (p.counter == 1) {
        p.first_x = v.x;
        p.first_y = v.y;
    }
    if (p.counter < 3) {
        ++p.counter;
    } else {
        pl_emit_segment(p.buf[p.older], p.buf[p.newer]);
        ent.no_record = 0;
    }
    int former_older = p.older;
    p.older = p.newer;
    p.newer = p.fill;
    p.fill = former_older;
}

void pl_seqend() {
    pl_state_rec& p = pl_state;
    while (ent_next_group() != 0) {}
    urcgval(ent.group);
    ent.no_record = 1;
    // A SEQEND that closes no polyline (the end of an INSERT's attributes) writes nothing.
    if (!p.open) return;
    // One on a frozen layer still ends its polyline: a later SEQEND must not draw its last
    // segment after all.
    p.open = false;
    if (ent.dropped) return;
    if (p.mesh) {
        pl_mesh_end();
        return;
    }
    // Fewer than two vertices give no segment.
    if (p.counter < 3) return;
    ent.no_record = 0;
    if (!p.closed) {
        p.chain = 9;
        pl_emit_segment(p.buf[p.older], p.buf[p.newer]);
        return;
    }
    pl_emit_segment(p.buf[p.older], p.buf[p.newer]);
    p.chain = 9;
    pl_vertex_rec& back = p.buf[p.fill];
    back.x = p.first_x;
    back.y = p.first_y;
    pl_emit_segment(p.buf[p.newer], back);
}
