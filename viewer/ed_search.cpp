// Finding and replacing in the editor's text: the questions for the texts and options, the
// search in either direction, and the replacement question at each hit.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "drivers/win.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "viewer/ed.h"

namespace {

std::string ed_lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

struct ed_options {
    long count = 1;
    bool back = false, whole = false, fold = false, no_questions = false;
};

// Expects letters already in lower case and the count in front: "3bu" gives three hits, backwards,
// with case folded, while "b3" gives a count of 1 because strtol stops at the letter.
ed_options ed_parse_options(const std::string& text) {
    ed_options o;
    o.count = std::strtol(text.c_str(), nullptr, 10);
    if (o.count <= 0) o.count = 1;
    o.back = text.find('b') != std::string::npos;
    o.whole = text.find('g') != std::string::npos;
    o.fold = text.find('u') != std::string::npos;
    o.no_questions = text.find('n') != std::string::npos;
    if (o.whole) o.back = false;
    return o;
}

// Shows the hit at (line, o) and asks whether to replace it: 1 yes, 2 no, 0 Esc.
int16_t ed_ask_replace(ed_record* ed, int16_t o, int16_t length, bool back) {
    // The view is updated at the start of the hit and again at its end, so that a horizontal
    // scroll can follow both; a backward search then puts the cursor back on the start.
    ed->col = o;
    ed_update_view(ed);
    ed->col = static_cast<int16_t>(o + length);
    ed_update_view(ed);
    if (back) ed->col = o;
    ed_update_view(ed);
    ed_show_position(ed);
    const int16_t from = static_cast<int16_t>(o - ed->offset + 1);
    // Cuts the highlight at the window's right edge: with width 80, a hit of 10 characters at
    // window column 76 gets 5 columns.
    const int16_t cols = static_cast<int16_t>(std::min<int>(length, ed->width - from + 1));
    if (from >= 1 && cols > 0)
        win_fill(ed->cur_row, from, 1, cols, 0, static_cast<uint8_t>(cnf.colours.help[2] | 0x80));
    std::string none;
    ed_prompt_strip(ed, 1);
    const int16_t answer = ed_prompt(ed, ed_ask_yes_no, 70, 274, none);
    ed_prompt_strip(ed, 0);
    ed_request_rows(ed, 1, ed->height);
    return answer;
}

}  // namespace

int16_t ed_find_text(const char* pattern, const char* text, int16_t forward) {
    const std::string t = text, p = pattern;
    // std::string finds an empty pattern at once in any text, so it is turned into a miss here.
    if (p.empty()) return -1;
    const size_t at = forward ? t.find(p) : t.rfind(p);
    return at == std::string::npos ? int16_t(-1) : static_cast<int16_t>(at);
}

int16_t ed_find(ed_record* ed, int16_t replace) {
    // Refused before the first question; a plain search stays possible in both states.
    if (replace && (ed->read_only || ed->restricted)) return 6;
    const int16_t first = replace ? 70 : 266;
    std::string search = ed->search, replacement = ed->replacement, options = ed->options;
    ed_prompt_strip(ed, 1);
    bool ok = ed_prompt(ed, ed_ask_text, first, 271, search) == 0;
    // Each accepted answer is kept at once, so cancelling a later question doesn't lose it.
    if (ok) ed->search = search;
    if (ok && replace) {
        ok = ed_prompt(ed, ed_ask_text, 70, 272, replacement) == 0;
        if (ok) ed->replacement = replacement;
    }
    // An answer containing ? shows the help and asks again, with the text just entered as the
    // starting value.
    while (ok) {
        ok = ed_prompt(ed, ed_ask_text, first, 273, options) == 0;
        if (!ok || options.find('?') == std::string::npos) break;
        help_show(msg_name(35).c_str(), 300, 2);
    }
    ed_prompt_strip(ed, 0);
    if (!ok) {
        ed_error(ed, ed_cancelled);
        return ed_cancelled;
    }
    ed->options = ed_lower(options);
    ed->replace_mode = replace;
    return ed_search(ed);
}

int16_t ed_search(ed_record* ed) {
    if (ed->search.empty()) return 0;
    ed_request_rows(ed, 1, ed->height);
    const ed_options opt = ed_parse_options(ed->options);
    const std::string pattern = opt.fold ? ed_lower(ed->search) : ed->search;
    const int16_t plen = static_cast<int16_t>(pattern.size());
    const bool fwd = !opt.back;
    int16_t line = opt.whole ? 1 : ed->line;
    int16_t col = opt.whole ? 0 : ed->col;
    long hits = 0;
    while (line >= 1 && line <= ed->count) {
        std::string text = txt_line(ed, line);
        if (opt.fold) text = ed_lower(text);
        // Limits the start column to the line's length, since substr throws when its start lies
        // past the end.
        const size_t c = std::min(text.size(), static_cast<size_t>(std::max<int16_t>(col, 0)));
        // Forwards the part from the start point on, backwards the part before it: the nearest
        // occurrence that lies wholly inside it.
        const std::string part = fwd ? text.substr(c) : text.substr(0, c);
        int16_t o = ed_find_text(pattern.c_str(), part.c_str(), fwd ? 1 : 0);
        if (o < 0) {
            if (fwd) {
                ++line;
                col = 0;
            } else {
                --line;
                col = txt_length(ed, line);
            }
            continue;
        }
        // The offset counts from the start of the part: a hit at 3 in a part cut at column 5 is at
        // column 8 of the line. A backward part starts at column 0 and needs no shift.
        if (fwd) o = static_cast<int16_t>(o + c);
        ++hits;
        ed->line = line;
        ed->col = fwd ? static_cast<int16_t>(o + plen) : o;
        if (ed->replace_mode) {
            int16_t answer = 1;
            if (!opt.no_questions) {
                answer = ed_ask_replace(ed, o, plen, !fwd);
                if (answer == 0) {
                    ed_error(ed, ed_cancelled);
                    return 0;
                }
                ed->col = fwd ? static_cast<int16_t>(o + plen) : o;
            }
            if (answer == 1) {
                // The hit goes and the replacement takes its place; when the text cannot take
                // the re-flowed line, the line stays as it was and the search stops.
                const std::string before = txt_line(ed, line);
                std::string without = before;
                without.erase(static_cast<size_t>(o), static_cast<size_t>(plen));
                txt_set_line(ed, line, without);
                int16_t last = line;
                if (int16_t e = txt_insert_text(ed, &last, o, 0, ed->replacement.c_str())) {
                    txt_set_line(ed, line, before);
                    ed_error(ed, e);
                    return e;
                }
                ed->modified = 1;
                if (fwd) {
                    // Behind the replacement, which the re-flow may have carried onto the
                    // following lines in pieces of the maximum line length.
                    const int behind = o + static_cast<int>(ed->replacement.size());
                    const int max = ed->max_len;
                    // With 128 characters per line, a replacement ending at 130 puts the cursor on
                    // the next line at column 2, while one ending at exactly 128 leaves it at the
                    // end of the first line. Searching on from there keeps the replacement itself
                    // from being matched again.
                    const int row =
                        behind > 0 && behind % max == 0 ? behind / max - 1 : behind / max;
                    ed->line = static_cast<int16_t>(line + row);
                    ed->col = static_cast<int16_t>(behind - row * max);
                }
            }
        }
        // Hits the user declined count too. With g the count is ignored and the loop runs to the
        // end of the text.
        if (!opt.whole && hits >= opt.count) break;
        line = ed->line;
        col = ed->col;
    }
    if (hits == 0) {
        ed_error(ed, ed_not_found);
        return ed_not_found;
    }
    return 0;
}
