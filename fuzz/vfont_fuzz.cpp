// Fuzz target: the vector font file (T1.DAT) read into a glyph table and used for measuring
// texts of every character, at the font's and the texts' own width settings.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/elem.h"
#include "data/vfont.h"
#include "fuzz/fuzz_dir.h"
#include "platform/exits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_dir_init("pvv");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_dir_write("T1.DAT", std::string_view(reinterpret_cast<const char*>(data), size));
    vfont = {};
    vfont_table table;
    try {
        if (vfont_read((fuzz_dir.dos_dir + "T1.DAT").c_str(), table) == 0) {
            std::string all;
            for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
            int16_t count = 0;
            for (int8_t flag : {0, 1, 2})
                (void)vfont_measure(all.c_str(), 10.0, 100, 50, 1, flag, &count);
            elem_record r;
            r.set_type('D');
            r.set_text("Width_`of _a text \x8E\x99\x81");
            (void)vfont_text_width(r, &count);
        }
    } catch (const file_abort&) {
    } catch (const program_exit&) {}
    vfont = {};
    return 0;
}
