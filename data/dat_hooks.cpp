// The data layer's reports, passed up through the hooks the program installs.
#include "data/dat_hooks.h"

#include "platform/exits.h"

// Reports and message look-ups go through this one shared table, each testing its own pointer at
// call time, so an unset hook falls back without affecting the others.
dat_hooks dat_hook;

namespace {
int16_t dat_fallback(int16_t level) {
    // Without the 4, level 6 throws as 2 and 5 as 1, while 4 returns 0; the report's texts never
    // reach this point.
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
