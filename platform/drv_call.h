// One call of a driver function: what the programs pass to a driver's entry and what comes back.
#pragma once
#include <cstdint>

// A far address as the programs keep it: offset word, then segment word.
struct drv_far {
    uint16_t off = 0;
    uint16_t seg = 0;
};

// How each routine packs its arguments into this record, and where its answers come back,
// is listed routine by routine in drivers/drv.h. In short: the arguments in the order of the
// function's table go to w[0], w[1], ... (alpha bytes widened to words); a text goes to text,
// a buffer or argument list to buf; further result words (second, third, fourth word) come
// back in out[0..2], a far pointer result in out_ptr. The caller presets out[] and out_ptr;
// a driver leaves what it does not answer untouched.
struct drv_call {
    int16_t fn = 0;     // function number
    int16_t w[8] = {};  // argument words (bytes widened), in the order of the function's table
    const char* text = nullptr;  // far text argument
    void* buf = nullptr;         // far buffer argument
    int16_t out[3] = {};         // second, third and fourth result words
    void* out_ptr = nullptr;     // far pointer result
};

// A driver entry point: a function over a call record returning the result word.
using drv_entry_fn = int16_t (*)(void* self, drv_call& call);
struct drv_entry {
    drv_entry_fn fn = nullptr;
    void* self = nullptr;
};
