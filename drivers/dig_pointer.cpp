// The pointer: one step of the pointing device (or of its keyboard emulation) into `dig`.
#include <cmath>
#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/win.h"
#include "platform/key_codes.h"

dig_state dig;

namespace {

// Digitizer parameters: the button codes of cancel and enter, the pointer-mode switch.
constexpr int16_t dig_param_cancel = 1;
constexpr int16_t dig_param_enter = 2;
constexpr int16_t dig_param_mode = 5;

int16_t dig_clamp(int16_t v, int16_t max) {
    if (max < 1) max = 1;
    return v < 0 ? int16_t(0) : v > max ? max : v;
}

void dig_clear_buttons() {
    dig.cancel = 0;
    dig.enter = 0;
    dig.code = 0;
    dig.cancel_down = 0;
    dig.enter_down = 0;
}

}  // namespace

int16_t dig_poll() {
    if (dig.emulation) {
        dig_clear_buttons();
        if (dg_key_ready() == 0) return 0;
        int16_t k = dg_get_key();
        if (k == key::enter) {
            dig.enter = 1;
            dig.code = dg_get_param(dig_param_enter);
        } else if (k == key::esc) {
            dig.cancel = 1;
            dig.code = dg_get_param(dig_param_cancel);
        } else {
            dg_push_key(k);  // for the keyboard reader
        }
        return 0;
    }
    int16_t x = dig.x, y = dig.y, code = dig.code;
    while (dg_read(&x, &y, &code) != 0) {
        int16_t answer = dig.failure_hook ? dig.failure_hook() : int16_t(1);
        if (answer != 0) {
            dig.emulation = 1;
            dig_clear_buttons();
            return answer;
        }
    }
    // A pointer not used yet is parked left of the first column, where no cell reports: until
    // it shows up on the screen, no screen marks where it is.
    if (x >= 0) dig.seen = 1;
    // A parked pointer reports far off every cell, and the bottom row lies below y = 0:
    // positions stay within 0 and the maxima, so that every cell computed is on the screen.
    dig.x = dig_clamp(x, dig.x_max);
    dig.y = dig_clamp(y, dig.y_max);
    dig.code = code;
    // A hand holds a button down over many readings, and every loop that reads the pointer
    // would take each of them as a press of its own: a flag is set only by the reading that
    // finds its button newly down, so a press counts once, in whichever loop reads it first,
    // and the next press needs a release before it. `code` still tells what is held.
    const uint8_t cancel_down = code == dg_get_param(dig_param_cancel) ? 1 : 0;
    const uint8_t enter_down = code == dg_get_param(dig_param_enter) ? 1 : 0;
    dig.cancel = cancel_down && !dig.cancel_down ? 1 : 0;
    dig.enter = enter_down && !dig.enter_down ? 1 : 0;
    dig.cancel_down = cancel_down;
    dig.enter_down = enter_down;
    return 0;
}

void dig_wait_release() {
    do dig_poll();
    while (dig.cancel != 0 || (dig.emulation == 0 && dig.cancel_down != 0));
}

void dig_cell(int16_t* row, int16_t* col) {
    double x_max = dig.x_max < 1 ? 1 : dig.x_max;
    double y_max = dig.y_max < 1 ? 1 : dig.y_max;
    double x = dig_clamp(dig.x, int16_t(x_max));
    double y = dig_clamp(dig.y, int16_t(y_max));
    constexpr int rows = win_last_row - win_first_row;
    constexpr int cols = win_last_col - win_first_col;
    *row = int16_t(rows - int(std::trunc((rows - 1) * y / y_max)));
    *col = int16_t(win_first_col + int(std::trunc(cols * x / x_max)));
}

int16_t dig_pointer_cell(int16_t row, int16_t col, int16_t* out_row, int16_t* out_col) {
    dig_poll();
    dig_cell(out_row, out_col);
    bool produced = dig.enter != 0 || *out_row != row || *out_col != col;
    bool cancel_counts = dig.emulation != 0 || dg_get_param(dig_param_mode) != 0;
    return (produced || (cancel_counts && dig.cancel != 0)) ? 1 : 0;
}
