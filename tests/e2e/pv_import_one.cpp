// pv_import_one DXF OUT.PIC SYMBOL_DIR: one DXF file to one drawing (and a symbol file per
// block), headless, in the order of the import run, then the protocol lines it made on
// standard output. Exit status: 0 converted without reports, 1 converted with reports,
// 2 the file was abandoned (or could not be opened), 3 the arguments or set-up failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "forms/msg.h"
#include "import/imp_read.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/process.h"
#include "tests/e2e/one_harness.h"

namespace {

// What the file loop closes after every file, also after an abandon.
void one_close_files()
{
    ent_close_symbol();
    dxf_close_file();
    pic_close();
    ent_block_map_free();
}

int one_run()
{
    cvm_file_scope scope;
    try {
        dxf.main_file = dxf_open_text(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rt");
        if (!dxf.main_file || pic_open(cvm.target_dir.c_str(), cvm.current_target.c_str(), "wb") != 0) {
            one_close_files();
            std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(17).c_str());
            return 2;
        }
        cvm_show_sections();
        dxf_reset_reader();
        pic_write_version();
        pic_write_size(1216.0, 1000.0);
        imp_read_sections();
        pic_write_end();
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(17).c_str());
        one_close_files();
        return cvm.file_reported ? 1 : 0;
    } catch (const file_abort&) {
        one_close_files();
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(26).c_str());
        return 2;
    }
}

int one_main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: pv_import_one DXF OUT.PIC SYMBOL_DIR\n");
        return 3;
    }
    if (!one_start(argc, argv, PV_PRODUCT_DIR, argv[3], "pv_import_one")) return 3;
    if (!one_split(argv[1], cvm.source_dir, cvm.current_source) ||
        !one_split(argv[2], cvm.target_dir, cvm.current_target)) {
        std::fprintf(stderr, "pv_import_one: a path lies on no drive\n");
        return 3;
    }
    dxf.value_max = dxf_value_max_import;

    // The drawing's names as the run makes them from the target pattern.
    imp.in = nullptr;
    imp_reset_file_state();
    const std::string& target = cvm.current_target;
    size_t dot = target.find('.');
    imp.output_base = target.substr(0, dot).substr(0, 8);
    imp.output_ext = dot == std::string::npos ? "" : target.substr(dot + 1, 3);

    cvm.file_number = 1;
    cvw.source_label = 2;
    cvw.target_label = 3;
    cvw_open_status();
    cvw_log_file_header();
    int status = one_run();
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
