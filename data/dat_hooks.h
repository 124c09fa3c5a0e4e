// How the data layer calls out: it lies below the converters' reporter, so the program
// hands it the reporter, the program-message reader and the record-kind hook at start.
#pragma once
#include <cstdint>
#include <string>

struct dat_hooks {
    // rep_error (level, error number, text) and rep_report (level, text1, text2).
    int16_t (*rep_error)(int16_t level, int16_t number, const char* text) = nullptr;
    int16_t (*rep_report)(int16_t level, const char* text1, const char* text2) = nullptr;
    // Text of program message n (empty when there is none).
    std::string (*prog_msg)(int16_t n) = nullptr;
    // The record-kind hook: called by elem_read and elem_write with each record's letter;
    // may stay unset.
    void (*elem_type_hook)(int16_t letter) = nullptr;
};
extern dat_hooks dat_hook;

// Calls through the hooks. Without a reporter a level-2 report still abandons the file
// (throws file_abort{-2}) and a level-1 report ends the program (program_exit{1}).
int16_t dat_rep_error(int16_t level, int16_t number, const char* text);
int16_t dat_rep_report(int16_t level, const char* text1, const char* text2);
std::string dat_prog_msg(int16_t n);
// The error number to report for a file that could not be opened, created or put in place:
// the DOS error of the call that failed (a drive not ready, a write-protected disk, access
// denied, ...) where the error-message file has a text for it, "DOS error" (12) for other
// codes, and 2 when no call failed (a name refused before any call).
int16_t dat_open_error();
