// The graphics driver: open with its level, initialise, inquiries, settings, text cursor, sound.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "platform/drv_call.h"

// The level this driver reports in its open reply (A5h in the high byte): 3, so that the
// interface links it with the digitizer.
constexpr int16_t pf_gfx_level = 3;

struct pf_gfx_state {
    bool initialised = false;
    int16_t init_mode = 0;
    bool shown = false;                 // the graphics screen is the one shown
    int16_t show_mode = 0;
    int16_t width = 640, height = 480;  // the raster's size in dots
    std::vector<std::pair<int16_t, int16_t>> settings;   // function 1Eh, as set
    int16_t text_line = 1, text_col = 1, text_cursor_shape = 0;
    int16_t cursor_x = 0, cursor_y = 0;
    bool cursor_on = false;
    drv_far linked_dg;                  // the digitizer entry handed over by the link call
    int16_t block301[4] = {0, 0, 0, 0};
    uint32_t drawing_calls = 0;         // drawing functions received (not drawn yet)
};
extern pf_gfx_state pf_gfx;

// Inquiry (function 1Bh): the fixed answers first, then anything set through function 1Eh.
int16_t pf_gfx_inquire(int16_t number);
void pf_gfx_set(int16_t number, int16_t value);

int16_t pf_gfx_entry(void* self, drv_call& call);
