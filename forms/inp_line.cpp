// The line editor: one line of text in a field of fixed width that scrolls over the text.
#include <algorithm>
#include <cstring>
#include <string>
#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/win.h"
#include "forms/inp.h"

inp_state inp;

namespace {

// One call's editing state.
struct inp_edit {
    std::string text;
    std::string cut;  // the cut buffer, empty at the start of every call
    int max = 0;
    int cursor = 0;
    int view = 0;  // V: the field shows V + 1 characters
    int16_t row = 1, col = 1;

    bool full() const { return int(text.size()) >= max; }
    // The last position the cursor may take: the end, or the last character when full.
    int end_pos() const { return full() ? max - 1 : int(text.size()); }
};

bool inp_alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Shows the text from max(0, cursor - V), the free input positions in `fill`, and puts the
// screen cursor on the text cursor (on the last visible position when it lies beyond).
void inp_draw(const inp_edit& e, char fill, uint8_t colour, int cursor) {
    int offset = cursor < e.view ? 0 : cursor - e.view;
    std::string shown = e.text.substr(size_t(std::min(offset, int(e.text.size()))));
    size_t size = size_t(std::min(e.view + 1, e.max));
    if (shown.size() > size_t(e.view + 1)) shown.resize(size_t(e.view + 1));
    if (shown.size() < size) shown.append(size - shown.size(), fill);
    win_puts_at(e.row, e.col, colour, shown.c_str());
    win_goto(e.row, int16_t(e.col + std::min(cursor, e.view)));
}

int inp_fold(int key, int16_t case_mode) {
    if (key >= 255) return key;
    if (case_mode > 0 && key >= 'a' && key <= 'z') return key - 32;
    if (case_mode < 0 && key >= 'A' && key <= 'Z') return key + 32;
    return key;
}

// Room to the right of the field's column: to the window's interior edge (or the screen's),
// less one; never below 0, so that the field always shows at least one character.
int inp_room(int16_t col) {
    int room;
    if (win.count > 0) {
        room = win_query(9) - col - 1;
        if (win_query(5) != 0) room -= 2;
    } else {
        room = win_last_col - col - 1;
    }
    return std::max(room, 0);
}

}  // namespace

int16_t inp_line(char* out, const char* initial, int16_t max_len, int16_t width, int16_t case_mode,
                 int16_t cursor, uint8_t edit_colour, uint8_t done_colour) {
    if (max_len < 1 || max_len > inp_max_text || std::strlen(initial) > size_t(inp_max_text))
        return 1;
    inp_edit e;
    e.max = max_len;
    // The caller's buffer holds max_len + 1 bytes: a longer initial text is cut to fit it.
    const std::string start(initial, std::min(std::strlen(initial), size_t(max_len)));
    win_where(&e.row, &e.col);
    e.view = std::max(0, std::min(width - 1, inp_room(e.col)));
    e.text = start;
    e.cursor = std::min(std::max(int(cursor), 0), e.end_pos());
    inp_draw(e, '_', edit_colour, e.cursor);

    bool first = true;
    int16_t result = 1;
    for (;;) {
        ad_cursor_shape(2);
        int16_t key = 0;
        int16_t command = key_command(&key);
        ad_cursor_shape(0);
        int k = inp_fold(key, case_mode);
        int len = int(e.text.size());
        bool done = false;
        switch (command) {
        case cmd::character:
            if (first && e.cursor == 0) {  // the first key types the old text over
                e.cut = e.text;
                e.text.clear();
            }
            if (e.full()) e.text.erase(size_t(e.cursor), 1);
            e.text.insert(size_t(e.cursor), 1, char(k));
            if (e.cursor < e.max - 1) ++e.cursor;
            break;
        case cmd::enter:
            result = 0;
            done = true;
            break;
        case cmd::left:
            if (e.cursor > 0) --e.cursor;
            break;
        case cmd::right:
            if (e.cursor < len && e.cursor < e.max - 1) ++e.cursor;
            break;
        case cmd::word_right: {
            int p = e.cursor;
            while (p < len && inp_alnum(e.text[size_t(p)])) ++p;
            while (p < len && !inp_alnum(e.text[size_t(p)])) ++p;
            e.cursor = std::min(p, e.end_pos());
            break;
        }
        case cmd::word_left: {
            int p = e.cursor;
            while (p > 0 && !inp_alnum(e.text[size_t(p - 1)])) --p;
            while (p > 0 && inp_alnum(e.text[size_t(p - 1)])) --p;
            e.cursor = p;
            break;
        }
        case cmd::home: e.cursor = 0; break;
        case cmd::end: e.cursor = e.end_pos(); break;
        case cmd::del:
            if (e.cursor < len) e.text.erase(size_t(e.cursor), 1);
            break;
        case cmd::backspace:
            if (e.cursor > 0) e.text.erase(size_t(--e.cursor), 1);
            break;
        case cmd::delete_line:
            e.cut = e.text;
            e.text.clear();
            e.cursor = 0;
            break;
        case cmd::delete_to_end:
            if (e.cursor < len) {
                e.cut = e.text.substr(size_t(e.cursor));
                e.text.erase(size_t(e.cursor));
            }
            break;
        case cmd::delete_to_start:
            if (e.cursor > 0) {
                e.cut = e.text.substr(0, size_t(e.cursor));
                e.text.erase(0, size_t(e.cursor));
                e.cursor = 0;
            }
            break;
        case cmd::paste:
            if (len + int(e.cut.size()) <= e.max) e.text.insert(size_t(e.cursor), e.cut);
            break;
        case cmd::esc:
            e.text = start;
            done = true;
            break;
        case cmd::f3:
            e.text = std::string(inp.history).substr(0, size_t(e.max));
            e.cursor = e.end_pos();
            break;
        default: break;  // Up, Down, Tab, other function keys: nothing
        }
        first = false;
        if (done) break;
        inp_draw(e, '_', edit_colour, e.cursor);
    }
    inp_draw(e, ' ', done_colour, 0);
    std::memcpy(out, e.text.c_str(), e.text.size() + 1);
    if (result == 0) {
        size_t n = std::min(e.text.size(), size_t(inp_history_size));
        std::memcpy(inp.history, e.text.data(), n);
        inp.history[n] = '\0';
    }
    return result;
}
