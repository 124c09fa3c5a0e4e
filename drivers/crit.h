// The critical-error handler: asks the user, in a small box drawn straight through the alpha
// driver, whether a failing device operation is to be given up ('0') or retried ('1').
//
// Routines:
//   crit_handler (device error word, error code, device) -> 0 fail the call, 1 retry it
//   crit_dos_handler (error code, drive) -> 0 / 1   what the platform's file calls ask
//   crit_install ()                                 installs crit_dos_handler
//   crit_getkey () -> int16                         one console key (0 for an extended key,
//                                                   else its byte); -1 when input is used up
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "drivers/ui.h"

// The box: rows 10 to 14, columns 20 to 63; texts from column 22.
constexpr int16_t crit_row = 10;
constexpr int16_t crit_col = 20;
constexpr int16_t crit_rows = 5;
constexpr int16_t crit_cols = 44;
constexpr int16_t crit_text_col = 22;
constexpr int16_t crit_last_code = 12;  // codes above it show its text
constexpr int crit_text_count = 16;     // 0-12 the codes, 13 heading, 14 and 15 the labels

struct crit_state {
    // The texts, loaded by the program from the message file of name-table entry 24.
    std::array<std::string, crit_text_count> texts;
    // The first and second colour of the configuration's "ERR" line: box and texts, frame.
    uint8_t box_colour = 0x40;
    uint8_t frame_colour = 0x4F;
};
extern crit_state crit;

// 1 after the user let a call fail, 0 after a retry: the library's critical-error answer.
inline uint8_t& crit_failed = ui_screen.crit_answer;

// Shows the box, waits for '0' or '1' (every other key is ignored), restores the screen.
// Nothing escapes it: a failure inside, and input that is used up or lost, answer '0'.
int16_t crit_handler(uint16_t device_error, uint16_t error_code, const void* device) noexcept;
int crit_dos_handler(int error_code, int drive) noexcept;
void crit_install();
int16_t crit_getkey();
