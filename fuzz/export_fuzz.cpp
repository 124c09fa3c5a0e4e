// Fuzz target: a drawing and a symbol file for the export (pre-scan, tables, blocks, entities).
// The input is the drawing's bytes, then the separator "@SYB@", then the bytes of the symbol
// file A.SYB (every 'A' record naming "A" reaches it). Reports and abandons are expected;
// crashes, leaks and undefined behaviour are not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/cvm.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "data/vfont.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "export/sty.h"
#include "fuzz/fuzz_dir.h"
#include "platform/dos_file.h"
#include "platform/exits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_dir_init("pvf");
    cvm.symbol_dir = cvm.source_dir = cvm.program_dir = fuzz_dir.dos_dir;
    cvm.current_source = "D.PIC";
    // The glyph widths are part of what is fuzzed: without the product's font the run would
    // measure nothing, so a missing font stops the target at once.
    if (vfont_read((fuzz_product_dir() + "T1.DAT").c_str(), sty_font) != 0) {
        std::fprintf(stderr, "export_fuzz: the product font %sT1.DAT does not load\n", fuzz_product_dir().c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    size_t sep = in.find("@SYB@");
    fuzz_dir_write("D.PIC", in.substr(0, sep));
    fuzz_dir_write("A.SYB", sep == std::string_view::npos ? std::string_view() : in.substr(sep + 5));

    scan_reset();
    dxfw = {};
    elem.elem_old_format = false;
    dxf.main_file = dxf_open_text(fuzz_dir.dos_dir.c_str(), "NUL", "wt");
    try {
        cvm_file_scope scope;
        if (pic_open(fuzz_dir.dos_dir.c_str(), "D.PIC", "rb") == 0 && scan_all() == 1 &&
            pic_open(fuzz_dir.dos_dir.c_str(), "D.PIC", "rb") == 0) {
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
