// DXF group writers: the code as "%3d", then the value as "%s", "%.6lf" or "%6d" by the code's kind.
#include <charconv>
#include <cstring>

#include "data/dxf.h"

namespace {
// Right-aligns an integer in width columns like "%<width>d"; returns the new end.
char* dxf_put_int(char* p, int v, int width)
{
    char tmp[16];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    int n = static_cast<int>(r.ptr - tmp);
    for (int i = n; i < width; ++i) *p++ = ' ';
    std::memcpy(p, tmp, static_cast<size_t>(n));
    return p + n;
}

void dxf_put_line(FILE* out, const char* buf, size_t n)
{
    if (out) fwrite_unlocked(buf, 1, n, out);
}

void dxf_write_text_group(const char* text, size_t n, int16_t code, FILE* out)
{
    char buf[16 + dxf_value_size];
    char* p = dxf_put_int(buf, code, 3);
    *p++ = '\n';
    std::memcpy(p, text, n);
    p += n;
    *p++ = '\n';
    dxf_put_line(out, buf, static_cast<size_t>(p - buf));
}

size_t dxf_text_len(const char* text)
{
    size_t limit = static_cast<size_t>(dxf.value_max < dxf_value_size ? dxf.value_max : dxf_value_size - 1);
    return text ? strnlen(text, limit) : 0;
}
}  // namespace

void dxf_write_group(const dxf_group& g, FILE* out)
{
    if (g.code < 10) {
        dxf_write_text_group(g.value, dxf_text_len(g.value), g.code, out);
    } else if (g.code < 60) {
        dxf_write_double(g.real, g.code, out);
    } else {
        dxf_write_int(g.integer, g.code, out);
    }
}

void dxf_write_string(const char* text, int16_t code, FILE* out)
{
    dxf_write_text_group(text ? text : "", dxf_text_len(text), code, out);
}

void dxf_write_int(int16_t value, int16_t code, FILE* out)
{
    char buf[32];
    char* p = dxf_put_int(buf, code, 3);
    *p++ = '\n';
    p = dxf_put_int(p, value, 6);
    *p++ = '\n';
    dxf_put_line(out, buf, static_cast<size_t>(p - buf));
}

void dxf_write_double(double value, int16_t code, FILE* out)
{
    char buf[16 + dxf_double_buf];
    char* p = dxf_put_int(buf, code, 3);
    *p++ = '\n';
    p += dxf_format_double(value, p);
    *p++ = '\n';
    dxf_put_line(out, buf, static_cast<size_t>(p - buf));
}

void dxf_write_point(double x, double y, int16_t code_x, int16_t code_y, FILE* out)
{
    dxf_write_double(x, code_x, out);
    dxf_write_double(y, code_y, out);
}
