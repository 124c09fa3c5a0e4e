// Test-only encoder of drawing and symbol records, from the stored byte layout and the field
// offsets named in data/ (not through the production record buffer or writer).
#include "tests/support/pic_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

#include "data/elem.h"
#include "data/elem_fields.h"

// Builds drawing and symbol records as plain byte vectors, so that tests get input which owes
// nothing to the production writer. The appenders at the top grow a vector at its end, while
// penc_payload starts at full size and overwrites fields at their offsets. Each record builder
// fills a payload and hands it to penc_record, which puts the header, letter and length byte in
// front. penc_drawing and penc_symbol string finished records together between the opening records
// and the end record. No state is shared between calls.
void penc_put16(penc_bytes& b, int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    b.push_back(static_cast<uint8_t>(u & 0xFF));
    b.push_back(static_cast<uint8_t>(u >> 8));
}

// Takes the bit pattern of the double and shifts it out lowest byte first, so the result does not
// depend on the host's byte order: 1.0 is 3FF0000000000000h and gives six zero bytes, then F0h,
// 3Fh.
void penc_putd(penc_bytes& b, double v) {
    uint64_t u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void penc_putyx(penc_bytes& b, double x, double y) {
    penc_putd(b, y);
    penc_putd(b, x);
}

// The last byte of the field stays zero whatever the text's length: "ABCDE" in a field of 4 gives
// A, B, C, 0, and "A" gives A, 0, 0, 0.
void penc_put_field(penc_bytes& b, const std::string& text, int field) {
    for (int i = 0; i < field; ++i)
        b.push_back(
            i < field - 1 && i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : 0);
}

penc_bytes penc_record(char letter, const penc_bytes& payload, penc_header h, int length) {
    penc_bytes b;
    penc_put16(b, h.chain);
    penc_put16(b, h.colour);
    penc_put16(b, h.layer);
    penc_put16(b, h.reserved);
    b.push_back(static_cast<uint8_t>(letter));
    // One byte holds the length, so a payload above 255 bytes is stored modulo 256 (260 becomes
    // 4). A given length changes this byte alone; the payload still follows in full, which lets a
    // test store a length that disagrees with it.
    b.push_back(static_cast<uint8_t>(length >= 0 ? length : static_cast<int>(payload.size())));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

penc_bytes penc_end() {
    penc_bytes b(8, 0);
    b.push_back('E');
    b.push_back(0);
    return b;
}

namespace {

// A payload of n zero bytes whose fields are set at their stored offsets (data/elem_fields.h),
// little-endian, independently of the production record buffer.
struct penc_payload {
    penc_bytes b;
    explicit penc_payload(size_t n) : b(n, 0) {}
    // Overwrites bytes in place and never grows the payload. The copy has no bounds check, so off
    // + 2 must lie within the size given to the constructor; d needs off + 8 and yx off + 16.
    void i16(int off, int16_t v) {
        penc_bytes t;
        penc_put16(t, v);
        std::copy(t.begin(), t.end(), b.begin() + off);
    }
    void d(int off, double v) {
        penc_bytes t;
        penc_putd(t, v);
        std::copy(t.begin(), t.end(), b.begin() + off);
    }
    // Arguments come as x, y but are stored the other way round: yx(0, 3, 4) puts 4 in bytes 0 to
    // 7 and 3 in bytes 8 to 15.
    void yx(int off, double x, double y) {
        d(off, y);
        d(off + 8, x);
    }
};

}  // namespace

penc_bytes penc_version(const std::string& text) {
    penc_bytes p;
    for (char c : text) p.push_back(static_cast<uint8_t>(c));
    p.push_back(0);
    while (p.size() < elem_version_marker) p.push_back(0);
    // The marker lands at its fixed offset only while the text and its terminator fit before it; a
    // longer text pushes it back and can make the payload longer than 9 bytes.
    p.push_back(0xFF);
    while (p.size() < 9) p.push_back(0);
    // The zero header is spelled out because a default penc_header has layer 1.
    return penc_record('V', p, penc_header{0, 0, 0, 0});
}

penc_bytes penc_extent(double width, double height) {
    penc_payload p(16);
    p.yx(elem_point_at, width, height);
    return penc_record('Q', p.b, penc_header{0, 0, 0, 0});
}

penc_bytes penc_base(double x, double y) {
    penc_payload p(16);
    p.yx(elem_point_at, x, y);
    return penc_record('X', p.b, penc_header{0, 0, 0, 0});
}

penc_bytes penc_point(double x, double y, penc_header h) {
    penc_payload p(16);
    p.yx(elem_point_at, x, y);
    return penc_record('O', p.b, h);
}

penc_bytes penc_line(double x1, double y1, double x2, double y2, int16_t ltype, int16_t width,
                     penc_header h) {
    // Four doubles and two int16 values: 32 + 4 = 36 bytes.
    penc_payload p(36);
    p.yx(elem_line_from, x1, y1);
    p.yx(elem_line_to, x2, y2);
    p.i16(elem_line_ltype, ltype);
    p.i16(elem_line_width, width);
    return penc_record('L', p.b, h);
}

penc_bytes penc_arc(double cx, double cy, double radius, double start, double end, int16_t ltype,
                    int16_t width, penc_header h) {
    // Five doubles and two int16 values: 40 + 4 = 44 bytes. Fields go in by offset, so the order
    // of the calls below does not matter.
    penc_payload p(44);
    p.yx(elem_arc_centre, cx, cy);
    p.d(elem_arc_end, end);
    p.d(elem_arc_start, start);
    p.i16(elem_arc_ltype, ltype);
    p.i16(elem_arc_width, width);
    p.d(elem_arc_radius, radius);
    return penc_record('K', p.b, h);
}

penc_bytes penc_ellipse(double cx, double cy, double a, double b, double rotation, double start,
                        double end, int16_t ltype, int16_t spare, penc_header h) {
    // Seven doubles and two int16 values: 56 + 4 = 60 bytes. The centre, angles and both words use
    // the arc's offsets; a, b and the rotation have their own.
    penc_payload p(60);
    p.yx(elem_arc_centre, cx, cy);
    p.d(elem_arc_end, end);
    p.d(elem_arc_start, start);
    p.i16(elem_arc_ltype, ltype);
    p.i16(elem_arc_width, spare);
    p.d(elem_ellipse_a, a);
    p.d(elem_ellipse_b, b);
    p.d(elem_ellipse_rotation, rotation);
    return penc_record('k', p.b, h);
}

penc_bytes penc_fill(char letter, double x0, double y0, double x1, double y1, double x2, double y2,
                     penc_header h) {
    penc_payload p(48);
    p.yx(elem_fill_p0, x0, y0);
    p.yx(elem_fill_p1, x1, y1);
    p.yx(elem_fill_p2, x2, y2);
    return penc_record(letter, p.b, h);
}

penc_bytes penc_rect(double x0, double y0, double x1, double y1, penc_header h) {
    penc_payload p(32);
    p.yx(elem_fill_p0, x0, y0);
    p.yx(elem_fill_p1, x1, y1);
    return penc_record('N', p.b, h);
}

penc_bytes penc_text(char letter, const penc_text_fields& t, const std::string& text,
                     penc_header h) {
    // Only the fixed part is sized here. The text is appended behind it, so the payload must still
    // be exactly elem_text_offset bytes long at that point.
    penc_payload p(elem_text_offset);
    p.yx(elem_text_at, t.x, t.y);
    p.d(elem_text_size, t.size);
    p.i16(elem_text_w1, t.w1);
    p.i16(elem_text_w2, t.w2);
    p.i16(elem_text_rotation, t.rotation);
    p.i16(elem_text_flags_at, t.flags);
    if (letter == 'C') {
        penc_put_field(p.b, text, elem_text_field_c);
    } else {
        // Any letter but 'C' takes this variable form. The length is 33 plus the text, so "ABC"
        // gives 36; from 223 characters on, the length byte wraps (33 + 223 = 256 is stored as 0).
        for (char c : text) p.b.push_back(static_cast<uint8_t>(c));
        p.b.push_back(0);
    }
    return penc_record(letter, p.b, h);
}

penc_bytes penc_insert(double x, double y, double rotation, double sx, double sy,
                       const std::string& name, penc_header h, bool long_form,
                       const penc_bytes& tail) {
    penc_payload p(elem_insert_name_offset);
    p.yx(elem_insert_at, x, y);
    p.d(elem_insert_rotation, rotation);
    p.d(elem_insert_scale_y, sy);
    p.d(elem_insert_scale_x, sx);
    penc_put_field(p.b, name, elem_insert_name_field);
    if (long_form) {
        // Appends exactly 11 bytes, payload bytes 51 to 61: a shorter tail is filled with zeros
        // and anything beyond 11 bytes is ignored.
        for (size_t i = 0; i < 11; ++i) p.b.push_back(i < tail.size() ? tail[i] : 0);
        // Set after the tail, so it replaces whatever tail[5] put at byte 56 (51 + 5).
        p.b[elem_insert_long_marker] = 'K';
    }
    return penc_record('A', p.b, h);
}

penc_bytes penc_join(const std::vector<penc_bytes>& parts) {
    penc_bytes b;
    for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

// The records are copied unchecked and in the order given. With an empty list the file is 55
// bytes: 19 for the version, 26 for the extent and 10 for the end.
penc_bytes penc_drawing(double width, double height, const std::vector<penc_bytes>& records) {
    penc_bytes b = penc_join({penc_version(), penc_extent(width, height)});
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    penc_bytes e = penc_end();
    b.insert(b.end(), e.begin(), e.end());
    return b;
}

penc_bytes penc_symbol(double base_x, double base_y, const std::vector<penc_bytes>& records) {
    penc_bytes b = penc_join({penc_version(), penc_base(base_x, base_y)});
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    penc_bytes e = penc_end();
    b.insert(b.end(), e.begin(), e.end());
    return b;
}

bool penc_write_file(const std::string& host_path, const penc_bytes& b) {
    std::ofstream f(host_path, std::ios::binary | std::ios::trunc);
    // Opening does not create missing directories, so a path whose parent does not exist ends
    // here.
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(f);
}

penc_bytes penc_read_file(const std::string& host_path) {
    std::ifstream f(host_path, std::ios::binary);
    if (!f) return {};
    // Stream buffer iterators take the bytes raw, without skipping white space. An empty file
    // gives the same result as a missing one.
    return penc_bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
