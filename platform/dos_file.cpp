// The DOS view of the host file system (being written).
#include "platform/dos_file.h"
