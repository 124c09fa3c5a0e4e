// Keys and pointer: the key table that turns keys into command codes, and the pointer state
// that the mask loop, the lists and the file selector poll.
//
// Routines:
//   key_command (out key) -> command code       one key (waiting for it), translated
//   key_table_entries ()                        the compiled-in key table (tests, tools)
//   dig_poll () -> int16                        one pointer step; updates `dig`
//   dig_wait_release ()                         polls until the cancel button is let go
//   dig_cell (out row, out col)                 the screen cell of the last pointer position
//   dig_pointer_cell (row, col, out row, out col) -> int16
//                                               one poll and its cell; non-zero when the
//                                               pointer produced something
#pragma once
#include <cstdint>

// Command codes: what `key_command` returns, and the codes the mask loop adds of its own.
// Every screen acts on these names; what a code does is up to the screen that reads it.
namespace cmd {

constexpr int16_t none = 0;               // a key the table does not hold
constexpr int16_t character = 1;          // a plain character (the key is in the out-value)
constexpr int16_t enter = 2;              // Enter, Ctrl-M
constexpr int16_t left = 3;               // Left, Ctrl-S
constexpr int16_t right = 4;              // Right, Ctrl-D
constexpr int16_t up = 5;                 // Up, Ctrl-E
constexpr int16_t down = 6;               // Down, Ctrl-X
constexpr int16_t word_right = 7;         // Ctrl-Right, Ctrl-F
constexpr int16_t word_left = 8;          // Ctrl-Left, Ctrl-A
constexpr int16_t home = 9;               // Home, Ctrl-Q S
constexpr int16_t end = 10;               // End, Ctrl-Q D
constexpr int16_t window_top = 11;        // Ctrl-Home, Ctrl-Q E
constexpr int16_t window_bottom = 12;     // Ctrl-End, Ctrl-Q X
constexpr int16_t page_up = 13;           // PgUp, Ctrl-R
constexpr int16_t page_down = 14;         // PgDn, Ctrl-C
constexpr int16_t text_start = 15;        // Ctrl-PgUp, Ctrl-Q R
constexpr int16_t text_end = 16;          // Ctrl-PgDn, Ctrl-Q C
constexpr int16_t block_start = 17;       // Ctrl-Q B
constexpr int16_t block_end = 18;         // Ctrl-Q K
constexpr int16_t scroll_up = 19;         // Ctrl-W
constexpr int16_t scroll_down = 20;       // Ctrl-Z
constexpr int16_t del = 30;               // Del, Ctrl-G
constexpr int16_t backspace = 31;         // Backspace, Ctrl-H
constexpr int16_t delete_word = 32;       // Ctrl-T
constexpr int16_t delete_line = 34;       // Ctrl-Y
constexpr int16_t delete_to_end = 35;     // Ctrl-Q Y
constexpr int16_t delete_to_start = 36;   // Ctrl-Q H
constexpr int16_t block_delete = 37;      // Ctrl-K Y
constexpr int16_t paste = 39;             // Ctrl-U
constexpr int16_t block_mark_start = 50;  // Ctrl-K B
constexpr int16_t block_mark_end = 51;    // Ctrl-K K
constexpr int16_t block_copy = 52;        // Ctrl-K C
constexpr int16_t block_move = 53;        // Ctrl-K V
constexpr int16_t block_hide = 54;        // Ctrl-K H
constexpr int16_t block_read = 55;        // Ctrl-K R
constexpr int16_t block_write = 56;       // Ctrl-K W
constexpr int16_t save = 70;              // Ctrl-K S
constexpr int16_t quit = 71;              // Ctrl-K Q
constexpr int16_t save_exit = 72;         // Ctrl-K X
constexpr int16_t print = 73;             // Ctrl-K P
constexpr int16_t find = 80;              // Ctrl-Q F
constexpr int16_t replace = 81;           // Ctrl-Q A
constexpr int16_t find_next = 82;         // Ctrl-L
constexpr int16_t help = 90;              // Shift-F1, Ctrl-J
constexpr int16_t insert = 91;            // Ins, Ctrl-V
constexpr int16_t esc = 100;              // Esc
constexpr int16_t tab = 200;              // Tab, Ctrl-I
constexpr int16_t f1 = 241;               // F1 .. F10: 241 .. 250
constexpr int16_t f3 = 243;
constexpr int16_t f10 = 250;
constexpr int16_t fn(int n) { return int16_t(f1 + n - 1); }

// The mask loop's own codes.
constexpr int16_t pointer_cancel = 202;       // the pointer's cancel button
constexpr int16_t pointer_enter = 203;        // the pointer's enter button
constexpr int16_t action = -1;                // result: an action field was chosen
constexpr int16_t list_item = 63;             // result: an item of a choice list was chosen
constexpr int16_t mask_cancel = 2000;         // result: Esc, pointer cancel or a 2000 button
constexpr int16_t mask_cancel_button = 2001;  // the Cancel button of the dialogs
// Not a command but a key: what the mask loop pushes back into the input for Enter on an
// action field or the pointer's enter button, for the field editor to find.
constexpr int16_t enter_key = 2018;

}  // namespace cmd

// One entry of the key table: {key, second, fold, command}, all bytes.
//   second 0:   a single key;
//   key 255:    an extended key, second = its scan code (these stand together at the end);
//   second 255: a prefix; fold 1 lets a letter as second key count as its control code; a
//               non-zero command is returned at once, else the sub-entries follow directly
//               with the same key and the second key in second.
// Entry 0 holds the range of plain characters (32 .. 254); the entry with key 0 ends the table.
struct key_entry {
    uint8_t key, second, fold, command;
};
constexpr int key_table_size = 77;  // entries, the end entry included
const key_entry* key_table_entries();

// Reads one key and translates it: 0 no command, 1 a plain character, else the table's code.
// The key (for a prefix, the folded second key) is stored through `key`.
int16_t key_command(int16_t* key);

// The pointer state.
struct dig_state {
    // 1 at the step whose reading found the cancel (enter) button newly down, or that read Esc
    // (Enter) under emulation: a button held over several steps is one press.
    uint8_t cancel = 0;
    uint8_t enter = 0;
    // 1 while the last reading found the button down, pressed at that step or before.
    uint8_t cancel_down = 0;
    uint8_t enter_down = 0;
    uint8_t emulation = 0;         // 1 once the pointer was given up for the keyboard
    uint8_t seen = 0;              // 1 once a reading found the pointer on the screen
    int16_t code = 0;              // the last button code read
    int16_t x = 0, y = 0;          // the last position, 0 to the maxima
    int16_t x_max = 1, y_max = 1;  // set by the program from digitizer parameters 6 and 7
    // The program's answer when the pointer cannot be read: 0 read again, non-zero give the
    // pointer up for the keyboard. Without a hook the pointer is given up at once.
    int16_t (*failure_hook)() = nullptr;
};
extern dig_state dig;

// One pointer step; the result is the failure hook's answer when it gave the pointer up, else 0.
int16_t dig_poll();
// Polls until the cancel button is let go (under emulation: until the cancel flag is clear).
void dig_wait_release();
// The screen cell of the pointer state's position: y = 0 is row 24 and y maximum row 1; x = 0
// is column 1 and x maximum column 80.
void dig_cell(int16_t* row, int16_t* col);
// One poll and the cell it points at. Produced: the enter flag is set or the cell differs
// from (row, col). With the pointer-mode switch (digitizer parameter 5) on, the cancel flag
// counts as produced too; under keyboard emulation it always does, so that Esc reaches the
// caller whatever the switch says.
int16_t dig_pointer_cell(int16_t row, int16_t col, int16_t* out_row, int16_t* out_col);
