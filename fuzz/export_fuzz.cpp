// Fuzz target: a drawing and a symbol file through the export's per-file routine (pre-scan,
// header, tables, blocks, entities). The input is the drawing's bytes, then the separator
// "@SYB@", then the bytes of the symbol file A.SYB (every 'A' record naming "A" reaches it).
// Reports and abandons are expected; crashes, leaks and undefined behaviour are not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/cvm.h"
#include "data/elem.h"
#include "data/vfont.h"
#include "export/exp_run.h"
#include "export/sty.h"
#include "fuzz/fuzz_dir.h"
#include "fuzz/fuzz_headless.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_dir_init("pvf");
    fuzz_start_batch(argc, argv, fuzz_dir.host_dir, "export_fuzz");
    cvm.symbol_dir = cvm.source_dir = cvm.target_dir = fuzz_dir.dos_dir;
    cvm.current_source = "D.PIC";
    cvm.current_target = "NUL";
    // The glyph widths are part of what is fuzzed: without the product's font the run would
    // measure nothing, so a missing font stops the target at once.
    if (vfont_read((fuzz_product_dir() + "T1.DAT").c_str(), sty_font) != 0) {
        std::fprintf(stderr, "export_fuzz: the product font %sT1.DAT does not load\n",
                     fuzz_product_dir().c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    size_t sep = in.find("@SYB@");
    fuzz_dir_write("D.PIC", in.substr(0, sep));
    fuzz_dir_write("A.SYB",
                   sep == std::string_view::npos ? std::string_view() : in.substr(sep + 5));

    elem.elem_old_format = false;
    fuzz_next_input();
    fuzz_convert(exp_run_file, exp_end_file);
    return 0;
}
