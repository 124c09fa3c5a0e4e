// The terminal presenter (ncursesw): shows the cell buffer and reads keys and the mouse.
#pragma once
#include <cstdint>
#include "platform/pf_input.h"

// Opens the terminal on the standard streams (newterm); false when TERM cannot be driven.
bool pf_term_open();
// Restores the terminal; safe to call more than once.
void pf_term_close();
// Gives the terminal back for a while (before the program is replaced); the next show takes
// it again, should the program go on.
void pf_term_suspend();
// Restoring from a signal handler: as little as possible, no allocation.
void pf_term_emergency_close();
bool pf_term_is_open();
// Draws the changed rows (all after a resize) and places the cursor.
void pf_term_show();
// Waits up to timeout_ms (-1: no limit, 0: not at all) for one input event; false on none.
// Input that means nothing to the programs is dropped and the wait goes on.
bool pf_term_read(int timeout_ms, pf_input_event& ev);
// Discards typed-ahead input.
void pf_term_flush_input();
void pf_term_bell();
// True when reading has failed without end (the terminal went away) or the terminal is closed.
bool pf_term_input_lost();
