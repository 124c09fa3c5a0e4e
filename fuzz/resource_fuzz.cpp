// Fuzz target: the resource files (name table, message file, short-text file) read whole and
// record by record, all from the same bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/msg.h"
#include "fuzz/fuzz_dir.h"
#include "platform/exits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_dir_init("pvr");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_dir_write("R.BIN", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string path = fuzz_dir.dos_dir + "R";
    msg = {};
    try {
        std::vector<char> block;
        uint16_t n = 0;
        if (msg_load_names(path.c_str(), msg.names, msg.names_count) == msg_ok)
            for (uint16_t k = 0; k <= msg.names_count + 1u && k < 400; ++k) (void)msg_name(k);
        if (msg_load_all(path.c_str(), block, n) == msg_ok)
            for (uint16_t i = 0; i <= n + 1u && i < 400; ++i)
                (void)msg_record_text(block, n, i, msg_record_size);
        std::string out;
        // Record numbers from the input's first bytes, and the edges of the count.
        uint16_t picks[] = {0, 1, 2, uint16_t(size > 1 ? data[0] | data[1] << 8 : 0), 0xFFFF};
        for (uint16_t i : picks) {
            (void)msg_read(path.c_str(), i, out);
            (void)msg_read_short(path.c_str(), i, out);
        }
    } catch (const file_abort&) {
    } catch (const program_exit&) {}
    msg = {};
    return 0;
}
