// Printing the editor's text on the printer device, with Esc to stop.
#include <cstdio>
#include <string>

#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "platform/dos_file.h"
#include "platform/key_codes.h"
#include "viewer/ed.h"

namespace {

void ed_show_printing(ed_record* ed) {
    std::string m1, m2;
    ed_message(86, m1);
    ed_message(87, m2);
    const uint8_t st = static_cast<uint8_t>(cnf.colours.help[2]);
    win_fill(1, 1, 2, ed->width, ' ', st);
    win_puts_at(1, 3, st, m1.c_str());
    win_puts_at(2, 3, st, m2.c_str());
}

}  // namespace

void ed_print(ed_record* ed) {
    std::string none;
    ed_prompt_strip(ed, 1);
    if (ed_prompt(ed, ed_ask_yes_no, 86, 203, none) != 1) {
        ed_prompt_strip(ed, 0);
        return;
    }
    // Only a device is printed on, never a regular file of that name, which opening for
    // writing would empty.
    // The printer device is the library's setting (ui.printer); the converters' settings set it.
    const char* name = ui.printer.c_str();
    dos_file f(dos_is_device(name) ? dos_fopen(name, "wt") : nullptr);
    if (!f) {
        ed_prompt_strip(ed, 0);
        ed_error(ed, ed_no_printer);
        return;
    }
    ed_show_printing(ed);
    const int16_t per_page = ui.prn_lines > 1 ? ui.prn_lines : 65;
    int16_t counter = 1;
    bool failed = false;
    bool stopped = false;
    for (int16_t l = 1; l <= ed->count && !failed; ++l) {
        // Every key that waits is read, so that no other key pressed first can hide an Esc;
        // Esc asks whether to stop, the others are dropped. The check looks only at keys
        // already there: it never holds the print up waiting for the terminal.
        while (dg_key_waiting() != 0) {
            if (dg_get_key() != key::esc) continue;
            dg_flush();
            if (ed_prompt(ed, ed_ask_yes_no, 86, 91, none) == 1)
                stopped = true;
            else
                ed_show_printing(ed);
            break;
        }
        if (stopped) break;
        if (per_page <= counter) {
            std::fprintf(f.get(), "%c", 12);
            counter = 1;
        }
        std::fprintf(f.get(), "%s\n", txt_line(ed, l));
        ++counter;
        failed = std::ferror(f.get()) != 0;
    }
    if (!failed) std::fprintf(f.get(), "%c%c", 12, 26);
    if (std::fflush(f.get()) != 0) failed = true;
    if (f.close() != 0) failed = true;
    ed_prompt_strip(ed, 0);
    if (failed) ed_error(ed, 5);
}
