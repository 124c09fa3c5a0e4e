// What the converter fuzz targets share: a headless batch screen that never waits long.
#pragma once
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "platform/pf_dig.h"

// The memory screen with the status and progress windows open, as a batch run has them.
inline void fuzz_start_headless()
{
    ad_open();
    dg_open();
    cvm.alpha_status = ad_init();
    dg_init();
    ui_screen.text_mode = 1;
    ui_screen.batch = 1;
    cvm_set_protocol_switch(1);
    cvw_open_status();
}

// Every input starts with no keys: a box that waits gets Esc at once, and the count of such
// answers (which ends a program after 100) starts again.
inline void fuzz_next_input()
{
    std::string error;
    pf_dig_set_script("", error);
}
