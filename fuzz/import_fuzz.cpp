// Fuzz target: one DXF text through the import's section readers into a drawing and its
// symbol files, as the file loop converts it, with the reporters, the progress display and
// the protocol on the memory presenter (so the texts that come from the file are shown and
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
#include "data/elem.h"
#include "fuzz/fuzz_dir.h"
#include "import/imp_read.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/pf_dig.h"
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

    // Each input starts with a used-up key script: the waits it meets answer Esc, counted
    // afresh, so that no input ends the target through the limit of Esc answers.
    std::string error;
    pf_dig_set_script("", error);
    ent_run = {};
    imp.in = nullptr;
    imp_reset_file_state();
    imp.output_base = "OUT";
    imp.output_ext = "PIC";
    cvm.file_number = 1;
    try {
        cvw_open_status();
        cvw_log_file_header();
        {
            cvm_file_scope scope;
            try {
                dxf.main_file = dxf_open_text(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rt");
                if (dxf.main_file && pic_open(cvm.target_dir.c_str(), cvm.current_target.c_str(), "wb") == 0) {
                    cvm_show_sections();
                    dxf_reset_reader();
                    pic_write_version();
                    pic_write_size(1216.0, 1000.0);
                    imp_read_sections();
                    pic_write_end();
                }
            } catch (const file_abort&) {
            }
        }
    } catch (const file_abort&) {
    } catch (const program_exit&) {
    }
    // The status window closes after every input, however it ended.
    try {
        cvw_close_status();
    } catch (const file_abort&) {
    } catch (const program_exit&) {
    }
    ent_close_symbol();
    dxf_close_file();
    pic_close();
    ent_block_map_free();
    // Symbol files of this input must not pile up over millions of runs.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fuzz_dir.host_dir + "SYM", ec))
        std::filesystem::remove(e.path(), ec);
    return 0;
}
