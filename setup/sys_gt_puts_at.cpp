// A text on a graphics text line, cut so that it never reaches the line's last position.
#include <cstring>
#include <string>

#include "drivers/drv.h"
#include "setup/sys.h"

int16_t sys_gt_puts_at(int16_t line, int16_t col, int16_t colour, const char* text) {
    if (line == 0 || !text) return 0;
    const int n = int(gd_get_param(line > 0 ? scr_inquiry_top_line : scr_inquiry_bottom_line)) + 1;
    if (col < 1 || col > n) return 0;
    gd_set_text_cursor(line, col);
    const size_t room = size_t(n - col);
    if (std::strlen(text) >= room + 1) {
        std::string cut(text, room < 255 ? room : 255);
        return sys_gt_puts(colour, cut.c_str());
    }
    return sys_gt_puts(colour, text);
}
