// The converters' status window, section labels and message box.
#include <string>
#include "convert/cvm.h"
#include "convert/cvw.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"

cvw_state cvw;

namespace {
// Colours of the first mask colour line: text and windows, values, the current section.
uint8_t cvw_text_colour() { return uint8_t(cnf.colours.msk[0]); }
uint8_t cvw_field_colour() { return uint8_t(cnf.colours.msk[1]); }
uint8_t cvw_current_colour() { return uint8_t(cnf.colours.msk[2]); }
// The section labels: program messages 7 to 10 side by side on row 2 of the status window.
constexpr int16_t cvw_label_first = 7, cvw_label_row = 2, cvw_label_col = 2, cvw_label_width = 19;
}  // namespace

void cvw_open_status() {
    const uint8_t c = cvw_text_colour();
    win_open(win_id_status, "", c, 2, c, c, 14, 1, 4, 80);
    win_open(win_id_progress, "", c, 0, c, c, 18, 1, 7, 80);
}

void cvw_close_status() {
    cvw_progress_show();
    win_close(win_id_progress);
    win_close(win_id_status);
}

void cvm_show_scan_status() {
    cvw_progress_show();
    win_clear(win_id_status);
    win_puts_center(1, cvw_field_colour(), cvm_message(27).c_str());
    win_clear(win_id_progress);
}

void cvm_show_sections() {
    cvw_progress_show();
    win_clear(win_id_status);
    win_puts_center(1, cvw_field_colour(), cvm_message(4).c_str());
    for (int16_t i = 0; i < 4; ++i)
        cvw_put_label(cvw_label_first, cvw_label_row, cvw_label_col, cvw_label_width, i,
                      cvw_text_colour());
    win_clear(win_id_progress);
}

void cvw_put_label(int16_t first, int16_t row, int16_t col, int16_t width, int16_t index,
                   uint8_t colour) {
    cvw_progress_show();
    if (width < 0) return;
    win_raise(win_id_status);
    std::string text = cvm_message(int16_t(first + index));
    // A label wider than its field is shown cut to the field rather than not at all.
    if (text.size() > size_t(width)) text.resize(size_t(width));
    std::string field(size_t(width) + 1, ' ');
    string_center(field.data(), text.c_str(), width);
    win_puts_at(row, int16_t(col + width * index), colour, field.c_str());
}

void cvw_highlight_section(int16_t label, int16_t previous) {
    if (previous != label)
        cvw_put_label(cvw_label_first, cvw_label_row, cvw_label_col, cvw_label_width, previous,
                      cvw_text_colour());
    cvw_put_label(cvw_label_first, cvw_label_row, cvw_label_col, cvw_label_width, label,
                  cvw_current_colour());
}

int16_t cvw_message_box(int16_t question, const char* text) {
    cvw_progress_show();
    const uint8_t c = cvw_text_colour();
    const bool shown = win_open(win_id_message, "", c, 2, c, c, 10, 5, 5, 70) == 0;
    // A refused box must not write into, or close, some other window.
    if (shown) win_puts_center(2, cvw_field_colour(), text);
    const int16_t answer = ui_confirm(question == 1 ? 1 : 0, 1);
    if (shown) win_close(win_id_message);
    return answer;
}
