// Waiting for the pointer's buttons to be let go, before a press is taken as an answer.
#include "drivers/keys.h"
#include "setup/sys.h"

void sys_wait_buttons_up() {
    // Polled only while the last step saw a button: a press that is still to come is kept.
    while (dig.enter != 0 || dig.cancel != 0) dig_poll();
}
