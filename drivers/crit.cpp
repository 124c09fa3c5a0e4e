// The critical-error handler. It runs inside a file call of the platform, while the program's
// own flow is suspended: it draws straight through the alpha driver (not the window stack),
// keeps its save buffer on its own stack, changes nothing but the answer byte, and lets no
// exception out, since one thrown through the file call would end the program.
#include <cstdio>
#include <cstring>
#include "drivers/crit.h"
#include "drivers/drv.h"
#include "platform/dos_file.h"
#include "platform/key_codes.h"
#include "platform/pf_dig.h"

crit_state crit;

namespace {

// What fits between column 22 and the frame at column 63.
constexpr size_t crit_text_room = size_t(crit_col + crit_cols - 1 - crit_text_col);

void crit_write(int16_t row, const char* text) {
    char line[crit_text_room + 1];
    const size_t n = strnlen(text, crit_text_room);
    std::memcpy(line, text, n);
    line[n] = '\0';
    ad_write_str(row, crit_text_col, crit.box_colour, line);
}

}  // namespace

int16_t crit_getkey() {
    const int16_t k = pf_dig_console_key();
    if (k < 0) return -1;
    // An extended key reaches the console as a 0 byte before its scan code; taken as its low
    // byte it could pass for an answer (Up 1072 for '0', PgUp 1073 for '1').
    if (k >= key::extended) return 0;
    // A character key is its byte, 1 to 255: taken as a signed character, the keys from 128
    // on (the accented letters) would read as the end of the input and give the call up.
    return int16_t(k & 0xFF);
}

int16_t crit_handler(uint16_t, uint16_t error_code, const void*) noexcept {
    uint8_t save[crit_rows * crit_cols * 2] = {};
    bool saved = false;
    bool switched = false;
    int16_t answer = '0';
    try {
        if (ui_screen.text_mode == 0) {
            ui_text_screen_on();
            switched = true;
        }
        ad_save_rect(crit_row, crit_col, crit_rows, crit_cols, save);
        saved = true;
        ad_fill_rect(crit_row, crit_col, crit_rows, crit_cols, ' ', crit.box_colour);
        ad_frame(crit_row, crit_col, crit_rows, crit_cols, 2, crit.frame_colour);
        const int code = error_code > crit_last_code ? crit_last_code : int(error_code);
        crit_write(crit_row + 1, crit.texts[13].c_str());
        crit_write(crit_row + 2, crit.texts[size_t(code)].c_str());
        // The answer line as long as its labels make it, cut at the frame.
        char labels[2 * 48 + 16];
        std::snprintf(labels, sizeof labels, "0 = %.40s  1 = %.40s", crit.texts[14].c_str(),
                      crit.texts[15].c_str());
        crit_write(crit_row + 3, labels);
        for (;;) {
            const int16_t k = crit_getkey();
            if (k == '0' || k == '1') {
                answer = k;
                break;
            }
            if (k < 0) break;  // no input any more: the call fails
        }
    } catch (...) {
        answer = '0';
    }
    try {
        if (saved) ad_swap_rect(crit_row, crit_col, crit_rows, crit_cols, save);
        if (switched) ui_text_screen_off(1);
    } catch (...) {}
    crit_failed = answer == '0' ? 1 : 0;
    return answer == '1' ? 1 : 0;
}

int crit_dos_handler(int error_code, int) noexcept {
    return crit_handler(0, uint16_t(error_code < 0 ? crit_last_code : error_code), nullptr);
}

void crit_install() { dos_set_critical_handler(crit_dos_handler); }
