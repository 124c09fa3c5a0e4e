// Fuzz target: the key-script parser (PV_KEYS), and the parsed script delivered through the
// digitizer as a program reads it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pf_dig.h"
#include "platform/pf_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<pf_input_event> events;
    std::string error;
    if (!pf_script_parse(text, events, error)) return 0;
    (void)pf_script_key_name(text);
    pf_dig = {};
    if (!pf_dig_set_script(text, error)) __builtin_trap();  // parsed once, it parses again
    // Every event read back; the keys arrive in order, the pointer readings between them.
    int16_t buttons = 0, x = 0, y = 0;
    for (size_t i = 0; i < events.size() && pf_dig.script_pos < pf_dig.script.size(); ++i) {
        if (events[pf_dig.script_pos].kind == pf_input_event::key) {
            if (pf_dig_key_ready() != events[pf_dig.script_pos].code) __builtin_trap();
            (void)pf_dig_get_key();
        } else {
            pf_dig_read(buttons, x, y);
        }
    }
    pf_dig = {};
    return 0;
}
