// Registration of the in-process drivers (being written).
#include "platform/pf_drivers.h"

void pf_register_drivers() {}
