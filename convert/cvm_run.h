// The file loop that both runs share: each file of the list named from the target pattern,
// shown, converted by the run's own routine, and after an abandoned file the stop question.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "forms/msk.h"

// What a run's own routine made of one file: 0 done, 1 not converted (an input or the output
// could not be opened), -2 or -3 abandoned (a report of level 2, Esc).
using cvm_file_fn = int16_t (*)();

// An output file of a run: written under a temporary name beside its real one, and given its
// name only when it is complete, so that a failed or abandoned file leaves the earlier file of
// that name as it was. Empty names when none is being written.
struct cvm_out_file {
    std::string temp;
    std::string final_path;
};
// Creates the temporary file of out.final_path (mode "wb" or "wt"); null after a warning
// (the error of the failing call with the path).
FILE* cvm_out_open(cvm_out_file& out, const char* mode);
// Puts the written file in the place of any earlier one, in one step. When it was not written
// in full (a failed write or close) or the replace fails, the file is abandoned: error 5 with
// the path at level 2.
void cvm_out_commit(cvm_out_file& out, bool written);
// Removes a temporary file that was not committed.
void cvm_out_drop(cvm_out_file& out);
// Abandons the file (program message 45 and the path at level 2) when the output would be the
// file path names, which the run reads.
void cvm_out_refuse(const cvm_out_file& out, const std::string& path);
// One file under the abandon point: the file's report flag cleared, out named
// cvm.target_dir + cvm.current_target, steps run; a report of level 2 or Esc ends them, and
// then end closes the file and the abort line (program message 26) is written. steps'
// result, or the abandon value (-2, -3).
int16_t cvm_run_one(cvm_out_file& out, int16_t (*steps)(), void (*end)());
// The file's result line "\t%s\n" of program message n in the protocol; any but the line of a
// file done without errors also on standard error when nobody watches (rep_stderr).
void cvm_result_line(int16_t message);

// Runs one_file over entries 1 to count of cvm.file_list. The targets are checked first
// (nothing is opened when they are refused); the status windows are open for the run; the
// table's run fields are redrawn for every file when a table is given; a cut list's left-out
// files are said first (cvm_log_left_out). An abandoned file asks whether to stop, unless
// nobody watches (ui.unattended), when the run goes on: Esc stops the run, and the files it
// never tried are named in the protocol (program message cvm_msg_stopped). A file not
// converted leaves the run state -3 unless a report made it -2. Gives the number of files not
// converted (abandoned, not opened, or left by a stopped run), or -1 when the targets were
// refused.
int16_t cvm_run_files(msk_field* table, cvm_file_fn one_file);
