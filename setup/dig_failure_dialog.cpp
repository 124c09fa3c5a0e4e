// The set-up tools' answer to a pointer that cannot be read: a box on the text screen asks
// whether to abort, to go on with the keyboard alone, or to try again.
#include <string>

#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/msg.h"
#include "platform/exits.h"
#include "setup/sys.h"

namespace {

constexpr uint16_t dig_err_file_entry = 21;  // the error-message file
constexpr uint16_t dig_msg_title = 39;
constexpr uint16_t dig_msg_answers = 42;

char dig_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

void dig_answer_letters(const std::string& text, char letters[3]) {
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        const size_t p = text.find('(', from);
        if (p == std::string::npos) return;  // this one and the rest keep their defaults
        if (p > 0) letters[i] = dig_lower(text[p - 1]);
        from = p + 1;
    }
}

int16_t dig_failure_dialog() {
    const cnf_colour_store& c = cnf.colours;
    // The dialog must be seen: from the graphics screen it shows itself on the text screen.
    const bool switched = ui_screen.text_mode == 0;
    if (switched) ui_text_screen_on();
    ui_beep();
    if (box_open("", 10, uint8_t(c.err[0]), uint8_t(c.err[0])) != 0) {
        if (switched) ui_text_screen_off(1);
        return 1;
    }
    const std::string file = msg_name(dig_err_file_entry);
    std::string title, answers;
    msg_read(file.c_str(), dig_msg_title, title);
    msg_read(file.c_str(), dig_msg_answers, answers);
    win_puts_center(2, uint8_t(c.err[1]), title.c_str());
    win_puts_at(4, 2, uint8_t(c.err[0]), answers.c_str());
    char letters[3] = {'a', 'i', 'r'};
    dig_answer_letters(answers, letters);
    int16_t result = 0;
    for (;;) {
        win_goto(6, 2);
        char typed[2] = {};
        const char ch = inp_line(typed, "", 1, 1, 1, 0, uint8_t(c.err[1]), uint8_t(c.err[0])) != 0
                            ? letters[2]
                            : dig_lower(typed[0]);
        if (ch == 0) continue;
        if (ch == letters[0]) {
            win_close(win_id_status);
            sys_exit_cleanup();
            throw program_exit{0};
        }
        if (ch == letters[1]) {
            result = 1;
            break;
        }
        if (ch == letters[2]) {
            result = 0;
            break;
        }
    }
    dg_init();
    win_close(win_id_status);
    if (switched) ui_text_screen_off(1);
    return result;
}
