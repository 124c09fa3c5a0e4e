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
#include "data/dxf.h"
#include "fuzz/fuzz_dir.h"
#include "fuzz/fuzz_headless.h"
#include "import/imp_run.h"
#include "import/imp_state.h"
#include "platform/dos_file.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_dir_init("pvi");
    std::filesystem::create_directories(fuzz_dir.host_dir + "SYM");
    fuzz_start_batch(argc, argv, fuzz_dir.host_dir + "SYM", "import_fuzz");
    cvm.source_dir = cvm.target_dir = fuzz_dir.dos_dir;
    cvm.symbol_dir = fuzz_dir.dos_dir + "SYM\\";
    cvm.current_source = "IN.DXF";
    cvm.current_target = "OUT.PIC";
    dxf.value_max = dxf_value_max_import;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_dir_write("IN.DXF", std::string_view(reinterpret_cast<const char*>(data), size));

    fuzz_next_input();
    ent_run = {};
    fuzz_convert(imp_run_file, imp_close_files);
    // Symbol files of this input must not pile up over millions of runs.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fuzz_dir.host_dir + "SYM", ec))
        std::filesystem::remove(e.path(), ec);
    return 0;
}
