// The converters' reporter: every failure outside the library's error box goes through it.
#pragma once
#include <cstdint>

// Levels: 0 warning (returns), 1 fatal (the program ends), 2 abandon the current file; with
// 4 added the texts go to the console instead of a window (before the screen is up).
constexpr int16_t rep_warning = 0;
constexpr int16_t rep_fatal = 1;
constexpr int16_t rep_abandon = 2;
constexpr int16_t rep_text_mode = 4;

// The report: marks run and file as failed, sounds, logs during a run, shows, then acts by
// the level; returns the level without the text-mode value when it returns (0 for a level-2
// report outside a file loop, which has nowhere to go back to).
int16_t rep_report(int16_t level, const char* text1, const char* text2);
// rep_report with the caller's text and error message number (name-table entry 21's file).
int16_t rep_error(int16_t level, int16_t number, const char* text);
// Shows the two texts: console lines (text mode) or the report window 1001.
void rep_show(int16_t text_mode, const char* text1, const char* text2);
// Writes the two texts to the protocol ("\t%s\n\t%s\n"; only "\t%s" of text2 when text1 is
// null); nothing while the protocol is not open.
void rep_log(const char* text1, const char* text2);
// When nobody watches the run (ui.unattended), the report line also goes to standard error
// as it is made: the file being converted, then the texts; nothing otherwise.
void rep_stderr(const char* text1, const char* text2);
// The pointer poll's read-failure hook: a warning (program messages 19, 20), then 2
// (go on with keyboard emulation).
int16_t rep_dig_failure();
