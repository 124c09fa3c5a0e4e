// Fills, scrolls, titles and queries of the top window.
#include <cstring>
#include <string>
#include "drivers/drv.h"
#include "drivers/win_internal.h"

namespace {

// Clamps a rectangle to an interior of ir rows by ic columns; false when nothing of it is left.
bool win_clip(int ir, int ic, int16_t& row, int16_t& col, int16_t& rows, int16_t& cols) {
    row = static_cast<int16_t>(win_clamp(row, 1, ir));
    col = static_cast<int16_t>(win_clamp(col, 1, ic));
    rows = static_cast<int16_t>(win_clamp(rows, 0, ir - row + 1));
    cols = static_cast<int16_t>(win_clamp(cols, 0, ic - col + 1));
    return rows > 0 && cols > 0;
}

}  // namespace

void win_fill(int16_t row, int16_t col, int16_t rows, int16_t cols, char c, uint8_t colour) {
    win_record* w = win_top();
    if (!w) {
        ad_fill_rect(row, col, rows, cols, c, colour);
        return;
    }
    if (!win_clip(win_inner_rows(w), win_inner_cols(w), row, col, rows, cols)) return;
    ad_fill_rect(win_screen_row(w, row), win_screen_col(w, col), rows, cols, c, colour);
}

void win_scroll_rect(int16_t row, int16_t col, int16_t rows, int16_t cols, int16_t lines) {
    win_record* w = win_top();
    if (!w) {
        // The bare screen scrolls only the rectangle asked for, so a caller that scrolls its
        // text area leaves the status and prompt rows around it alone.
        if (!win_clip(win_last_row, win_last_col, row, col, rows, cols)) return;
        ad_scroll_rect(row, col, rows, cols, lines, 7);
        return;
    }
    if (!win_clip(win_inner_rows(w), win_inner_cols(w), row, col, rows, cols)) return;
    ad_scroll_rect(win_screen_row(w, row), win_screen_col(w, col), rows, cols, lines,
                   w->fill_colour);
}

void win_scroll(int16_t lines) {
    win_record* w = win_top();
    if (!w) {
        win_scroll_rect(win_first_row, win_first_col, win_last_row, win_last_col, lines);
        return;
    }
    win_scroll_rect(1, 1, win_inner_rows(w), win_inner_cols(w), lines);
}

void win_title(uint8_t colour, const char* title) {
    win_record* w = win_top();
    if (!w || !w->frame_style) return;
    // The title may be the record's own; copy it through a temporary.
    std::string text(title ? title : "");
    if (text.size() > 50) text.resize(50);
    std::memcpy(w->title, text.c_str(), text.size() + 1);
    w->title_colour = colour;
    ad_frame(w->top, w->left, w->height, w->width, w->frame_style, w->frame_colour);
    const int room = w->width - 2;
    if (room <= 0 || text.empty()) return;
    if (static_cast<int>(text.size()) > room) text.resize(static_cast<size_t>(room));
    const int len = static_cast<int>(text.size());
    ad_write_str(w->top, w->left + (w->width - len) / 2, colour, text.c_str());
}

int16_t win_query(int16_t code) {
    const win_record* w = win_top();
    if (!w) {
        switch (code) {
        case 1: return -1;
        case 2:
        case 3:
        case 4: return 7;
        case 8: return win_last_row;
        case 9: return win_last_col;
        default: return 0;
        }
    }
    switch (code) {
    case 1: return w->id;
    case 2: return w->title_colour;
    case 3: return w->frame_colour;
    case 4: return w->fill_colour;
    case 5: return w->frame_style;
    case 6: return w->top;
    case 7: return w->left;
    case 8: return w->height;
    case 9: return w->width;
    default: return 0;
    }
}
