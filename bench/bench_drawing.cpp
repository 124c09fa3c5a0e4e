// Drawings for the benchmarks, made with the product's record writer.
#include "bench/bench_drawing.h"

#include <cstdint>
#include <cstdio>

#include "data/elem.h"
#include "data/elem_fields.h"

namespace {

// A fresh record of the kind in the buffer, on the layer and in the colour given.
elem_record& bench_record(char kind, int16_t layer, int16_t colour) {
    // There is one shared buffer, elem, and the reference returned points into it. The next call
    // clears it, so a record has to be filled and written with bench_put before another is begun.
    elem_clear();
    elem.rec.set_type(kind);
    elem.rec.set_layer(layer);
    elem.rec.set_colour(colour);
    return elem.rec;
}

// Writes whatever the shared buffer holds, which is why no record is passed in. A false ok skips
// the write, and elem_write reports success as 0.
bool bench_put(bool ok) { return ok && elem_write() == 0; }

// The line runs from (x, y) to a point 3 further in x and 1 further in y, so no line has zero
// length.
bool bench_line(double x, double y, int16_t ltype, int16_t width, int16_t layer, int16_t colour) {
    elem_record& r = bench_record('L', layer, colour);
    r.put_point(elem_line_from, x, y);
    r.put_point(elem_line_to, x + 3, y + 1);
    r.put_int16(elem_line_ltype, ltype);
    r.put_int16(elem_line_width, width);
    return bench_put(true);
}

// The radius is fixed at 2. A start of 0 with an end of 360 gives the full circle, as used for
// record kind 3 and for the symbol SB.
bool bench_arc(double x, double y, double start, double end, int16_t layer, int16_t colour) {
    elem_record& r = bench_record('K', layer, colour);
    r.put_point(elem_arc_centre, x, y);
    r.put_double(elem_arc_end, end);
    r.put_double(elem_arc_start, start);
    r.put_double(elem_arc_radius, 2);
    return bench_put(true);
}

bool bench_insert(double x, double y, double rotation, const char* symbol, int16_t layer,
                  int16_t colour) {
    elem_record& r = bench_record('A', layer, colour);
    r.put_point(elem_insert_at, x, y);
    r.put_double(elem_insert_rotation, rotation);
    r.put_double(elem_insert_scale_y, 1);
    r.put_double(elem_insert_scale_x, 1);
    r.set_insert_name(symbol);
    return bench_put(true);
}

// Everything about a record follows from i alone, so the same n gives the same records on every
// run. For i = 12345, x is 345, y is 12, the layer is 1 + 25 = 26, the colour is 1 and the last
// digit 5 picks the three-point fill. Positions start over after 1,000,000 records.
bool bench_record_of(long i) {
    double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000 % 1000);
    int16_t layer = static_cast<int16_t>(1 + i % 40), colour = static_cast<int16_t>(i % 8);
    switch (i % 10) {
    // Here i is a multiple of 10, so i % 6 is always even: i = 0, 10, 20 give line types 0, 4, 2.
    case 0: return bench_line(x, y, static_cast<int16_t>(i % 6), 0, layer, colour);
    case 1: return bench_line(x, y, 0, 250, layer, colour);
    case 2: return bench_arc(x, y, 10, 200, layer, colour);
    case 3: return bench_arc(x, y, 0, 360, layer, colour);
    case 4: {
        elem_record& r = bench_record('O', layer, colour);
        r.put_point(elem_point_at, x, y);
        return bench_put(true);
    }
    case 5: {
        elem_record& r = bench_record('M', layer, colour);
        r.put_point(elem_fill_p0, x, y);
        r.put_point(elem_fill_p1, x + 1, y);
        r.put_point(elem_fill_p2, x, y + 1);
        return bench_put(true);
    }
    case 6: {
        elem_record& r = bench_record('N', layer, colour);
        r.put_point(elem_fill_p0, x, y);
        r.put_point(elem_fill_p1, x + 2, y + 2);
        return bench_put(true);
    }
    case 7: {
        elem_record& r = bench_record('D', layer, colour);
        r.put_point(elem_text_at, x, y);
        r.put_double(elem_text_size, 2.5);
        r.put_int16(elem_text_w1, 100);
        r.put_int16(elem_text_w2, 60);
        r.put_int16(elem_text_rotation, 150);
        r.put_int16(elem_text_flags_at, static_cast<int16_t>(elem_flag_just_right));
        r.set_text("Drawing text _G 12");
        return bench_put(true);
    }
    // The two symbols alternate: i = 8 and 28 insert SA, i = 18 and 38 insert SB.
    case 8: return bench_insert(x, y, 30, i % 20 == 8 ? "SA" : "SB", layer, colour);
    // Reached only for a last digit of 9, as i counts up from 0. The ellipse shares the arc's
    // centre, start and end fields and adds two axes and a rotation.
    default: {
        elem_record& r = bench_record('k', layer, colour);
        r.put_point(elem_arc_centre, x, y);
        r.put_double(elem_arc_end, 90);
        r.put_double(elem_arc_start, 0);
        r.put_double(elem_ellipse_a, 3);
        r.put_double(elem_ellipse_b, 1);
        r.put_double(elem_ellipse_rotation, 20);
        return bench_put(true);
    }
    }
}

}  // namespace

bool bench_write_drawing(const std::string& dos_dir, const char* name, long n) {
    if (pic_open(dos_dir.c_str(), name, "wb") != 0) return false;
    bool ok = pic_write_version() == 0 && pic_write_size(1216, 1000) == 0;
    // The first record that fails ends the loop, and the file is then closed without its end being
    // written. With n = 0 the drawing has just its version, size and end.
    for (long i = 0; ok && i < n; ++i) ok = bench_record_of(i);
    if (ok) return pic_write_end() == 0;
    pic_close();
    return false;
}

bool bench_write_symbols(const std::string& dos_dir) {
    if (pic_open(dos_dir.c_str(), "SA.SYB", "wb") != 0) return false;
    // The && chain fixes the order within the file and stops at the first failure. SA names SB
    // before SB.SYB is written below; the writer calls take no file handle, so SA is finished
    // before SB is opened.
    bool ok = pic_write_version() == 0 && pic_write_base(0, 0) == 0 &&
              bench_line(0, 0, 0, 0, 1, 1) && bench_insert(0, 0, 0, "SB", 0, 0) &&
              pic_write_end() == 0;
    if (!ok) {
        pic_close();
        return false;
    }
    if (pic_open(dos_dir.c_str(), "SB.SYB", "wb") != 0) return false;
    ok = pic_write_version() == 0 && pic_write_base(0, 0) == 0 && bench_arc(0, 0, 0, 360, 2, 0) &&
         pic_write_end() == 0;
    if (!ok) pic_close();
    return ok;
}

bool bench_write_symbol_drawing(const std::string& dos_dir, const std::string& sym_dir,
                                const char* name, long n) {
    char symbol[24];
    for (long i = 0; i < n; ++i) {
        // The remainder keeps the number to seven digits, so that with the S the name has at most
        // eight characters, the limit of a DOS base name. From i = 10000000 on, names would repeat
        // and earlier files be overwritten.
        std::snprintf(symbol, sizeof symbol, "S%ld", i % 10000000);
        std::string file = std::string(symbol) + ".SYB";
        if (pic_open(sym_dir.c_str(), file.c_str(), "wb") != 0) return false;
        if (pic_write_version() != 0 || pic_write_base(0, 0) != 0) {
            pic_close();
            return false;
        }
        bench_record('O', 1, 1).put_point(elem_point_at, 1, 1);
        if (!bench_put(true) || pic_write_end() != 0) {
            pic_close();
            return false;
        }
    }
    if (pic_open(dos_dir.c_str(), name, "wb") != 0) return false;
    bool ok = pic_write_version() == 0 && pic_write_size(100, 100) == 0;
    // All upper-case names go in before any lower-case one, so each symbol's second insertion
    // comes n records after its first. A failure in the first pass leaves ok false, and the second
    // pass then writes nothing.
    for (const char* form : {"S%ld", "s%ld"})
        for (long i = 0; ok && i < n; ++i) {
            std::snprintf(symbol, sizeof symbol, form, i % 10000000);
            // Insertions lie in rows of 100: i = 250 is placed at (50, 2), in both passes.
            ok = bench_insert(static_cast<double>(i % 100), static_cast<double>(i / 100), 0, symbol,
                              1, 1);
        }
    if (ok) return pic_write_end() == 0;
    pic_close();
    return false;
}
