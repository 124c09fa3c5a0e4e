// Opening, activating, raising and closing text windows: the window stack.
#include <algorithm>
#include <cstring>
#include <new>
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win_internal.h"

// Keeps the open windows in a stack of heap records, each with a buffer the size of its screen
// area. While a window is shown, its buffer holds the cells beneath; swapping the two takes it
// off, and swapping again puts it back. Opening saves the cells, pushes the record and then draws.
// Raising and closing rely on those swaps, which give the right cells only when overlapping
// windows come off from the top down and return from the bottom up.
win_state win;

namespace {

// Exchanges a window's saved area with its buffer: takes it off the screen or puts it back.
void win_swap(const win_record* w) {
    ad_swap_rect(w->top, w->left, w->saved_rows, w->saved_cols, w->save);
}

// Two windows overlap when their saved areas share a cell.
bool win_overlap(const win_record* a, const win_record* b) {
    // Each end is exclusive: an area of 3 rows from row 1 does not overlap one starting at row 4,
    // since 4 < 1 + 3 is false.
    return a->top < b->top + b->saved_rows && b->top < a->top + a->saved_rows &&
           a->left < b->left + b->saved_cols && b->left < a->left + a->saved_cols;
}

// The growing box of a window being opened; about 40 delay units whatever the size.
void win_animate(const win_record* w) {
    // d and e are the box's distances from the window's edges, shrinking to 0. A window of 11 by
    // 21 starts at d = 5, e = 10 and takes 10 steps with a pause of 4 each.
    int d = (w->height - 1) / 2;
    int e = (w->width - 1) / 2;
    const int d0 = d, e0 = e;
    const int steps = std::max(d, e);
    const int16_t pause = static_cast<int16_t>(steps ? 40 / steps : 1);
    const double s = steps ? static_cast<double>(steps) : 1.0;
    double rd = d, re = e;
    int rows = 2, cols = 2;
    while (d != 0 || e != 0) {
        gd_delay(pause);
        win_fill(static_cast<int16_t>(d), static_cast<int16_t>(e), static_cast<int16_t>(rows),
                 static_cast<int16_t>(cols), ' ', w->fill_colour);
        if (w->frame_style && rows > 2 && cols > 2) {
            ad_frame(w->top + d, w->left + e, rows, cols, w->frame_style, w->frame_colour);
        }
        rd -= d0 / s;
        re -= e0 / s;
        // Rounding lets both distances reach 0 on the last step despite fractions lost in the
        // subtraction, which ends the loop. The full-size box is left for win_activate to draw.
        if (d != 0) d = static_cast<int>(rd + 0.5);
        if (e != 0) e = static_cast<int>(re + 0.5);
        rows = w->height - 2 * d;
        cols = w->width - 2 * e;
    }
}

// Moves the window at index p to the top; only overlapping windows are redrawn, inside one
// update bracket.
void win_raise_index(int16_t p) {
    win_record* w = win.stack[p];
    bool any = false;
    // With A, B, C from the bottom, all overlapping, raising A takes off C, B, A and puts back B,
    // C, A.
    for (int i = win.count - 1; i > p; --i) {
        if (!win_overlap(win.stack[i], w)) continue;
        if (!any) {
            ad_begin_update();
            any = true;
        }
        win_swap(win.stack[i]);
    }
    if (any) win_swap(w);
    for (int i = p; i < win.count - 1; ++i) win.stack[i] = win.stack[i + 1];
    win.stack[win.count - 1] = w;
    if (any) {
        for (int i = p; i < win.count - 1; ++i) {
            if (win_overlap(win.stack[i], w)) win_swap(win.stack[i]);
        }
        win_swap(w);
        ad_end_update();
    }
    // win_goto acts on the top window, so the stack must already be in its new order.
    win_goto(w->cursor_row, w->cursor_col);
}

}  // namespace

int16_t win_find(int16_t id) {
    // Searching from the top makes the topmost window win when several share an id.
    for (int i = win.count - 1; i >= 0; --i) {
        if (win.stack[i]->id == id) return static_cast<int16_t>(i);
    }
    return -1;
}

void win_raise_any(int16_t id) {
    int16_t p = win_find(id);
    if (p < 0 || p == win.count - 1) return;
    win_raise_index(p);
}

void win_raise(int16_t id) {
    // With ten open this returns without raising; closing and activating use win_raise_any to
    // avoid that limit.
    if (win.count >= win_max_open) return;
    win_raise_any(id);
}

int16_t win_activate(int16_t id, int16_t animate) {
    win_raise_any(id);
    if (win_find(id) < 0) return -1;
    win_record* w = win_top();
    if (animate && w->height < 24 && w->width < 79 && w->height > 1 && w->width > 1 &&
        w->height * w->width < 1000) {
        win_animate(w);
    }
    // The fill and title routines draw in the top window, which the raise above has made this one.
    win_fill(1, 1, win_inner_rows(w), win_inner_cols(w), ' ', w->fill_colour);
    win_title(w->title_colour, w->title);
    win_goto(1, 1);
    return 0;
}

int16_t win_open_ex(int16_t id, const char* title, uint8_t title_colour, uint8_t frame_style,
                    uint8_t frame_colour, uint8_t fill_colour, int16_t row, int16_t col,
                    int16_t height, int16_t width, uint8_t shadow) {
    // The shadow needs a free row below the window and two free columns to its right.
    const bool shade = shadow && row + height <= win_last_row && col + width < win_last_col;
    if (win.count >= win_max_open) return 1;
    if (row < win_first_row || row > win_last_row || col < win_first_col || col > win_last_col) {
        return 1;
    }
    if (height < 1 || width < 1) return 1;
    // A window reaching past the screen is cut to fit: row 20 with height 10 keeps 6 rows. Such a
    // window never has a shadow, because its size already failed the test above.
    height = std::min<int16_t>(height, static_cast<int16_t>(win_last_row - row + 1));
    width = std::min<int16_t>(width, static_cast<int16_t>(win_last_col - col + 1));

    void* mem_rec = mem_alloc(sizeof(win_record));
    if (!mem_rec) return 1;
    win_record* w = new (mem_rec) win_record;
    w->shadow = shade ? 1 : 0;
    w->saved_rows = static_cast<int16_t>(height + (shade ? 1 : 0));
    w->saved_cols = static_cast<int16_t>(width + (shade ? 2 : 0));
    w->save =
        static_cast<uint8_t*>(mem_alloc(static_cast<uint16_t>(w->saved_rows * w->saved_cols * 2)));
    // Nothing is on the stack or the screen yet, so freeing the record undoes the whole opening.
    if (!w->save) {
        w->~win_record();
        mem_free(mem_rec);
        return 1;
    }
    w->id = id;
    if (title) std::strncpy(w->title, title, sizeof w->title - 1);
    w->title[sizeof w->title - 1] = '\0';
    w->title_colour = title_colour;
    w->frame_style = frame_style;
    w->frame_colour = frame_colour;
    w->fill_colour = fill_colour;
    w->top = row;
    w->left = col;
    w->height = height;
    w->width = width;
    w->cursor_row = 1;
    w->cursor_col = 1;
    // The cells must be saved before anything is drawn, and the record pushed before
    // win_open_show, which gets only the id.
    ad_save_rect(row, col, w->saved_rows, w->saved_cols, w->save);
    win.stack[win.count++] = w;

    win_open_show(id);

    if (shade) {
        // Darken what lies under the shadow, keeping its characters.
        auto darken = [](int r, int c) {
            // The character is in the high byte and the colour in the low one. Masking with 7
            // drops background and brightness: 0x411F, an 'A' in colour 0x1F, is rewritten in
            // 0x07.
            uint16_t cell = static_cast<uint16_t>(ad_read_cell(r, c));
            ui_put_char(static_cast<int16_t>(r), static_cast<int16_t>(c),
                        static_cast<uint8_t>((cell & 0xFF) & 7), static_cast<char>(cell >> 8));
        };
        // For row 5, column 10, height 3, width 20 the shadow covers row 8 from column 12 to 31,
        // and columns 30 and 31 from row 6 to 8. The corner is darkened twice, which changes
        // nothing further.
        for (int c = col + 2; c <= col + width + 1; ++c) darken(row + height, c);
        for (int r = row + 1; r <= row + height; ++r) {
            darken(r, col + width);
            darken(r, col + width + 1);
        }
    }
    return 0;
}

int16_t win_open(int16_t id, const char* title, uint8_t title_colour, uint8_t frame_style,
                 uint8_t frame_colour, uint8_t fill_colour, int16_t row, int16_t col,
                 int16_t height, int16_t width) {
    return win_open_ex(id, title, title_colour, frame_style, frame_colour, fill_colour, row, col,
                       height, width, 0);
}

void win_close(int16_t id) {
    if (win_find(id) < 0) return;
    win_raise_any(id);
    // The window was raised first, so its buffer holds what belongs on the screen once it is gone,
    // shadow cells included.
    win_record* w = win.stack[--win.count];
    win.stack[win.count] = nullptr;
    win_swap(w);
    mem_free(w->save);
    w->~win_record();
    mem_free(w);
    if (win_record* t = win_top()) win_goto(t->cursor_row, t->cursor_col);
}

void win_clear(int16_t id) { win_activate(id, 0); }
