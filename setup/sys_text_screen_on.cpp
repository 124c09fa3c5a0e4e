// The screen switch back to the text screen.
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "setup/sys.h"

int16_t sys_text_screen_on() {
    gd_leave_graphics();
    ui_screen.text_mode = 1;
    gd_set_param(scr_setting_screen, 3);
    return 0;
}
