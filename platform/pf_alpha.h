// The alpha screen: a 25 x 80 cell buffer and the alpha driver's functions that work on it.
#pragma once
#include <cstdint>
#include <string>
#include "platform/drv_call.h"

constexpr int pf_rows = 25;
constexpr int pf_cols = 80;

// One screen cell: character byte (code page 437) and CGA colour attribute.
struct pf_cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
};

struct pf_alpha_state {
    pf_cell cells[pf_rows][pf_cols];     // [row-1][column-1]
    bool dirty[pf_rows] = {};            // rows changed since the presenter last showed them
    int cursor_row = 1, cursor_col = 1;  // 1-based text cursor
    int cursor_shape = 1;                // 0 hidden, 1 underline, 2 block
    int update_depth = 0;                // open begin/end update brackets
    uint8_t fn14_value = 0;              // the byte of function 0Eh, kept only
    int16_t params[32] = {};             // function 12h settings, numbers 0-31 kept
    bool initialised = false;
    uint32_t changes = 0;  // counts cell writes (idle-poll detection)
};
extern pf_alpha_state pf_alpha;

// Cell access (1-based; positions outside the screen read as a blank in attribute 7).
pf_cell pf_alpha_cell(int row, int col);
void pf_alpha_put(int row, int col, uint8_t ch, uint8_t attr);

// The alpha functions, one each (arguments as the driver table gives them).
void pf_alpha_set_cursor(int row, int col);
void pf_alpha_cursor_shape(int shape);
// Buffer layout: rows x cols cells of (character, attribute), row by row.
void pf_alpha_save_rect(int row, int col, int rows, int cols, uint8_t* buf);
void pf_alpha_swap_rect(int row, int col, int rows, int cols, uint8_t* buf);
void pf_alpha_scroll_rect(int row, int col, int rows, int cols, int lines, uint8_t attr);
void pf_alpha_fill_rect(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr);
// Styles: 1 single line, 2 double line, 3 double across and single down, 4 single across
// and double down, 5 solid block; 0 and any other style draw blanks.
void pf_alpha_frame(int row, int col, int rows, int cols, int style, uint8_t attr);
void pf_alpha_write_str(int row, int col, uint8_t attr, const char* text);
// Character in the high byte, attribute in the low byte.
int16_t pf_alpha_read_cell(int row, int col);
// Console text written at the cursor as a teletype writes it: line feed to the start of the
// next row, carriage return to the start of the row, tabs to the next multiple of 8, a full
// row wraps, the whole screen scrolls up at the bottom; the bell is left to the sound. The
// characters are light grey on black, so that they can be read on whatever lay there.
void pf_alpha_teletype(const char* text);

// The screen as text: 25 lines of 80 characters, CP437 shown as UTF-8, trailing blanks kept.
std::string pf_alpha_dump_text();
// The attributes: 25 lines of 80 pairs of hex digits.
std::string pf_alpha_dump_attrs();
// One row's characters as CP437 bytes (tests).
std::string pf_alpha_row_text(int row);

// The alpha driver's entry.
int16_t pf_alpha_entry(void* self, drv_call& call);
