// TEXT entities: one or more 'D' records of at most 80 characters, control codes converted.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convert/cvm.h"
#include "data/elem_fields.h"
#include "data/math.h"
#include "data/vfont.h"
#include "import/fnt_list.h"
#include "import/imp_read.h"

// The letter of a control code in lower case: DXF readers take "%%D" as "%%d".
static char ent_code_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

void ent_text_prefix(const char*& cursor, int16_t& flags) {
    bool first = true;
    while (cursor[0] == '%' && cursor[1] == '%' &&
           (ent_code_letter(cursor[2]) == 'u' || ent_code_letter(cursor[2]) == 'o')) {
        uint16_t f = static_cast<uint16_t>(flags);
        if (first)
            f = static_cast<uint16_t>((f & ~0x1800u) |
                                      (ent_code_letter(cursor[2]) == 'u' ? 0x0800u : 0x1000u));
        else
            f |= 0x1800u;
        flags = static_cast<int16_t>(f);
        first = false;
        cursor += 3;
    }
}

static bool ent_is_digit(char c) { return c >= '0' && c <= '9'; }

int16_t ent_text_chunk(const char*& cursor) {
    char out[96];
    int written = 0, pairs = 0;
    const char* p = cursor;
    auto put2 = [&](char a, char b) {
        out[written++] = a;
        out[written++] = b;
        ++pairs;
    };
    while (*p && written < 79) {
        if (p[0] != '%' || p[1] != '%') {
            out[written++] = *p++;
            continue;
        }
        char c = ent_code_letter(p[2]);
        if (c == 0) {  // "%%" at the very end of the text
            p += 2;
            continue;
        }
        if (c == 'd') {
            put2('_', 'G');
            p += 3;
            continue;
        }
        if (c == 'c') {
            put2('_', 'D');
            p += 3;
            continue;
        }
        if (c == 'p') {
            put2('_', '+');
            p += 3;
            continue;
        }
        if (c == 'u' || c == 'o') {
            p += 3;
            continue;
        }
        if (ent_is_digit(p[2]) && ent_is_digit(p[3]) && ent_is_digit(p[4])) {
            // The code is taken modulo 256 before the control-character test, so no code
            // can end the text early with a zero byte.
            int code = ((p[2] - '0') * 100 + (p[3] - '0') * 10 + (p[4] - '0')) % 256;
            out[written++] = static_cast<char>(code < 32 ? 32 : code);
            p += 5;
            continue;
        }
        out[written++] = p[2];
        p += 3;
    }
    cursor = p;
    ent_slot().set_text(std::string_view(out, static_cast<size_t>(written)));
    return static_cast<int16_t>(written - pairs);
}

// The record's point is on the text's base line; an alignment point above or below it (the
// bottom of the descenders, the middle or the top of the capitals, the middle of the whole
// text for "middle") is moved there along the text's up direction, so that the text draws
// where it stood.
static void ent_text_to_baseline(double& x, double& y, double height, double rot_deg,
                                 int16_t valign, bool middle) {
    double descender = height * vfont_descender_per_height;
    double up = 0.0;
    if (middle)
        up = -(height - descender) / 2.0;
    else if (valign == 1)
        up = descender;
    else if (valign == 2)
        up = -height / 2.0;
    else if (valign == 3)
        up = -height;
    if (up == 0.0 || !std::isfinite(up)) return;
    geo_polar_point(x, y, up, rot_deg + 90.0, &x, &y);
}

void ent_text() {
    ent_begin_record('D');
    uint16_t flags = 0x0100;
    double px = 0, py = 0, ax = 0, ay = 0, height = 0, width_factor = 1.0, rot_deg = 0.0;
    bool has_text = false, has_ax = false, has_ay = false;
    int mode = 0;
    int16_t halign = 0, valign = 0;
    std::string text;
    for (int16_t code; (code = ent_next_group()) != 0;) {
        const dxf_group& g = ent.group;
        switch (code) {
        case 1:
            text = imp_text(g.value);
            has_text = true;
            break;
        case 7:
            flags = static_cast<uint16_t>((flags & ~0x0007u) | (fnt_list_find(g.value) & 7));
            break;
        case 10: px = g.real; break;
        case 20: py = g.real; break;
        case 11:
            ax = g.real;
            has_ax = true;
            break;
        case 21:
            ay = g.real;
            has_ay = true;
            break;
        case 40: height = g.real; break;
        case 41: width_factor = g.real; break;
        case 50: rot_deg = g.real; break;
        case 51: flags |= 0x0200; break;
        case 73: valign = g.integer; break;
        case 72:
            halign = g.integer;
            flags &= 0x3FFF;
            if (g.integer == 1 || g.integer == 4) {
                flags |= 0x8000;
                mode = 1;
            } else if (g.integer == 2) {
                flags |= 0x4000;
                mode = 1;
            } else if (g.integer == 3 || g.integer == 5) {
                flags |= 0xC000;
                mode = 2;
            }
            break;
        default: break;
        }
    }
    urcgval(ent.group);
    if (ent.no_record) return;
    if (!has_text) {
        // Nothing to cut into parts: the entity writes nothing.
        ent.no_record = 1;
        return;
    }
    // A missing alignment point is the insertion point, as DXF defines it.
    if (!has_ax) ax = px;
    if (!has_ay) ay = py;
    px -= imp.origin_x;
    py -= imp.origin_y;
    ax -= imp.origin_x;
    ay -= imp.origin_y;
    // A vertical alignment places a left-aligned text by its alignment point too.
    bool vertical = valign >= 1 && valign <= 3 && halign >= 0 && halign <= 2;
    if (mode == 1 || (vertical && halign == 0)) {
        px = ax;
        py = ay;
    } else if (mode == 2) {
        // An aligned or fitted text runs from its insertion point to its alignment point, in
        // their direction, whatever its group 50 says.
        double along = math_direction_deg(px, py, ax, ay);
        if (along != math_no_direction) rot_deg = along;
        px = (px + ax) / 2.0;
        py = (py + ay) / 2.0;
    }
    ent_text_to_baseline(px, py, height, rot_deg, vertical ? valign : 0, halign == 4);

    double size = height * 1.6;
    int16_t w1 = ent_saturate16(width_factor * 75.0);
    int16_t w2 = ent_saturate16(width_factor * 25.0);
    int16_t rot = ent_saturate16(rot_deg * 10.0);

    elem_record& s = ent_slot();
    s.put_point(elem_text_at, px, py);
    s.put_double(elem_text_size, size);
    s.put_int16(elem_text_w1, w1);
    s.put_int16(elem_text_w2, w2);
    s.put_int16(elem_text_rotation, rot);
    int16_t f = static_cast<int16_t>(flags);
    const char* cursor = text.c_str();
    ent_text_prefix(cursor, f);
    s.put_int16(elem_text_flags_at, f);
    int16_t visible = ent_text_chunk(cursor);
    if (*cursor) {
        const int32_t first = ent.slot_index;
        std::vector<int16_t> counts{visible};
        while (*cursor) {
            const elem_record prev = ent_slot();
            ++ent.slot_index;
            elem_record& n = ent_slot();
            n.clear();
            std::memcpy(n.bytes, prev.bytes, elem_payload_offset + elem_text_offset);
            counts.push_back(ent_text_chunk(cursor));
        }
        ent_text_place_parts(first, counts, rot_deg);
    }
    ++ent.slot_index;
}

namespace {

// The font that measures a text's parts: the export's own, read once a run.
const vfont_table* ent_text_part_font() {
    if (!ent_run.part_font_tried) {
        ent_run.part_font_tried = true;
        auto table = std::make_shared<vfont_table>();
        // Reading makes the table the measuring font; whoever measured before keeps theirs.
        const vfont_table* kept = vfont.font;
        int16_t e = vfont_load("T1.DAT", *table, cvm.program_dir.c_str(), cvm.main_dir.c_str());
        vfont.font = kept;
        if (e == 0) ent_run.part_font = std::move(table);
    }
    return ent_run.part_font.get();
}

}  // namespace

void ent_text_place_parts(int32_t first, const std::vector<int16_t>& counts, double rot_deg) {
    // Each part's width as the export measures it, so that the parts follow each other along
    // the text's line; without the font, each visible character takes its spacing alone.
    const vfont_table* font = ent_text_part_font();
    size_t n = counts.size();
    std::vector<double> width(n);
    double total = 0.0;
    for (size_t k = 0; k < n; ++k) {
        const elem_record& r = ent.slots[static_cast<size_t>(first) + k];
        if (font) {
            const vfont_table* kept = vfont.font;
            vfont.font = font;
            int16_t count = 0;
            width[k] = vfont_text_width(r, &count);
            vfont.font = kept;
        } else {
            width[k] = r.get_int16(elem_text_w2) * r.get_double(elem_text_size) * counts[k] / 100.0;
        }
        total += width[k];
    }
    // The record's point is the text's: its start, its end (right-justified) or its middle
    // (centred and fitted); each part gets the point of its own piece of the line.
    const elem_record& head = ent.slots[static_cast<size_t>(first)];
    const double px = head.get_x(elem_text_at), py = head.get_y(elem_text_at);
    const uint16_t just = static_cast<uint16_t>(head.get_int16(elem_text_flags_at)) & 0xC000u;
    double before = 0.0;
    for (size_t k = 0; k < n; ++k) {
        double at = before;
        if (just == 0x4000)
            at = before + width[k] - total;
        else if (just != 0)
            at = before + width[k] / 2.0 - total / 2.0;
        double x = px, y = py;
        if (at != 0.0) geo_polar_point(px, py, at, rot_deg, &x, &y);
        ent.slots[static_cast<size_t>(first) + k].put_point(elem_text_at, x, y);
        before += width[k];
    }
}
