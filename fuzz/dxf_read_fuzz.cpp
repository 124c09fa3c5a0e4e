// Fuzz target: the DXF group reader over arbitrary bytes, as both converters configure it.
#include <cstdint>
#include <cstdio>

#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "platform/exits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!f) return 0;
    dxf = {};
    dxf.value_max = (data[0] & 1) ? dxf_value_max_import : dxf_value_max_export;
    dxf_reset_reader();
    dxf_group g;
    try {
        for (int i = 0; i < 100000; ++i) {
            int16_t r = dxf_read_group(g, f);
            if (r == dxf_res_endsec && !dxf.pushed) urcgval(g);
        }
    } catch (const file_abort&) {
    }
    fclose(f);
    return 0;
}
