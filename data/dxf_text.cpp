// Text coding of DXF string values: code page 437 out as Windows-1252 with \U+XXXX escapes,
// and back from Windows-1252, code page 437, UTF-8 or the code page the file names.
#include "data/dxf_text.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <iconv.h>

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
    // The pilcrow and the section sign are letters that code page 437 keeps at 14h and 15h.
    return b >= 0x80 || b == 0x14 || b == 0x15 ? static_cast<char>(b) : '?';
}

// A code page's name as $DWGCODEPAGE gives it, in upper case ("ansi_1251" is ANSI_1251).
std::string dxf_code_page_upper(const std::string& code_page) {
    std::string cp;
    for (char ch : code_page) cp += (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
    return cp;
}

// The system's name of a code page that $DWGCODEPAGE names (upper case), empty for one this
// program does not know; multi is set for code pages of one or two bytes a character.
std::string dxf_system_code_page(const std::string& cp, bool& multi) {
    multi = false;
    auto number_after = [&](const char* prefix) -> long {
        size_t n = std::char_traits<char>::length(prefix);
        if (cp.size() <= n || cp.compare(0, n, prefix) != 0) return -1;
        long v = 0;
        for (size_t i = n; i < cp.size(); ++i) {
            if (cp[i] < '0' || cp[i] > '9' || v > 100000) return -1;
            v = v * 10 + (cp[i] - '0');
        }
        return v;
    };
    long n = number_after("ANSI_");
    if (n == 874 || (n >= 1250 && n <= 1258)) return "CP" + std::to_string(n);
    if (n == 932 || n == 936 || n == 949 || n == 950 || n == 1361) {
        multi = true;
        return "CP" + std::to_string(n);
    }
    n = number_after("DOS");
    if (n == 737 || n == 775 || n == 850 || n == 852 || n == 855 || n == 857 ||
        (n >= 860 && n <= 866) || n == 869)
        return "CP" + std::to_string(n);
    if (n == 932) {
        multi = true;
        return "CP932";
    }
    n = number_after("ISO8859-");
    if (n >= 1 && n <= 16 && n != 12) return "ISO-8859-" + std::to_string(n);
    if (cp == "MACINTOSH") return "MACINTOSH";
    multi = true;
    if (cp == "BIG5") return "BIG5";
    if (cp == "GB2312") return "GB2312";
    if (cp == "KSC5601") return "CP949";
    if (cp == "JOHAB") return "JOHAB";
    multi = false;
    return {};
}

// Converts the first character of n bytes at in; the character, or 0 when the bytes are no
// character of the code page. used is set to the bytes the character takes (1 for a byte that
// is none).
char32_t dxf_convert_one(void* converter, const char* in, size_t n, size_t& used) {
    iconv_t cd = static_cast<iconv_t>(converter);
    char* src = const_cast<char*>(in);
    size_t src_left = n;
    unsigned char out[4];
    char* dst = reinterpret_cast<char*>(out);
    size_t dst_left = sizeof out;
    iconv(cd, &src, &src_left, &dst, &dst_left);
    used = n - src_left;
    // A code page that combines letters with following accents (1258) holds the letter back
    // until it knows the next byte: it is taken as it stands.
    if (dst_left == sizeof out && used > 0) iconv(cd, nullptr, nullptr, &dst, &dst_left);
    bool one = dst_left == 0 && used > 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // no state carries over to the next call
    if (!one) {
        used = 1;
        return 0;
    }
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                 (static_cast<uint32_t>(out[3]) << 24));
}

// The decoder of a code page by its system name: a table for one of one byte a character, the
// converter itself for the others; unknown when the system cannot convert it.
dxf_text_decoder dxf_system_decoder(const std::string& name, bool multi) {
    dxf_text_decoder d;
    d.coding = dxf_text_coding::unknown;
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return d;
    std::shared_ptr<void> converter(cd, [](void* h) { iconv_close(static_cast<iconv_t>(h)); });
    if (multi) {
        d.coding = dxf_text_coding::multi_byte;
        d.converter = std::move(converter);
        return d;
    }
    for (int b = 0x80; b < 0x100; ++b) {
        char byte = static_cast<char>(b);
        size_t used = 0;
        char32_t u = dxf_convert_one(converter.get(), &byte, 1, used);
        d.high[static_cast<size_t>(b - 0x80)] = dxf_to_cp437(u);
    }
    d.coding = dxf_text_coding::single_byte;
    return d;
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
        } else if (c < 0x80 && c != 0x14 && c != 0x15) {
            out += static_cast<char>(c);
            continue;
        } else {
            // Above 7Fh, and the pilcrow and section sign below it: as the letters they are.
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

std::string dxf_text_from_dxf(const std::string& value, const dxf_text_decoder& decoder) {
    // Most texts are plain ASCII without an escape: they stay as they are in every coding.
    bool plain = true;
    for (char c : value) plain &= static_cast<unsigned char>(c) < 0x80 && c != '\\';
    if (plain) return value;
    dxf_text_coding coding = decoder.coding;
    if (coding == dxf_text_coding::multi_byte && !decoder.converter)
        coding = dxf_text_coding::unknown;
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
            continue;
        }
        switch (coding) {
        case dxf_text_coding::utf8: out += dxf_to_cp437(pf_utf8_next(value, i)); break;
        case dxf_text_coding::single_byte:
            out += decoder.high[c - 0x80];
            ++i;
            break;
        case dxf_text_coding::multi_byte: {
            // A character takes the lead byte and what follows it, even a trail byte that
            // looks like a backslash.
            size_t n = value.size() - i < 4 ? value.size() - i : 4;
            size_t used = 0;
            out += dxf_to_cp437(dxf_convert_one(decoder.converter.get(), &value[i], n, used));
            i += used;
            break;
        }
        case dxf_text_coding::unknown:
            out += '?';
            ++i;
            break;
        default:
            out += dxf_to_cp437(dxf_from_1252(c));
            ++i;
            break;
        }
    }
    return out;
}

std::string dxf_text_from_dxf(const std::string& value, dxf_text_coding coding) {
    dxf_text_decoder d;
    d.coding = coding;
    return dxf_text_from_dxf(value, d);
}

dxf_text_coding dxf_text_coding_of(const std::string& acadver, const std::string& code_page) {
    // AC1021 and later store every string in UTF-8, whatever $DWGCODEPAGE says.
    if (acadver.size() >= 6 && acadver.compare(0, 2, "AC") == 0 &&
        acadver.compare(2, 4, "1021") >= 0)
        return dxf_text_coding::utf8;
    const std::string cp = dxf_code_page_upper(code_page);
    if (cp == "DOS437") return dxf_text_coding::dos_437;
    if (cp.empty() || cp == "ANSI_1252") return dxf_text_coding::ansi_1252;
    bool multi = false;
    if (dxf_system_code_page(cp, multi).empty()) return dxf_text_coding::unknown;
    return multi ? dxf_text_coding::multi_byte : dxf_text_coding::single_byte;
}

dxf_text_decoder dxf_text_decoder_of(const std::string& acadver, const std::string& code_page) {
    dxf_text_decoder d;
    d.coding = dxf_text_coding_of(acadver, code_page);
    if (d.coding != dxf_text_coding::single_byte && d.coding != dxf_text_coding::multi_byte)
        return d;
    bool multi = false;
    std::string name = dxf_system_code_page(dxf_code_page_upper(code_page), multi);
    return dxf_system_decoder(name, multi);
}
