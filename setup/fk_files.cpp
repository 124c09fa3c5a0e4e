// The function-key editor's file dialog and its settings of the file routines: the table of
// default directories, the name check without a directory test, and the selector that stops
// at a directory it cannot enter.
#include <cstdio>
#include <string>

#include "drivers/ui.h"
#include "drivers/win.h"
#include "files/dir.h"
#include "files/fname.h"
#include "files/fsel.h"
#include "files/path.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "setup/fk.h"

int16_t fk_fsel_run(const char* title, const char* pattern, std::string& directory,
                    std::string& name, const char* ext, char mode, int16_t long_view,
                    int16_t sort_order) {
    if (!directory.empty()) {
        // The shared selector would report the directory and fall back to the start
        // directory; this tool gives the choice up instead, so the prompt ends as cancelled.
        std::string d = directory;
        if (path_check_dir(d) != 0) return fsel_no_dir;
        directory = d;
    }
    return fsel_run(title, pattern, directory, name, ext, mode, long_view, sort_order);
}

void fk_file_settings() {
    // The rows in the order the product's tools share; the configuration-like extensions go
    // to the start directory, data to the program directory, the drawing kinds nowhere.
    struct row {
        const char* ext;
        const std::string* dir;
    };
    const row rows[] = {
        {"BSY", &fk.no_dir},          {"INF", &fk.start_dir},       {"PIC", &fk.no_dir},
        {"REG", &fk.no_dir},          {"SYB", &fk.no_dir},          {"SYS", &fk.start_dir},
        {"VAB", &fk.no_dir},          {"KOM", &fk.no_dir},          {"PLT", &fk.start_dir},
        {"DAT", &fk.program_dir},     {"VAC", &fk.no_dir},          {"MAK", &fk.start_dir},
        {"STL", &path_lib.start_dir}, {"DEF", &fk.start_dir},       {"MEN", &fk.start_dir},
        {"KBD", &fk.start_dir},       {"TAB", &path_lib.start_dir},
    };
    fname.dir_table.clear();
    for (const row& r : rows) {
        fname_dir_row d;
        std::snprintf(d.ext, sizeof d.ext, "%s", r.ext);
        d.dir = r.dir;
        fname.dir_table.push_back(d);
    }
    fname.cwd_first = 1;
    fname.dir_test = 0;
    fname.selector = fk_fsel_run;
    dir.notice_file = "MESERROR";
}

int16_t fk_file_prompt(const char* title, const char* prompt, char mode, std::string& name,
                       const char* ext) {
    const cnf_colour_store& c = cnf.colours;
    const bool switched = ui_screen.text_mode == 0;
    // Without its box the prompt would write into whatever window lies on top: no dialog.
    if (box_open(title, 5, uint8_t(c.msk[0]), uint8_t(c.msk[0])) != 0) return 2;
    const std::string text = prompt ? prompt : "";
    if (ui_screen.text_mode != 0) {
        win_goto(2, 2);
        win_puts(uint8_t(c.msk[0]), text.c_str());
    } else {
        gt_puts_at(-1, 1, c.cmd[0], text.c_str());
    }
    const int16_t width = int16_t(56 - int(text.size()));
    const int16_t r = fname_prompt(c.msk[2], c.msk[1], width, title, mode, name, ext);
    if (ui_screen.text_mode == 0) gt_clear_line(-1, c.cmd[2]);
    box_close();
    if (switched && ui_screen.text_mode != 0) ui_text_screen_off(1);
    return r == 0 ? 0 : 2;
}
