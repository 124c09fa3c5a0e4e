// One file of the export run: the output, the pre-scan, the sections, the protocol lines.
#include "export/exp_run.h"

#include <cstdio>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "platform/exits.h"

namespace {

void exp_result_line(int16_t message)
{
    if (cvm.protocol_file)
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(message).c_str());
}

// The file's steps between its state reset and its result line.
int16_t exp_convert_steps()
{
    dxf.main_file = dxf_open_text(cvm.target_dir.c_str(), cvm.current_target.c_str(), "wt");
    if (!dxf.main_file)
        return exp_file_skipped;
    // The pre-scan reads the drawing to its end; the entity pass needs it from the start again.
    if (pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0 || scan_all() == -2 ||
        pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0) {
        exp_end_file();
        return exp_file_skipped;
    }
    exp_write_dxf();
    exp_result_line(cvm.file_reported ? 16 : 17);
    exp_end_file();
    return exp_file_done;
}

}  // namespace

void exp_write_dxf()
{
    cvm_show_sections();
    FILE* out = dxf.main_file;
    // HEADER's own (0, SECTION) comes from the template; a missing template ends the file empty.
    cvw_highlight_section(0, 0);
    if (dxfw_header() != 0)
        return;
    dxf_write_string("ENDSEC", 0, out);
    void (*const writers[])() = {dxfw_tables, dxfw_blocks, dxfw_entities};
    for (int16_t s = 1; s <= 3; ++s) {
        dxf_write_string("SECTION", 0, out);
        cvw_highlight_section(s, int16_t(s - 1));
        writers[s - 1]();
        dxf_write_string("ENDSEC", 0, out);
    }
    dxf_write_string("EOF", 0, out);
}

void exp_end_file()
{
    dxf_close_file();
    pic_close();
    scan_reset();
}

int16_t exp_run_file()
{
    cvm_file_scope scope;
    cvm.file_reported = 0;
    scan_reset();
    dxfw = {};
    try {
        return exp_convert_steps();
    } catch (const file_abort& a) {
        exp_end_file();
        exp_result_line(26);
        return a.value;
    }
}
