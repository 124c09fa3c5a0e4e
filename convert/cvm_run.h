// The file loop that both runs share: each file of the list named from the target pattern,
// shown, converted by the run's own routine, and after an abandoned file the stop question.
#pragma once
#include <cstdint>

#include "forms/msk.h"

// What a run's own routine made of one file: 0 done, 1 not converted (an input or the output
// could not be opened), -2 or -3 abandoned (a report of level 2, Esc).
using cvm_file_fn = int16_t (*)();

// Runs one_file over entries 1 to count of cvm.file_list. The targets are checked first
// (nothing is opened when they are refused); the status windows are open for the run; the
// table's run fields are redrawn for every file when a table is given. An abandoned file asks
// whether to stop: Esc stops the run (run state -3 unless a report made it -2). Gives the
// number of files not converted (abandoned, not opened, or left by a stopped run), or -1
// when the targets were refused.
int16_t cvm_run_files(msk_field* table, cvm_file_fn one_file);
