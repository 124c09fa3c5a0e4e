// The data layer's reports, passed up through the hooks the program installs.
#include "data/dat_hooks.h"

#include "platform/dos_file.h"
#include "platform/exits.h"

// Each call goes to its installed hook; without one, a report shows nothing and acts by its level
// alone, and a program message is empty.
dat_hooks dat_hook;

namespace {
int16_t dat_fallback(int16_t level) {
    // The value 4 only selects console output, so it is dropped before the compares: level 6
    // becomes 2 and throws, level 4 becomes 0 and returns.
    int16_t l = static_cast<int16_t>(level & ~4);
    if (l == 2) throw file_abort{-2};
    if (l == 1) throw program_exit{1};
    return l;
}
}  // namespace

int16_t dat_rep_error(int16_t level, int16_t number, const char* text) {
    if (dat_hook.rep_error) return dat_hook.rep_error(level, number, text);
    return dat_fallback(level);
}

int16_t dat_rep_report(int16_t level, const char* text1, const char* text2) {
    if (dat_hook.rep_report) return dat_hook.rep_report(level, text1, text2);
    return dat_fallback(level);
}

std::string dat_prog_msg(int16_t n) {
    return dat_hook.prog_msg ? dat_hook.prog_msg(n) : std::string();
}

// Works from the last DOS error, so ask right after the failed call, before other file work.
int16_t dat_open_error() {
    switch (dos_last_error()) {
    case dos_err_path_not_found:
    case dos_err_access_denied:
    case dos_err_bad_handle:
    case dos_err_no_memory:
    case dos_err_invalid_drive:
    case dos_err_write_protect:
    case dos_err_not_ready:
    case dos_err_write_fault:
    case dos_err_read_fault:
    case dos_err_general_failure:
    case dos_err_file_exists: return dos_last_error();
    case dos_ok:
    // No recorded error counts as not found, so a failure is never reported as number 0.
    case dos_err_file_not_found: return dos_err_file_not_found;
    default: return 12;
    }
}
