// PLACEHOLDER until the boxes and help work lands on this branch: the routines the masks call
// from there, declared as they will be, with minimal stand-ins in msk_pending.cpp. Remove both
// files when the real ones are merged.
#pragma once
#include <cstdint>

void err_report(int16_t code, const char* text);
int16_t box_parse_yes_no(const char* answer);
extern char box_answer_letters[2];
int16_t help_show(const char* name, int16_t topic, int16_t entry);
