// Fuzz target: one DXF text through the import's per-file routine into a drawing and its
// symbol files, with the reporters, the progress display and the protocol on the memory
// presenter (so the texts that come from the file are shown and
// logged as a run shows them). Reports and abandons are expected; crashes, hangs, leaks and
// undefined behaviour are not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "fuzz/fuzz_dir.h"
#include "fuzz/fuzz_headless.h"
#include "import/imp_run.h"
#include "import/imp_state.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "tests/e2e/one_harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_dir_init("pvi");
    std::filesystem::create_directories(fuzz_dir.host_dir + "SYM");
    // Started as a batch run: messages, reporters and the status window as the run has them.
    if (!one_start(*argc, *argv, PV_PRODUCT_DIR, fuzz_dir.host_dir + "SYM", "import_fuzz")) std::abort();
    // The protocol is written for every input, but kept nowhere.
    one_finish();
    cvm.protocol_file = std::fopen("/dev/null", "w");
    if (!cvm.protocol_file) std::abort();
    cvm.source_dir = cvm.target_dir = fuzz_dir.dos_dir;
    cvm.symbol_dir = fuzz_dir.dos_dir + "SYM\\";
    cvm.current_source = "IN.DXF";
    cvm.current_target = "OUT.PIC";
    dxf.value_max = dxf_value_max_import;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_dir_write("IN.DXF", std::string_view(reinterpret_cast<const char*>(data), size));

    fuzz_next_input();
    ent_run = {};
    cvm.file_number = 1;
    try {
        cvw_open_status();
        cvw_log_file_header();
        imp_run_file();
    } catch (const file_abort&) {
    } catch (const program_exit&) {
        imp_close_files();
    }
    // The status window closes after every input, however it ended.
    try {
        cvw_close_status();
    } catch (const file_abort&) {
    } catch (const program_exit&) {
    }
    // Symbol files of this input must not pile up over millions of runs.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fuzz_dir.host_dir + "SYM", ec))
        std::filesystem::remove(e.path(), ec);
    return 0;
}
