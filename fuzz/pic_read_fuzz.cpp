// Fuzz target: the drawing-record reader over arbitrary bytes, each record decoded and written back.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/elem.h"
#include "data/vfont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f) return 0;
    char sink[4096];
    FILE* out = fmemopen(sink, sizeof sink, "wb");
    elem = {};
    elem.pic_read_handle = f;
    int16_t n = 0;
    while (elem.pic_read_handle && elem_read() == 0) {
        elem_record r = elem.rec;
        (void)r.text();
        (void)r.insert_name();
        (void)vfont_text_width(r, &n);
        if (out && r.type() != 'E') {
            elem.pic_write_handle = out;
            if (elem_write() != 0) out = nullptr;  // a failing write closed it
            elem.pic_write_handle = nullptr;
        }
    }
    pic_close();
    if (out) fclose(out);
    return 0;
}
