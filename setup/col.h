// The colour set-up tool: its state, the menu, the text-screen and graphics-screen colour
// editors and the rewrite of the configuration file's colour lines.
//
// Routines:
//   col_main ()                               start, menu loop, closing question, end
//   col_load_resources ()                     name table, message block, drivers (ends on failure)
//   col_define_fields (table)                 the menu's five fields
//   col_dispatch (index)                      the action of a menu field
//   col_ask_yes_no (question) -> 1 yes, 0 no
//   col_save ()                               col_write_cnf, its failure shown in the error box
//   col_alpha_editor ()                       the text-screen editor (mode col.editor_mode)
//   col_graphic_editor ()                     the graphics-screen editor
//   col_write_cnf () -> 0, 4, 5               the rewrite (see below)
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/msk.h"

// The graphics editor's layout, computed when it starts.
struct col_gr_layout {
    int16_t width = 0, height = 0, scale = 1;
    int16_t x0 = 0, y0 = 0, dx = 0, dy = 0;
    int16_t box_left[9] = {}, box_right[9] = {};  // boxes 1 to 8 (index 0 unused)
    int16_t row_top[8] = {}, row_bottom[8] = {};  // rows 0 to 7
};

// Where the text-screen editor's grid lies on the screen: grid row 0 on screen row `top`, grid
// column 0 from screen column `left`, each grid column `step` screen columns wide.
struct col_grid_place {
    int16_t top = 3, left = 7, step = 3;
};

struct col_state {
    int16_t changed = 0;      // 1 while colours were edited and not yet saved
    int16_t editor_mode = 0;  // text-screen editor: 0 mask colour sets, 1 error and help colours
    bool saved = false;       // the configuration file was rewritten in this session
    // The tool's message block (name-table entry 17), loaded once.
    std::vector<char> messages;
    uint16_t message_count = 0;
    // Text-screen editor.
    int16_t selected_item = 0;
    uint8_t sample_attr = 0;
    int16_t grid_max[2] = {15, 7};  // column maximum, row maximum
    col_grid_place grid_place;      // the palette's, or the item list's
    // The cell under keyboard emulation, moved by the arrow keys (row, column of the grid).
    int16_t emu_row = 0, emu_col = 0;
    // The eight cells around a marked palette cell, saved by the marker.
    uint8_t marker_chars[8] = {}, marker_attrs[8] = {};
    // Graphics editor.
    col_gr_layout gr;
    // The box cell under keyboard emulation: row 0 to 7, or 8 for the leave area; box 1 to 8.
    int16_t gr_emu_row = 0, gr_emu_box = 1;
};
extern col_state col;

// Name-table entries and base names of the tool.
constexpr uint16_t col_messages_entry = 17;
constexpr uint16_t col_mask_entry = 39;

// A message of the tool's message block; empty past its end.
std::string col_message(uint16_t n);

// ---- Start, menu and end ------------------------------------------------------------------
// The program: returns its exit status (1 when start-up fails or the menu mask is missing).
int col_main();
// Name table "Pomvel", the tool's message block, the driver start-up; ends the program with
// status 1 and a console line on failure.
void col_load_resources();
void col_define_fields(msk_field* table);
void col_dispatch(int16_t index);
// A window with the question and " ? ": j, o, s, y (either case) or the enter button answer 1,
// n or the cancel button 0; a button still held when the question opens is not an answer.
int16_t col_ask_yes_no(const char* question);
// Saves through col_write_cnf; a failure is shown in the error box with the file's name.
void col_save();

// ---- Text-screen editor -------------------------------------------------------------------
void col_alpha_editor();
void col_draw_palette();
// Marks (on non-zero) or unmarks a palette cell; the attribute of its centre as read.
int16_t col_mark_cell(int16_t background, int16_t foreground, uint8_t on);
void col_put_char(int16_t row, int16_t col, int16_t attribute, int16_t character);
void col_read_cell(int16_t row, int16_t col, uint8_t* attribute, uint8_t* character);
// One pointer step (through the pointer poll): the grid cell of col.grid_place under the
// pointer's screen cell, held within col.grid_max; under keyboard emulation one key: the
// arrows move the cell, Enter and Esc are the two buttons. With the pointer, a waiting key is
// read when `keys` is set: Esc and Ctrl-C are the cancel button, other keys are dropped.
void col_pointer_grid(int16_t* row, int16_t* column, int16_t* buttons, bool keys = true);
// Under keyboard emulation: a waiting key read; the arrows move (row, column) by one (the caller
// keeps them in range) and 0 is returned; Enter and Esc are returned; any other key is dropped.
int16_t col_emulated_key(int16_t* row, int16_t* column);
void col_draw_mask_samples();
void col_draw_errhelp_samples();
// The item list; 99 = leave.
int16_t col_item_menu(const std::vector<std::string>& texts);
void col_item_loop();
// The whole colour word of the selected item (mode 0 also makes its set current).
int16_t col_item_value();
void col_pick_colour();
void col_apply_mask_colour();
void col_apply_errhelp_colour();
// The word the selected item edits; null for items that edit none.
int16_t* col_item_word();

// ---- Graphics-screen editor ---------------------------------------------------------------
void col_graphic_editor();
void col_gr_geometry();
void col_gr_end(int16_t switched);
void col_gr_draw_group(int16_t title, int16_t first_row, int16_t y);
void col_gr_palette_row(int16_t y1, int16_t y2);
void col_gr_frame(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t n);
void col_gr_mark(int16_t row, int16_t nibble);
void col_gr_mark_all();
void col_gr_sample_status();
void col_gr_sample_command();
// 1 leave, 0 a press elsewhere (applied).
int16_t col_gr_pick_loop();
void col_gr_apply(int16_t x, int16_t y);
// The nibble a row edits, as stored now.
int16_t col_gr_row_nibble(int16_t row);
// The box (1 to 8) and row (0 to 7) under a graphics position; 0 / -1 when none.
int16_t col_gr_box_at(int16_t x);
int16_t col_gr_row_at(int16_t y);
// The two images of the graphics editor (88 x 16 one-bit dots): opening and closing.
extern const std::array<std::array<uint8_t, 176>, 2> col_logo_bitmap;
// Nibble that box position j (0 to 8) stands for.
constexpr int16_t col_gr_colour_order[9] = {0, 4, 2, 6, 1, 5, 3, 7, 0};

// ---- The rewrite --------------------------------------------------------------------------
// Rewrites the configuration file (name-table entry 0 + ".cnf") of the current directory, or of
// the product directory (msg.prefix[msg_prefix_b]) when the current directory has none: every
// line but the colour lines kept, then the seven colour lines; at the session's first save the
// previous file is kept under ".old". Written under a temporary name and committed in one
// step, so that on any failure the configuration file is as it was. 0 (changed := 0, saved :=
// true), 4 the old file cannot be read, 5 a new file cannot be written or committed.
int16_t col_write_cnf();

// The rewrite's parts, for its callers and tests.
// True when a line of the old file is copied: a line whose first word is a keyword the reader
// acts on besides the colour lines, or a line that holds no colour keyword anywhere.
bool col_cnf_keeps(const std::string& line);
// The seven colour lines from the colour store, each ending in "\n".
std::vector<std::string> col_cnf_colour_lines();
