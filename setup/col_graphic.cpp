// The graphics-screen colour editor: two groups of four rows of colour boxes for the status
// line (top) and the command line (bottom), their sample lines, and the pick by pointer.
#include <cmath>
#include <string>

#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/ui.h"
#include "forms/cnf.h"
#include "platform/key_codes.h"
#include "setup/col.h"
#include "setup/sys.h"

namespace {

// Graphics settings and inquiries of the editor.
constexpr int16_t gr_mode = 221, gr_colour = 222;
constexpr int16_t gr_alt_size_a = 234, gr_alt_size_b = 235;
constexpr int16_t gr_mode_set = 2, gr_mode_xor = 3, gr_mode_highlight = 4;
constexpr uint16_t gr_msg_leave = 65;
constexpr int16_t gr_emu_leave_row = 8;

// Rows 0 to 3 belong to the status line and 4 to 7 to the command line; within a group, row % 4
// then picks the word and nibble.
int16_t* gr_row_words(int16_t row) { return row < 4 ? cnf.colours.stat_row : cnf.colours.cmd_row; }

void gr_line(int x1, int y1, int x2, int y2) {
    gd_fn15(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), 0);
}

void gr_text(int x, int y, int16_t highlight, const std::string& text) {
    gd_fn19(int16_t(x), int16_t(y), highlight, text.c_str(), col.gr.scale);
}

// The leave text, highlighted while the pointer is in the leave area.
void gr_leave_text(int16_t highlight) {
    const col_gr_layout& g = col.gr;
    gd_set_param(gr_colour, 7);
    gd_set_param(gr_mode, gr_mode_highlight);
    gr_text(g.x0, 2 * g.y0 + 20, highlight, col_message(gr_msg_leave));
    gd_set_param(gr_mode, gr_mode_set);
}

// Under keyboard emulation one key moves the box cell (arrows), presses (Enter) or leaves
// (Esc: true); the position is the centre of the cell's box, or inside the leave area.
bool gr_emulated_step(int16_t* x, int16_t* y, bool* enter) {
    const col_gr_layout& g = col.gr;
    // The cell lives in col, so it is kept from one call to the next. On Esc the outputs stay as
    // the caller set them.
    const int16_t k = col_emulated_key(&col.gr_emu_row, &col.gr_emu_box);
    if (k == key::esc) return true;
    *enter = k == key::enter;
    // Rows run from 0 to 8, where 8 stands for the leave area and has no boxes; boxes run from 1
    // to 8, as index 0 means no box.
    if (col.gr_emu_row < 0) col.gr_emu_row = 0;
    if (col.gr_emu_row > gr_emu_leave_row) col.gr_emu_row = gr_emu_leave_row;
    if (col.gr_emu_box < 1) col.gr_emu_box = 1;
    if (col.gr_emu_box > 8) col.gr_emu_box = 8;
    *x = int16_t((g.box_left[col.gr_emu_box] + g.box_right[col.gr_emu_box]) / 2);
    // The leave area is tested as y > 2 * y0, so the added 1 keeps the position inside it even
    // when the strip's half height comes to 0. With height 480 and y0 220 this gives 440 + 20 + 1
    // = 461.
    if (col.gr_emu_row == gr_emu_leave_row)
        *y = int16_t(2 * g.y0 + (g.height - 2 * g.y0) / 2 + 1);
    else
        *y = int16_t((g.row_top[col.gr_emu_row] + g.row_bottom[col.gr_emu_row]) / 2);
    return false;
}

}  // namespace

void col_gr_geometry() {
    col_gr_layout& g = col.gr;
    gd_set_param(gr_mode, gr_mode_set);
    gd_set_param(gr_colour, 0);
    // A nonzero inquiry 231 selects the size from 231 and 232 and turns both alternate size
    // settings on; col_gr_end sets them back to 0.
    if (gd_get_param(231) != 0) {
        g.width = gd_get_param(231);
        g.height = gd_get_param(232);
        gd_set_param(gr_alt_size_a, 1);
        gd_set_param(gr_alt_size_b, 1);
    } else {
        g.width = gd_get_param(200);
        g.height = gd_get_param(201);
    }
    // The scale comes first, since x0 and y0 use it, and dy uses y0. A 640 by 480 screen gives
    // scale 1, x0 280, y0 220, dx 64 and dy 36, which leaves a strip of 40 lines below 2 * y0 for
    // the leave text.
    g.scale = g.height >= 800 ? 2 : 1;
    g.x0 = int16_t(g.width / 2 - 40 * g.scale);
    g.y0 = int16_t(g.height / 2 - 20 * g.scale);
    g.dx = int16_t(g.width / 10);
    g.dy = int16_t(g.y0 / 6);
}

void col_gr_frame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t n) {
    // The first rectangle lies 2 outside the given corners and each further one lies 1 more
    // outside, so n = 2 draws at distances 2 and 3.
    int a = x1 - 2, b = y1 - 2, c = x2 + 2, d = y2 + 2;
    for (int i = 0; i < n; ++i) {
        gr_line(a, b, a, d);
        gr_line(a, d, c, d);
        gr_line(c, d, c, b);
        gr_line(c, b, a, b);
        --a, --b, ++c, ++d;
    }
}

void col_gr_palette_row(int16_t y1, int16_t y2) {
    col_gr_layout& g = col.gr;
    // The horizontal layout depends only on the screen size, so each row stores the same box edges
    // and a hit test on x needs no row. At width 640, scale 1 and dx 64, x starts at 224, step is
    // 46, box 1 spans 247 to 277 and box 8 spans 569 to 599.
    int x = 160 * g.scale + g.dx;
    const int step = (g.width - x) / 9;
    x += step / 2;
    for (int j = 1; j <= 7; ++j) {
        g.box_left[j] = int16_t(x);
        g.box_right[j] = int16_t(x + (2 * step) / 3);
        gd_set_param(gr_colour, int16_t(j));
        gd_fn17(int16_t(x), y1, g.box_right[j], y2, 1);
        x += step;
    }
    g.box_left[8] = int16_t(x);
    g.box_right[8] = int16_t(x + (2 * step) / 3);
    // Box 8 is outlined, not filled. Moving the corners in by 2 cancels the outset of
    // col_gr_frame, so the outline falls on the stored edges; its colour is the 7 left by the last
    // pass of the loop.
    col_gr_frame(int16_t(g.box_left[8] + 2), int16_t(y1 + 2), int16_t(g.box_right[8] - 2),
                 int16_t(y2 - 2), 1);
}

void col_gr_draw_group(int16_t title, int16_t first_row, int16_t y) {
    col_gr_layout& g = col.gr;
    gd_set_param(gr_colour, 7);
    gr_text(g.dx / 2, y - g.dy / 3, 0, col_message(uint16_t(title)));
    // With y = 36 and dy = 36 the first row is centred on 60 and spans 48 to 72, the next spans 84
    // to 108; the 12 lines between them belong to no row.
    int yr = y + (2 * g.dy) / 3;
    for (int k = 0; k < 4; ++k) {
        gd_set_param(gr_colour, 7);
        gr_text(g.dx, yr, 0, col_message(uint16_t(title + 1 + k)));
        g.row_top[first_row + k] = int16_t(yr - g.dy / 3);
        g.row_bottom[first_row + k] = int16_t(yr + g.dy / 3);
        col_gr_palette_row(g.row_top[first_row + k], g.row_bottom[first_row + k]);
        yr += g.dy;
    }
}

int16_t col_gr_row_nibble(int16_t row) {
    // A word holds two colours: 0x1F in w[0] gives 15 for row 0 and 1 for row 2.
    const int16_t* w = gr_row_words(row);
    switch (row % 4) {
    case 0: return int16_t(w[0] & 15);
    case 1: return int16_t(w[1] & 15);
    case 2: return int16_t((w[0] >> 4) & 15);
    default: return int16_t((w[2] >> 4) & 15);
    }
}

void col_gr_mark(int16_t row, int16_t nibble) {
    const col_gr_layout& g = col.gr;
    gd_set_param(gr_mode, gr_mode_xor);
    // A nibble not found in entries 1 to 7 of the order table is shown on box 8.
    int j = 8;
    for (int k = 1; k <= 7; ++k)
        if (col_gr_colour_order[k] == nibble) {
            j = k;
            break;
        }
    gd_set_param(gr_colour, 7);
    // Drawn in XOR mode, so a second call with the same row and nibble takes the mark away again.
    col_gr_frame(g.box_left[j], g.row_top[row], g.box_right[j], g.row_bottom[row], 2);
}

void col_gr_mark_all() {
    // To be run once on freshly drawn groups; a second run would erase the marks.
    for (int16_t r = 0; r < 8; ++r) col_gr_mark(r, col_gr_row_nibble(r));
}

int16_t col_gr_box_at(int16_t x) {
    for (int16_t j = 1; j <= 8; ++j)
        if (x >= col.gr.box_left[j] && x <= col.gr.box_right[j]) return j;
    // Both edges count as inside the box; 0 is free to mean a gap, as boxes start at 1.
    return 0;
}

int16_t col_gr_row_at(int16_t y) {
    for (int16_t r = 0; r < 8; ++r)
        if (y >= col.gr.row_top[r] && y <= col.gr.row_bottom[r]) return r;
    return -1;
}

void col_gr_apply(int16_t x, int16_t y) {
    const int16_t box = col_gr_box_at(x);
    if (box == 0) return;
    const int16_t row = col_gr_row_at(y);
    if (row >= 0) {
        // The old mark has to go while the words still hold the old colour, because its box is
        // found from them.
        col_gr_mark(row, col_gr_row_nibble(row));
        const int16_t n = col_gr_colour_order[box];
        int16_t* w = gr_row_words(row);
        // Each helper replaces one nibble and keeps the other: with n = 4, low turns 0x17 into
        // 0x14 and high turns it into 0x47.
        auto low = [n](int16_t& v) { v = int16_t((v & ~0x0F) | n); };
        auto high = [n](int16_t& v) { v = int16_t((v & ~0xF0) | (n << 4)); };
        switch (row % 4) {
        case 0: low(w[0]); break;
        case 1: low(w[1]); break;
        case 2:
            // Row 2 sets the high nibble of both text words, so they share it; col_gr_row_nibble
            // reads it back from w[0] alone.
            high(w[0]);
            high(w[1]);
            break;
        default: high(w[2]); break;
        }
        col_gr_mark(row, n);
    }
    col.changed = 1;
}

void col_gr_sample_status() {
    const int16_t* w = cnf.colours.stat_row;
    const std::string a = col_message(52), b = col_message(53);
    int column = 1;
    do {
        // The two blanks also move the column on when both messages are empty, so the loop ends.
        gt_puts_at(1, int16_t(column), w[2], "  ");
        column += 2;
        gt_puts_at(1, int16_t(column), w[0], a.c_str());
        column += int(a.size());
        gt_puts_at(1, int16_t(column), w[1], b.c_str());
        column += int(b.size());
    } while (column < 120);
}

void col_gr_sample_command() {
    const int16_t* w = cnf.colours.cmd_row;
    const std::string a = col_message(57), b = col_message(58);
    int column = 1;
    gt_puts_at(-1, 1, w[0], a.c_str());
    column += int(a.size());
    gt_puts_at(-1, int16_t(column), w[1], b.c_str());
    column += int(b.size());
    while (column < 120) {
        gt_puts_at(-1, int16_t(column), w[2], "          ");
        column += 10;
    }
}

int16_t col_gr_pick_loop() {
    const col_gr_layout& g = col.gr;
    // Maxima below 1 would divide by zero.
    const double fx = double(g.width) / (dig.x_max < 1 ? 1 : dig.x_max);
    const double fy = double(g.height) / (dig.y_max < 1 ? 1 : dig.y_max);
    int16_t leave = 0, x = 0, y = 0;
    // The press that applied the last box, or opened the editor, is not a new press.
    if (dig.emulation == 0) sys_wait_buttons_up();
    for (;;) {
        bool enter = false;
        if (dig.emulation == 0) dig_poll();
        // Tested again because the poll may have changed it; the same pass then goes on to the
        // keys.
        if (dig.emulation == 0) {
            // The pointer works the editor, but Esc and Ctrl-C still leave it, as the leave
            // area does: a user whose pointer does not reach that area is not kept there.
            // Other keys mean nothing here and are dropped.
            if (dg_key_ready() != 0) {
                const int16_t k = dg_get_key();
                if (k == key::esc || k == key::ctrl_c) {
                    gd_fn23();
                    return 1;
                }
            }
            x = int16_t(std::trunc(dig.x * fx));
            // The pointer's y grows upwards and the screen's downwards: with height 480 and y_max
            // 1000, a reading of 250 becomes 480 - 120 = 360.
            y = int16_t(std::trunc(g.height - dig.y * fy));
            enter = dig.enter != 0;
        } else if (gr_emulated_step(&x, &y, &enter)) {
            gd_fn23();
            return 1;
        }
        scr_cursor_at(x, y);
        // True only when the pointer has crossed the border since the last pass, so the leave text
        // is redrawn once per crossing and not on every poll.
        if ((y > 2 * g.y0) != (leave != 0)) {
            leave = int16_t(leave ^ 1);
            gr_leave_text(leave);
        }
        if (enter) break;
    }
    // Each way out of the loop makes this call, here before col_gr_apply redraws any marks; a new
    // exit needs it too.
    gd_fn23();
    if (y > 2 * g.y0) return 1;
    col_gr_apply(x, y);
    return 0;
}

void col_gr_end(int16_t switched) {
    gd_set_param(gr_alt_size_a, 0);
    gd_set_param(gr_alt_size_b, 0);
    gd_fn46(col_logo_bitmap[1].data());
    if (switched != 0) ui_text_screen_on();
}

void col_graphic_editor() {
    // Through the library's screen switch, so that a dialog raised on the way knows the text
    // screen is hidden and shows itself there.
    const int16_t switched = gd_get_param(105);
    if (switched != 0) ui_text_screen_off(1);
    gd_fn6();
    gd_fn5(0);
    gd_fn46(col_logo_bitmap[0].data());
    gd_fn14(0);
    // The order matters: the groups need the geometry, and the marks need the row and box edges
    // that drawing the groups stores.
    col_gr_geometry();
    const col_gr_layout& g = col.gr;
    col_gr_draw_group(51, 0, g.dy);
    gr_line(0, g.y0, g.width, g.y0);
    col_gr_draw_group(56, 4, int16_t(g.y0 + g.dy));
    col_gr_mark_all();
    gd_set_param(gr_colour, 7);
    gr_line(0, 2 * g.y0, g.width, 2 * g.y0);
    gr_text(g.x0, 2 * g.y0 + 20, 0, col_message(gr_msg_leave));
    // The sample lines are drawn again after each press that does not leave, so they show the
    // words as the pick left them.
    do {
        col_gr_sample_status();
        col_gr_sample_command();
    } while (col_gr_pick_loop() != 1);
    col_gr_end(switched);
}
