// The progress display (record counter, '+' marks, Esc and pause) and the protocol header.
#include <charconv>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <string>
#include "convert/cvm.h"
#include "convert/cvw.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "platform/exits.h"
#include "platform/key_codes.h"

namespace {

// The screen refreshes every 30 ms: the counter is drawn and the keyboard polled as often.
constexpr int64_t cvw_refresh_ns = 30'000'000;

int64_t cvw_now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void cvw_draw_number(int32_t value) {
    // " %6ld", formatted here: a new row draws it every hundred records or so.
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    size_t n = static_cast<size_t>(end - digits);
    char number[24];
    size_t pad = n < 6 ? 6 - n : 0;
    std::memset(number, ' ', 1 + pad);
    std::memcpy(number + 1 + pad, digits, n);
    number[1 + pad + n] = '\0';
    win_puts_at(cvw.row, 65, uint8_t(cnf.colours.msk[1]), number);
    cvw.number_due = false;
}

void cvw_draw_marks() {
    if (cvw.marks_due <= 0) return;
    // The marks owed: the tail of a row of them (a row holds fifty), or more made here.
    static constexpr char row[] =
        "++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++";
    constexpr int16_t most = sizeof row - 1;
    std::string more;
    const char* marks = nullptr;
    if (cvw.marks_due <= most) {
        marks = row + (most - cvw.marks_due);
    } else {
        more.assign(static_cast<size_t>(cvw.marks_due), '+');
        marks = more.c_str();
    }
    win_puts_at(cvw.row, int16_t(cvw.col - cvw.marks_due), uint8_t(cnf.colours.msk[1]), marks);
    cvw.marks_due = 0;
}

}  // namespace

void cvw_progress_show() {
    if (cvw.number_due) cvw_draw_number(cvw.counter - 1);
    cvw_draw_marks();
}

void cvw_progress_reset(int32_t start) {
    cvw_progress_show();
    cvw.counter = start;
    cvw.next_refresh = 0;
    win_raise(win_id_progress);
    int16_t row = 1, col = 1;
    win_where(&row, &col);
    cvw.row = row;
    cvw.col = 10;
}

void cvw_progress_tick(int16_t step) {
    if (cvw.counter == 0) return;
    // The clock is read on every 64th tick only (and on the first): a tick takes far less
    // than a refresh period, and a clock read would cost more than the tick itself.
    const bool look = cvw.next_refresh == 0 || (cvw.counter & 63) == 0;
    const int64_t now = look ? cvw_now_ns() : 0;
    const bool due = look && now >= cvw.next_refresh;
    // A step below 1 would divide by zero: such a display counts but makes no marks.
    const bool mark = step > 0 && cvw.counter % step == 0;
    const bool new_row = step > 0 && cvw.counter % (50 * int32_t(step)) == 0;
    if (due || new_row)
        cvw_draw_number(cvw.counter);
    else
        cvw.number_due = true;
    if (mark) {
        ++cvw.marks_due;
        ++cvw.col;
    }
    if (new_row || (due && cvw.marks_due > 0)) cvw_draw_marks();
    if (new_row) {
        win_putln(uint8_t(cnf.colours.msk[1]), "");
        int16_t row = 1, col = 1;
        win_where(&row, &col);
        cvw.row = row;
        cvw.col = 10;
    }
    ++cvw.counter;
    if (!due) return;
    cvw.next_refresh = now + cvw_refresh_ns;
    // Nobody can press Esc when nobody watches: no poll could give a key a person chose.
    if (ui.unattended || dg_key_ready() == 0) return;
    const int16_t key = dg_get_key();
    if (key == key::esc) {
        // Esc abandons the file being converted; with no file loop to return to it is ignored.
        if (cvm.in_file) throw file_abort{-3};
        return;
    }
    cvw_message_box(0, cvm_message(42).c_str());
}

void cvw_progress_clear() {
    cvw_progress_show();
    cvw.counter = 0;
}

void cvw_progress_end() {
    cvw_progress_show();
    win_putln(uint8_t(cnf.colours.msk[1]), "");
}

void cvw_log_file_header() {
    FILE* f = cvm.protocol_file;
    if (!f) return;
    const std::string rule(75, '-');
    std::fprintf(f, "\n%s\n\n", rule.c_str());
    std::fprintf(f, "%s  %s%s\n", cvm_message(cvw.source_label).c_str(), cvm.source_dir.c_str(),
                 cvm.current_source.c_str());
    std::fprintf(f, "%s  %s%s\n\n", cvm_message(cvw.target_label).c_str(), cvm.target_dir.c_str(),
                 cvm.current_target.c_str());
}
