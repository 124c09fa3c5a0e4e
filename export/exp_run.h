// The export run: every drawing of the file list to one DXF file each.
#pragma once
#include <cstdint>
#include "convert/cvm_run.h"
#include "forms/msk.h"

// What became of one file (exp_run_file, imp_run_file).
constexpr int16_t exp_file_done = 0;     // converted; the protocol has its result line
constexpr int16_t exp_file_skipped = 1;  // the output or the drawing could not be opened
// A file abandoned by a report of level 2 or by Esc gives the abandon value, -2 or -3.

// The DXF file being written.
extern cvm_out_file exp_out;

// The run over cvm.file_list (the field table's run fields are redrawn for each file; null
// for none): targets checked, each file converted, the stop question after an abandoned one.
// The number of files not converted, -1 when the targets were refused (cvm_run_files).
int16_t exp_run_all(msk_field* table);
// Converts the drawing cvm.source_dir + cvm.current_source into the DXF file cvm.target_dir +
// cvm.current_target: per-file state reset, the drawing and its pre-scan, the DXF file written
// under a temporary name and given its name only when complete, the result line (program
// message 16 after a report, else 17). A target that is the drawing or one of its symbol
// files is refused. An abandoned or failed file leaves the earlier DXF file as it was and gets
// the abort line (program message 26); asking whether to stop the run is the run's business.
int16_t exp_run_file();
// Writes one DXF file from the open drawing: the section labels, HEADER, TABLES, BLOCKS and
// ENTITIES, each highlighted while it is written, and EOF. 0 written; 1 the header template
// is missing (nothing written).
int16_t exp_write_dxf();
// Closes the DXF output and any drawing or symbol file still open, removes an uncommitted
// temporary file and empties the symbol list.
void exp_end_file();
