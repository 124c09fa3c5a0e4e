// The set-up tools' driver start-up: open, configuration file, initialise, each failure with its line.
#include <string>

#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/ui.h"
#include "forms/cnf.h"
#include "platform/exits.h"
#include "platform/pf_screen.h"
#include "platform/process.h"
#include "setup/sys.h"

namespace {

// What has been opened so far, so that a failure closes exactly that.
struct opened {
    bool ad = false, gd = false, dg = false;
};

// Drivers opened before the failure are closed and the terminal is given back first, so that
// the line reaches a console in its ordinary state and nothing is left half set up.
[[noreturn]] void sys_fail(const opened& o, const char* line) {
    if (o.dg) dg_close();
    if (o.gd) gd_close();
    if (o.ad) ad_close();
    pf_screen_end();
    dos_console_write(line);
    dos_console_flush();
    throw program_exit{1};
}

}  // namespace

void sys_open() {
    opened o;
    drv.tools_module = 1;
    if (ad_open() != 0) sys_fail(o, "\n 'ad_open' : cannot open alpha-driver\n");
    o.ad = true;
    if (gd_open() != 0) sys_fail(o, "\n 'gd_open' : cannot open grafic-driver\n");
    o.gd = true;
    if (dg_open() != 0) sys_fail(o, "\n 'dg_open' : cannot open digi-driver\n");
    o.dg = true;
    // A missing configuration file leaves the defaults.
    cnf_read();
    if (ad_init() != 0) sys_fail(o, "\n 'ad_init' : cannot init alpha-driver\n");
    if (gd_init(400) != 0) sys_fail(o, "\n 'gd_init' : cannot init grafic-driver\n");
    if (dg_init() != 0) sys_fail(o, "\n 'dg_init' : cannot init digi-driver\n");
    ui_screen.text_mode = 1;
    scr.sound = 1;
    scr.cursor_mode = 2;
    scr.x_max = dg_pointer_max(6);
    scr.y_max = dg_pointer_max(7);
    dig.x_max = scr.x_max;
    dig.y_max = scr.y_max;
    // A pointer that cannot be read is the user's to decide on.
    dig.failure_hook = dig_failure_dialog;
    sys_install_hooks();
}
