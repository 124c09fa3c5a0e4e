// Cursor and text output of the top window (of the whole screen with no window open).
#include <cstring>
#include <string>
#include "drivers/drv.h"
#include "drivers/win_internal.h"

// Positions outside the area are pulled to its nearest edge, not refused. With a window open, the
// clamped row and column go into its record, counted from 1 inside the window, and are then
// translated for the screen cursor. win_where reads the record back, so both must change together.
void win_goto(int16_t row, int16_t col) {
    if (win_record* w = win_top()) {
        w->cursor_row = static_cast<int16_t>(win_clamp(row, 1, win_inner_rows(w)));
        w->cursor_col = static_cast<int16_t>(win_clamp(col, 1, win_inner_cols(w)));
        ad_set_cursor(win_screen_row(w, w->cursor_row), win_screen_col(w, w->cursor_col));
        return;
    }
    ad_set_cursor(win_clamp(row, win_first_row, win_last_row),
                  win_clamp(col, win_first_col, win_last_col));
}

void win_where(int16_t* row, int16_t* col) {
    if (win_record* w = win_top()) {
        *row = w->cursor_row;
        *col = w->cursor_col;
        return;
    }
    ad_get_cursor(row, col);
}

namespace {

// Writes n characters of text at an interior position (a screen position with no window).
void win_write(int16_t row, int16_t col, uint8_t colour, const char* text, size_t n) {
    if (n == 0) return;
    // The driver call gets no length, so the piece is copied out to end in its own terminator.
    std::string piece(text, n);
    if (win_record* w = win_top()) {
        ad_write_str(win_screen_row(w, row), win_screen_col(w, col), colour, piece.c_str());
    } else {
        ad_write_str(row, col, colour, piece.c_str());
    }
}

int16_t win_rows_now() {
    win_record* w = win_top();
    return w ? win_inner_rows(w) : win_last_row;
}
int16_t win_cols_now() {
    win_record* w = win_top();
    return w ? win_inner_cols(w) : win_last_col;
}

}  // namespace

void win_puts_at(int16_t row, int16_t col, uint8_t colour, const char* text) {
    const int16_t rows = win_rows_now();
    const int16_t cols = win_cols_now();
    // A start outside an open window writes nothing and leaves the cursor alone.
    if (win_top() && (row < 1 || row > rows || col < 1 || col > cols)) return;
    int room = cols - col + 1;
    // Left of nothing: a column beyond the right edge has no room at all.
    if (room < 0) return;
    size_t rest = std::strlen(text);
    // An exact fit also wraps, leaving the cursor at column 1 of the following line. With 10
    // columns, 25 characters from column 8 go out as 3, 10, 10 and 2, and the cursor ends in
    // column 3.
    while (rest >= static_cast<size_t>(room)) {
        win_write(row, col, colour, text, static_cast<size_t>(room));
        text += room;
        rest -= static_cast<size_t>(room);
        if (row == rows) {
            win_scroll(1);
        } else {
            ++row;
        }
        col = 1;
        room = cols;
    }
    win_write(row, col, colour, text, rest);
    // Here rest is smaller than room, so the new column still lies within the line.
    win_goto(row, static_cast<int16_t>(col + rest));
}

void win_puts(uint8_t colour, const char* text) {
    int16_t row = 1, col = 1;
    win_where(&row, &col);
    win_puts_at(row, col, colour, text);
}

void win_putln(uint8_t colour, const char* text) {
    win_puts(colour, text);
    // The text may have wrapped or scrolled, so the row is asked for again.
    int16_t row = 1, col = 1;
    win_where(&row, &col);
    if (row >= win_rows_now()) {
        win_scroll(1);
        win_goto(row, 1);
    } else {
        win_goto(static_cast<int16_t>(row + 1), 1);
    }
}

void win_puts_center(int16_t row, uint8_t colour, const char* text) {
    int len = static_cast<int>(std::strlen(text));
    // With 80 columns and 10 characters this gives 70 / 2 + 1 = 36. A text wider than the line
    // starts at column 1 and wraps.
    int col = (win_cols_now() - len) / 2 + 1;
    if (col < 1) col = 1;
    win_puts_at(row, static_cast<int16_t>(col), colour, text);
}

void win_putc_at(int16_t row, int16_t col, uint8_t colour, char c) {
    const char text[2] = {c, '\0'};
    win_puts_at(row, col, colour, text);
}

void win_putc(uint8_t colour, char c) {
    const char text[2] = {c, '\0'};
    win_puts(colour, text);
}
