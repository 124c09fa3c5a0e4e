// What the import shows while it reads: labels, progress, block lines, the unknown entity.
// Headless runs (tests, fuzzing, benchmarks) show them on the memory screen.
#pragma once
#include <cstdint>
#include <string>

void imp_ui_label(int16_t label, int16_t previous);  // highlights a section label
void imp_ui_progress_reset(int32_t start);           // progress counter from start
void imp_ui_progress_done();                         // progress end and clear
void imp_ui_tick();                                  // one progress step (Esc abandons)
void imp_ui_block_line(const std::string& name);     // numbered line of one block
void imp_ui_unknown_entity(const char* name);        // first unknown entity of a run: its box
void imp_ui_unknown_line();  // the file's protocol line of the kinds read over and their counts
