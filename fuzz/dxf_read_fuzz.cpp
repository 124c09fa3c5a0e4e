// Fuzz target: the DXF group reader over arbitrary bytes, as both converters configure it.
// Every ENDSEC is pushed back once and read again, as the section readers do at a section's
// end; the groups after it follow, up to the end of the input.
#include <cstdint>
#include <cstdio>

#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "platform/exits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!f) return 0;
    dxf = {};
    dxf.value_max = (data[0] & 1) ? dxf_value_max_import : dxf_value_max_export;
    dxf_reset_reader();
    dxf_group g;
    bool read_again = false;  // the group just read was the pushed-back one
    try {
        // Each read takes at least one line, or gives back the pushed group: the input's
        // size bounds the reads twice over.
        for (size_t i = 0; i <= 2 * size + 2; ++i) {
            int16_t r = dxf_read_group(g, f);
            if (r == dxf_res_eof) break;
            if (r == dxf_res_endsec && !read_again) {
                urcgval(g);
                read_again = true;
            } else {
                read_again = false;
            }
        }
    } catch (const file_abort&) {}
    fclose(f);
    return 0;
}
