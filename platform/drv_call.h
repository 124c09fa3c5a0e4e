// One call of a driver function: what the programs pass to a driver's entry and what comes back.
#pragma once
#include <cstdint>

struct drv_call {
    int16_t fn = 0;            // function number
    int16_t w[8] = {};         // argument words (bytes widened), in the order of the function's table
    const char* text = nullptr; // far text argument
    void* buf = nullptr;       // far buffer argument
    int16_t out[3] = {};       // second, third and fourth result words
    void* out_ptr = nullptr;   // far pointer result
};

// A driver entry point: a function over a call record returning the result word.
using drv_entry_fn = int16_t (*)(void* self, drv_call& call);
struct drv_entry {
    drv_entry_fn fn = nullptr;
    void* self = nullptr;
};
