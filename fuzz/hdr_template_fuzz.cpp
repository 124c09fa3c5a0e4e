// Fuzz target: the DXF header template (PVDXF.HDR of the program directory) copied into the
// export's HEADER with its four variables replaced.
#include <cstdint>
#include <string_view>

#include "convert/cvm.h"
#include "data/dxf.h"
#include "export/dxfw.h"
#include "fuzz/fuzz_dir.h"
#include "platform/exits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_dir_init("pvh");
    cvm.program_dir = cvm.main_dir = fuzz_dir.dos_dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_dir_write("PVDXF.HDR", std::string_view(reinterpret_cast<const char*>(data), size));
    dxf = {};
    dxf.value_max = dxf_value_max_export;
    dxfw = {};
    dxfw_set_size(1216.0, 1000.0);
    dxf.main_file = dxf_open_text(fuzz_dir.dos_dir.c_str(), "NUL", "wt");
    try {
        (void)dxfw_header();
    } catch (const file_abort&) {
    } catch (const program_exit&) {}
    dxf_close_file();
    return 0;
}
