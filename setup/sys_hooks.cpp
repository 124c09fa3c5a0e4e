// The set-up tools' screen hooks: the screen switch and the graphics text lines are real here.
#include "drivers/ui.h"
#include "setup/sys.h"

void sys_install_hooks() {
    ui_hook.text_screen_on = sys_text_screen_on;
    ui_hook.text_screen_off = sys_text_screen_off;
    ui_hook.clear_line = sys_gt_clear_line;
    ui_hook.puts_at = sys_gt_puts_at;
    ui_hook.puts = sys_gt_puts;
}
