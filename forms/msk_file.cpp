// Mask files: opening a mask into window 0, closing it, popup windows and field definitions.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/msg.h"
#include "forms/msk.h"
#include "forms/box.h"
#include "platform/dos_file.h"

msk_state msk;

namespace {

int16_t msk_word(const unsigned char* b) { return int16_t(uint16_t(b[0] | (b[1] << 8))); }

// Reads record `id` of an open mask file: lines, count and positions. 0, or 4.
int16_t msk_read_record(FILE* f, int16_t id, int16_t& lines, int16_t& last, unsigned char* text,
                        unsigned char* pos) {
    unsigned char dir[2 * msk_dir_slots];
    if (std::fread(dir, 1, sizeof dir, f) != sizeof dir) return 4;
    int slot = -1;
    for (int i = 0; i < msk_dir_slots && slot < 0; ++i)
        if (msk_word(dir + 2 * i) == id) slot = i;
    if (slot < 0) return 4;
    if (std::fseek(f, long(sizeof dir) + long(msk_record_size) * slot, SEEK_SET) != 0) return 4;
    unsigned char head[6];
    if (std::fread(head, 1, sizeof head, f) != sizeof head) return 4;
    lines = msk_word(head + 2);
    last = msk_word(head + 4);
    // Counts outside the format would index past the record: the record is not a mask.
    if (lines < 0 || lines > msk_max_lines || last < -1 || last >= msk_max_fields) return 4;
    // A record that the file ends inside is refused whole, never shown half.
    const size_t text_bytes = size_t(msk_max_lines) * msk_line_size;
    if (std::fread(text, 1, text_bytes, f) != text_bytes) return 4;
    if (std::fread(pos, 1, size_t(4) * msk_max_fields, f) != size_t(4) * msk_max_fields) return 4;
    return 0;
}

}  // namespace

int16_t msk_open(const char* name, std::span<msk_field> table, int16_t id, int16_t* last,
                 int16_t row, int16_t col, int16_t height, int16_t width, int16_t set) {
    std::string path;
    dos_file f;
    for (int p : {msg_prefix_a, msg_prefix_b}) {
        path = msg_resource_path(msg.prefix[p], name);
        if (FILE* h = dos_fopen(path.c_str(), "rb")) {
            f = dos_file(h);
            break;
        }
    }
    if (!f) {
        err_report(2, path.c_str());
        return 2;
    }
    cnf_set_push(set);
    unsigned char text[msk_max_lines * msk_line_size];
    unsigned char pos[4 * msk_max_fields];
    int16_t lines = 0, own_last = -1;
    int16_t result = msk_read_record(f.get(), id, lines, own_last, text, pos);
    if (result == 0) {
        *last = own_last;
        const bool switched = ui_screen.text_mode == 0;
        if (switched) ui_text_screen_on();
        const uint8_t c1 = uint8_t(cnf_current_colour(1));
        if (win_open_ex(win_id_mask, "", c1, 0, c1, c1, row, col, height, width, 1) != 0) {
            if (switched) ui_text_screen_off(1);
            result = 1;
        }
    }
    if (result == 0) {
        const uint8_t c1 = uint8_t(cnf_current_colour(1));
        const int16_t inner = win_query(9);
        for (int l = 0; l < lines; ++l) {
            char raw[msk_line_size];
            std::memcpy(raw, text + l * msk_line_size, msk_line_size);
            raw[msk_line_size - 1] = 0;
            char shown[msk_text_size];
            string_expand_tabs(shown, sizeof shown, raw);
            // Cut at the window: a line never wraps onto the next row.
            if (int(std::strlen(shown)) > inner) shown[std::max<int16_t>(inner, 0)] = 0;
            win_puts_at(int16_t(l + 1), 1, c1, shown);
        }
        // The caller's table may be shorter than the mask; its own count check then fails.
        const int copy = std::min<int>(own_last + 1, int(table.size()));
        for (int i = 0; i < copy; ++i) {
            table[size_t(i)].row = msk_word(pos + 4 * i);
            table[size_t(i)].col = msk_word(pos + 4 * i + 2);
        }
    }
    f.close();
    if (result != 0) {
        cnf_set_pop();
        err_report(result, path.c_str());
    }
    ui_screen.masks_modified = 0;
    return result;
}

int16_t msk_load(const char* name, std::span<msk_field> table, int16_t id, int16_t* last) {
    return msk_open(name, table, id, last, 1, 1, win_last_row, win_last_col, 0);
}

void msk_close(int16_t switch_back) {
    win_close(win_id_mask);
    if (switch_back) ui_text_screen_off(1);
    cnf_set_pop();
}

int16_t msk_popup_open(int16_t frame, int16_t row, int16_t col, int16_t height, int16_t width,
                       int16_t set) {
    const bool switched = ui_screen.text_mode == 0;
    if (switched) ui_text_screen_on();
    cnf_set_push(std::clamp<int16_t>(set, 0, cnf_set_count - 1));
    const uint8_t c1 = uint8_t(cnf_current_colour(1));
    if (win_open_ex(win_id_mask, "", c1, uint8_t(frame), c1, c1, row, col, height, width, 1) != 0) {
        cnf_set_pop();
        if (switched) ui_text_screen_off(1);
        return 1;
    }
    ui_screen.masks_modified = 0;
    return 0;
}

void msk_def_field(msk_field* table, int16_t index, char kind, int16_t width, const char* format,
                   int16_t type, const msk_field& extra) {
    msk_field& f = table[index];
    const int16_t row = f.row, col = f.col;
    f = extra;
    f.row = row;
    f.col = col;
    f.kind = kind;
    f.width = type == 'i' ? std::max<int16_t>(width, 3) : width;
    f.format = format ? format : "";
    f.type = type;
}

msk_field msk_const_text(const char* v) {
    msk_field e;
    std::snprintf(e.k_text, sizeof e.k_text, "%s", v ? v : "");
    return e;
}
