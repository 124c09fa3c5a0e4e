// Fuzz target: a drawing and a symbol file through the export's per-file routine (pre-scan,
// header, tables, blocks, entities).
// The input is the drawing's bytes, then the separator "@SYB@", then the bytes of the symbol
// file A.SYB (every 'A' record naming "A" reaches it). Reports and abandons are expected;
// crashes, leaks and undefined behaviour are not.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "convert/cvm.h"
#include "data/elem.h"
#include "data/vfont.h"
#include "export/exp_run.h"
#include "export/sty.h"
#include "fuzz/fuzz_headless.h"
#include "platform/dos_file.h"
#include "platform/exits.h"

namespace {

struct fuzz_state {
    std::string host_dir;
    std::string dos_dir;
};
fuzz_state fz;

void fuzz_write(const std::string& name, std::string_view bytes)
{
    FILE* f = std::fopen((fz.host_dir + name).c_str(), "wb");
    if (!f) {
        std::perror((fz.host_dir + name).c_str());
        std::abort();
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("PV_SCREEN", "memory", 1);
    dos_drives_init();
    char tmpl[] = "/tmp/pvf_XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    fz.host_dir = std::string(tmpl) + "/";
    // A drive of its own: paths resolve from the work directory, not through /tmp's listing,
    // where another directory differing only in case could be taken.
    fz.dos_dir = dos_map_drive(26, tmpl) ? std::string("Z:\\") : dos_from_host(tmpl) + "\\";
    std::atexit([] { std::filesystem::remove_all(fz.host_dir); });
    cvm.symbol_dir = cvm.source_dir = cvm.target_dir = fz.dos_dir;
    // The header template and the vector font come from the product directory.
    cvm.program_dir = cvm.main_dir = dos_from_host(PV_PRODUCT_DIR) + "\\";
    cvm.current_source = "D.PIC";
    cvm.current_target = "NUL";
    vfont_read((cvm.program_dir + "T1.DAT").c_str(), sty_font);
    fuzz_start_headless();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    size_t sep = in.find("@SYB@");
    fuzz_write("D.PIC", in.substr(0, sep));
    fuzz_write("A.SYB", sep == std::string_view::npos ? std::string_view() : in.substr(sep + 5));

    elem.elem_old_format = false;
    fuzz_next_input();
    try {
        exp_run_file();
    } catch (const program_exit&) {
        exp_end_file();
    }
    return 0;
}
