// pv_import_one DXF OUT.PIC SYMBOL_DIR: one DXF file to one drawing (and a symbol file per
// block), headless, by the import run over a list of that one file, then the protocol lines it
// made on standard output. Exit status: 0 converted without reports, 1 converted with reports,
// 2 the file was abandoned (or could not be opened), 3 the arguments or set-up failed.
// PV_TEST_FILL=BYTES makes the output's drive take only that many more bytes (a full disk).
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

int one_main(int argc, char** argv) {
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

    cvw.source_label = 2;
    cvw.target_label = 3;
    cvm.target_name = cvm.current_target;
    one_fill_from_env(cvm.target_dir);
    one_list(cvm.current_source);
    int16_t failed = imp_convert_all(nullptr);
    int status = failed != 0 ? 2 : (cvm.file_reported ? 1 : 0);

    one_finish();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return one_main(argc, argv);
    } catch (const program_exit& e) {
        return e.status;
    }
}
