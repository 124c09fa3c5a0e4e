// Fuzz target: one DXF text through the import's per-file routine into a drawing and its
// symbol files. Reports and abandons are expected; crashes,
// hangs, leaks and undefined behaviour are not.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "convert/cvm.h"
#include "data/dxf.h"
#include "fuzz/fuzz_headless.h"
#include "import/imp_run.h"
#include "import/imp_state.h"
#include "platform/dos_file.h"
#include "platform/exits.h"

namespace {

struct fuzz_state {
    std::string host_dir;
    std::string dos_dir;
};
fuzz_state fz;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("PV_SCREEN", "memory", 1);
    dos_drives_init();
    char tmpl[] = "/tmp/pvi_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    fz.host_dir = std::string(tmpl) + "/";
    // A drive of its own: paths resolve from the work directory, not through /tmp's listing.
    fz.dos_dir = dos_map_drive(26, tmpl) ? std::string("Z:\\") : dos_from_host(tmpl) + "\\";
    std::filesystem::create_directories(fz.host_dir + "SYM");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(fz.host_dir, ec);
    });
    cvm.symbol_dir = fz.dos_dir + "SYM\\";
    cvm.source_dir = cvm.target_dir = fz.dos_dir;
    cvm.current_source = "IN.DXF";
    cvm.current_target = "OUT.PIC";
    dxf.value_max = dxf_value_max_import;
    fuzz_start_headless();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen((fz.host_dir + "IN.DXF").c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    ent_run = {};
    fuzz_next_input();
    try {
        imp_run_file();
    } catch (const program_exit&) {
        imp_close_files();
    }
    // Symbol files of this input must not pile up over millions of runs.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fz.host_dir + "SYM", ec))
        std::filesystem::remove(e.path(), ec);
    return 0;
}
