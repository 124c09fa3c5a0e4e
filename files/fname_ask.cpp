// The question asked before an existing file is overwritten.
#include "files/fname.h"

#include <cstdio>

#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/msg.h"
#include "forms/box.h"

namespace {

constexpr uint16_t fname_general_messages = 12;  // name-table entry of the general message file
constexpr int16_t fname_ask_rows = 7;
constexpr int16_t fname_answer_len = 3;

}  // namespace

// Asks in a box, or on the command row when the screen is not in text mode or the box does not
// open. The caller turns 0 into fname_refused.
int16_t fname_ask_overwrite(const char* path) {
    const std::string file = msg_name(fname_general_messages);
    std::string title, question;
    int16_t r = msg_read(file.c_str(), 11, title);
    if (r == 0) r = msg_read(file.c_str(), 12, question);
    // Without its texts the question cannot be asked, so the answer counts as no and the file is
    // kept.
    if (r != 0) {
        const std::string text = file + ".BIN";
        err_report(r, text.c_str());
        return 0;
    }
    ui_beep();

    const uint8_t text_colour = uint8_t(cnf_current_colour(1));
    const uint8_t field_colour = uint8_t(cnf_current_colour(2));
    uint8_t edit_colour = uint8_t(cnf_current_colour(3));
    uint8_t done_colour = field_colour;
    const bool text_windows = ui_screen.text_mode != 0;
    bool boxed = false;
    int16_t row = 0, col = 0;
    if (text_windows && box_open(title.c_str(), fname_ask_rows, field_colour, text_colour) == 0) {
        boxed = true;
        win_puts_center(2, text_colour, path);
        win_puts_center(4, text_colour, (question + "   ").c_str());
        win_where(&row, &col);
        // Three blanks were added after the question; stepping back over them puts the answer
        // field inside the centred line.
        col = int16_t(col - fname_answer_len);
    } else {
        if (text_windows) ui_text_screen_off(1);
        const std::string line = std::string(path) + " " + title + " / " + question;
        gt_puts_at(-1, 1, cnf.colours.cmd_row[0], line.c_str());
        // The fallback line has its own colours, so the input field must take them too.
        edit_colour = uint8_t(cnf.colours.cmd_row[0]);
        done_colour = uint8_t(cnf.colours.cmd_row[1]);
        win_where(&row, &col);
    }

    // Offered as the preset, so that Enter alone accepts it.
    const char preset[2] = {box.answer_letters[1], '\0'};
    char answer[fname_answer_len + 1] = {};
    int16_t yes = -1;
    // Any answer that parses to neither 0 nor 1 brings the prompt back at the same place.
    while (yes != 0 && yes != 1) {
        win_goto(row, col);
        if (inp_line(answer, preset, fname_answer_len, fname_answer_len, 1, 0, edit_colour,
                     done_colour) != 0)
            continue;  // Esc asks again: the question has to be answered
        yes = box_parse_yes_no(answer);
    }

    // Undoes just what was set up: the box if it opened, else the command row, and the text screen
    // only if it was switched off above.
    if (boxed) {
        box_close();
    } else {
        gt_clear_line(-1, cnf.colours.cmd_row[2]);
        if (text_windows) ui_text_screen_on();
    }
    return yes;
}
