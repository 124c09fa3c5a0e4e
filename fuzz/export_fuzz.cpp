// Fuzz target: a drawing and a symbol file for the export (pre-scan, tables, blocks, entities).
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
#include "data/dxf.h"
#include "data/elem.h"
#include "data/vfont.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "export/sty.h"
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
    cvm.symbol_dir = cvm.source_dir = cvm.program_dir = fz.dos_dir;
    cvm.current_source = "D.PIC";
    vfont_read((dos_from_host(PV_PRODUCT_DIR) + "\\T1.DAT").c_str(), sty_font);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    size_t sep = in.find("@SYB@");
    fuzz_write("D.PIC", in.substr(0, sep));
    fuzz_write("A.SYB", sep == std::string_view::npos ? std::string_view() : in.substr(sep + 5));

    scan_reset();
    dxfw = {};
    elem.elem_old_format = false;
    dxf.main_file = dxf_open_text(fz.dos_dir.c_str(), "NUL", "wt");
    try {
        cvm_file_scope scope;
        if (pic_open(fz.dos_dir.c_str(), "D.PIC", "rb") == 0 && scan_all() == 1 &&
            pic_open(fz.dos_dir.c_str(), "D.PIC", "rb") == 0) {
            dxfw_tables();
            dxfw_blocks();
            dxfw_entities();
        }
    } catch (const file_abort&) {
    } catch (const program_exit&) {
    }
    dxf_close_file();
    pic_close();
    scan_reset();
    return 0;
}
