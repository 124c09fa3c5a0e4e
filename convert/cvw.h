// The converters' status and progress windows, the message box and the protocol header.
#pragma once
#include <cstdint>

// Progress display state: counter 0 means the display is off.
struct cvw_state {
    int32_t counter = 0;
    // The display follows the count at the screen's refresh rate: the number of a tick and its
    // '+' marks wait until the next refresh, a new row, or anything else that shows.
    bool number_due = false;   // the last tick's number is not drawn yet
    int16_t marks_due = 0;     // '+' marks not drawn yet, left of col
    int64_t next_refresh = 0;  // steady-clock nanoseconds of the next drawing and key poll
    int16_t col = 10;          // column of the next '+' mark in the progress window
    int16_t row = 1;           // row of the '+' marks
    // Program messages labelling the protocol header's source and target lines: the drawing
    // side is message 3, the DXF side message 2. PVDXF converts drawings (3, 2); DXFPV sets 2, 3.
    int16_t source_label = 3;
    int16_t target_label = 2;
};
extern cvw_state cvw;

// Opens the status window (1) and the progress window (2) / closes them.
void cvw_open_status();
void cvw_close_status();
// Status window for the pre-scan (program message 27) / for the four DXF sections.
void cvm_show_scan_status();
void cvm_show_sections();
// Writes program message (first + index) centred in a field of width blanks at
// (row, col + width * index) of the status window.
void cvw_put_label(int16_t first, int16_t row, int16_t col, int16_t width, int16_t index,
                   uint8_t colour);
// The four section labels (HEADER, TABLES, BLOCKS, ENTITIES) while a file is converted: label
// previous back in the mask text colour (unless it is label itself), label in the mask
// current-field colour.
void cvw_highlight_section(int16_t label, int16_t previous);
// Progress display: start the counter, one step (may throw file_abort{-3} on Esc), off, new row.
void cvw_progress_reset(int32_t start);
// Draws what the display owes (the last number, the '+' marks since): before the progress
// window is written to, cleared or closed, and before any other window shows.
void cvw_progress_show();
void cvw_progress_tick(int16_t step);
void cvw_progress_clear();
void cvw_progress_end();
// Message box (window 3) with the text on its row 2; waits for a forced confirmation,
// offering Esc when question is 1; 1 only when Esc was offered and pressed.
int16_t cvw_message_box(int16_t question, const char* text);
// Writes the protocol header of the file being converted: rule, source and target lines
// (cvm_source_dir + cvm_current_source, cvm_target_dir + cvm_current_target); nothing while
// the protocol is not open.
void cvw_log_file_header();
