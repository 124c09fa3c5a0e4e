// The converters' wait for Enter: the confirmation line, forced.
#include "drivers/ui.h"

int16_t ui_wait_enter() {
    ui_confirm(0, 1);
    return 0;
}
