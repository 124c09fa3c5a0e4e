// The rename of a file, any DOS failure reported as 1.
#include "platform/dos_file.h"
#include "setup/sys.h"

int16_t drive_rename(const char* old_name, const char* new_name) {
    return dos_rename(old_name, new_name) == 0 ? 0 : 1;
}
