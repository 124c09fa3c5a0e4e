// Blanks a graphics text line.
#include <string>

#include "drivers/drv.h"
#include "setup/sys.h"

int16_t sys_gt_clear_line(int16_t line, int16_t colour) {
    // The width is the top lines' for every line; the text-line writer cuts it at the line's own.
    int n = int(gd_get_param(scr_inquiry_top_line)) + 1;
    if (n > 254) n = 254;
    std::string blanks(size_t(n > 0 ? n : 0), ' ');
    sys_gt_puts_at(line, 1, colour, blanks.c_str());
    gd_set_text_cursor(line, 1);
    return 0;
}
