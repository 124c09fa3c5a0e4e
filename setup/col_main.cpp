// The colour set-up tool: start, the menu and its dispatch, the closing question and the end.
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "files/path.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "forms/msk.h"
#include "platform/exits.h"
#include "platform/process.h"
#include "setup/col.h"
#include "setup/sys.h"

namespace {

constexpr int16_t col_menu_last = 4;
constexpr uint16_t col_msg_question = 66;

[[noreturn]] void col_fail(const std::string& line) {
    dos_console_write(line.c_str());
    dos_console_flush();
    throw program_exit{1};
}

// The menu's four action fields show no value: their labels are part of the mask.
const char col_empty_item[] = "";

}  // namespace

std::string col_message(uint16_t n) {
    return msg_record_text(col.messages, col.message_count, n, msg_record_size);
}

void col_load_resources() {
    // Each product file is looked for in the current directory first, then beside the program,
    // so that an installed colset runs in any folder that holds the user's configuration file.
    std::string drive, dir, name, ext;
    path_split(dos_program_path().c_str(), drive, dir, name, ext);
    msg.prefix[msg_cnf_dir].clear();
    msg.prefix[msg_prefix_a].clear();
    msg.prefix[msg_prefix_b] = drive + dir;
    if (msg_load_names("Pomvel", msg.names, msg.names_count) != 0)
        col_fail("\nERROR reading file Pomvel.bin\n");
    const std::string base = msg_name(col_messages_entry);
    if (msg_load_all(base.c_str(), col.messages, col.message_count) != 0) {
        char line[128];
        std::snprintf(line, sizeof line, "\n%s '%s'", "error reading messages", base.c_str());
        col_fail(line);
    }
    sys_open();
}

void col_define_fields(msk_field* table) {
    for (int16_t i = 0; i < 4; ++i)
        msk_def_field(table, i, 'a', 40, "%s", '?', msk_item(col_empty_item));
    msk_def_field(table, 4, '*', 12, "", cmd::mask_cancel);
}

void col_save() {
    const int16_t r = col_write_cnf();
    if (r != 0) err_report(r, (msg_name(0) + ".cnf").c_str());
}

void col_dispatch(int16_t index) {
    switch (index) {
    case 0:
        col.editor_mode = 0;
        col_alpha_editor();
        break;
    case 1:
        col.editor_mode = 1;
        col_alpha_editor();
        break;
    case 2: col_graphic_editor(); break;
    case 3: col_save(); break;
    default: break;
    }
    dg_flush();
}

int16_t col_ask_yes_no(const char* question) {
    const std::string text = std::string(question) + " ? ";
    const bool shown = win_open(win_id_status, "", 0x47, 2, 0x47, 0x47, 10, 3, 5, 76) == 0;
    if (shown) win_puts_at(2, int16_t((72 - int(text.size())) / 2), 0x47, text.c_str());
    // The press that chose the action may still be held: it is no answer to this question.
    sys_wait_buttons_up();
    int16_t answer = -1;
    while (answer < 0) {
        dig_poll();
        if (dg_key_ready() != 0) {
            const int16_t k = dg_get_key();
            const int c = (k >= 'A' && k <= 'Z') ? k - 'A' + 'a' : k;
            if (c == 'j' || c == 'o' || c == 's' || c == 'y')
                answer = 1;
            else if (c == 'n')
                answer = 0;
        } else if (dig.enter != 0) {
            answer = 1;
        } else if (dig.cancel != 0) {
            answer = 0;
        }
    }
    if (shown) win_close(win_id_status);
    return answer;
}

int col_main() {
    col_load_resources();
    msk.rules = msk_rules::colset;
    box.err_file = "MESERROR";
    ad_fn14(7);
    ad_cursor_shape(0);

    std::array<msk_field, 5> table{};
    int16_t last = -1;
    if (msk_load(msg_name(col_mask_entry).c_str(), table, 0, &last) != 0) {
        // The mask routines have shown why; without its menu the tool cannot run.
        sys_close();
        return 1;
    }
    if (last != col_menu_last) {
        err_report(41, "");
    } else {
        col_define_fields(table.data());
        int16_t current = 0;
        for (;;) {
            msk_draw_fields(table.data(), col_menu_last);
            if (msk_run(table.data(), col_menu_last, &current) == cmd::mask_cancel) break;
            ui_click();
            col_dispatch(current);
            // The editors may have changed the text colour of mask set 0: the whole menu shows it.
            ad_fill_rect(1, 1, 25, 80, 0, cnf_current_colour(1));
        }
    }
    ad_cursor_shape(1);
    msk_close(0);
    if (col.changed != 0 && col_ask_yes_no(col_message(col_msg_question).c_str()) == 1) col_save();
    sys_close();
    return 0;
}
