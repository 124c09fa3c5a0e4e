// Text-font slots: which DXF text style each of the drawing's eight text fonts becomes.
#include "export/sty.h"

#include "export/exp_env.h"

#include <algorithm>
#include <cstring>

sty_state sty;
vfont_table sty_font;

int16_t sty_load_font(const char** name_out) {
    const char* font_name = "T1.DAT";
    *name_out = font_name;
    for (auto& s : sty.slots) s.clear();
    return vfont_load(font_name, sty_font, exp_program_dir(), exp_main_dir());
}

int16_t sty_set(int16_t slot, char* name) {
    if (slot < 0 || slot >= sty_slot_count) return 37;
    // Only a to z: the names are CP437 bytes, and the terminal's locale must not change them.
    for (char* p = name; *p; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    sty.slots[slot].assign(name, std::min(std::strlen(name), sty_name_max));
    return 0;
}

const std::string& sty_get(int16_t slot) {
    if (slot < 0) slot = 0;
    if (slot > sty_slot_count - 1) slot = sty_slot_count - 1;
    return sty.slots[slot];
}

int16_t sty_count() {
    int16_t n = 0;
    for (const auto& s : sty.slots)
        if (!s.empty()) ++n;
    return n;
}

int16_t sty_write(FILE* f) {
    for (int k = 0; k < sty_slot_count; ++k) {
        if (sty.slots[k].empty()) continue;
        if (std::fprintf(f, "%d\t%s\n", k + 1, sty.slots[k].c_str()) < 0) return 5;
    }
    return 0;
}
