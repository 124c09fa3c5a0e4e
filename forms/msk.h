// Masks (forms): mask files, the program's field table, the input loop that runs a mask, field
// display and editing, and the choice popups.
#pragma once
#include <cstdint>
#include <span>

#include "drivers/keys.h"

// Sizes of the mask file.
constexpr int msk_dir_slots = 100;  // directory: one int16 id a record, -1 unused
constexpr int msk_max_lines = 25;
constexpr int msk_line_size = 81;  // 80 characters and a NUL
constexpr int msk_max_fields = 150;
constexpr int msk_record_size = 6 + msk_max_lines * msk_line_size + msk_max_fields * 4;  // 2631
constexpr int msk_text_size = 200;    // display texts are built in buffers of this size
constexpr int msk_popup_items = 100;  // a choice popup shows at most this many choices

// One field of a mask. Row and column come from the mask file; the rest from msk_def_field.
// The extras used depend on the type letter:
//   'S','s'  value: char buffer of at least max(width, max_len) + 1 bytes; max_len
//   'B','y'  value: uint8_t (0/1, or 'y'/'n')
//   'b'      value: uint8_t 0/1; letter_one, letter_zero
//   'C','c'  value: char; allowed (null or empty: any)
//   'i'      value: int16_t; imin, imax (either order)
//   'r'      value: double; rmin, rmax (either order)
//   'm'      value: uint8_t index; choices, choice_count
//   '?'      value: const char text of a list item
// Kind 'k' holds its value in the record itself (k_int, k_real or k_text).
struct msk_field {
    int16_t row = 0;
    int16_t col = 0;
    char kind = 'o';
    int16_t width = 0;
    const char* format = "";
    int16_t type = 0;  // type letter, or for kind '*' the button's command code
    void* value = nullptr;
    int16_t max_len = 0;
    char letter_one = 0;
    char letter_zero = 0;
    const char* allowed = nullptr;
    int16_t imin = 0, imax = 0;
    double rmin = 0, rmax = 0;
    const char* const* choices = nullptr;
    int16_t choice_count = 0;
    int16_t k_int = 0;
    double k_real = 0;
    char k_text[20] = {};
};

// The extras of msk_def_field: a record with only the type's extra data set, made by these
// helpers (msk_def_field takes everything but position, kind, width, format and type from it).
inline msk_field msk_text(char* value, int16_t max_len) {
    msk_field e;
    e.value = value;
    e.max_len = max_len;
    return e;
}
inline msk_field msk_flag(uint8_t* value) {
    msk_field e;
    e.value = value;
    return e;
}
inline msk_field msk_letters(uint8_t* value, char one, char zero) {
    msk_field e;
    e.value = value;
    e.letter_one = one;
    e.letter_zero = zero;
    return e;
}
inline msk_field msk_char(char* value, const char* allowed) {
    msk_field e;
    e.value = value;
    e.allowed = allowed;
    return e;
}
inline msk_field msk_int(int16_t* value, int16_t lo, int16_t hi) {
    msk_field e;
    e.value = value;
    e.imin = lo;
    e.imax = hi;
    return e;
}
inline msk_field msk_real(double* value, double lo, double hi) {
    msk_field e;
    e.value = value;
    e.rmin = lo;
    e.rmax = hi;
    return e;
}
inline msk_field msk_choice(uint8_t* value, const char* const* choices, int16_t count) {
    msk_field e;
    e.value = value;
    e.choices = choices;
    e.choice_count = count;
    return e;
}
inline msk_field msk_item(const char* text) {
    msk_field e;
    e.value = const_cast<char*>(text);
    return e;
}
inline msk_field msk_const_int(int16_t v) {
    msk_field e;
    e.k_int = v;
    return e;
}
inline msk_field msk_const_real(double v) {
    msk_field e;
    e.k_real = v;
    return e;
}
// A text constant: at most 19 characters are kept.
msk_field msk_const_text(const char* v);

// The dispatch rules a program runs its masks with. The converters and the file dialogs use
// the forms rules; the set-up tools an older set that treats action fields and Enter apart.
enum class msk_rules : uint8_t {
    forms,   // buttons and '?' items return their code; Enter toggles yes/no and choices
    colset,  // only '*' is a button; every 'a' returns -1; only the pointer's enter pushes 2018
    fkey,    // as colset, and a field of kind '?' counts as a button too
};

struct msk_state {
    msk_rules rules = msk_rules::forms;
    // Help for Shift-F1 in the loop: a topic of the help file, -1 none (no program sets one).
    int16_t help_topic = -1;
    char help_file[9] = {};
};
extern msk_state msk;

// ---- Mask files and field definitions ----------------------------------------------------
// Opens mask id of base name + ".BIN" (prefix A, else B), pushes the colour set, shows the text
// lines in window 0 and copies the field positions into the table (at most table.size()
// records; last still tells the mask's own last index). 0 ok; 2 not found; 4 read error, the id
// missing or a record outside the format; 1 the window was refused. Failures show the error box.
int16_t msk_open(const char* name, std::span<msk_field> table, int16_t id, int16_t* last,
                 int16_t row, int16_t col, int16_t height, int16_t width, int16_t set);
// msk_open on the whole screen with colour set 0.
int16_t msk_load(const char* name, std::span<msk_field> table, int16_t id, int16_t* last);
// Closes the topmost mask or popup window, switches back to the graphics screen when asked,
// pops the colour set.
void msk_close(int16_t switch_back);
// Opens an empty framed window for a popup in colour set `set` (clamped to the sets that
// exist); 0, or 1 when refused (nothing left open).
int16_t msk_popup_open(int16_t frame, int16_t row, int16_t col, int16_t height, int16_t width,
                       int16_t set);
// Fills table[index] except row and column. An 'i' field is at least 3 wide.
void msk_def_field(msk_field* table, int16_t index, char kind, int16_t width, const char* format,
                   int16_t type, const msk_field& extra = {});

// ---- Input loop ---------------------------------------------------------------------------
// Runs the open mask until a field or key ends it: 2000, a button's code, 63 or -1.
int16_t msk_run(msk_field* table, int16_t last, int16_t* current);
// One command of the loop; 1 when the loop must return *result.
int16_t msk_dispatch(msk_field* table, int16_t last, int16_t* index, int16_t command, int16_t key,
                     int16_t* direction, int16_t* result);
// Wraps the index and steps over fields that cannot be current; non-zero when it now differs
// from previous. With no selectable field it gives up after one round.
int16_t msk_normalize_index(const msk_field* table, int16_t last, int16_t* index, int16_t previous,
                            int16_t direction);
// The selectable field nearest to a screen cell (a row counts 40 columns; the first wins ties).
void msk_nearest_field(const msk_field* table, int16_t last, int16_t row, int16_t col,
                       int16_t* index);
// The field whose cells hold the screen cell; off every field, the nearest one.
void msk_pointer_field(const msk_field* table, int16_t last, int16_t row, int16_t col,
                       int16_t* index);
// One pointer poll and the cell it points at; non-zero when the pointer produced something
// (the pointer's own routine, under the name the lists know it by).
inline int16_t msk_pointer_cell(int16_t row, int16_t col, int16_t* out_row, int16_t* out_col) {
    return dig_pointer_cell(row, col, out_row, out_col);
}
// Shows the pointer mark (character 1) on the pointer cell (row, col) in mark_colour, or in
// the cell's own colour when mark_colour is below 0; waits until a key is waiting or the
// pointer produced something; restores the cell. True when a key is waiting; *new_row and
// *new_col get the pointer's cell.
bool msk_wait_input(int16_t row, int16_t col, int16_t mark_colour, int16_t* new_row,
                    int16_t* new_col);

// ---- Field display and editing ------------------------------------------------------------
// The value as text (at most msk_text_size - 1 characters): padded for display, plain for
// the editor's initial text.
void msk_format_value(const msk_field* table, int16_t index, char* out, int16_t padded);
// Copies the text, trims it (leading blanks when the format has '-', else trailing) and
// formats it with the format.
void msk_format_text(const char* format, const char* text, char* out);
void msk_draw_field(const msk_field* table, int16_t index, uint8_t colour);
void msk_draw_fields(const msk_field* table, int16_t last);
// 0 done, 1 abandoned.
int16_t msk_edit_field(msk_field* table, int16_t index);
// 1 when the text set a 'B', 'b' or 'y' field.
int16_t msk_parse_yes_no(const char* text, msk_field* table, int16_t index);

// ---- Choices ------------------------------------------------------------------------------
int16_t msk_choose(msk_field* table, int16_t index);        // 0 chosen, 1 cancelled
int16_t msk_cycle_choice(msk_field* table, int16_t index);  // 0 or 1
int16_t msk_choose_popup(msk_field* table, int16_t index);  // 0, 1 cancelled, 2 no room
// Places and opens the popup window; 0, or 1 when refused.
int16_t msk_place_popup(const msk_field* table, int16_t index, int16_t item_width,
                        int16_t* rows_per_column, int16_t last_item);
// Defines the items 0 to last of a popup list column by column and marks the current one.
void msk_build_list(msk_field* list, const char* const* texts, int16_t item_width,
                    int16_t rows_per_column, int16_t last_item, int16_t current);
// The popup's geometry without opening it (top, left, height, width, rows per column).
struct msk_popup_box {
    int16_t top, left, height, width, rows_per_column;
};
msk_popup_box msk_popup_geometry(const msk_field* table, int16_t index, int16_t item_width,
                                 int16_t last_item);
