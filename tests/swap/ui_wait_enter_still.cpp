// The test set's wait for Enter: every set holds a variant of each replaceable routine; this
// one waits for nothing.
#include "drivers/ui.h"

int16_t ui_wait_enter() { return 0; }
