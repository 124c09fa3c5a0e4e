// Code page 437 to Unicode and back, and UTF-8 coding.
#include "platform/pf_cp437.h"

namespace {

// The PC's character set: the control range shows its symbols, as the text screen did.
constexpr char16_t cp437[257] = u" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
                                u" !\"#$%&'()*+,-./0123456789:;<=>?"
                                u"@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
                                u"`abcdefghijklmnopqrstuvwxyz{|}~⌂"
                                u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
                                u"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                                u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                u"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

}  // namespace

// Any byte is a valid index: the table has 256 glyphs plus the literal's terminator.
char32_t pf_cp437_to_unicode(uint8_t ch) { return cp437[ch]; }

uint8_t pf_unicode_to_cp437(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return uint8_t(u);
    if (u >= 1 && u < 0x20) return uint8_t(u);  // control codes stay themselves
    // Some keyboards send the Greek or micro forms of the same letters.
    if (u == U'\u03BC') return 0xE6;
    if (u == U'\u03B2') return 0xE1;
    // The upper half holds the letters and line-drawing characters. Symbols such as U+263A are
    // found only in the control range searched next, and so give a byte below 20h.
    for (int i = 0x80; i < 256; ++i)
        if (cp437[i] == u) return uint8_t(i);
    for (int i = 1; i < 0x20; ++i)
        if (cp437[i] == u) return uint8_t(i);
    if (cp437[0x7F] == u) return 0x7F;
    return 0;
}

void pf_utf8_append(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

char32_t pf_utf8_next(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return uint8_t(s[k]); };
    // The caller must keep i below s.size(), since the first byte is read unchecked.
    uint8_t b0 = byte(i++);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || b0 >= 0xF8) return 0xFFFD;
    // The mask keeps the lead byte's payload: 1Fh, 0Fh or 07h for 1, 2 or 3 continuation bytes.
    char32_t u = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so the next call starts on it: E2h
        // 28h gives U+FFFD, then '('.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        u = (u << 6) | (byte(i++) & 0x3F);
    }
    return u;
}

std::string pf_utf8_from_cp437(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        const uint8_t b = uint8_t(c);
        // Through the table a line feed would turn into the glyph U+25D9.
        if (b < 0x80)
            out += c;
        else
            pf_utf8_append(out, pf_cp437_to_unicode(b));
    }
    return out;
}

uint8_t pf_cp437_next(const std::string& s, size_t& i) {
    if (uint8_t(s[i]) < 0x80) return uint8_t(s[i++]);
    const char32_t u = pf_utf8_next(s, i);
    const uint8_t b = pf_unicode_to_cp437(u);
    // The way back must give the same character. Greek beta U+03B2 maps to E1h, which reads back
    // as U+00DF, so it gives 0. Symbols with bytes below 80h are refused too, as those bytes would
    // act as control codes.
    return b >= 0x80 && pf_cp437_to_unicode(b) == u ? b : 0;
}

bool pf_cp437_from_utf8(const std::string& s, std::string& out) {
    std::string bytes;
    for (size_t i = 0; i < s.size();) {
        // Taken before the call moves i; it tells a real NUL byte from the 0 that means no byte.
        const bool ascii = uint8_t(s[i]) < 0x80;
        const uint8_t b = pf_cp437_next(s, i);
        if (b == 0 && !ascii) return false;
        bytes += char(b);
    }
    // Assigned only after the whole text has converted, so a failure leaves out as it was.
    out = std::move(bytes);
    return true;
}

std::string pf_cp437_shown(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const bool ascii = uint8_t(s[i]) < 0x80;
        const uint8_t b = pf_cp437_next(s, i);
        out += b == 0 && !ascii ? '?' : char(b);
    }
    return out;
}
