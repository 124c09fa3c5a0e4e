// The text-screen colour editor: the palette of 128 attributes, its cell marker, the pointer
// mapped to the cell under it, the item list and the pick on the palette.
#include <string>
#include <vector>

#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "platform/key_codes.h"
#include "setup/col.h"

namespace {

constexpr uint16_t col_msg_title = 6;
// Per mode the first message of the item list and its count; the last item leaves.
struct col_items {
    uint16_t first, count;
};
constexpr col_items col_item_table[2] = {{7, 11}, {36, 8}};
constexpr int16_t col_leave = 99;

// Code page 437 frame characters.
constexpr int16_t col_tl = 0xDA, col_tr = 0xBF, col_bl = 0xC0, col_br = 0xD9, col_h = 0xC4,
                  col_v = 0xB3;

int16_t col_enter_code() { return dg_get_param(2); }
int16_t col_cancel_code() { return dg_get_param(1); }
bool col_is_button(int16_t b) { return b == col_enter_code() || b == col_cancel_code(); }

int16_t col_clamp(int16_t v, int16_t max) { return v < 0 ? int16_t(0) : v > max ? max : v; }

// Reads the grid until neither button is held; nothing when the last reading saw none, so that
// a press still to come is not taken away.
// A key under keyboard emulation is no button held down: nothing is read then.
void col_grid_release(int16_t last_buttons) {
    int16_t r = 0, c = 0, b = last_buttons;
    // Keys are not read here: a key that cancelled holds no button, and a key typed while a
    // button is let go is for the loop that comes next.
    while (dig.emulation == 0 && col_is_button(b)) col_pointer_grid(&r, &c, &b, false);
}

// The buttons of the last pointer step, as a held button to be let go.
int16_t col_held_buttons() { return dig.emulation ? int16_t(0) : dig.code; }

// The frame around a cell's centre, in the order the marker saves it.
struct col_around {
    int dr, dc;
    int16_t ch;
};
constexpr col_around col_marker[8] = {{-1, -1, col_tl}, {-1, 0, col_h}, {-1, 1, col_tr},
                                      {0, -1, col_v},   {0, 1, col_v},  {1, -1, col_bl},
                                      {1, 0, col_h},    {1, 1, col_br}};

}  // namespace

void col_put_char(int16_t row, int16_t column, int16_t attribute, int16_t character) {
    const char text[2] = {char(character), '\0'};
    ad_write_str(row, column, attribute, text);
}

void col_read_cell(int16_t row, int16_t column, uint8_t* attribute, uint8_t* character) {
    const uint16_t v = uint16_t(ad_read_cell(row, column));
    *attribute = uint8_t(v & 0xFF);
    *character = uint8_t(v >> 8);
}

void col_draw_palette() {
    for (int16_t c = 6; c <= 55; ++c) {
        col_put_char(2, c, 0x0F, col_h);
        col_put_char(11, c, 0x0F, col_h);
    }
    for (int16_t r = 3; r <= 10; ++r) {
        col_put_char(r, 5, 0x0F, col_v);
        col_put_char(r, 56, 0x0F, col_v);
    }
    col_put_char(2, 5, 0x0F, col_tl);
    col_put_char(2, 56, 0x0F, col_tr);
    col_put_char(11, 5, 0x0F, col_bl);
    col_put_char(11, 56, 0x0F, col_br);
    for (int b = 0; b < 8; ++b)
        for (int f = 0; f < 16; ++f) ad_write_str(b + 3, 3 * f + 7, 16 * b + f, " # ");
}

int16_t col_mark_cell(int16_t background, int16_t foreground, uint8_t on) {
    const int16_t row = int16_t(background + 3), column = int16_t(3 * foreground + 8);
    for (int i = 0; i < 8; ++i) {
        const int16_t r = int16_t(row + col_marker[i].dr), c = int16_t(column + col_marker[i].dc);
        if (on) {
            col_read_cell(r, c, &col.marker_attrs[i], &col.marker_chars[i]);
            col_put_char(r, c, int16_t((col.marker_attrs[i] & 0xF0) | 0x0F), col_marker[i].ch);
        } else {
            col_put_char(r, c, col.marker_attrs[i], col.marker_chars[i]);
        }
    }
    uint8_t attr = 0, ch = 0;
    col_read_cell(row, column, &attr, &ch);
    return attr;
}

int16_t col_emulated_key(int16_t* row, int16_t* column) {
    if (dg_key_ready() == 0) return 0;
    const int16_t k = dg_get_key();
    switch (k) {
    case key::up: --*row; break;
    case key::down: ++*row; break;
    case key::left: --*column; break;
    case key::right: ++*column; break;
    case key::enter:
    case key::esc: return k;
    default: break;  // read and dropped
    }
    return 0;
}

void col_pointer_grid(int16_t* row, int16_t* column, int16_t* buttons, bool keys) {
    const int16_t col_max = col.grid_max[0], row_max = col.grid_max[1];
    *buttons = 0;
    if (dig.emulation == 0) {
        dig_poll();
        if (dig.emulation == 0) {
            // The pointer is a screen cell: the grid cell is the one drawn under it (the item
            // on its row, the palette cell whose three characters it is on), held at the
            // grid's edge off it. Spreading the grid over the whole pointer range instead
            // would pick a cell other than the one the user points at.
            int16_t cell_row = 0, cell_col = 0;
            dig_cell(&cell_row, &cell_col);
            const col_grid_place& g = col.grid_place;
            const int step = g.step < 1 ? 1 : g.step;
            const int r = cell_row - g.top, c = cell_col - g.left;
            *row = col_clamp(int16_t(r < 0 ? -1 : r), row_max);
            *column = col_clamp(int16_t(c < 0 ? -1 : c / step), col_max);
            *buttons = dig.code;
            col.emu_row = *row;
            col.emu_col = *column;
            // The pointer works the editor, but Esc and Ctrl-C are its cancel button, so that
            // a user whose pointer does not reach the screen is not kept here. Other keys mean
            // nothing here and are dropped.
            if (keys && dg_key_ready() != 0) {
                const int16_t k = dg_get_key();
                if (k == key::esc || k == key::ctrl_c) *buttons = col_cancel_code();
            }
            return;
        }
    }
    // Keyboard emulation: the keys are read here, so none is pushed back to come round again.
    const int16_t k = col_emulated_key(&col.emu_row, &col.emu_col);
    if (k == key::enter) *buttons = col_enter_code();
    if (k == key::esc) *buttons = col_cancel_code();
    col.emu_row = col_clamp(col.emu_row, row_max);
    col.emu_col = col_clamp(col.emu_col, col_max);
    *row = col.emu_row;
    *column = col.emu_col;
}

int16_t col_item_menu(const std::vector<std::string>& texts) {
    const int16_t count = int16_t(texts.size());
    for (int16_t i = 0; i < count; ++i) ad_write_str(2 + i, 60, 0x0F, texts[size_t(i)].c_str());
    col.grid_max[1] = int16_t(count - 1);
    col.grid_place = {2, 60, 40};
    // A button still held from the menu is no choice.
    col_grid_release(col_held_buttons());
    int16_t row = 0, column = 0, buttons = 0;
    col_pointer_grid(&row, &column, &buttons);
    int16_t current = row;
    if (texts[size_t(current)].empty() && current < count - 1) ++current;
    ad_write_str(2 + current, 60, 0x70, texts[size_t(current)].c_str());
    col.selected_item = current;
    while (!col_is_button(buttons)) {
        col_pointer_grid(&row, &column, &buttons);
        if (!texts[size_t(row)].empty() && row != current) {
            ad_write_str(2 + current, 60, 0x0F, texts[size_t(current)].c_str());
            ad_write_str(2 + row, 60, 0x70, texts[size_t(row)].c_str());
            current = row;
            col.selected_item = current;
        }
    }
    const int16_t result =
        (col.selected_item == count - 1 || buttons == col_cancel_code()) ? col_leave : row;
    col_grid_release(buttons);
    return result;
}

void col_item_loop() {
    const col_items& items = col_item_table[col.editor_mode == 0 ? 0 : 1];
    std::vector<std::string> texts;
    for (uint16_t i = 0; i < items.count; ++i)
        texts.push_back(col_message(uint16_t(items.first + i)));
    for (;;) {
        if (col_item_menu(texts) == col_leave) return;
        // A pick that is started counts as a change, whatever it ends with.
        col.changed = 1;
        col_pick_colour();
    }
}

int16_t* col_item_word() {
    cnf_colour_store& c = cnf.colours;
    const int16_t i = col.selected_item;
    if (col.editor_mode == 0) return (i >= 0 && i <= 8) ? &c.mask_set[i / 3][i % 3] : nullptr;
    switch (i) {
    case 0: return &c.err_row[0];
    case 1: return &c.err_row[2];
    case 2: return &c.err_row[1];
    case 3: return &c.help_row[2];
    case 4: return &c.help_row[0];
    case 5: return &c.help_row[1];
    default: return nullptr;
    }
}

int16_t col_item_value() {
    if (col.editor_mode == 0 && col.selected_item >= 0 && col.selected_item <= 8)
        cnf.set_current = int16_t(col.selected_item / 3);
    const int16_t* w = col_item_word();
    return w ? *w : cnf_current_colour(1);
}

void col_pick_colour() {
    col.grid_max[1] = 7;
    col.grid_place = {3, 7, 3};
    const int16_t old = col_item_value();
    col_grid_release(col_held_buttons());
    bool marked = false;
    int16_t mr = -1, mc = -1, row = 0, column = 0, buttons = 0;
    const auto apply = [] {
        if (col.editor_mode == 0)
            col_apply_mask_colour();
        else
            col_apply_errhelp_colour();
    };
    while (!col_is_button(buttons)) {
        col_pointer_grid(&row, &column, &buttons);
        if (row != mr || column != mc) {
            if (marked) col.sample_attr = uint8_t(col_mark_cell(mr, mc, 0));
            col.sample_attr = uint8_t(col_mark_cell(row, column, 1));
            marked = true;
            mr = row;
            mc = column;
            apply();
        }
    }
    if (buttons == col_cancel_code()) {
        col.sample_attr = uint8_t(old);
        apply();
        // The samples are drawn from the low byte; the word itself gets back all it held.
        if (int16_t* w = col_item_word()) *w = old;
    }
    col_grid_release(buttons);
    if (marked) col_mark_cell(mr, mc, 0);
}

void col_alpha_editor() {
    if (win_open(win_id_status, "", 0, 0, 0, 0, 1, 1, 25, 80) != 0) return;
    const std::string title = col_message(col_msg_title);
    ad_write_str(1, 40 - int(title.size()) / 2, 0x0F, title.c_str());
    col_draw_palette();
    if (col.editor_mode == 0)
        col_draw_mask_samples();
    else
        col_draw_errhelp_samples();
    col_item_loop();
    for (int16_t id = col.editor_mode == 0 ? 4 : 2; id >= 1; --id) win_close(id);
    cnf.set_current = 0;
}
