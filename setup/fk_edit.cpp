// The function-key editing mask: 40 name fields and the buttons load, save, quit and leave,
// with the yes/no questions they ask.
#include <string>

#include "drivers/keys.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/msg.h"
#include "forms/msk.h"
#include "setup/fk.h"

namespace {

constexpr int16_t fk_last_field = 43;

// Loads a KBD file into the table the fields show; a file that cannot be read is reported
// and leaves the table as it was.
void fk_load() {
    std::string name = fk.last_name;
    if (fk_file_prompt(fk_message(fk_msg_title).c_str(), fk_message(fk_msg_load).c_str(), 'r', name,
                       "KBD") != 0)
        return;
    if (int16_t r = fk_read_kbd(name.c_str(), &fk.table)) err_report(r, name.c_str());
}

// Saves the table: true when the file was written. A cancelled dialog or a failed write
// (shown in the error box; the old file stays as it was) leaves the edits in the mask.
bool fk_save() {
    std::string name = fk.last_name;
    if (fk_file_prompt(fk_message(fk_msg_title).c_str(), fk_message(fk_msg_save).c_str(), 'w', name,
                       "KBD") != 0)
        return false;
    if (fk_write_kbd(name.c_str(), fk.table) != 0) {
        err_report(5, name.c_str());
        return false;
    }
    return true;
}

}  // namespace

void fk_edit() {
    const int16_t close_flag = ui_screen.text_mode == 0 ? 1 : 0;
    msk_field table[fk_last_field + 1];
    int16_t last = -1;
    if (msk_load(msg_name(fk_entry_mask).c_str(), table, 0, &last) != 0) return;
    if (last != fk_last_field) {
        err_report(41, "");
        msk_close(close_flag);
        return;
    }
    for (int16_t i = 0; i < fk_keys; ++i)
        msk_def_field(table, i, 'b', fk_name_max, "%s", 's',
                      msk_text(fk.table->name[i], fk_name_max));
    msk_def_field(table, 40, '*', 12, "", fk_cmd_load);
    msk_def_field(table, 41, '*', 12, "", fk_cmd_save);
    msk_def_field(table, 42, '*', 12, "", fk_cmd_quit);
    msk_def_field(table, 43, '*', 12, "", fk_cmd_leave);
    int16_t current = 0;
    for (bool done = false; !done;) {
        msk_draw_fields(table, fk_last_field);
        switch (msk_run(table, fk_last_field, &current)) {
        case fk_cmd_load: fk_load(); break;
        case fk_cmd_save: fk_save(); break;
        case fk_cmd_quit: done = fk_ask(fk_message(fk_msg_quit).c_str()) == 1; break;
        case fk_cmd_leave:
            switch (fk_ask(fk_message(fk_msg_leave).c_str())) {
            case 0: done = true; break;
            case 1:
                // Only a save that went through ends the editor: a cancelled dialog or a
                // failed write returns to the mask with the edits.
                done = fk_save();
                break;
            default: break;
            }
            break;
        default: break;
        }
    }
    msk_close(close_flag);
}

int16_t fk_ask(const char* question) {
    const uint8_t colour = uint8_t(cnf_current_colour(1));
    if (box_open("", 5, colour, colour) != 0) {
        // Unasked is never yes: the question is simply not answered.
        ui_beep();
        return -1;
    }
    win_goto(2, 3);
    int16_t answer = fk_ask_inline(question);
    if (dig.cancel) answer = -1;
    box_close();
    return answer;
}

int16_t fk_ask_inline(const char* question) {
    const cnf_colour_store& c = cnf.colours;
    const uint8_t fill = uint8_t(win_query(4));
    const std::string text = std::string(question ? question : "") + " ";
    const char preset[2] = {box_answer_letters[1], '\0'};
    dig.cancel = 0;
    int16_t row = 0, col = 0;
    win_where(&row, &col);
    int16_t answer = 0;
    for (;;) {
        if (ui_screen.text_mode != 0) {
            win_goto(row, col);
            win_puts(fill, text.c_str());
        } else {
            gt_clear_line(-1, c.cmd[0]);
            gt_puts_at(-1, 1, c.cmd[0], text.c_str());
        }
        ui_click();
        char typed[2] = {};
        if (inp_line(typed, preset, 1, 1, 0, 0, uint8_t(c.msk[2]), fill) != 0) {
            dig.cancel = 1;
            answer = 0;
            break;
        }
        const int16_t parsed = box_parse_yes_no(typed);
        if (parsed == 0 || parsed == 1) {
            answer = parsed;
            break;
        }
        ui_beep();
    }
    if (ui_screen.text_mode == 0) gt_clear_line(-1, c.cmd[0]);
    return answer;
}
