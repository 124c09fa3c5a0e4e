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

exp_out_state exp_out;

namespace {

void exp_result_line(int16_t message)
{
    if (cvm.protocol_file)
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(message).c_str());
}

// A DXF file named like a file that this drawing's export reads would destroy it.
void exp_refuse_if_read(const std::string& path)
{
    if (cvm_same_file(path, exp_out.final_path))
        rep_report(rep_abandon, cvm_message(45).c_str(), exp_out.final_path.c_str());
}

// Gives the finished DXF file its name: closed with every write checked, then put in the
// place of any earlier file in one step. A failure abandons the file (error 5).
void exp_commit()
{
    FILE* f = dxf.main_file;
    dxf.main_file = nullptr;
    if (dos_fclose(f) != 0 || dos_replace(exp_out.temp.c_str(), exp_out.final_path.c_str()) != 0)
        rep_error(rep_abandon, 5, exp_out.final_path.c_str());
    exp_out.temp.clear();
}

// The file's steps between its state reset and its result line.
int16_t exp_convert_steps()
{
    const std::string source = cvm.source_dir + cvm.current_source;
    exp_refuse_if_read(source);
    // The pre-scan reads the drawing to its end; the entity pass needs it from the start again.
    if (pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0 || scan_all() == -2) {
        exp_end_file();
        return exp_file_skipped;
    }
    for (const scan_symbol& s : scan.scan_symbol_list) {
        const std::string file = scan_symbol_file(s.name());
        if (!file.empty()) exp_refuse_if_read(cvm.symbol_dir + file);
    }
    if (pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0) {
        exp_end_file();
        return exp_file_skipped;
    }
    dxf.main_file = dos_open_temp(exp_out.final_path.c_str(), "wt", exp_out.temp);
    if (!dxf.main_file) {
        rep_error(rep_warning, 2, exp_out.final_path.c_str());
        exp_end_file();
        return exp_file_skipped;
    }
    // Without its header template the file is not complete: it is abandoned, not committed.
    if (exp_write_dxf() != 0) throw file_abort{-2};
    exp_commit();
    exp_result_line(cvm.file_reported ? 16 : 17);
    exp_end_file();
    return exp_file_done;
}

}  // namespace

int16_t exp_write_dxf()
{
    cvm_show_sections();
    FILE* out = dxf.main_file;
    // HEADER's own (0, SECTION) comes from the template.
    cvw_highlight_section(0, 0);
    if (dxfw_header() != 0)
        return 1;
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

void exp_end_file()
{
    dxf_close_file();
    pic_close();
    scan_reset();
    // An output that was not committed goes; the earlier file of its name stays as it was.
    if (!exp_out.temp.empty()) dos_delete(exp_out.temp.c_str());
    exp_out.temp.clear();
}

int16_t exp_run_file()
{
    cvm_file_scope scope;
    cvm.file_reported = 0;
    scan_reset();
    dxfw = {};
    exp_out = {};
    exp_out.final_path = cvm.target_dir + cvm.current_target;
    try {
        return exp_convert_steps();
    } catch (const file_abort& a) {
        exp_end_file();
        exp_result_line(26);
        return a.value;
    }
}

int16_t exp_run_all(msk_field* table)
{
    return cvm_run_files(table, exp_run_file);
}
