// Sounds, the confirmation line and the two absolute-screen writers.
#include <algorithm>
#include <cstring>
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "platform/key_codes.h"

namespace {
// Delay and tone arguments are words; larger products are held at the largest word.
int16_t ui_word(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }
}  // namespace

void ui_beep() {
    for (int i = 0; i < 10; ++i) {
        gd_sound(117);
        gd_delay(8);
        gd_sound(234);
        gd_delay(8);
    }
    gd_sound_off();
}

void ui_click() {
    gd_sound(1000);
    gd_delay(20);
    gd_sound_off();
}

void ui_tone(int16_t length, int16_t divisor) {
    gd_sound(static_cast<int16_t>(divisor ? 3520 / divisor : 10000));
    gd_delay(ui_word(4 * length));
    gd_sound_off();
}

void ui_delay(int16_t n) { gd_delay(ui_word(100 * n)); }

int16_t ui_confirm(int16_t allow_esc, int16_t force) {
    if ((!force && ui.confirm_skip) || ui.unattended) return 0;
    ui_click();
    const uint8_t colour = ui.confirm_colour;
    // A refused line (ten windows open, no memory) shows nothing, but the key is still awaited;
    // its prompt must not land in whatever window is on top.
    const bool shown = win_open(win_id_confirm, "", 0, 0, 0, colour, 25, 20, 1, 40) == 0;
    if (shown) {
        win_puts_center(1, colour, allow_esc ? "  <ENTER>  /  <ESC>  " : "  <ENTER>  ");
    }
    dg_flush();
    const int16_t key = dg_get_key();
    if (shown) win_close(win_id_confirm);
    return (key == key::esc && allow_esc) ? 1 : 0;
}

void ui_put_char(int16_t row, int16_t col, uint8_t colour, char c) {
    const char text[2] = {c, '\0'};
    ad_write_str(row, col, colour, text);
}

void ui_print_centered(int16_t row, uint8_t colour, const char* text) {
    // A text of the whole width or more starts at the first column, not left of the screen.
    int col = (80 - static_cast<int>(std::strlen(text))) / 2;
    if (col < 1) col = 1;
    ad_write_str(row, static_cast<int16_t>(col), colour, text);
}
