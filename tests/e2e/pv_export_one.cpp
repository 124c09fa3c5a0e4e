// pv_export_one SYMBOL_DIR DRAWING OUT.DXF: one drawing to one DXF file, headless, by the
// export run over a list of that one file, then the protocol lines it made on standard output.
// Exit status: 0 written without reports, 1 written with reports, 2 the file was abandoned,
// refused or not opened, 3 the arguments or set-up failed.
// PV_TEST_FILL=BYTES makes the output's drive take only that many more bytes (a full disk).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "export/exp_run.h"
#include "export/sty.h"
#include "platform/exits.h"
#include "tests/e2e/one_harness.h"

namespace {

int one_main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pv_export_one SYMBOL_DIR DRAWING OUT.DXF\n");
        return 3;
    }
    std::string out_dir, out_name;
    if (!one_start(argc, argv, PV_PRODUCT_DIR, argv[1], "pv_export_one")) return 3;
    if (!one_split(argv[2], cvm.source_dir, cvm.current_source) ||
        !one_split(argv[3], out_dir, out_name)) {
        std::fprintf(stderr, "pv_export_one: a path lies on no drive\n");
        return 3;
    }

    const char* font = nullptr;
    if (int16_t e = sty_load_font(&font); e != 0)
        std::fprintf(stderr, "pv_export_one: vector font %s not loaded (%d): text widths are 0\n",
                     font, e);

    cvm.target_dir = out_dir;
    one_fill_from_env(out_dir);
    cvm.target_name = out_name;
    one_list(cvm.current_source);
    int16_t failed = exp_run_all(nullptr);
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
