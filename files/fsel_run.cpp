// The file selector.
//
// PLACEHOLDER: the selector dialog is not built yet. Until it is, every call reports that the
// user cancelled, so a check that needs the selector ends as cancelled and changes nothing.
#include "files/fsel.h"

int16_t fsel_run(const char*, const char*, std::string&, std::string&, const char*, char, int16_t, int16_t)
{
    return 7;
}
