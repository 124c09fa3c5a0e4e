// The one reset of every module's state, and the headless start of the screen tests.
#include "tests/support/test_reset.h"

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "data/vfont.h"
#include "drivers/crit.h"
#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "export/sty.h"
#include "files/dir.h"
#include "files/fname.h"
#include "files/path.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/msg.h"
#include "forms/msk.h"
#include "import/fnt_list.h"
#include "import/imp_state.h"
#include "platform/dos_file.h"
#include "platform/pf_devtab.h"
#include "platform/pf_drivers.h"
#include "platform/process.h"
#include "setup/col.h"
#include "setup/fk.h"
#include "setup/sys.h"
#include "viewer/ed.h"

// Puts the modules' global state back by assigning fresh values, then, in a second function,
// brings up the screen and digitizer for tests without a terminal. The reset must come first: the
// start stores its results in cvm and ui_screen, which the reset clears. Assigning over a pointer
// or handle neither frees nor closes what it referred to.
void test_reset_all() {
    // platform: the drive table is kept; everything else starts again.
    dos.failing = {};
    // The fields of dos are reset one by one, because clearing the whole structure would drop the
    // mappings of a temp_drive that is still alive.
    dos.write_room = {};
    dos.free_fixed = {};
    dos.last_error = 0;
    dos.critical = nullptr;
    dos_proc.break_check = true;
    dos_hook = {};
    pf_drivers_reset();
    pf_devtab_reset();
    pf_register_drivers();
    // data
    dat_hook = {};
    elem = {};
    dxf = {};
    vfont = {};
    // drivers
    drv = {};
    dig = {};
    crit = {};
    win = {};
    ui_screen = {};
    ui = {};
    ui_hook = {};
    mem = {};
    // forms
    msg = {};
    cnf = {};
    msk = {};
    inp = {};
    box = {};
    // files
    path_lib = {};
    dir = {};
    fname = {};
    // viewer
    ed_lib = {};
    // Drops hooks such as the name_prompt a fixture installed, so a later test meets the editor
    // without one.
    ed_hook = {};
    // convert
    cvm = {};
    cvw = {};
    // export
    scan = {};
    sty = {};
    sty_font = {};
    dxfw = {};
    // import
    imp = {};
    tbl = {};
    ent = {};
    ent_run = {};
    pl_state = {};
    fnt = {};
    // setup
    col = {};
    fk = {};
    scr = {};
}

void test_start_headless() {
    pf_drivers_reset();
    ad_open();
    dg_open();
    cvm.alpha_status = ad_init();
    dg_init();
    ui_screen.text_mode = 1;
    ui_screen.batch = 1;
}
