// Test-only encoder of drawing and symbol files, written from the byte layout (not the production writer).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using penc_bytes = std::vector<uint8_t>;

// The stored header of a record: chain, colour, layer, reserved (int16 each, little-endian).
struct penc_header {
    int16_t chain = 0;
    int16_t colour = 0;
    int16_t layer = 1;
    int16_t reserved = 0;
};

// Little-endian field appenders for building payloads by hand.
void penc_put16(penc_bytes& b, int16_t v);
void penc_putd(penc_bytes& b, double v);
void penc_putyx(penc_bytes& b, double x, double y);  // a point: y first, then x
// A terminated text in a field of exactly field bytes (cut to field - 1 characters).
void penc_put_field(penc_bytes& b, const std::string& text, int field);

// One stored record: 8 header bytes, the letter, the length byte, the payload.
// The length byte is the payload's size unless length >= 0 gives another one.
penc_bytes penc_record(char letter, const penc_bytes& payload, penc_header h = {}, int length = -1);
// The end record: 8 zero bytes, 'E', 0 (ten bytes).
penc_bytes penc_end();
// 'V': the text (default "5.00"), terminator, FFh, three zero bytes; header all zero.
penc_bytes penc_version(const std::string& text = "5.00");
// 'Q' (height at +0, width at +8), 'X' and 'O' (y, x).
penc_bytes penc_extent(double width, double height);
penc_bytes penc_base(double x, double y);
penc_bytes penc_point(double x, double y, penc_header h = {});
// 'L': y1 x1 y2 x2, line type, width in thousandths.
penc_bytes penc_line(double x1, double y1, double x2, double y2, int16_t ltype = 0,
                     int16_t width = 0, penc_header h = {});
// 'K': centre, end angle, start angle, line type, width, radius.
penc_bytes penc_arc(double cx, double cy, double radius, double start, double end,
                    int16_t ltype = 0, int16_t width = 0, penc_header h = {});
// 'k': centre, end, start, line type, the uninterpreted word, a, b, rotation.
penc_bytes penc_ellipse(double cx, double cy, double a, double b, double rotation, double start,
                        double end, int16_t ltype = 0, int16_t spare = 0, penc_header h = {});
// 'm' or 'M': three points; 'N': two corners.
penc_bytes penc_fill(char letter, double x0, double y0, double x1, double y1, double x2, double y2,
                     penc_header h = {});
penc_bytes penc_rect(double x0, double y0, double x1, double y1, penc_header h = {});
// Texts 'C' (34-byte field, length 66), 'D' and 'd' (length 33 + text length).
struct penc_text_fields {
    double x = 0, y = 0, size = 1.0;
    int16_t w1 = 100, w2 = 0, rotation = 0, flags = 0;
};
penc_bytes penc_text(char letter, const penc_text_fields& t, const std::string& text,
                     penc_header h = {});
// 'A': point, rotation, y scale, x scale, 11-byte name; long form: 62 bytes with 'K' at
// payload byte 56 and the tail bytes 51..61 given (missing ones zero).
penc_bytes penc_insert(double x, double y, double rotation, double sx, double sy,
                       const std::string& name, penc_header h = {}, bool long_form = false,
                       const penc_bytes& tail = {});
// Whole files: 'V', 'Q' (drawing) or 'X' (symbol), the records, 'E'.
penc_bytes penc_drawing(double width, double height, const std::vector<penc_bytes>& records);
penc_bytes penc_symbol(double base_x, double base_y, const std::vector<penc_bytes>& records);
// Concatenation helper.
penc_bytes penc_join(const std::vector<penc_bytes>& parts);
// Writes bytes to a host file; false on failure.
bool penc_write_file(const std::string& host_path, const penc_bytes& b);
// Reads a whole host file (empty when missing).
penc_bytes penc_read_file(const std::string& host_path);
