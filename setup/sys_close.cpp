// The set-up tools' driver close: digitizer, graphics, alpha.
#include "drivers/drv.h"
#include "setup/sys.h"

void sys_close() {
    dg_close();
    gd_close();
    ad_close();
}
