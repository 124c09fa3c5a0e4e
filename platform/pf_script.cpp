// Key scripts: the keys and pointer events that PV_KEYS hands to the digitizer in order.
#include <cstdlib>
#include "platform/pf_cp437.h"
#include "platform/key_codes.h"
#include "platform/pf_input.h"

namespace {

struct key_name {
    const char* name;
    int16_t code;
};

// Names match exactly, case included, and BS is a second name for Backspace.
constexpr key_name key_names[] = {
    {"Enter", key::enter},
    {"Esc", key::esc},
    {"Tab", key::tab},
    {"Backspace", key::backspace},
    {"BS", key::backspace},
    {"Space", key::space},
    {"Home", key::home},
    {"Up", key::up},
    {"PgUp", key::pgup},
    {"Left", key::left},
    {"Right", key::right},
    {"End", key::end},
    {"Down", key::down},
    {"PgDn", key::pgdn},
    {"Ins", key::ins},
    {"Del", key::del},
    {"F1", key::f1},
    {"F2", key::f2},
    {"F3", key::f3},
    {"F4", key::f4},
    {"F5", key::f5},
    {"F6", key::f6},
    {"F7", key::f7},
    {"F8", key::f8},
    {"F9", key::f9},
    {"F10", key::f10},
    {"S-F1", key::shift_fn(1)},
    {"S-F2", key::shift_fn(2)},
    {"S-F3", key::shift_fn(3)},
    {"S-F4", key::shift_fn(4)},
    {"S-F5", key::shift_fn(5)},
    {"S-F6", key::shift_fn(6)},
    {"S-F7", key::shift_fn(7)},
    {"S-F8", key::shift_fn(8)},
    {"S-F9", key::shift_fn(9)},
    {"S-F10", key::shift_fn(10)},
    {"C-Left", key::ctrl_left},
    {"C-Right", key::ctrl_right},
    {"C-End", key::ctrl_end},
    {"C-PgDn", key::ctrl_pgdn},
    {"C-Home", key::ctrl_home},
    {"C-PgUp", key::ctrl_pgup},
};

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Appends one key event per character. On failure the characters before the bad one have already
// been added to out.
bool add_text(const std::string& text, std::vector<pf_input_event>& out) {
    for (size_t i = 0; i < text.size();) {
        // The loop header has no step of its own: this call must move i past the bytes it decodes.
        char32_t u = pf_utf8_next(text, i);
        uint8_t b = pf_unicode_to_cp437(u);
        if (b == 0) return false;
        out.push_back({pf_input_event::key, int16_t(b), 0, 0, 0});
    }
    return true;
}

// Accepts digits only, so a sign or an empty word fails. The limit of four characters keeps atoi
// from overflowing: "0025" reads as 25, "00025" is refused. v is also written when the number is
// out of range, so callers use it only after true.
bool read_int(const std::string& word, int lo, int hi, int& v) {
    if (word.empty() || word.size() > 4) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    v = std::atoi(word.c_str());
    return v >= lo && v <= hi;
}

}  // namespace

int16_t pf_script_key_name(const std::string& w) {
    for (const key_name& k : key_names)
        if (w == k.name) return k.code;
    // C-a ... C-z (either case): the control codes 1 to 26.
    if (w.size() == 3 && w[0] == 'C' && w[1] == '-') {
        // For example C-k and C-K both give 11, as 'k' is ten letters after 'a'.
        char c = w[2];
        if (c >= 'a' && c <= 'z') return int16_t(c - 'a' + 1);
        if (c >= 'A' && c <= 'Z') return int16_t(c - 'A' + 1);
    }
    return 0;
}

// On failure out keeps the events parsed before the bad word, so a caller must go by the result.
// On success error is left untouched.
bool pf_script_parse(const std::string& text, std::vector<pf_input_event>& out,
                     std::string& error) {
    out.clear();
    size_t i = 0, n = text.size();
    bool line_start = true;
    // Line ends count as spaces here, so the arguments of move and hold may stand on the next
    // line. At the end of the script the word is empty, which read_int refuses.
    auto next_word = [&]() {
        while (i < n && is_space(text[i])) ++i;
        size_t b = i;
        while (i < n && !is_space(text[i])) ++i;
        return text.substr(b, i - b);
    };
    while (i < n) {
        char c = text[i];
        // Tested before is_space, which also accepts a newline and would skip it without setting
        // line_start.
        if (c == '\n') {
            line_start = true;
            ++i;
            continue;
        }
        if (is_space(c)) {
            ++i;
            continue;
        }
        if (c == '#' && line_start) {
            while (i < n && text[i] != '\n') ++i;
            continue;
        }
        // From here to the end of the line a '#' is ordinary text: in "a #b" the second word types
        // # and b.
        line_start = false;
        if (c == '"') {
            std::string lit;
            ++i;
            bool closed = false;
            while (i < n) {
                char d = text[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is taken as it stands, so \" does not close the
                // text and \n gives the letter n.
                if (d == '\\' && i < n) d = text[i++];
                lit += d;
            }
            if (!closed) {
                error = "unclosed quoted text";
                return false;
            }
            // Quoted text is never looked up as a name: "Up" in quotes types U and p.
            if (!add_text(lit, out)) {
                error = "character without a code page 437 form in \"" + lit + "\"";
                return false;
            }
            continue;
        }
        // Key names win over the event words, and what is neither is typed as text. Spaces between
        // words produce no key, so ab cd types four characters; a space needs Space or quotes.
        std::string w = next_word();
        if (int16_t k = pf_script_key_name(w)) {
            out.push_back({pf_input_event::key, k, 0, 0, 0});
        } else if (w == "move") {
            // Both words are read before either is checked, so that the message can show the pair.
            std::string rs = next_word(), cs = next_word();
            int r = 0, col = 0;
            if (!read_int(rs, 1, 25, r) || !read_int(cs, 1, 80, col)) {
                error = "move needs a row 1-25 and a column 1-80, not \"" + rs + " " + cs + "\"";
                return false;
            }
            out.push_back({pf_input_event::move, 0, r, col, 0});
        } else if (w == "press") {
            out.push_back({pf_input_event::buttons, 0, 0, 0, pf_button_enter});
        } else if (w == "release") {
            out.push_back({pf_input_event::buttons, 0, 0, 0, 0});
        } else if (w == "hold") {
            std::string ns = next_word();
            int count = 0;
            if (!read_int(ns, 1, 1000, count)) {
                error = "hold needs a number of readings 1-1000, not \"" + ns + "\"";
                return false;
            }
            // One word becomes count separate events: "hold 3" appends three.
            out.insert(out.end(), size_t(count), pf_input_event{pf_input_event::hold, 0, 0, 0, 0});
        } else if (!add_text(w, out)) {
            error = "character without a code page 437 form in \"" + w + "\"";
            return false;
        }
    }
    return true;
}
