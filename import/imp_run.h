// The import run: every DXF file of the file list to one drawing (and a symbol file per block).
#pragma once
#include <cstdint>
#include "convert/cvm_run.h"
#include "forms/msk.h"

// What became of one file (imp_run_file).
constexpr int16_t imp_file_done = 0;     // converted (warnings do not change it)
constexpr int16_t imp_file_skipped = 1;  // the DXF file or the drawing could not be opened
// A file abandoned by a report of level 2 or by Esc gives the abandon value, -2 or -3.

// The drawing being written (committed once its end record is written and the file closed).
extern cvm_out_file imp_out;

// The run over cvm.file_list (the field table's run fields are redrawn for each file; null
// for none): targets checked, each file converted, the stop question after an abandoned one.
// The number of files not converted, -1 when the targets were refused (cvm_run_files).
int16_t imp_convert_all(msk_field* table);
// One file of the run: the conversion state reset, the drawing's base name and extension
// (imp.output_base, imp.output_ext) taken from cvm.current_target, imp_convert_file, the end
// line (program message 17) for a converted file, imp_close_files. An abandoned file leaves
// the earlier drawing of its name as it was and gets the abort line (program message 26);
// asking whether to stop the run is the run's business. A file whose input or output could
// not be opened gets no end line (the opener has reported).
int16_t imp_run_file();
// Converts cvm.source_dir + cvm.current_source into the drawing cvm.target_dir +
// cvm.current_target: section labels, 'V' and the default size record, the sections, 'E',
// then the drawing given its name. imp_file_skipped when an input or output could not be
// opened (the opener has warned).
int16_t imp_convert_file();
// Closes the DXF input, the symbol file being written and the drawing, removes a drawing that
// was not committed, frees the block map.
void imp_close_files();
