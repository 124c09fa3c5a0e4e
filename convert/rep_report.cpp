// The converters' reporter: protocol, window or console, and the level's action.
#include "convert/rep.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "platform/exits.h"
#include "platform/pf_cp437.h"
#include "platform/process.h"

namespace {

const char* rep_text(const char* t) { return t ? t : ""; }

}  // namespace

void rep_log(const char* text1, const char* text2) {
    if (!cvm.protocol_file) return;
    if (!text1)
        std::fprintf(cvm.protocol_file, "\t%s", rep_text(text2));
    else
        std::fprintf(cvm.protocol_file, "\t%s\n\t%s\n", text1, rep_text(text2));
}

void rep_stderr(const char* text1, const char* text2) {
    if (!ui.unattended) return;
    std::string line;
    if (cvm.file_number > 0) line = cvm.source_dir + cvm.current_source + ": ";
    const std::string a = rep_text(text1), b = rep_text(text2);
    line += a;
    if (!a.empty() && !b.empty()) line += "  ";
    line += b;
    // The texts are code-page bytes; the log that standard error feeds is read as UTF-8, one
    // line a report.
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    std::fputs((pf_utf8_from_cp437(line) + "\n").c_str(), stderr);
}

void rep_show(int16_t text_mode, const char* text1, const char* text2) {
    // The progress display is drawn up to the count before a report covers it.
    cvw_progress_show();
    if (text_mode) {
        std::string lines = std::string("\n  ") + rep_text(text1) + "\n  " + rep_text(text2) + "\n";
        dos_console_write(lines.c_str());
        // Only a ready alpha driver can deliver the key to go on.
        // Nobody can press it when nobody watches.
        if (cvm.alpha_status == 0 && !ui.unattended) {
            dos_console_write("  <ENTER>  ");
            dos_console_flush();
            dg_get_key();
            dg_flush();
        }
        return;
    }
    std::string title;
    msg_read(msg_name(21).c_str(), 0, title);
    const cnf_colour_store& c = cnf.colours;
    // A refused window (ten open) shows nothing: its texts must not land in the window below.
    const bool opened = win_open_ex(win_id_report, title.c_str(), uint8_t(c.err[2]), 2,
                                    uint8_t(c.err[0]), uint8_t(c.err[1]), 10, 4, 7, 72, 1) == 0;
    if (opened) {
        win_puts_center(2, uint8_t(c.err[1]), rep_text(text1));
        win_puts_center(3, uint8_t(c.err[1]), rep_text(text2));
    }
    // During a run (logging on) the protocol switch lets the window close at once.
    ui_confirm(0, cvm.logging ? 0 : 1);
    if (opened) win_close(win_id_report);
}

int16_t rep_report(int16_t level, const char* text1, const char* text2) {
    cvm.file_reported = cvm_run_reported;
    cvm.run_state = cvm_run_reported;
    const int16_t text_mode = (level & rep_text_mode) ? 1 : 0;
    if (text_mode) {
        dos_console_write("\a");
    } else {
        ui_beep();
    }
    if (cvm.logging) rep_log(text1, text2);
    rep_stderr(text1, text2);
    rep_show(text_mode, text1, text2);
    const int16_t base = int16_t(level & ~rep_text_mode);
    if (base == rep_fatal) cvm_exit();
    if (base == rep_abandon) {
        // Without a file loop to go back to, the report stays a warning.
        if (cvm.in_file) throw file_abort{-2};
        return rep_warning;
    }
    return base;
}

int16_t rep_error(int16_t level, int16_t number, const char* text) {
    std::string message;
    if (number >= 0) msg_read(msg_name(21).c_str(), uint16_t(number), message);
    return rep_report(level, text, message.c_str());
}

int16_t rep_dig_failure() {
    rep_report(rep_warning, cvm_message(19).c_str(), cvm_message(20).c_str());
    return 2;
}
