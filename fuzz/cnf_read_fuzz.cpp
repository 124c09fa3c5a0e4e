// Fuzz target: the configuration file reader (colours, driver and printer lines).
#include <cstdint>
#include <string_view>

#include "forms/cnf.h"
#include "forms/msg.h"
#include "fuzz/fuzz_dir.h"
#include "platform/exits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_dir_init("pvc");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_dir_write("POMVEL.CNF", std::string_view(reinterpret_cast<const char*>(data), size));
    // The file's name is the name table's entry 0 plus ".CNF".
    msg = {};
    msg.names = {'P', 'O', 'M', 'V', 'E', 'L', 0, 0, 0};
    msg.prefix[msg_cnf_dir] = fuzz_dir.dos_dir;
    cnf = {};
    try {
        cnf_read();
        for (int16_t set : {int16_t(-1), int16_t(0), int16_t(2), int16_t(99)})
            for (int word = 1; word <= 4; ++word) (void)cnf_set_colour(set, word);
    } catch (const file_abort&) {
    } catch (const program_exit&) {}
    return 0;
}
