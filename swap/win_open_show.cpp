// The converters' showing of a newly opened window: it grows from its centre, then is drawn.
#include "drivers/win_internal.h"

void win_open_show(int16_t id) { win_activate(id, 1); }
