// The set-up tools' own device layer: the driver start-up with its console lines and the close,
// the real screen-switch hooks, the graphics text lines, the graphics cursor and the rename.
// Each routine stands in a file of its own, so that it can be swapped in for the shared one.
#pragma once
#include <cstdint>
#include <string>

// The set-up tools' part of the screen and input block.
struct scr_state {
    uint8_t sound = 0;        // the click sounds while set: 1 after sys_open, nothing clears it
    int16_t cursor_mode = 0;  // shape rule of the graphics cursor: 2 after sys_open
    // Pointer maxima read at start (digitizer parameters 6 and 7), for the pointer state.
    int16_t x_max = 1, y_max = 1;
};
extern scr_state scr;

// Graphics settings the routines use.
constexpr int16_t scr_setting_screen = 22;   // 1 while the graphics screen is shown, 3 otherwise
constexpr int16_t scr_setting_cursor = 223;  // shape of the graphics cursor
// Graphics inquiries: positions of a top and of a bottom text line, less one.
constexpr int16_t scr_inquiry_top_line = 203;
constexpr int16_t scr_inquiry_bottom_line = 205;

// Opens alpha, graphics and digitizer drivers, reads the configuration file, initialises the
// three (graphics with 400); text-window mode, sound flag and cursor mode set; the pointer
// maxima read; the screen hooks installed. The first step that fails closes what was opened,
// gives the terminal back, prints its one line on the console and ends the program with status 1.
void sys_open();
// dg_close, gd_close, ad_close; results not examined.
void sys_close();
// Before the program is ended from the pointer-failure dialog: sys_close.
void sys_exit_cleanup();
// Makes the routines below the library's screen hooks (ui_text_screen_on, gt_puts_at, ...).
void sys_install_hooks();

// Shows the graphics screen (gd_enter_graphics with the mode): text-window mode 0, setting 22 := 1.
int16_t sys_text_screen_off(int16_t mode);
// Shows the text screen again: text-window mode 1, setting 22 := 3.
int16_t sys_text_screen_on();
// A text on graphics text line `line` (1, 2 from the top, -1, -2 from the bottom) from column
// `col`; nothing for line 0 or a column outside the line; the last column is never written.
int16_t sys_gt_puts_at(int16_t line, int16_t col, int16_t colour, const char* text);
// A text at the graphics text cursor, which then stands behind it.
int16_t sys_gt_puts(int16_t colour, const char* text);
// Blanks a graphics text line (as wide as a top line, at most 254) and puts the cursor at its start.
int16_t sys_gt_clear_line(int16_t line, int16_t colour);
// Shape of the graphics cursor from the cursor mode (negative 4, 1 -> 1, 2 -> 0, else 2),
// then the cursor placed at (x, y).
void scr_cursor_at(int16_t x, int16_t y);
// The pointer-failure dialog, the pointer poll's failure hook in the set-up tools: 0 read
// again, 1 go on with keyboard emulation; the abort answer closes the drivers and ends the
// program with status 0. Shown on the text screen, also when the graphics screen is up.
int16_t dig_failure_dialog();
// Abort, ignore and retry letters from the characters before the first three '(' of a text
// (lower-cased); letters without a '(' keep what they were.
void dig_answer_letters(const std::string& text, char letters[3]);
// Polls the pointer until neither button is held (nothing when none was at the last step).
void sys_wait_buttons_up();
// Renames a file (never over an existing one): 0, or 1 on any failure.
int16_t drive_rename(const char* old_name, const char* new_name);
