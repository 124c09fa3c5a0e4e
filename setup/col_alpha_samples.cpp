// The text-screen editor's samples: three sample masks (mode 0) or a sample error box and help
// box (mode 1), and the redrawing of their parts in the colour being tried.
#include <string>

#include "drivers/drv.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "setup/col.h"

namespace {

// One sample window of mode 0: its id, title message, position and size.
struct col_sample_window {
    int16_t id;
    uint16_t title;
    int16_t row, column, rows, columns;
    uint8_t shadow;
};
constexpr col_sample_window col_mask_windows[3] = {
    {2, 18, 14, 1, 12, 80, 0}, {3, 25, 15, 29, 9, 48, 1}, {4, 31, 16, 50, 6, 23, 1}};

// A message at an absolute position.
struct col_text {
    uint16_t msg;
    int16_t row, column;
};
// Per set the texts drawn in its word 0 (text), 1 (field) and 2 (current field).
struct col_set_texts {
    col_text text[3];
    int text_count;
    col_text field[2];
    int field_count;
    col_text current;
};
constexpr col_set_texts col_mask_texts[3] = {
    {{{22, 16, 3}, {23, 18, 3}, {24, 20, 3}}, 3, {{19, 18, 14}, {20, 20, 14}}, 2, {21, 22, 12}},
    {{{26, 16, 31}, {27, 18, 31}, {28, 20, 31}}, 3, {{29, 18, 48}}, 1, {30, 20, 48}},
    {{{32, 18, 54}, {33, 20, 54}}, 2, {{34, 18, 66}}, 1, {35, 20, 66}}};

void col_write(const col_text& t, int16_t attr) {
    ad_write_str(t.row, t.column, attr, col_message(t.msg).c_str());
}
void col_recolour(int row, int column, int rows, int columns, int attr) {
    ad_fill_rect(row, column, rows, columns, 0, attr);
}

// The column where a window of this position and width shows a title.
int16_t col_title_column(int16_t left, int16_t width, const std::string& title) {
    return int16_t(left + (width - int(title.size())) / 2);
}

void col_fields(int set, int16_t attr) {
    for (int i = 0; i < col_mask_texts[set].field_count; ++i)
        col_write(col_mask_texts[set].field[i], attr);
}

// The frame and title of a mode 0 sample window drawn again in an attribute.
void col_mask_frame(int set, int16_t attr) {
    const col_sample_window& w = col_mask_windows[set];
    ad_frame(w.row, w.column, w.rows, w.columns, 2, attr);
    const std::string title = col_message(w.title);
    ad_write_str(w.row, col_title_column(w.column, w.columns, title), attr, title.c_str());
}

// Error box sample: window 2 at row 14, column 1, 12 rows by 40 columns.
constexpr int16_t col_err_row = 14, col_err_col = 1, col_err_rows = 12, col_err_cols = 40;
constexpr col_text col_err_text{50, 19, 16};
constexpr col_text col_help_status{45, 15, 41}, col_help_keys{46, 25, 41};
constexpr col_text col_help_text{47, 20, 50}, col_help_marked{48, 21, 50};

void col_err_title(int16_t attr) {
    const std::string title = col_message(49);
    ad_write_str(col_err_row, col_title_column(col_err_col, col_err_cols, title), attr,
                 title.c_str());
}

}  // namespace

void col_draw_mask_samples() {
    const cnf_colour_store& c = cnf.colours;
    for (int s = 0; s < 3; ++s) {
        cnf.set_current = int16_t(s);
        const col_sample_window& w = col_mask_windows[s];
        const uint8_t text = uint8_t(c.mask_set[s][0]);
        win_open_ex(w.id, col_message(w.title).c_str(), text, 2, text, text, w.row, w.column,
                    w.rows, w.columns, w.shadow);
        for (int i = 0; i < col_mask_texts[s].text_count; ++i)
            col_write(col_mask_texts[s].text[i], c.mask_set[s][0]);
        col_fields(s, c.mask_set[s][1]);
        col_write(col_mask_texts[s].current, c.mask_set[s][2]);
    }
}

void col_apply_mask_colour() {
    const int16_t item = col.selected_item;
    if (item < 0 || item > 8) return;
    const int set = item / 3;
    cnf.set_current = int16_t(set);
    const int16_t a = col.sample_attr;
    const int16_t* words = cnf.colours.mask_set[set];
    const col_set_texts& t = col_mask_texts[set];
    switch (item % 3) {
    case 0:
        // The parts of the window's inside that the windows in front of it and their shadows
        // leave visible.
        if (set == 0) {
            col_recolour(15, 2, 10, 27, a);
            col_recolour(15, 77, 1, 2, a);
            col_recolour(15, 79, 10, 1, a);
            col_recolour(24, 29, 1, 2, a);
            col_mask_frame(0, a);
        } else if (set == 1) {
            col_recolour(16, 30, 8, 20, a);
            col_recolour(16, 73, 1, 2, a);
            col_recolour(16, 75, 8, 1, a);
            col_recolour(22, 50, 1, 2, a);
            col_mask_frame(1, a);
        } else {
            col_recolour(16, 50, 6, 23, a);
            for (int i = 0; i < t.text_count; ++i) col_write(t.text[i], a);
        }
        col_fields(set, words[1]);
        col_write(t.current, words[2]);
        break;
    case 1: col_fields(set, a); break;
    case 2: col_write(t.current, a); break;
    }
    cnf.colours.mask_set[set][item % 3] = a;
}

void col_draw_errhelp_samples() {
    const cnf_colour_store& c = cnf.colours;
    win_open_ex(2, col_message(49).c_str(), uint8_t(c.err_row[2]), 2, uint8_t(c.err_row[0]),
                uint8_t(c.err_row[1]), col_err_row, col_err_col, col_err_rows, col_err_cols, 0);
    col_write(col_err_text, c.err_row[1]);
    const std::string title = col_message(44);
    if (title.size() > 40) return;
    // The help box is drawn straight on the black backdrop.
    col_write(col_help_status, c.help_row[2]);
    col_write(col_help_keys, c.help_row[2]);
    col_recolour(16, 41, 9, 40, c.help_row[0]);
    col_recolour(14, 41, 2, 40, c.help_row[2]);
    col_recolour(25, 41, 1, 40, c.help_row[2]);
    ad_write_str(14, 41 + 20 - int(title.size()) / 2, c.help_row[2], title.c_str());
    col_write(col_help_text, c.help_row[0]);
    col_write(col_help_marked, c.help_row[1]);
}

void col_apply_errhelp_colour() {
    cnf_colour_store& c = cnf.colours;
    const int16_t a = col.sample_attr;
    int16_t* word = col_item_word();
    if (!word) return;
    switch (col.selected_item) {
    case 0:
        ad_frame(col_err_row, col_err_col, col_err_rows, col_err_cols, 2, a);
        col_err_title(c.err_row[2]);
        col_write(col_err_text, c.err_row[1]);
        break;
    case 1:
        ad_frame(col_err_row, col_err_col, col_err_rows, col_err_cols, 2, c.err_row[0]);
        col_err_title(a);
        col_write(col_err_text, c.err_row[1]);
        break;
    case 2: col_recolour(15, 2, 10, 38, a); break;
    case 3:
        col_write(col_help_status, a);
        col_write(col_help_keys, a);
        col_recolour(14, 41, 2, 40, a);
        col_recolour(25, 41, 1, 40, a);
        col_recolour(16, 41, 9, 40, c.help_row[0]);
        col_write(col_help_text, c.help_row[0]);
        col_write(col_help_marked, c.help_row[1]);
        break;
    case 4:
        col_recolour(16, 41, 9, 40, a);
        col_write(col_help_text, a);
        col_write(col_help_marked, c.help_row[1]);
        break;
    case 5: col_write(col_help_marked, a); break;
    }
    *word = a;
}
