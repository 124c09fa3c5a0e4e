// The import run and its files: the inputs and outputs, the records around the sections, the
// commit, the protocol lines.
#include "import/imp_run.h"

#include <cstdio>
#include <string>

#include "convert/cvm.h"
#include "convert/cvm_args.h"
#include "convert/cvm_run.h"
#include "convert/cvw.h"
#include "convert/rep.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "import/imp_read.h"
#include "import/imp_ui.h"
#include "platform/dos_file.h"
#include "platform/exits.h"

cvm_out_file imp_out;

namespace {

// Size record of a drawing whose DXF file has no header to give one.
constexpr double imp_default_width = 1216.0, imp_default_height = 1000.0;

// Opens the drawing under a temporary name beside its real one, as the current write file.
bool imp_open_drawing() {
    FILE* f = cvm_out_open(imp_out, "wb");
    elem.elem_old_format = false;
    elem.pic_read_handle = f;
    elem.pic_write_handle = f;
    return f != nullptr;
}

}  // namespace

int16_t imp_convert_file() {
    // A drawing named like its own DXF file would replace the input it is read from.
    cvm_out_refuse(imp_out, cvm.source_dir + cvm.current_source);
    dxf.main_file = dxf_open_text(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rt");
    if (!dxf.main_file) return imp_file_skipped;
    if (!imp_open_drawing()) return imp_file_skipped;
    cvm_show_sections();
    dxf_reset_reader();
    pic_write_version();
    pic_write_size(imp_default_width, imp_default_height);
    imp_read_sections();
    // The end record closes the drawing: only one written and closed without a failure is
    // committed.
    cvm_out_commit(imp_out, pic_write_end() == 0);
    return imp_file_done;
}

void imp_close_files() {
    ent_close_symbol();
    dxf_close_file();
    pic_close();
    ent_block_map_free();
    cvm_out_drop(imp_out);
}

namespace {

// The file's conversion, then its end line: only a converted file is finished; one whose
// input or output could not be opened has its report in the protocol and no end line.
int16_t imp_file_steps() {
    const int16_t r = imp_convert_file();
    if (r == imp_file_done) {
        imp_ui_unknown_line();
        cvm_result_line(17);
    }
    imp_close_files();
    return r;
}

}  // namespace

int16_t imp_run_file() {
    imp_reset_file_state();
    // The drawing's base name also names the file's anonymous blocks.
    const std::string& target = cvm.current_target;
    size_t dot = target.find('.');
    imp.output_base = target.substr(0, dot).substr(0, 8);
    imp.output_ext = dot == std::string::npos ? "" : target.substr(dot + 1, 3);
    return cvm_run_one(imp_out, imp_file_steps, imp_close_files);
}

int16_t imp_convert_all(msk_field* table) { return cvm_run_files(table, imp_run_file); }
