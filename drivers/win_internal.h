// Shared pieces of the window routines: the top window, interior geometry, clamping.
#pragma once
#include <cstdint>
#include "drivers/win.h"

// The top window, or null with no window open.
inline win_record* win_top() { return win.count > 0 ? win.stack[win.count - 1] : nullptr; }

// Interior size: the frame takes one cell on each side.
inline int16_t win_inner_rows(const win_record* w) {
    return static_cast<int16_t>(w->frame_style ? w->height - 2 : w->height);
}
inline int16_t win_inner_cols(const win_record* w) {
    return static_cast<int16_t>(w->frame_style ? w->width - 2 : w->width);
}
// Screen position of interior row r / column c.
inline int16_t win_screen_row(const win_record* w, int r) {
    return static_cast<int16_t>(w->frame_style ? w->top + r : w->top + r - 1);
}
inline int16_t win_screen_col(const win_record* w, int c) {
    return static_cast<int16_t>(w->frame_style ? w->left + c : w->left + c - 1);
}
// Clamps v to lo..hi; an upper limit below the lower one gives the lower.
inline int win_clamp(int v, int lo, int hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}
// Raises a window even while ten are open (closing and clearing need it on top).
void win_raise_any(int16_t id);

// Shows a window that win_open_ex has just put on the stack. A replaceable routine: each
// program links one variant of it (the converters' animates the window growing, swap/; the
// set-up tools' never animates).
void win_open_show(int16_t id);
