// PLACEHOLDER until the boxes of the forms library land.
#include "forms/pending_box.h"

// A letter's index is its parse result; a capital A to Z here would never match, since the answer
// is lowered first.
char box_answer_letters[2] = {'n', 'j'};

int16_t box_parse_yes_no(const char* answer) {
    while (*answer == ' ' || *answer == '\t') ++answer;
    char c = *answer;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == 27) return 27;
    // Testing c first keeps an empty answer at -1 even if a letter is zero.
    if (c == 13 || (c && c == box_answer_letters[1])) return 1;
    if (c && c == box_answer_letters[0]) return 0;
    return -1;
}

void err_report(int16_t, const char*) {}

int16_t help_show(const char*, int16_t, int16_t) { return 2; }
