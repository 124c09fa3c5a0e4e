// The file-name prompt: line input at the cursor until the file-name check accepts the name.
#include "files/fname.h"

#include <cstring>

#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/msg.h"

namespace {

// Takes a line at the cursor, hands it to fname_check and repeats while the answer is retry or
// refused, offering the last typed text again each time. Two helpers hide whether the cursor
// belongs to a text window or to the graphics screen. The start position is read before the loop
// and each round returns to it; only a refusal outside text mode, which prints a message, makes it
// be read again.
constexpr int16_t fname_typed_max = 64;
constexpr uint16_t fname_general_messages = 12;  // name-table entry of the general message file

// Where the input starts: the top window's cursor with text windows, else the graphics
// screen's text cursor.
void fname_where(bool text_windows, int16_t* row, int16_t* col) {
    if (text_windows)
        win_where(row, col);
    else
        gd_get_text_cursor(row, col);
}

void fname_goto(bool text_windows, int16_t row, int16_t col) {
    if (text_windows)
        win_goto(row, col);
    else
        gd_set_text_cursor(row, col);
}

}  // namespace

int16_t fname_prompt(int16_t edit_colour, int16_t done_colour, int16_t width, const char* title,
                     char mode, std::string& name, const char* ext) {
    const bool text_windows = ui_screen.text_mode != 0;
    int16_t row = 0, col = 0;
    fname_where(text_windows, &row, &col);
    std::string text = name.substr(0, fname_typed_max);
    int16_t r = fname_retry;
    while (r == fname_retry || r == fname_refused) {
        fname_goto(text_windows, row, col);
        char buffer[fname_typed_max + 1] = {};
        const int16_t edited = inp_line(buffer, text.c_str(), fname_typed_max, width, 1, 0,
                                        uint8_t(edit_colour), uint8_t(done_colour));
        text = buffer;
        if (edited != 0) {
            r = fname_cancelled;
            break;
        }
        r = fname_check(title, mode, text, ext);
        if (r == fname_refused && !text_windows) {
            std::string message;
            msg_read(msg_name(fname_general_messages).c_str(), 257, message);
            gt_puts_at(-1, 1, cnf.colours.cmd_row[0], message.c_str());
            fname_where(text_windows, &row, &col);
        }
    }
    // Stored on every way out, so after a cancelled input the name also changes to what the buffer
    // held.
    name = text;
    if (text_windows && width > 0) {
        // Blanks the whole field first, so that no tail of a longer text stays. With width 12, a
        // text of 20 characters then shows its first 12.
        win_fill(row, col, 1, width, ' ', uint8_t(done_colour));
        win_puts_at(row, col, uint8_t(done_colour), text.substr(0, size_t(width)).c_str());
    }
    // Any result but fname_ok reaches the caller as cancelled.
    return r == fname_ok ? fname_ok : fname_cancelled;
}
