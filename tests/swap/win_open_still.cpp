// A program's own variant of a replaceable routine, as a set-up tool links it: a newly opened
// window is drawn at once, never animated; it counts its calls so the test sees it is the one
// the library called.
#include "drivers/win_internal.h"
#include "tests/swap/swap_variant.h"

swap_variant_state swap_variant;

void win_open_show(int16_t id) {
    ++swap_variant.shown;
    win_activate(id, 0);
}
