// pv_export_one SYMBOL_DIR DRAWING OUT.DXF: one drawing to one DXF file, headless, in the order
// of the export run (output, drawing, pre-scan, drawing again, the four sections, EOF), then
// the protocol lines it made on standard output. Exit status: 0 written without reports,
// 1 written with reports, 2 the file was abandoned, 3 the arguments or set-up failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "export/sty.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/process.h"
#include "tests/e2e/one_harness.h"

namespace {

// The four sections and EOF, as the export run writes them.
void one_write_dxf()
{
    cvm_show_sections();
    FILE* out = dxf.main_file;
    if (dxfw_header() != 0) return;
    dxf_write_string("ENDSEC", 0, out);
    dxf_write_string("SECTION", 0, out);
    dxfw_tables();
    dxf_write_string("ENDSEC", 0, out);
    dxf_write_string("SECTION", 0, out);
    dxfw_blocks();
    dxf_write_string("ENDSEC", 0, out);
    dxf_write_string("SECTION", 0, out);
    dxfw_entities();
    dxf_write_string("ENDSEC", 0, out);
    dxf_write_string("EOF", 0, out);
}

void one_end_file()
{
    dxf_close_file();
    pic_close();
    scan_reset();
}

int one_run(const std::string& out_dir, const std::string& out_name)
{
    cvm_file_scope scope;
    try {
        dxf.main_file = dxf_open_text(out_dir.c_str(), out_name.c_str(), "wt");
        if (!dxf.main_file) return 2;
        if (pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0) {
            one_end_file();
            return 2;
        }
        if (scan_all() == -2) {
            one_end_file();
            return 2;
        }
        if (pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0) {
            one_end_file();
            return 2;
        }
        one_write_dxf();
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(cvm.file_reported ? 16 : 17).c_str());
        one_end_file();
        return cvm.file_reported ? 1 : 0;
    } catch (const file_abort&) {
        one_end_file();
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(26).c_str());
        return 2;
    }
}

int one_main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: pv_export_one SYMBOL_DIR DRAWING OUT.DXF\n");
        return 3;
    }
    std::string out_dir, out_name;
    if (!one_start(argc, argv, PV_PRODUCT_DIR, argv[1], "pv_export_one")) return 3;
    if (!one_split(argv[2], cvm.source_dir, cvm.current_source) || !one_split(argv[3], out_dir, out_name)) {
        std::fprintf(stderr, "pv_export_one: a path lies on no drive\n");
        return 3;
    }

    const char* font = nullptr;
    if (int16_t e = sty_load_font(&font); e != 0)
        std::fprintf(stderr, "pv_export_one: vector font %s not loaded (%d): text widths are 0\n", font, e);

    cvm.file_number = 1;
    cvm.current_target = out_name;
    cvm.target_dir = out_dir;
    cvw_open_status();
    cvw_log_file_header();
    int status = one_run(out_dir, out_name);
    cvw_close_status();

    one_finish();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return one_main(argc, argv);
    } catch (const program_exit& e) {
        return e.status;
    }
}
