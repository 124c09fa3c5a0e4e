// pv_import_one DXF OUT.PIC SYMBOL_DIR: one DXF file to one drawing (and a symbol file per
// block), headless, by the import run's own per-file routine, then the protocol lines it made on
// standard output. Exit status: 0 converted without reports, 1 converted with reports,
// 2 the file was abandoned (or could not be opened), 3 the arguments or set-up failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "import/imp_run.h"
#include "platform/exits.h"
#include "tests/e2e/one_harness.h"

namespace {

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

    cvm.file_number = 1;
    cvw.source_label = 2;
    cvw.target_label = 3;
    cvw_open_status();
    cvw_log_file_header();
    int16_t r = imp_run_file();
    int status = r == imp_file_done ? (cvm.file_reported ? 1 : 0) : 2;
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
