// The set-up tools' screen hooks: the screen switch and the graphics text lines are real here.
#include "drivers/ui.h"
#include "setup/sys.h"

void sys_install_hooks() {
    ui.hook.text_screen_on = sys_text_screen_on;
    ui.hook.text_screen_off = sys_text_screen_off;
    ui.hook.clear_line = sys_gt_clear_line;
    ui.hook.puts_at = sys_gt_puts_at;
    ui.hook.puts = sys_gt_puts;
    ui.hook.wait_enter = sys_wait_enter;
}
