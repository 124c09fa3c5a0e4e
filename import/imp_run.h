// One DXF file to one drawing, as the import run converts each file of its list.
#pragma once
#include <cstdint>

// What became of one file (imp_run_file).
constexpr int16_t imp_file_done = 0;        // converted (warnings do not change it)
constexpr int16_t imp_file_skipped = 1;     // the DXF file or the drawing could not be opened
// A file abandoned by a report of level 2 or by Esc gives the abandon value, -2 or -3.

// One file of the run: the conversion state reset, the drawing's base name and extension
// (imp.output_base, imp.output_ext) taken from cvm.current_target, imp_convert_file, the end line (program
// message 17), imp_close_files. An abandoned file is closed as it stands (no 'E') and gets
// the abort line (program message 26); asking whether to stop the run is the run's business.
int16_t imp_run_file();
// Converts cvm.source_dir + cvm.current_source into the drawing cvm.target_dir +
// cvm.current_target: section labels, 'V' and the default size record, the sections, 'E'.
// imp_file_skipped when an input or output could not be opened (the opener has warned).
int16_t imp_convert_file();
// Closes the DXF input, the symbol file being written and the drawing; frees the block map.
void imp_close_files();
