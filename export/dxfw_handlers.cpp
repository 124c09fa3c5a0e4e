// Entity handlers: one DXF entity (or polyline) per drawing record, read from the record buffer.
#include <cmath>
#include <string>

#include "data/elem_fields.h"
#include "data/math.h"
#include "data/vfont.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "export/sty.h"

namespace {

// The live record buffer, not a copy: it holds the current record until the section loop calls
// elem_read again. dxfw_entity_head works on the same buffer and sets a colour of 0 to 3 there.
const elem_record& rec() { return elem.rec; }
// The DXF layer of the record: its layer - 1, in int so that layer -32768 does not wrap.
int rec_layer_number() { return rec().layer() - 1; }

// DXF pairs an X group with a Y group ten higher, so code 10 also writes 20, and code 11 also
// writes 21.
void point(double x, double y, int16_t code) {
    dxf_write_point(x, y, code, static_cast<int16_t>(code + 10), dxfw_out());
}
void real(double v, int16_t code) { dxf_write_double(v, code, dxfw_out()); }

// Angle constants of the trace direction, written out to the digits the drawings were made with.
constexpr double dxfw_pi = 3.141592653589792;
constexpr double dxfw_three_half_pi = 4.712388980384688;
constexpr double dxfw_half_pi = 1.570796326794896;

// The maths routines take finite angles; a damaged record's NaN or infinite angle gives NaN
// results here without reaching them.
void dxfw_sincos_deg(double angle, double* s, double* c) {
    if (std::isfinite(angle))
        math_sincos_deg(angle, s, c);
    else
        *s = *c = std::nan("");
}

double dxfw_ellipse_param(double a, double b, double t) {
    return std::isfinite(t) ? geo_ellipse_param(a, b, t) : std::nan("");
}

}  // namespace

// Bare point groups without an entity head, because they complete the BLOCK head that dxfw_blocks
// has just written.
void dxfw_base_point() { point(rec().get_x(elem_point_at), rec().get_y(elem_point_at), 10); }

void dxfw_insert() {
    const elem_record& r = rec();
    dxfw_entity_head("INSERT", rec_layer_number());
    // Names that differ only in case are one symbol file and one block: the block's name.
    std::string name = r.insert_name();
    // A name that is not in the symbol list gives a negative index and is written as the record
    // has it.
    int32_t k = scan_symbol_find(name);
    if (k >= 0) name = scan.scan_symbol_list[static_cast<size_t>(k)].name();
    dxfw_string(name, 2);
    point(r.get_x(elem_insert_at), r.get_y(elem_insert_at), 10);
    real(r.get_double(elem_insert_scale_x), 41);
    real(r.get_double(elem_insert_scale_y), 42);
    real(r.get_double(elem_insert_rotation), 50);
}

// Puts the prefix for underline (%%u), overline (%%o) or both in front of the text, then turns the
// underscore codes into the DXF codes for degree, diameter and plus/minus. For example, "45_G"
// with flags 0x0800 becomes "%%u45%%d".
std::string dxfw_text_value(const std::string& text, int16_t flags) {
    std::string out;
    switch (flags & 0x1800) {
    case 0x0800: out = "%%u"; break;
    case 0x1000: out = "%%o"; break;
    case 0x1800: out = "%%u%%o"; break;
    default: break;
    }
    // The first underscore decides for the whole text: "a_b_G" stays as it is because 'b' is no
    // code, while "5_Ga_b" is converted and becomes "5%%da_b".
    size_t first = text.find('_');
    bool convert = false;
    if (first != std::string::npos) {
        char next = first + 1 < text.size() ? text[first + 1] : '\0';
        convert = next == 'G' || next == 'D' || next == '+' || next == '\0';
    }
    if (!convert) return out + text;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // An underscore at the very end has no code letter behind it and is copied as a plain
        // character.
        if (c != '_' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char n = text[++i];
        if (n == 'G')
            out += "%%d";
        else if (n == 'D')
            out += "%%c";
        else if (n == '+')
            out += "%%p";
        else {
            // An unknown pair is kept whole. Its second character is used up too, so an underscore
            // there does not start another code.
            out += c;
            out += n;
        }
    }
    return out;
}

void dxfw_text() {
    const elem_record& r = rec();
    double px = r.get_x(elem_text_at), py = r.get_y(elem_text_at);
    double a = r.get_int16(elem_text_rotation) / 10.0;
    uint16_t f = static_cast<uint16_t>(r.get_int16(elem_text_flags_at));
    // The top two bits hold the justification: 0 is left, 0x4000 right, 0x8000 centred and 0xC000
    // fitted between two points.
    uint16_t j = f & 0xC000;
    dxfw_entity_head("TEXT", rec_layer_number());
    double w = 0.0;
    // The width is measured only when the start point has to be worked out from it.
    if (j != 0) {
        int16_t count = 0;
        w = vfont_text_width(r, &count);
    }
    // Group 10 is the left end of the text, so the record's point is moved back along the text
    // direction: by the full width for right-justified text, by half of it for centred and fitted
    // text.
    double sx = px, sy = py;
    if (j == 0x4000)
        geo_polar_point(px, py, -w, a, &sx, &sy);
    else if (j != 0)
        geo_polar_point(px, py, -w / 2, a, &sx, &sy);
    point(sx, sy, 10);
    real(r.get_double(elem_text_size) / 1.6, 40);
    dxfw_string(dxfw_text_value(r.text(), static_cast<int16_t>(f)), 1);
    // The two stored parts add up to a percentage, so 70 and 50 give a factor of 1.2. A factor of
    // exactly 1.0 is left out, being the DXF default.
    double wf =
        (f & 0x0100) ? (r.get_int16(elem_text_w1) + r.get_int16(elem_text_w2)) / 100.0 : 1.0;
    if (wf != 1.0) real(wf, 41);
    real(a, 50);
    if (j != 0) {
        // Any justification but left needs a second point in group 11. For right and centred text
        // it is the record's own point; for fitted text it is the right end, half a width further
        // on.
        dxf_write_int(j == 0x4000 ? 2 : j == 0x8000 ? 1 : 5, 72, dxfw_out());
        double ax = px, ay = py;
        if (j == 0xC000) geo_polar_point(px, py, w / 2, a, &ax, &ay);
        point(ax, ay, 11);
    }
    int16_t slot = static_cast<int16_t>(f & 7);
    // The style name is the slot number plus 1, as dxfw_tables names its STYLE entries. An empty
    // slot has no entry there, so group 7 is left out and the text takes the standard style.
    if (!sty_get(slot).empty()) dxf_write_string(std::to_string(slot + 1).c_str(), 7, dxfw_out());
}

void dxfw_circle() {
    const elem_record& r = rec();
    double start = r.get_double(elem_arc_start), end = r.get_double(elem_arc_end);
    // Only the exact pair 0 and 360 makes a CIRCLE, which carries no angles.
    bool full = start == 0.0 && end == 360.0;
    dxfw_entity_head(full ? "CIRCLE" : "ARC", rec_layer_number());
    point(r.get_x(elem_arc_centre), r.get_y(elem_arc_centre), 10);
    real(r.get_double(elem_arc_radius), 40);
    if (!full) {
        real(start, 50);
        real(end, 51);
    }
}

// In a polyline each vertex is an entity of its own, so it repeats the layer, and the colour or
// line type where they differ from the layer's.
void dxfw_vertex(double x, double y) {
    dxfw_entity_head("VERTEX", rec_layer_number());
    point(x, y, 10);
}

// Approximates the curve by straight pieces, one per 9 degrees but at least 10 and at most 40: a
// span of 180 degrees gives 20 pieces, a full ellipse 40.
void dxfw_ellipse_vertices(int16_t closed) {
    const elem_record& r = rec();
    double start = r.get_double(elem_arc_start), end = r.get_double(elem_arc_end);
    double a = r.get_double(elem_ellipse_a), b = r.get_double(elem_ellipse_b),
           rot = r.get_double(elem_ellipse_rotation);
    double cx = r.get_x(elem_arc_centre), cy = r.get_y(elem_arc_centre);
    double nd = math_clamp_d((end - start) / 9.0, 10.0, 40.0);
    if (!(nd >= 10.0)) nd = 10.0;  // a damaged record (NaN angles) still gets a sound count
    int n = static_cast<int>(nd);
    double t0 = 0.0, t1 = 2 * math_pi;
    // A closed ellipse runs once round from parameter 0. An arc has its two angles turned into
    // ellipse parameters, and an end at or before the start is moved on by full turns, so that the
    // step dt is positive.
    if (!closed) {
        t0 = dxfw_ellipse_param(a, b, start);
        t1 = dxfw_ellipse_param(a, b, end);
        while (t1 <= t0) t1 += 2 * math_pi;
    }
    double dt = (t1 - t0) / n;
    // Cosine and sine of the parameter are carried along by turning them by dt at each step, so
    // they are computed only once, ahead of the loop.
    double cdt = std::cos(dt), sdt = std::sin(dt);
    double ct = std::cos(t0), st = std::sin(t0);
    double sr = 0.0, cr = 1.0;
    dxfw_sincos_deg(rot, &sr, &cr);
    // The closed flag of the polyline joins the last vertex to the first, so n vertices make n
    // pieces; an open arc needs one more for its end point.
    int count = closed ? n : n + 1;
    for (int i = 0; i < count; ++i) {
        double u = a * ct, v = b * st;
        math_rotate(cr, sr, &u, &v);
        dxfw_vertex(cx + u, cy + v);
        math_rotate(cdt, sdt, &ct, &st);
    }
}

void dxfw_ellipse() {
    const elem_record& r = rec();
    dxfw_entity_head("POLYLINE", rec_layer_number());
    // Group 66 announces that vertices follow; they run until the SEQEND written at the end.
    dxf_write_int(1, 66, dxfw_out());
    int16_t closed =
        math_equal(r.get_double(elem_arc_end) - r.get_double(elem_arc_start), 360.0) ? 1 : 0;
    dxf_write_int(closed, 70, dxfw_out());
    dxfw_ellipse_vertices(closed);
    dxfw_entity_head("SEQEND", rec_layer_number());
}

void dxfw_line() {
    const elem_record& r = rec();
    // A LINE has no width in DXF, so a record with a positive width becomes a filled TRACE.
    if (r.get_int16(elem_line_width) > 0) {
        dxfw_trace();
        return;
    }
    dxfw_entity_head("LINE", rec_layer_number());
    point(r.get_x(elem_line_from), r.get_y(elem_line_from), 10);
    point(r.get_x(elem_line_to), r.get_y(elem_line_to), 11);
}

void dxfw_trace() {
    const elem_record& r = rec();
    dxfw_entity_head("TRACE", rec_layer_number());
    // Half the line width, since the corners lie to both sides of the axis: a width of 1000 gives
    // 0.5.
    double h = r.get_int16(elem_line_width) / 2000.0;
    double x1 = r.get_x(elem_line_from), y1 = r.get_y(elem_line_from);
    double x2 = r.get_x(elem_line_to), y2 = r.get_y(elem_line_to);
    double dx = x2 - x1, dy = y2 - y1;
    double a;
    if (dy == 0.0)
        a = dx < 0 ? dxfw_pi : 0.0;
    else if (dx == 0.0)
        a = dy < 0 ? dxfw_three_half_pi : dxfw_half_pi;
    else
        a = std::atan2(dy, dx);
    const double q = dxfw_half_pi;
    double cm = std::cos(a - q), sm = std::sin(a - q), cp = std::cos(a + q), sp = std::sin(a + q);
    // The corners go right and left of the start, then right and left of the end, the crossing
    // order that TRACE expects. A line from (0,0) to (10,0) with h = 0.5 gives (0,-0.5), (0,0.5),
    // (10,-0.5) and (10,0.5).
    point(x1 + h * cm, y1 + h * sm, 10);
    point(x1 + h * cp, y1 + h * sp, 11);
    point(x2 + h * cm, y2 + h * sm, 12);
    point(x2 + h * cp, y2 + h * sp, 13);
}

void dxfw_point() {
    dxfw_entity_head("POINT", rec_layer_number());
    point(rec().get_x(elem_point_at), rec().get_y(elem_point_at), 10);
}

void dxfw_solid() {
    const elem_record& r = rec();
    dxfw_entity_head("SOLID", rec_layer_number());
    char kind = r.type();
    // An 'N' record stores two opposite corners of an upright rectangle. SOLID takes its third and
    // fourth points crosswise, so going round the outline instead would draw a bow tie.
    if (kind == 'N') {
        double x0 = r.get_x(elem_fill_p0), y0 = r.get_y(elem_fill_p0);
        double x1 = r.get_x(elem_fill_p1), y1 = r.get_y(elem_fill_p1);
        point(x1, y1, 10);
        point(x1, y0, 11);
        point(x0, y1, 12);
        point(x0, y0, 13);
        return;
    }
    double q0x = r.get_x(elem_fill_p0), q0y = r.get_y(elem_fill_p0);
    double q1x = r.get_x(elem_fill_p1), q1y = r.get_y(elem_fill_p1);
    double q2x = r.get_x(elem_fill_p2), q2y = r.get_y(elem_fill_p2);
    point(q1x, q1y, 10);
    point(q0x, q0y, 11);
    // For 'M' the missing corner of the parallelogram is q1 + q2 - q0: (0,0), (4,0) and (0,3) give
    // (4,3). Otherwise the third point is written twice, which is how a SOLID shows a triangle.
    if (kind == 'M')
        point(q1x + q2x - q0x, q1y + q2y - q0y, 12);
    else
        point(q2x, q2y, 12);
    point(q2x, q2y, 13);
}

namespace {
// Record kinds that become DXF output, searched in this order; other kinds give nothing.
struct dxfw_entity_entry {
    char kind;
    dxfw_handler handler;
};
// Upper and lower case are different kinds: 'K' is a circle or arc, 'k' an ellipse.
constexpr dxfw_entity_entry dxfw_entity_table[] = {
    {'A', dxfw_insert},  {'d', dxfw_text},   {'D', dxfw_text},  {'C', dxfw_text},
    {'k', dxfw_ellipse}, {'K', dxfw_circle}, {'L', dxfw_line},  {'O', dxfw_point},
    {'m', dxfw_solid},   {'M', dxfw_solid},  {'N', dxfw_solid}, {'X', dxfw_base_point},
};
}  // namespace

dxfw_handler dxfw_find_handler(char kind) {
    for (const auto& e : dxfw_entity_table)
        if (e.kind == kind) return e.handler;
    return nullptr;
}
