// Text coding of DXF string values: code page 437 out as Windows-1252 with \U+XXXX escapes,
// and back from Windows-1252, code page 437 or UTF-8.
#include "data/dxf_text.h"

#include <cstdio>

#include "platform/pf_cp437.h"

namespace {

// Windows-1252 80h to 9Fh; 0 where the code page defines no character. A0h to FFh are
// Unicode's own A0h to FFh.
constexpr char16_t dxf_1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0,
};

// The Windows-1252 byte of a character, 0 when that code page lacks it.
unsigned char dxf_to_1252(char32_t u) {
    if (u < 0x80) return static_cast<unsigned char>(u);
    if (u >= 0xA0 && u <= 0xFF) return static_cast<unsigned char>(u);
    for (int i = 0; i < 32; ++i)
        if (dxf_1252_high[i] != 0 && dxf_1252_high[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

char32_t dxf_from_1252(unsigned char b) {
    if (b < 0x80 || b >= 0xA0) return b;
    return dxf_1252_high[b - 0x80];  // 0: no character
}

int dxf_hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The character of a "\U+XXXX" escape at s[i], or -1 when none starts there.
long dxf_escape_at(const std::string& s, size_t i) {
    if (i + 7 > s.size() || s[i] != '\\' || s[i + 1] != 'U' || s[i + 2] != '+') return -1;
    long u = 0;
    for (size_t k = i + 3; k < i + 7; ++k) {
        int h = dxf_hex(s[k]);
        if (h < 0) return -1;
        u = u * 16 + h;
    }
    return u;
}

// A character to code page 437: the control and ASCII range as it is, the rest by the code
// page's letters and signs; '?' when it has none (its control-range symbols are not taken
// for characters of other programs' texts).
char dxf_to_cp437(char32_t u) {
    if (u == 0) return '?';
    if (u < 0x80) return static_cast<char>(u);
    uint8_t b = pf_unicode_to_cp437(u);
    return b >= 0x80 ? static_cast<char>(b) : '?';
}

}  // namespace

std::string dxf_text_to_dxf(const std::string& cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (size_t i = 0; i < cp437.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(cp437[i]);
        char32_t u = c;
        if (c == '\\' && dxf_escape_at(cp437, i) >= 0) {
            u = U'\\';
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        } else {
            u = pf_cp437_to_unicode(c);
            unsigned char b = dxf_to_1252(u);
            if (b != 0) {
                out += static_cast<char>(b);
                continue;
            }
        }
        char esc[12];
        std::snprintf(esc, sizeof esc, "\\U+%04X", static_cast<unsigned>(u));
        out += esc;
    }
    return out;
}

std::string dxf_text_from_dxf(const std::string& value, dxf_text_coding coding) {
    // Most texts are plain ASCII without an escape: they stay as they are in every coding.
    bool plain = true;
    for (char c : value) plain &= static_cast<unsigned char>(c) < 0x80 && c != '\\';
    if (plain) return value;
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size();) {
        long esc = dxf_escape_at(value, i);
        if (esc >= 0) {
            out += dxf_to_cp437(static_cast<char32_t>(esc));
            i += 7;
            continue;
        }
        unsigned char c = static_cast<unsigned char>(value[i]);
        if (c < 0x80 || coding == dxf_text_coding::dos_437) {
            out += static_cast<char>(c);
            ++i;
        } else if (coding == dxf_text_coding::utf8) {
            out += dxf_to_cp437(pf_utf8_next(value, i));
        } else {
            out += dxf_to_cp437(dxf_from_1252(c));
            ++i;
        }
    }
    return out;
}

dxf_text_coding dxf_text_coding_of(const std::string& acadver, const std::string& code_page) {
    // AC1021 and later store every string in UTF-8, whatever $DWGCODEPAGE says.
    if (acadver.size() >= 6 && acadver.compare(0, 2, "AC") == 0 &&
        acadver.compare(2, 4, "1021") >= 0)
        return dxf_text_coding::utf8;
    std::string cp;
    for (char ch : code_page) cp += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    if (cp == "DOS437") return dxf_text_coding::dos_437;
    return dxf_text_coding::ansi_1252;
}
