// Test-only encoder of drawing and symbol records, from the stored byte layout.
#include "tests/support/pic_encoder.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>

void penc_put16(penc_bytes& b, int16_t v)
{
    uint16_t u = static_cast<uint16_t>(v);
    b.push_back(static_cast<uint8_t>(u & 0xFF));
    b.push_back(static_cast<uint8_t>(u >> 8));
}

void penc_putd(penc_bytes& b, double v)
{
    uint64_t u = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void penc_putyx(penc_bytes& b, double x, double y)
{
    penc_putd(b, y);
    penc_putd(b, x);
}

void penc_put_field(penc_bytes& b, const std::string& text, int field)
{
    for (int i = 0; i < field; ++i)
        b.push_back(i < field - 1 && i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : 0);
}

penc_bytes penc_record(char letter, const penc_bytes& payload, penc_header h, int length)
{
    penc_bytes b;
    penc_put16(b, h.chain);
    penc_put16(b, h.colour);
    penc_put16(b, h.layer);
    penc_put16(b, h.reserved);
    b.push_back(static_cast<uint8_t>(letter));
    b.push_back(static_cast<uint8_t>(length >= 0 ? length : static_cast<int>(payload.size())));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

penc_bytes penc_end()
{
    penc_bytes b(8, 0);
    b.push_back('E');
    b.push_back(0);
    return b;
}

penc_bytes penc_version(const std::string& text)
{
    penc_bytes p;
    for (char c : text) p.push_back(static_cast<uint8_t>(c));
    p.push_back(0);
    while (p.size() < 5) p.push_back(0);
    p.push_back(0xFF);
    while (p.size() < 9) p.push_back(0);
    return penc_record('V', p, penc_header{0, 0, 0, 0});
}

penc_bytes penc_extent(double width, double height)
{
    penc_bytes p;
    penc_putd(p, height);
    penc_putd(p, width);
    return penc_record('Q', p, penc_header{0, 0, 0, 0});
}

penc_bytes penc_base(double x, double y)
{
    penc_bytes p;
    penc_putyx(p, x, y);
    return penc_record('X', p, penc_header{0, 0, 0, 0});
}

penc_bytes penc_point(double x, double y, penc_header h)
{
    penc_bytes p;
    penc_putyx(p, x, y);
    return penc_record('O', p, h);
}

penc_bytes penc_line(double x1, double y1, double x2, double y2, int16_t ltype, int16_t width,
                     penc_header h)
{
    penc_bytes p;
    penc_putyx(p, x1, y1);
    penc_putyx(p, x2, y2);
    penc_put16(p, ltype);
    penc_put16(p, width);
    return penc_record('L', p, h);
}

penc_bytes penc_arc(double cx, double cy, double radius, double start, double end, int16_t ltype,
                    int16_t width, penc_header h)
{
    penc_bytes p;
    penc_putyx(p, cx, cy);
    penc_putd(p, end);
    penc_putd(p, start);
    penc_put16(p, ltype);
    penc_put16(p, width);
    penc_putd(p, radius);
    return penc_record('K', p, h);
}

penc_bytes penc_ellipse(double cx, double cy, double a, double b, double rotation, double start,
                        double end, int16_t ltype, int16_t spare, penc_header h)
{
    penc_bytes p;
    penc_putyx(p, cx, cy);
    penc_putd(p, end);
    penc_putd(p, start);
    penc_put16(p, ltype);
    penc_put16(p, spare);
    penc_putd(p, a);
    penc_putd(p, b);
    penc_putd(p, rotation);
    return penc_record('k', p, h);
}

penc_bytes penc_fill(char letter, double x0, double y0, double x1, double y1, double x2, double y2,
                     penc_header h)
{
    penc_bytes p;
    penc_putyx(p, x0, y0);
    penc_putyx(p, x1, y1);
    penc_putyx(p, x2, y2);
    return penc_record(letter, p, h);
}

penc_bytes penc_rect(double x0, double y0, double x1, double y1, penc_header h)
{
    penc_bytes p;
    penc_putyx(p, x0, y0);
    penc_putyx(p, x1, y1);
    return penc_record('N', p, h);
}

penc_bytes penc_text(char letter, const penc_text_fields& t, const std::string& text, penc_header h)
{
    penc_bytes p;
    penc_putyx(p, t.x, t.y);
    penc_putd(p, t.size);
    penc_put16(p, t.w1);
    penc_put16(p, t.w2);
    penc_put16(p, t.rotation);
    penc_put16(p, t.flags);
    if (letter == 'C') {
        penc_put_field(p, text, 34);
    } else {
        for (char c : text) p.push_back(static_cast<uint8_t>(c));
        p.push_back(0);
    }
    return penc_record(letter, p, h);
}

penc_bytes penc_insert(double x, double y, double rotation, double sx, double sy,
                       const std::string& name, penc_header h, bool long_form, const penc_bytes& tail)
{
    penc_bytes p;
    penc_putyx(p, x, y);
    penc_putd(p, rotation);
    penc_putd(p, sy);
    penc_putd(p, sx);
    penc_put_field(p, name, 11);
    if (long_form) {
        for (size_t i = 0; i < 11; ++i) p.push_back(i < tail.size() ? tail[i] : 0);
        p[56] = 'K';
    }
    return penc_record('A', p, h);
}

penc_bytes penc_join(const std::vector<penc_bytes>& parts)
{
    penc_bytes b;
    for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

penc_bytes penc_drawing(double width, double height, const std::vector<penc_bytes>& records)
{
    penc_bytes b = penc_join({penc_version(), penc_extent(width, height)});
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    penc_bytes e = penc_end();
    b.insert(b.end(), e.begin(), e.end());
    return b;
}

penc_bytes penc_symbol(double base_x, double base_y, const std::vector<penc_bytes>& records)
{
    penc_bytes b = penc_join({penc_version(), penc_base(base_x, base_y)});
    for (const auto& r : records) b.insert(b.end(), r.begin(), r.end());
    penc_bytes e = penc_end();
    b.insert(b.end(), e.begin(), e.end());
    return b;
}

bool penc_write_file(const std::string& host_path, const penc_bytes& b)
{
    std::ofstream f(host_path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(f);
}

penc_bytes penc_read_file(const std::string& host_path)
{
    std::ifstream f(host_path, std::ios::binary);
    if (!f) return {};
    return penc_bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
