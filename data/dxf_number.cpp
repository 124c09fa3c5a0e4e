// Number conversions of DXF value lines: locale-free parsing and "%.6lf"-exact formatting.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "data/dxf.h"

namespace {
bool dxf_is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The rare forms that std::from_chars does not take as the C library does (hexadecimal,
// out of range): parsed by strtod under the C locale, whatever the process's locale is.
double dxf_parse_c_locale(const char* s)
{
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (!c) return 0.0;
    double v = strtod_l(s, nullptr, c);
    freelocale(c);
    return v;
}
}  // namespace

int16_t dxf_parse_int16(const char* s)
{
    if (!s) return 0;
    while (dxf_is_blank(*s)) ++s;
    bool neg = false;
    if (*s == '+' || *s == '-') {
        neg = *s == '-';
        ++s;
    }
    long v = 0;
    while (*s >= '0' && *s <= '9') {
        if (v < 100000) v = v * 10 + (*s - '0');
        ++s;
    }
    if (neg) v = -v;
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(v);
}

static double dxf_parse_number(const char* s)
{
    if (!s) return 0.0;
    const char* p = s;
    while (dxf_is_blank(*p)) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') {
        neg = *p == '-';
        ++p;
    }
    if (*p == '+' || *p == '-') return 0.0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) return dxf_parse_c_locale(s);
    const char* end = p + std::strlen(p);
    double v = 0.0;
    auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) return dxf_parse_c_locale(s);
    if (r.ec != std::errc()) return 0.0;
    return neg ? -v : v;
}

double dxf_parse_double(const char* s)
{
    double v = dxf_parse_number(s);
    // "1e999", "inf" and "nan" are no numbers a drawing can hold: they count as none.
    return std::isfinite(v) ? v : 0.0;
}

int dxf_format_double(double v, char* buf)
{
    auto r = std::to_chars(buf, buf + dxf_double_buf - 1, v, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) {
        std::memcpy(buf, "0.000000", 8);
        r.ptr = buf + 8;
    }
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - buf);
}
