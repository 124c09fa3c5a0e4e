// One drawing to one DXF file, as the export run converts each file of its list.
#pragma once
#include <cstdint>

// What became of one file (exp_run_file, imp_run_file).
constexpr int16_t exp_file_done = 0;        // converted; the protocol has its result line
constexpr int16_t exp_file_skipped = 1;     // the output or the drawing could not be opened
// A file abandoned by a report of level 2 or by Esc gives the abandon value, -2 or -3.

// Converts the drawing cvm.source_dir + cvm.current_source into the DXF file cvm.target_dir +
// cvm.current_target: per-file state reset, output opened, pre-scan, the drawing opened again,
// the four sections, the result line (program message 16 after a report, else 17). An
// abandoned file is closed as written so far and gets the abort line (program message 26);
// asking whether to stop the run is the run's business.
int16_t exp_run_file();
// Writes one DXF file from the open drawing: the section labels, HEADER, TABLES, BLOCKS and
// ENTITIES, each highlighted while it is written, and EOF. A missing header template ends it
// at once, with nothing written.
void exp_write_dxf();
// Closes the DXF output and any drawing or symbol file still open and empties the symbol list.
void exp_end_file();
