// PLACEHOLDER until the boxes of the forms library (answer letters and their parser) land:
// this header and pending_box.cpp go then, and the callers include that header instead.
#pragma once
#include <cstdint>

// The national answer letters: [0] the letter for no, [1] the letter for yes.
extern char box_answer_letters[2];
// 1 yes (or carriage return), 0 no, 27 Esc, -1 anything else; leading blanks and tabs skipped.
int16_t box_parse_yes_no(const char* answer);

// The error box with the error-message file (the placeholder shows nothing).
void err_report(int16_t code, const char* text);
// Shows an entry of a help file (the placeholder finds no file: 2).
int16_t help_show(const char* name, int16_t topic, int16_t entry);
