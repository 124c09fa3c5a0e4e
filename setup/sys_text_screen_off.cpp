// The screen switch to the graphics screen.
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "setup/sys.h"

int16_t sys_text_screen_off(int16_t mode) {
    gd_enter_graphics(mode);
    ui_screen.text_mode = 0;
    gd_set_param(scr_setting_screen, 1);
    return 0;
}
