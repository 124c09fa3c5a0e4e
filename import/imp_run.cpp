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
#include "platform/dos_file.h"
#include "platform/exits.h"

imp_out_state imp_out;

namespace {

// Size record of a drawing whose DXF file has no header to give one.
constexpr double imp_default_width = 1216.0, imp_default_height = 1000.0;

void imp_result_line(int16_t message)
{
    if (cvm.protocol_file)
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(message).c_str());
}

// Opens the drawing under a temporary name beside its real one, as the current write file.
bool imp_open_drawing()
{
    FILE* f = dos_open_temp(imp_out.final_path.c_str(), "wb", imp_out.temp);
    elem.elem_old_format = false;
    elem.pic_read_handle = f;
    elem.pic_write_handle = f;
    if (!f) rep_error(rep_warning, 2, imp_out.final_path.c_str());
    return f != nullptr;
}

// The end record closes the drawing; only a drawing written and closed without a failure
// takes the place of an earlier one, in one step. A failure abandons the file (error 5).
void imp_commit()
{
    if (pic_write_end() != 0 || dos_replace(imp_out.temp.c_str(), imp_out.final_path.c_str()) != 0)
        rep_error(rep_abandon, 5, imp_out.final_path.c_str());
    imp_out.temp.clear();
}

}  // namespace

int16_t imp_convert_file()
{
    // A drawing named like its own DXF file would replace the input it is read from.
    if (cvm_same_file(cvm.source_dir + cvm.current_source, imp_out.final_path))
        rep_report(rep_abandon, cvm_message(45).c_str(), imp_out.final_path.c_str());
    dxf.main_file = dxf_open_text(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rt");
    if (!dxf.main_file)
        return imp_file_skipped;
    if (!imp_open_drawing())
        return imp_file_skipped;
    cvm_show_sections();
    dxf_reset_reader();
    pic_write_version();
    pic_write_size(imp_default_width, imp_default_height);
    imp_read_sections();
    imp_commit();
    return imp_file_done;
}

void imp_close_files()
{
    ent_close_symbol();
    dxf_close_file();
    pic_close();
    ent_block_map_free();
    // A drawing that was not committed goes; the earlier drawing of its name stays as it was.
    if (!imp_out.temp.empty()) dos_delete(imp_out.temp.c_str());
    imp_out.temp.clear();
}

int16_t imp_run_file()
{
    cvm_file_scope scope;
    cvm.file_reported = 0;
    imp_reset_file_state();
    imp_out = {};
    imp_out.final_path = cvm.target_dir + cvm.current_target;
    // The drawing's base name also names the file's anonymous blocks.
    const std::string& target = cvm.current_target;
    size_t dot = target.find('.');
    imp.output_base = target.substr(0, dot).substr(0, 8);
    imp.output_ext = dot == std::string::npos ? "" : target.substr(dot + 1, 3);
    try {
        int16_t r = imp_convert_file();
        // Only a converted file is finished: one whose input or output could not be opened
        // has its report in the protocol and no end line.
        if (r == imp_file_done) imp_result_line(17);
        imp_close_files();
        return r;
    } catch (const file_abort& a) {
        imp_close_files();
        imp_result_line(26);
        return a.value;
    }
}

int16_t imp_convert_all(msk_field* table)
{
    return cvm_run_files(table, imp_run_file);
}
