// The run fields, the mask's field checks and the file loop of a run, in the form the main
// control calls them.
#pragma once
#include <cstdint>
#include <string>

#include "forms/msk.h"

// Draws field 0 in the mask text colour and fields 1 to last in the field colour, skipping
// fields 8 and 9.
void cvw_show_fields(msk_field* table, int16_t last);
// Raises the mask window and draws fields 7, 8 and 9.
void cvw_show_current(msk_field* table);
// 0 when the directory can be entered; otherwise error 50 with the directory, the text
// becomes the start directory, and the check's result is returned.
int16_t cvm_check_dir_field(msk_field* table, std::string& dir, int16_t field);
// Edits and checks the current field, then advances it by one.
void cvm_check_field(msk_field* table, int16_t* current);
// The file loop of a run: every file of the list through the per-file routine, with the
// status windows open; after an abandoned file, Esc at the question stops the run.
void cvm_run_files(int16_t (*per_file)());
