// Code page 437 for the resource compiler: the sources are UTF-8, the product's files CP437.
#include "tools/rescomp/rescomp.h"

namespace {

// Unicode code points of the CP437 bytes 80h to FFh.
constexpr char32_t rc_high[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Three bytes are enough here, because no code point passed in from rc_high is above FFFFh. 00E9h
// takes the middle branch and gives C3h A9h.
void rc_put_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Decodes one UTF-8 sequence per round and appends one byte for it, so a converted text has one
// byte per character. On failure it returns false with error set, and out holds what was converted
// up to that point; on success error is left as it was.
bool rc_to_cp437(const std::string& utf8, std::string& out, std::string& error, bool keep_tabs) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = utf8[i];
        char32_t c = 0;
        int more = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            more = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            more = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            more = 3;
        } else {
            error = "invalid UTF-8";
            return false;
        }
        // i + more is the index of the sequence's last byte, so it must be below the size. This
        // check has to come before the loop that reads those bytes.
        if (more && i + size_t(more) >= utf8.size()) {
            error = "truncated UTF-8";
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            unsigned char cb = utf8[i + size_t(k)];
            if ((cb & 0xC0) != 0x80) {
                error = "invalid UTF-8";
                return false;
            }
            // Each continuation byte adds six bits: C3h A9h starts with 3, and 3 << 6 | 29h gives
            // E9h.
            c = (c << 6) | (cb & 0x3F);
        }
        i += size_t(more) + 1;
        // NUL is below 20h too, so a converted text never holds one; callers can end or pad their
        // lines with NUL.
        if (c < 0x20 && !(keep_tabs && c == '\t')) {
            error = "control character in a text";
            return false;
        }
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        int found = -1;
        for (int k = 0; k < 128; ++k)
            if (rc_high[k] == c) {
                found = k;
                break;
            }
        if (found < 0) {
            error = "character not in code page 437";
            return false;
        }
        // The table index is the byte's distance from 80h: 00E9h is found at index 2 and becomes
        // 82h.
        out += char(0x80 + found);
    }
    return true;
}

// This direction can't fail, since each byte from 80h up has an entry. The loop variable must be
// unsigned, or high bytes would be negative and take the wrong branch.
std::string rc_from_cp437(const std::string& cp437) {
    std::string out;
    for (unsigned char b : cp437) rc_put_utf8(out, b < 0x80 ? char32_t(b) : rc_high[b - 0x80]);
    return out;
}
