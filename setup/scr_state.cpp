// The set-up tools' screen and input block.
#include "setup/sys.h"

scr_state scr;
