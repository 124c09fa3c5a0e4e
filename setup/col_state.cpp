// The colour set-up tool's state.
#include "setup/col.h"

col_state col;
