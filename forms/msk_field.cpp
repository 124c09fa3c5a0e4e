// Field display and editing: a field's value as text, drawing fields, editing in place.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/fmt_checked.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/msk.h"
#include "forms/box.h"

namespace {

// Copies a text into a display buffer, cut so that it always fits.
void msk_put(char* out, const std::string& s) {
    // Keeps at most 199 characters, so out must hold msk_text_size bytes.
    const size_t n = std::min(s.size(), size_t(msk_text_size - 1));
    std::memcpy(out, s.data(), n);
    out[n] = 0;
}

const char* msk_choice_text(const msk_field& f) {
    // A null value becomes -1 and so falls under the same test as an index out of range.
    const int v = f.value ? *static_cast<const uint8_t*>(f.value) : -1;
    // A value that names no choice shows nothing.
    if (!f.choices || v < 0 || v >= f.choice_count || !f.choices[v]) return "";
    return f.choices[v];
}

// The 'r' editing text: "%-1.12lf" without trailing zeros and point (2.5, 100).
std::string msk_real_plain(double v) {
    std::string s = fmt_checked("%-1.12lf", "f", v);
    // Without a point the trailing zeros would belong to the number itself, so they are cut only
    // when there is one. 100 is formatted as "100.000000000000", loses its decimals and then the
    // bare point.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// Writes a text at a field's place, cut at the window's right edge so that it never wraps
// onto the next row.
void msk_write(int16_t row, int16_t col, uint8_t colour, const char* text) {
    const int inner = win_query(9) - (win_query(5) ? 2 : 0);
    const int room = inner - col + 1;
    if (room <= 0) return;
    std::string s(text, strnlen(text, size_t(room)));
    win_puts_at(row, col, colour, s.c_str());
}

}  // namespace

void msk_format_text(const char* format, const char* text, char* out) {
    std::string t(text ? text : "", text ? strnlen(text, msk_text_size - 1) : 0);
    // A left-aligned format drops leading blanks, so "  ab" under "%-5s" becomes "ab" and three
    // blanks. In the other branch an all-blank text gives npos, and npos + 1 wraps to 0, which
    // erases it whole.
    if (std::strchr(format, '-'))
        t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size()
                                                                 : t.find_first_not_of(' '));
    else
        t.erase(t.find_last_not_of(' ') + 1);
    msk_put(out, fmt_checked(format, "s", t.c_str()));
}

void msk_format_value(const msk_field* table, int16_t index, char* out, int16_t padded) {
    const msk_field& f = table[index];
    // Set first, so a null value or a type without a case yields an empty text.
    out[0] = 0;
    const uint8_t* byte = static_cast<const uint8_t*>(f.value);
    switch (f.type) {
    case 'B':
        // The letters pass through uint8_t so that a character above 127 reaches the format as a
        // positive int.
        if (byte)
            msk_put(out,
                    fmt_checked(f.format, "i", int(uint8_t(box_answer_letters[*byte ? 1 : 0]))));
        break;
    case 'b':
        if (byte)
            msk_put(out,
                    fmt_checked(f.format, "i", int(uint8_t(*byte ? f.letter_one : f.letter_zero))));
        break;
    case 'y':
        // For this type 'y' alone means yes; any other byte, 1 included, is shown as no.
        if (byte)
            msk_put(out, fmt_checked(f.format, "i",
                                     int(uint8_t(box_answer_letters[*byte == 'y' ? 1 : 0]))));
        break;
    case 'C':
    case 'c':
        if (f.value)
            msk_put(out,
                    fmt_checked(f.format, "i", int(uint8_t(*static_cast<const char*>(f.value)))));
        break;
    case 'S':
    case 's': {
        const char* v = f.value ? static_cast<const char*>(f.value) : "";
        // The editor gets the text untrimmed, so blanks at either end can be edited and survive.
        if (!padded) {
            msk_put(out, v);
            break;
        }
        char t[msk_text_size];
        msk_format_text(f.format, v, t);
        std::string s(t);
        const size_t w = size_t(std::clamp<int>(f.width, 0, msk_text_size - 1));
        // Pads or cuts to the field's width, so that drawing a shorter value covers the rest of a
        // longer one.
        s.resize(w, ' ');
        msk_put(out, s);
        break;
    }
    case 'i': {
        if (!f.value) break;
        int v = *static_cast<const int16_t*>(f.value);
        // The editor starts from the stored number even when it is out of range: with limits 1 and
        // 99, a stored 150 is displayed as 99 but edited as 150.
        if (!padded) {
            msk_put(out, fmt_checked("%i", "i", v));
            break;
        }
        // Shown inside the field's range, so that the text stays in the room the mask gives it.
        v = std::clamp<int>(v, std::min(f.imin, f.imax), std::max(f.imin, f.imax));
        msk_put(out, fmt_checked(f.format, "i", v));
        break;
    }
    case 'r': {
        if (!f.value) break;
        double v = *static_cast<const double*>(f.value);
        if (!padded) {
            msk_put(out, msk_real_plain(v));
            break;
        }
        const double lo = std::min(f.rmin, f.rmax), hi = std::max(f.rmin, f.rmax);
        // clamp would let a NaN through, since each comparison with it is false; the lower limit
        // is shown instead.
        if (std::isnan(v)) v = lo;
        v = std::clamp(v, lo, hi);
        msk_put(out, fmt_checked(f.format, "f", v));
        break;
    }
    case 'm': msk_format_text(f.format, msk_choice_text(f), out); break;
    case '?': {
        const char* v = static_cast<const char*>(f.value);
        if (v && *v) msk_put(out, fmt_checked(f.format, "s", v));
        break;
    }
    default: break;  // the one-character types 'd', 'n', 't' and file names 'f' are not built
    }
}

// Constants of kind 'k' are formatted from the record, buttons and empty list items go to
// win_fill, and the rest comes padded from msk_format_value. Texts end in msk_write, which cuts
// them at the window's edge.
void msk_draw_field(const msk_field* table, int16_t index, uint8_t colour) {
    const msk_field& f = table[index];
    char text[msk_text_size] = {};
    if (f.kind == 'k') {
        if (f.type == 'i')
            msk_put(text, fmt_checked(f.format, "i", int(f.k_int)));
        else if (f.type == 'r')
            msk_put(text, fmt_checked(f.format, "f", f.k_real));
        else if (f.type == 's' && f.k_text[0]) {
            std::string s = fmt_checked(f.format, "s", f.k_text);
            s.resize(size_t(std::clamp<int>(f.width, 0, msk_text_size - 1)), ' ');
            msk_put(text, s);
        } else {
            // An empty text constant, or a constant of another type, leaves the screen untouched.
            return;
        }
    } else if (f.kind == '*' ||
               (f.type == '?' && !(f.value && *static_cast<const char*>(f.value)))) {
        // A button's type is a command code, so it is handled here before msk_format_value could
        // read it as a type letter.
        const int inner = win_query(9) - (win_query(5) ? 2 : 0);
        const int n = std::min<int>(f.width, inner - f.col + 1);
        if (n > 0) win_fill(f.row, f.col, 1, int16_t(n), 0, colour);
        return;
    } else {
        msk_format_value(table, index, text, 1);
    }
    msk_write(f.row, f.col, colour, text);
}

void msk_draw_fields(const msk_field* table, int16_t last) {
    // last is an index, not a count, so -1 draws nothing.
    for (int16_t i = 0; i <= last; ++i) {
        const bool out = table[i].kind == 'o' || table[i].kind == 'k';
        msk_draw_field(table, i, uint8_t(cnf_current_colour(out ? 1 : 2)));
    }
}

int16_t msk_parse_yes_no(const char* text, msk_field* table, int16_t index) {
    msk_field& f = table[index];
    auto* v = static_cast<uint8_t*>(f.value);
    if (!v) return 0;
    if (f.type == 'b') {
        const int c = std::tolower((unsigned char)text[0]);
        // The test for a non-zero c keeps an empty text from matching a letter that was left at 0.
        // If both letters are the same, the first one wins.
        if (c && c == std::tolower((unsigned char)f.letter_one)) {
            *v = 1;
            return 1;
        }
        if (c && c == std::tolower((unsigned char)f.letter_zero)) {
            *v = 0;
            return 1;
        }
    }
    // A 'b' field whose own letters did not match comes here as well, so the general yes and no
    // answers work for it too. Results other than 1 and 0 leave the value unchanged.
    const int16_t a = box_parse_yes_no(text);
    if (a == 1) {
        *v = f.type == 'y' ? 'y' : 1;
        return 1;
    }
    if (a == 0) {
        *v = f.type == 'y' ? 'n' : 0;
        return 1;
    }
    return 0;
}

// Edits until a text is valid or the editor is left without Enter. A refused text is not stored,
// and the next round starts again from the stored value.
int16_t msk_edit_field(msk_field* table, int16_t index) {
    msk_field& f = table[index];
    if (f.type == 'm') return msk_choose(table, index);
    // Types this library does not build cannot store a value: nothing to edit.
    if (!std::strchr("BbyCcSsir?", f.type) || f.type == 0) return 1;
    for (;;) {
        if (dg_key_ready()) {
            const int16_t k = dg_get_key();
            // On a yes/no field this key flips the value at once, without opening the line editor.
            if (k == cmd::enter_key && std::strchr("Bby", f.type)) {
                ui_click();
                auto* v = static_cast<uint8_t*>(f.value);
                if (v) {
                    if (f.type == 'y')
                        *v = *v == 'y' ? 'n' : 'y';
                    else
                        *v = *v == 0 ? 1 : 0;
                }
                msk_draw_field(table, index, uint8_t(cnf_current_colour(2)));
                ui_screen.masks_modified = 1;
                return 0;
            }
            // Other keys go back so that the line editor gets them as its input. enter_key is used
            // up here and so does not reach the editor.
            if (k != cmd::enter_key) dg_push_key(k);
        }
        // inp_line takes its place on the screen from win_where, so the cursor must be on the
        // field before the call.
        win_goto(f.row, f.col);
        char initial[msk_text_size];
        msk_format_value(table, index, initial, 0);
        int16_t max_len = f.width;
        // The text may be longer than the field, which then scrolls: width 10 and max_len 40 allow
        // 40 characters.
        if (f.type == 'S' || f.type == 's') max_len = std::max(f.width, f.max_len);
        // Numbers may be typed at up to 199 characters or more, whatever the field's width; the
        // range check below decides what is accepted.
        if (f.type == 'i' || f.type == 'r') max_len = std::max<int16_t>(f.width, msk_text_size - 1);
        // 255 characters and the NUL fill text exactly. A length of 0 is refused by inp_line,
        // which ends the edit as abandoned.
        max_len = std::clamp<int16_t>(max_len, 0, 255);
        char text[256] = {};
        const bool upper = f.type == 'C' || f.type == 'S';
        if (inp_line(text, initial, max_len, f.width, upper ? 1 : 0, 0,
                     uint8_t(cnf_current_colour(3)), uint8_t(cnf_current_colour(2))) != 0)
            return 1;
        // An empty text is a value for strings alone; other types start the editor again. This
        // also keeps strchr below from matching the NUL of the allowed list.
        if (!text[0] && f.type != 'S' && f.type != 's') continue;
        ui_screen.masks_modified = 1;
        bool valid = false;
        switch (f.type) {
        // A list item's text is constant, so what was typed is dropped and the edit counts as
        // done.
        case '?': return 0;
        case 'B':
        case 'b':
        case 'y': valid = msk_parse_yes_no(text, table, index) != 0; break;
        case 'C':
        case 'c':
            // For 'C' typed letters arrive as capitals, so its allowed list has to name capitals.
            if (!f.allowed || !f.allowed[0] || std::strchr(f.allowed, text[0])) {
                if (f.value) *static_cast<char*>(f.value) = text[0];
                valid = true;
            }
            break;
        case 'S':
        case 's':
            // The value buffer holds the larger of the width and the maximum length.
            if (f.value) {
                const size_t room = size_t(std::max(f.width, f.max_len));
                const size_t n = std::min(std::strlen(text), room);
                std::memcpy(f.value, text, n);
                static_cast<char*>(f.value)[n] = 0;
            }
            valid = true;
            break;
        case 'i': {
            // Read wide, so that a value outside int16 is refused instead of wrapping.
            errno = 0;
            char* end = nullptr;
            // Base 0 reads prefixes: "0x1F" is 31 and "010" is 8. Characters after the number are
            // ignored, so "12ab" gives 12.
            const long long v = std::strtoll(text, &end, 0);
            const int lo = std::min(f.imin, f.imax), hi = std::max(f.imin, f.imax);
            if (end != text && errno == 0 && v >= lo && v <= hi) {
                if (f.value) *static_cast<int16_t*>(f.value) = int16_t(v);
                valid = true;
            }
            break;
        }
        case 'r': {
            char* end = nullptr;
            const double v = std::strtod(text, &end);
            const double lo = std::min(f.rmin, f.rmax), hi = std::max(f.rmin, f.rmax);
            // A NaN fails both comparisons and is refused, as is a text with no number at its
            // start.
            if (end != text && v >= lo && v <= hi) {
                if (f.value) *static_cast<double*>(f.value) = v;
                valid = true;
            }
            break;
        }
        default: break;
        }
        if (valid) return 0;
    }
}
