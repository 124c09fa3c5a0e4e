// Registration of the in-process drivers in the platform's device and interrupt tables.
#include "platform/pf_drivers.h"
#include "platform/pf_alpha.h"
#include "platform/pf_devtab.h"
#include "platform/pf_dig.h"
#include "platform/pf_graphics.h"
#include "platform/pf_screen.h"
#include "platform/pf_sound.h"
#include "platform/pf_term.h"

void pf_register_drivers() {
    const drv_entry alpha{pf_alpha_entry, nullptr};
    const drv_entry graphics{pf_gfx_entry, nullptr};
    const drv_entry digitizer{pf_dig_entry, nullptr};
    pf_dev_register("AD_C_LIB", alpha);
    pf_dev_register("GD_C_LIB", graphics);
    pf_dev_register("DG_C_LIB", digitizer);
    pf_int_register(0x78, 1, alpha);
    pf_int_register(0x79, 2, graphics);
    pf_int_register(0x7A, 3, digitizer);
}

void pf_drivers_reset() {
    pf_screen.dump_path.clear();
    pf_gfx.dump_path.clear();
    pf_screen_end();  // gives back the terminal and the console and exec hooks
    bool at_exit = pf_screen.at_exit_set;
    pf_screen = {};
    pf_screen.at_exit_set = at_exit;
    // A test run from a terminal must not take it over: the memory presenter, whatever
    // PV_SCREEN says.
    pf_screen.mode = pf_screen_mode::memory;
    pf_alpha = {};
    pf_dig = {};
    pf_gfx = {};
    pf_sound = {};
}
