// DXF group writers: each group built whole (code line, value line, line ends) and written in
// one piece; the code as "%3d", the value as "%s", "%.6lf" or "%6d" by the code's kind.
#include <array>
#include <charconv>
#include <cstring>

#include "data/dxf.h"
#include "platform/dos_file.h"

namespace {

// The code lines of the usual codes, preformatted as "%3d" gives them.
constexpr int dxf_code_table_size = 1100;
struct dxf_code_text {
    char text[4] = {};
    uint8_t length = 0;
};
constexpr std::array<dxf_code_text, dxf_code_table_size> dxf_make_code_table() {
    std::array<dxf_code_text, dxf_code_table_size> t{};
    for (int c = 0; c < dxf_code_table_size; ++c) {
        char digits[4] = {};
        int n = 0;
        int v = c;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        int len = n < 3 ? 3 : n;
        for (int i = 0; i < len - n; ++i) t[c].text[i] = ' ';
        for (int i = 0; i < n; ++i) t[c].text[len - n + i] = digits[n - 1 - i];
        t[c].length = static_cast<uint8_t>(len);
    }
    return t;
}
constexpr std::array<dxf_code_text, dxf_code_table_size> dxf_code_lines = dxf_make_code_table();

// Right-aligns an integer in width columns like "%<width>d"; returns the new end.
char* dxf_put_int(char* p, int v, int width) {
    char tmp[16];
    auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
    int n = static_cast<int>(r.ptr - tmp);
    for (int i = n; i < width; ++i) *p++ = ' ';
    std::memcpy(p, tmp, static_cast<size_t>(n));
    return p + n;
}

// The line end of the stream being written: a DOS text stream is switched to binary at its
// first group and gets its CR LF from here, in one pass with the line; other streams get LF.
// A stream closed and another opened at the same address is looked at afresh.
void dxf_output_bind(FILE* out) {
    dxf_output& o = dxf.output;
    uint64_t closes = dos_stream_closes();
    if (out == o.stream && closes == o.closes) return;
    o.closes = closes;
    dos_stream_info info = dos_stream_query(out);
    if (out == o.stream && info.serial == o.serial) return;
    o.stream = out;
    o.serial = info.serial;
    // A stream whose flush fails stays in text mode, which converts its line feeds itself; its
    // error is reported when it is closed.
    o.crlf = info.serial != 0 && info.text && dos_stream_set_text(out, false) == 0;
}

char* dxf_put_eol(char* p) {
    if (dxf.output.crlf) *p++ = '\r';
    *p++ = '\n';
    return p;
}

char* dxf_put_code(char* p, int code) {
    if (code >= 0 && code < dxf_code_table_size) {
        const dxf_code_text& t = dxf_code_lines[static_cast<size_t>(code)];
        std::memcpy(p, t.text, 4);
        p += t.length;
    } else {
        p = dxf_put_int(p, code, 3);
    }
    return dxf_put_eol(p);
}

void dxf_put_line(FILE* out, const char* buf, size_t n) { fwrite_unlocked(buf, 1, n, out); }

void dxf_write_text_group(const char* text, size_t n, int16_t code, FILE* out) {
    if (!out) return;
    dxf_output_bind(out);
    char buf[32 + dxf_value_size];
    char* p = dxf_put_code(buf, code);
    const char* lf =
        dxf.output.crlf ? static_cast<const char*>(std::memchr(text, '\n', n)) : nullptr;
    if (!lf && n <= dxf_value_size) {
        std::memcpy(p, text, n);
        p = dxf_put_eol(p + n);
        dxf_put_line(out, buf, static_cast<size_t>(p - buf));
        return;
    }
    // A long value, or one with line feeds of its own, which the DOS file has as CR LF.
    dxf_put_line(out, buf, static_cast<size_t>(p - buf));
    const char* end = text + n;
    while (lf) {
        dxf_put_line(out, text, static_cast<size_t>(lf - text));
        dxf_put_line(out, "\r\n", 2);
        text = lf + 1;
        lf = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
    }
    dxf_put_line(out, text, static_cast<size_t>(end - text));
    p = dxf_put_eol(buf);
    dxf_put_line(out, buf, static_cast<size_t>(p - buf));
}

size_t dxf_text_len(const char* text) {
    size_t limit =
        static_cast<size_t>(dxf.value_max < dxf_value_size ? dxf.value_max : dxf_value_size - 1);
    return text ? strnlen(text, limit) : 0;
}
}  // namespace

void dxf_write_group(const dxf_group& g, FILE* out) {
    if (g.code < 10) {
        dxf_write_text_group(g.value, dxf_text_len(g.value), g.code, out);
    } else if (g.code < 60) {
        dxf_write_double(g.real, g.code, out);
    } else {
        dxf_write_int(g.integer, g.code, out);
    }
}

void dxf_write_string(const char* text, int16_t code, FILE* out) {
    dxf_write_text_group(text ? text : "", dxf_text_len(text), code, out);
}

void dxf_write_long_string(const char* text, int16_t code, FILE* out) {
    dxf_write_text_group(text ? text : "", text ? std::strlen(text) : 0, code, out);
}

void dxf_write_int(int16_t value, int16_t code, FILE* out) {
    if (!out) return;
    dxf_output_bind(out);
    char buf[32];
    char* p = dxf_put_code(buf, code);
    p = dxf_put_int(p, value, 6);
    p = dxf_put_eol(p);
    dxf_put_line(out, buf, static_cast<size_t>(p - buf));
}

void dxf_write_double(double value, int16_t code, FILE* out) {
    if (!out) return;
    dxf_output_bind(out);
    char buf[32 + dxf_double_buf];
    char* p = dxf_put_code(buf, code);
    p += dxf_format_double(value, p);
    p = dxf_put_eol(p);
    dxf_put_line(out, buf, static_cast<size_t>(p - buf));
}

void dxf_write_point(double x, double y, int16_t code_x, int16_t code_y, FILE* out) {
    if (!out) return;
    dxf_output_bind(out);
    char buf[64 + 2 * dxf_double_buf];
    char* p = dxf_put_code(buf, code_x);
    p += dxf_format_double(x, p);
    p = dxf_put_eol(p);
    p = dxf_put_code(p, code_y);
    p += dxf_format_double(y, p);
    p = dxf_put_eol(p);
    dxf_put_line(out, buf, static_cast<size_t>(p - buf));
}
