// The export run and its files: the output, the pre-scan, the sections, the commit, the
// protocol lines.
#include "export/exp_run.h"

#include <cstdio>

#include "convert/cvm.h"
#include "convert/cvm_args.h"
#include "convert/cvm_run.h"
#include "convert/cvw.h"
#include "convert/rep.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "platform/dos_file.h"
#include "platform/exits.h"

cvm_out_file exp_out;

namespace {

// Gives the finished DXF file its name: closed with every write checked, then committed.
void exp_commit() {
    FILE* f = dxf.main_file;
    dxf.main_file = nullptr;
    cvm_out_commit(exp_out, dos_fclose(f) == 0);
}

// The file's steps between its state reset and its result line.
int16_t exp_convert_steps() {
    const std::string source = cvm.source_dir + cvm.current_source;
    cvm_out_refuse(exp_out, source);
    // The pre-scan reads the drawing to its end; the entity pass needs it from the start again.
    if (pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0 ||
        scan_all() == -2) {
        exp_end_file();
        return exp_file_skipped;
    }
    for (const scan_symbol& s : scan.scan_symbol_list) {
        const std::string file = scan_symbol_file(s.name());
        if (!file.empty()) cvm_out_refuse(exp_out, cvm.symbol_dir + file);
    }
    if (pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0) {
        exp_end_file();
        return exp_file_skipped;
    }
    dxf.main_file = cvm_out_open(exp_out, "wt");
    if (!dxf.main_file) {
        exp_end_file();
        return exp_file_skipped;
    }
    // Without its header template the file is not complete: it is abandoned, not committed.
    if (exp_write_dxf() != 0) throw file_abort{-2};
    exp_commit();
    cvm_result_line(cvm.file_reported ? 16 : 17);
    exp_end_file();
    return exp_file_done;
}

}  // namespace

int16_t exp_write_dxf() {
    cvm_show_sections();
    FILE* out = dxf.main_file;
    // HEADER's own (0, SECTION) comes from the template.
    cvw_highlight_section(0, 0);
    if (dxfw_header() != 0) return 1;
    dxf_write_string("ENDSEC", 0, out);
    void (*const writers[])() = {dxfw_tables, dxfw_blocks, dxfw_entities};
    for (int16_t s = 1; s <= 3; ++s) {
        dxf_write_string("SECTION", 0, out);
        cvw_highlight_section(s, int16_t(s - 1));
        writers[s - 1]();
        dxf_write_string("ENDSEC", 0, out);
    }
    dxf_write_string("EOF", 0, out);
    return 0;
}

void exp_end_file() {
    dxf_close_file();
    pic_close();
    scan_reset();
    cvm_out_drop(exp_out);
}

int16_t exp_run_file() {
    scan_reset();
    dxfw = {};
    return cvm_run_one(exp_out, exp_convert_steps, exp_end_file);
}

int16_t exp_run_all(msk_field* table) { return cvm_run_files(table, exp_run_file); }
