// The progress display (record counter, '+' marks, Esc and pause) and the protocol header.
#include <cstdio>
#include <string>
#include "convert/cvm.h"
#include "convert/cvw.h"
#include "drivers/drv.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "platform/exits.h"
#include "platform/key_codes.h"

void cvw_progress_reset(int32_t start) {
    cvw.counter = start;
    win_raise(win_id_progress);
    int16_t row = 1, col = 1;
    win_where(&row, &col);
    cvw.row = row;
    cvw.col = 10;
}

void cvw_progress_tick(int16_t step) {
    if (cvw.counter == 0) return;
    const uint8_t colour = uint8_t(cnf.colours.msk[1]);
    char number[16];
    std::snprintf(number, sizeof number, " %6ld", static_cast<long>(cvw.counter));
    win_puts_at(cvw.row, 65, colour, number);
    // A step below 1 would divide by zero: such a display counts but makes no marks.
    if (step > 0) {
        if (cvw.counter % step == 0) {
            win_puts_at(cvw.row, cvw.col, colour, "+");
            ++cvw.col;
        }
        if (cvw.counter % (50 * int32_t(step)) == 0) {
            win_putln(colour, "");
            int16_t row = 1, col = 1;
            win_where(&row, &col);
            cvw.row = row;
            cvw.col = 10;
        }
    }
    ++cvw.counter;
    if (dg_key_ready() == 0) return;
    const int16_t key = dg_get_key();
    if (key == key::esc) {
        // Esc abandons the file being converted; with no file loop to return to it is ignored.
        if (cvm.in_file) throw file_abort{-3};
        return;
    }
    cvw_message_box(0, cvm_message(42).c_str());
}

void cvw_progress_clear() { cvw.counter = 0; }

void cvw_progress_end() { win_putln(uint8_t(cnf.colours.msk[1]), ""); }

void cvw_log_file_header() {
    FILE* f = cvm.protocol_file;
    if (!f) return;
    const std::string rule(75, '-');
    std::fprintf(f, "\n%s\n\n", rule.c_str());
    std::fprintf(f, "%s  %s%s\n", cvm_message(cvw.source_label).c_str(), cvm.source_dir.c_str(),
                 cvm.current_source.c_str());
    std::fprintf(f, "%s  %s%s\n\n", cvm_message(cvw.target_label).c_str(),
                 cvm.target_dir.c_str(), cvm.current_target.c_str());
}
