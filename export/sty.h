// Text-font slots of the export: font number -> DXF text style, and the vector font for widths.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/vfont.h"

constexpr int sty_slot_count = 8;
constexpr size_t sty_name_max = 19;  // longest font name a slot keeps

struct sty_state {
    std::string slots[sty_slot_count];  // upper-case font names; empty = slot not set
};
extern sty_state sty;
// The vector font's glyphs: loaded once at start-up and kept while the program runs, apart
// from the slots so that resetting them leaves the measuring font in place.
extern vfont_table sty_font;

// Sets *name_out to "T1.DAT", clears the slots and loads the vector font "T1.DAT"
// (program directory, then main directory). The loader's code: 0, 1, 2, 4 or 1001.
int16_t sty_load_font(const char** name_out);
// Upper-cases name in place and keeps its first 19 characters in the slot; 37 for a slot
// outside 0 to 7, else 0.
int16_t sty_set(int16_t slot, char* name);
// The slot's name (the index limited to 0 to 7).
const std::string& sty_get(int16_t slot);
// Number of set slots.
int16_t sty_count();
// One line "%d\t%s\n" per set slot (font number = slot + 1); 5 when a write fails, else 0.
int16_t sty_write(FILE* f);
