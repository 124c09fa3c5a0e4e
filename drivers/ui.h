// Small screen services shared by the screen routines: sounds, the confirmation line, the
// screen-switch hooks, heap wrappers, printer settings, drive queries and string routines.
#pragma once
#include <cstdint>
#include <string>

// Library bytes describing the working screen.
struct ui_screen_state {
    uint8_t text_mode = 0;       // 1 while the text screen with its windows is the working screen
    uint8_t switch_allowed = 1;  // screen switching allowed (from the start)
    uint8_t masks_modified = 0;  // the masks' modified flag
    uint8_t batch = 0;           // batch flag
    uint8_t crit_answer = 0;     // the critical-error answer
};
extern ui_screen_state ui_screen;

// Screen-switch hooks and the expression evaluator: the converters leave them empty (every
// call does nothing and returns 0); the set-up tools set them at start.
struct ui_hooks {
    int16_t (*text_screen_on)() = nullptr;
    int16_t (*text_screen_off)(int16_t mode) = nullptr;
    int16_t (*clear_line)(int16_t line, int16_t colour) = nullptr;
    int16_t (*puts_at)(int16_t line, int16_t col, int16_t colour, const char* text) = nullptr;
    int16_t (*puts)(int16_t colour, const char* text) = nullptr;
    int16_t (*eval_expression)(int16_t kind, const char* input, double* result) = nullptr;
};
extern ui_hooks ui_hook;

// State of the small services.
struct ui_state {
    // The confirmation-skip flag: while it is non-zero, confirmations that are not forced
    // return at once. The converters keep their protocol switch here.
    int16_t confirm_skip = 0;
    // Set by a program whose run nobody watches (a batch run without a terminal or key
    // script): every confirmation returns at once, as if Enter had been pressed.
    int16_t unattended = 0;
    // Colour of the confirmation line (third colour of the first mask colour line); the
    // program copies it from the configuration after reading it.
    uint8_t confirm_colour = 0x30;
    // Printer settings: lines per page and a second value that nothing reads.
    int16_t prn_lines = 65;
    int16_t prn_second = 80;
    // The printer device that printing opens; the converters' settings and mask set it.
    std::string printer = "PRN";
};
extern ui_state ui;

// Heap wrappers through which every heap block of the library goes (null when no room).
struct mem_state {
    // Tests: the number of allocations that still succeed before mem_alloc answers null;
    // negative means no limit.
    int32_t fail_after = -1;
};
extern mem_state mem;
void* mem_alloc(uint16_t size);
void mem_free(void* block);

// Sounds through the graphics driver (silent without one).
void ui_beep();                                 // the warning
void ui_click();                                // the click
void ui_tone(int16_t length, int16_t divisor);  // tone 3520 / divisor for 4 x length
void ui_delay(int16_t n);                       // waits 100 x n

// Confirmation line on row 25: 1 when Esc was pressed and allowed, else 0. Unless force is
// set, the confirmation-skip flag makes it return 0 at once; the unattended flag always does.
int16_t ui_confirm(int16_t allow_esc, int16_t force);
// The wait for Enter; always 0. A replaceable routine: the converters' variant is ui_confirm
// (0, 1) (swap/), the set-up tools' shows its own prompt and takes the enter button or a key.
int16_t ui_wait_enter();

// The hooks (each does nothing and returns 0 while unset).
int16_t ui_text_screen_on();
int16_t ui_text_screen_off(int16_t mode);
int16_t gt_clear_line(int16_t line, int16_t colour);
int16_t gt_puts_at(int16_t line, int16_t col, int16_t colour, const char* text);
int16_t gt_puts(int16_t colour, const char* text);
int16_t ui_eval_expression(int16_t kind, const char* input, double* result);

// Printer settings from the "PRINTER" line: kind 1 lines per page, kind 2 the second value;
// both return the value; any other kind stores nothing and returns the kind.
int16_t prn_set(int16_t kind, int16_t value);

// Current directory of a drive (0 current, 1 = A, ...) without drive and leading backslash,
// ending in a backslash ("\" for the root), into a buffer of 65 bytes; 0, or non-zero when the
// drive is refused or the directory does not fit.
int16_t drive_getcwd(int16_t drive, char* buffer);
// Free bytes of a drive (0 current, 1 = A, ...), in 64 bits so that a large disk is not cut
// here; 0, or 1 for an invalid drive (nothing stored). Callers clamp where they show it.
int16_t drive_free_bytes(int16_t drive, int64_t* out);

// String routines, in place on NUL-terminated strings.
int16_t string_ltrim(char* s);                   // drops leading blanks; new length
int16_t string_rtrim(char* s);                   // drops trailing blanks; new length
int16_t string_index(int16_t c, const char* s);  // first position of c, or -1
// buffer := width blanks and a terminator, the text copied in at (width - length) / 2;
// a text longer than the width leaves the buffer untouched. The buffer holds width + 1 bytes.
void string_center(char* buffer, const char* text, int16_t width);

// Index of the first largest of n words; 0 when n is 0 or less.
int16_t ui_index_of_max(const int16_t* words, int16_t n);
// One character at an absolute screen cell.
void ui_put_char(int16_t row, int16_t col, uint8_t colour, char c);
// A text at column (80 - length) / 2 of an absolute screen row.
void ui_print_centered(int16_t row, uint8_t colour, const char* text);
