// Text windows: a stack of up to ten framed rectangles on the alpha screen, each saving the
// cells beneath it; all output goes to the top window in coordinates relative to its interior.
#pragma once
#include <cstdint>

// Screen limits (1-based, row first); no program changes them.
constexpr int16_t win_first_row = 1;
constexpr int16_t win_last_row = 25;
constexpr int16_t win_first_col = 1;
constexpr int16_t win_last_col = 80;
constexpr int win_max_open = 10;

// The ids the programs use.
enum win_id : int16_t {
    win_id_mask = 0,    // masks, choice popups, help viewer
    win_id_status = 1,  // converters' status window, viewer windows, dialog boxes
    win_id_progress = 2,
    win_id_message = 3,
    win_id_confirm = 10,   // the confirmation line
    win_id_report = 1001,  // report and error box
    win_id_info = 1002,    // info window
};

// One open window (allocated with mem_alloc, as is its save buffer).
struct win_record {
    int16_t id = 0;
    char title[51] = {};  // at most 50 characters, always terminated
    uint8_t title_colour = 0;
    uint8_t frame_style = 0;  // 0 = no frame
    uint8_t frame_colour = 0;
    uint8_t fill_colour = 0;  // interior and scrolled-in lines
    int16_t top = 0;          // screen position of the upper left corner, frame included
    int16_t left = 0;
    int16_t height = 0;  // frame included
    int16_t width = 0;
    int16_t cursor_row = 1;  // window-relative, 1-based
    int16_t cursor_col = 1;
    uint8_t* save = nullptr;  // cells under the window and its shadow, 2 bytes a cell
    uint8_t shadow = 0;
    int16_t saved_rows = 0;  // height, plus 1 with a shadow
    int16_t saved_cols = 0;  // width, plus 2 with a shadow
};

// The window stack, bottom first; the top window is stack[count - 1].
struct win_state {
    win_record* stack[win_max_open] = {};
    int16_t count = 0;
};
extern win_state win;

// Opens a window and draws it; 0 opened, 1 refused (ten open, off the screen, a size below 1,
// no memory). A shadow is drawn only where a free row below and two free columns right fit.
int16_t win_open_ex(int16_t id, const char* title, uint8_t title_colour, uint8_t frame_style,
                    uint8_t frame_colour, uint8_t fill_colour, int16_t row, int16_t col,
                    int16_t height, int16_t width, uint8_t shadow);
// win_open_ex without a shadow.
int16_t win_open(int16_t id, const char* title, uint8_t title_colour, uint8_t frame_style,
                 uint8_t frame_colour, uint8_t fill_colour, int16_t row, int16_t col,
                 int16_t height, int16_t width);
// Raises the window, plays the growing animation when animate is non-zero (and the window is
// small enough), blanks the interior, draws frame and title, cursor to (1, 1); -1 when no open
// window has the id, else 0.
int16_t win_activate(int16_t id, int16_t animate);
// Closes the topmost window with this id and gives the screen back; nothing when not open.
void win_close(int16_t id);
// Brings the topmost window with this id to the top of the stack and of the screen.
void win_raise(int16_t id);
// Raises the window, blanks its interior, redraws frame and title, cursor to (1, 1).
void win_clear(int16_t id);
// Sets the top window's title and redraws its frame (framed windows only).
void win_title(uint8_t colour, const char* title);
// Sets / reads the cursor of the top window (of the screen with no window open).
void win_goto(int16_t row, int16_t col);
void win_where(int16_t* row, int16_t* col);
// Writes with wrapping and scrolling; the cursor ends behind the text.
void win_puts_at(int16_t row, int16_t col, uint8_t colour, const char* text);
void win_puts(uint8_t colour, const char* text);   // at the cursor
void win_putln(uint8_t colour, const char* text);  // then column 1 of the next row
void win_puts_center(int16_t row, uint8_t colour, const char* text);
void win_putc_at(int16_t row, int16_t col, uint8_t colour, char c);
void win_putc(uint8_t colour, char c);
// Fills a rectangle of the interior; character 0 recolours only.
void win_fill(int16_t row, int16_t col, int16_t rows, int16_t cols, char c, uint8_t colour);
// Scrolls a rectangle of the interior (of the screen with no window open, in colour 7) by one
// line (1 up, -1 down) / the whole interior.
void win_scroll_rect(int16_t row, int16_t col, int16_t rows, int16_t cols, int16_t lines);
void win_scroll(int16_t lines);
// A property of the top window: 1 id, 2 title colour, 3 frame colour, 4 fill colour,
// 5 frame style, 6 top, 7 left, 8 height, 9 width; others 0.
int16_t win_query(int16_t code);
// Stack index of the topmost window with this id, -1 if none.
int16_t win_find(int16_t id);
