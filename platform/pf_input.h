// Input events as the digitizer receives them from a key script or the terminal, and the
// pure mappings from terminal keys and screen cells to the digitizer's key codes and units.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/key_codes.h"

// Pointer buttons as the digitizer reports them: the enter button (left), the cancel button
// (right) and the middle one.
constexpr int16_t pf_button_enter = 1;
constexpr int16_t pf_button_cancel = 2;
constexpr int16_t pf_button_middle = 4;

struct pf_input_event {
    // hold: one pointer reading at which nothing changes (a hand keeping the buttons as they are)
    enum kind_t : uint8_t { key, move, buttons, pointer, hold } kind = key;
    int16_t code = 0;      // key: the key code (ASCII 1-255 or 1000 + scan code)
    int row = 0, col = 0;  // move, pointer: the screen cell, 1-based
    int16_t held = 0;      // buttons, pointer: the buttons held down after the event
    uint32_t arrival = 0;  // terminal input: the order in which keys and pointer events came
};

// A terminal key resolved from a terminfo capability name to the code the terminal sends.
struct pf_named_key {
    int curses = 0;
    int16_t code = 0;
};
// The extended keys that terminfo names (modified cursor keys), with their key codes.
struct pf_terminfo_key {
    const char* name;
    int16_t code;
    const char* fallback;  // the xterm sequence, taken when the terminal's entry lacks the name
};
// The Ctrl-modified keys have no fixed key codes in the terminal library: terminfo names them
// ("5" is the Ctrl modifier of the xterm key encoding) and their codes are looked up at start.
// Entries of terminals that pass xterm's keys on (tmux, screen) often lack the names, while the
// keys still arrive in xterm's form: that form is the fallback.
inline constexpr pf_terminfo_key pf_terminfo_keys[] = {
    {"kLFT5", key::ctrl_left, "\033[1;5D"},   // Ctrl-Left
    {"kRIT5", key::ctrl_right, "\033[1;5C"},  // Ctrl-Right
    {"kEND5", key::ctrl_end, "\033[1;5F"},    // Ctrl-End
    {"kNXT5", key::ctrl_pgdn, "\033[6;5~"},   // Ctrl-PgDn
    {"kHOM5", key::ctrl_home, "\033[1;5H"},   // Ctrl-Home
    {"kPRV5", key::ctrl_pgup, "\033[5;5~"},   // Ctrl-PgUp
};
inline constexpr size_t pf_terminfo_key_count =
    sizeof pf_terminfo_keys / sizeof pf_terminfo_keys[0];

// Key code of one terminal key: `ch` is what the terminal library read, `function_key` whether
// it is a key code (not a character); `named` are the terminfo keys found on this terminal.
// 0 when the key means nothing to the programs.
int16_t pf_key_from_terminal(int ch, bool function_key, const pf_named_key* named, size_t n_named);

// The pointer position that the cell (row, col) reports, for the maxima given (each 1 or more).
// Rounded away from zero, so that the mask loop's truncating cell rule lands back on the cell;
// row 25 lies below y = 0 and so reports a negative y.
// Cells beyond the 25 x 80 screen (a larger terminal) saturate instead of wrapping around.
constexpr int16_t pf_pointer_clamp(long v) {
    return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
}
constexpr int16_t pf_pointer_x(int col, int xmax) {
    long n = long(col - 1) * xmax;
    return pf_pointer_clamp(n >= 0 ? (n + 78) / 79 : -((-n + 78) / 79));
}
constexpr int16_t pf_pointer_y(int row, int ymax) {
    long n = long(24 - row) * ymax;
    return pf_pointer_clamp(n >= 0 ? (n + 22) / 23 : -((-n + 22) / 23));
}

// Key scripts: key names (Enter, Esc, Tab, Backspace, F1-F10, S-F1-S-F10, Up, C-Left, C-k, ...),
// literal text (a word that is no name, or "quoted text" with \" and \\), and the pointer
// events "move ROW COL", "press", "release" and "hold N" (N pointer readings, 1 to 1000, at
// which the pointer and its buttons stay as they are: a press held across loop steps). Lines
// starting with '#' are comments. False with a message naming the bad word.
bool pf_script_parse(const std::string& text, std::vector<pf_input_event>& out, std::string& error);
// The key code of a key name of the scripts; 0 when the word is no key name.
int16_t pf_script_key_name(const std::string& word);
