// The set-up tools' showing of a newly opened window: drawn at once, never animated.
#include "drivers/win_internal.h"

void win_open_show(int16_t id) { win_activate(id, 0); }
