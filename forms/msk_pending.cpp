// PLACEHOLDER stand-ins (see msk_pending.h); removed when the real routines land.
#include "forms/msk_pending.h"

char box_answer_letters[2] = {'n', 'j'};

void err_report(int16_t, const char*) {}

int16_t box_parse_yes_no(const char* a)
{
    char c = char(a[0] >= 'A' && a[0] <= 'Z' ? a[0] + 32 : a[0]);
    if (c == 27) return 27;
    if (c && c == box_answer_letters[1]) return 1;
    if (c && c == box_answer_letters[0]) return 0;
    return -1;
}

int16_t help_show(const char*, int16_t, int16_t) { return 0; }
