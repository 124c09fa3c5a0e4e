// Checked formatting of message texts: a text read from a file never picks the arguments.
#include "data/fmt_checked.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Kind letter of the conversion that starts at text[i] (after the '%'), and where it ends.
// 0 for a literal "%%", '?' for anything that is not accepted.
char fmt_conversion(const char* text, size_t& i) {
    if (text[i] == '%') {
        ++i;
        return 0;
    }
    while (text[i] && std::strchr("-+ #0", text[i])) ++i;
    while (text[i] >= '0' && text[i] <= '9') ++i;
    if (text[i] == '.') {
        ++i;
        while (text[i] >= '0' && text[i] <= '9') ++i;
    }
    int longs = 0, shorts = 0;
    while (text[i] == 'l' || text[i] == 'h') {
        (text[i] == 'l' ? longs : shorts)++;
        ++i;
    }
    char c = text[i];
    if (!c) return '?';
    ++i;
    if (std::strchr("diuxXoc", c)) {
        if (longs == 0) return 'i';
        if (longs == 1 && shorts == 0 && c != 'c') return 'l';
        return '?';
    }
    if (std::strchr("feEgG", c)) return (shorts == 0 && longs <= 1) ? 'f' : '?';
    if (c == 's') return (longs == 0 && shorts == 0) ? 's' : '?';
    return '?';
}

}  // namespace

bool fmt_matches(const char* text, const char* expect) {
    if (!text) return false;
    size_t n = 0, want = std::strlen(expect);
    for (size_t i = 0; text[i];) {
        if (text[i++] != '%') continue;
        char k = fmt_conversion(text, i);
        if (k == 0) continue;
        if (k == '?' || n >= want || expect[n] != k) return false;
        ++n;
    }
    return n == want;
}

std::string fmt_checked(const char* text, const char* expect, ...) {
    if (!text) return {};
    if (!fmt_matches(text, expect)) return text;
    va_list ap;
    va_start(ap, expect);
    va_list ap2;
    va_copy(ap2, ap);
    int len = std::vsnprintf(nullptr, 0, text, ap);
    va_end(ap);
    std::string out;
    if (len > 0) {
        out.resize(static_cast<size_t>(len) + 1);
        std::vsnprintf(out.data(), out.size(), text, ap2);
        out.resize(static_cast<size_t>(len));
    }
    va_end(ap2);
    return out;
}
