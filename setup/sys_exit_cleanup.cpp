// What runs before a set-up tool is ended from the pointer-failure dialog.
#include "setup/sys.h"

// Nothing in these programs takes expanded memory, so the drivers are all there is to give back.
void sys_exit_cleanup() { sys_close(); }
