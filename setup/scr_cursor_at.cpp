// The graphics cursor: its shape from the cursor mode, then its place.
#include "drivers/drv.h"
#include "setup/sys.h"

void scr_cursor_at(int16_t x, int16_t y) {
    int16_t shape = 2;
    if (scr.cursor_mode < 0)
        shape = 4;
    else if (scr.cursor_mode == 1)
        shape = 1;
    else if (scr.cursor_mode == 2)
        shape = 0;
    gd_set_param(scr_setting_cursor, shape);
    gd_fn22(x, y);
}
