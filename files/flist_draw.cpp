// Drawing the file list: geometry, entry texts in the two views, the scroll buttons.
#include "files/flist.h"

#include <cstdio>
#include <string>

#include "drivers/win.h"
#include "forms/cnf.h"

namespace {

uint8_t flist_colour(int16_t value) { return uint8_t(cnf_current_colour(value)); }

// The size column of the long view is 7 characters wide; from 100000 kB on the tenths are
// left out so that the value still fits (a file of 2 GB is 2097152 kB).
std::string flist_size_text(int32_t size) {
    const double kb = double(size) / 1024.0;
    char buf[32];
    // The limit is 99999.95 because one decimal would round that value to 100000.0, which is eight
    // characters.
    std::snprintf(buf, sizeof buf, kb < 99999.95 ? "%7.1f" : "%7.0f", kb);
    return buf;
}

std::string flist_entry_text(const flist_state& fl, const dir_entry& e) {
    char buf[96];
    // A name of up to 8 and an extension of up to 3 characters give 14 in all, so the directory
    // marks at 0 and 13 replace the outer blanks.
    std::snprintf(buf, sizeof buf, " %-8s.%-3s ", e.name, e.ext);
    std::string text = buf;
    const bool is_dir = (e.attribute & dos_attr_directory) != 0;
    if (is_dir) {
        text[0] = '>';
        text[13] = '<';
    }
    if (fl.long_view) {
        std::string date, time;
        dir_stamp(dir_entry_stamp(e), date, time);
        // Both forms add 50 characters, which keeps the date columns aligned. With the 14 before
        // them that makes 64, exactly the room left by width 68 and margin 0.
        if (is_dir)
            std::snprintf(buf, sizeof buf, " ______    < DIR > _____ %s _____ %s", date.c_str(),
                          time.c_str());
        else
            std::snprintf(buf, sizeof buf, " ______ %s kB _____ %s _____ %s",
                          flist_size_text(e.size).c_str(), date.c_str(), time.c_str());
        text += buf;
    }
    // Never past the list's right edge, whatever the texts hold.
    const int room = fl.left_col + fl.width - (fl.left_col + fl.margin + 4);
    if (room >= 0 && text.size() > size_t(room)) text.resize(size_t(room));
    return text;
}

}  // namespace

// With width 68 and 13 rows the short view gets 3 columns of 20, a margin of 8 / 2 = 4 and 39
// visible entries; the long view gets one column, no margin and 13 entries. Nothing is drawn, and
// first and current stay as they are.
void flist_layout(flist_state& fl) {
    fl.col_width = fl.long_view ? fl.width : 20;
    fl.columns = int16_t(fl.width / fl.col_width);
    fl.margin = int16_t((fl.width % fl.col_width) / 2);
    fl.visible = int16_t(fl.rows * fl.columns);
}

// Buttons take every second row: -1 is on top_row, -7 twelve rows below it.
int16_t flist_button_row(const flist_state& fl, int16_t button) {
    return int16_t(fl.top_row + 2 * (-button - 1));
}

void flist_draw(const flist_state& fl) {
    win_fill(fl.top_row, fl.left_col, fl.rows, fl.width, ' ', flist_colour(1));
    const int16_t count = fl.rec != nullptr ? fl.rec->count : 0;
    for (int16_t i = fl.first; i < count && i < fl.first + fl.visible; ++i)
        flist_draw_entry(fl, i, 1);
}

void flist_draw_buttons(const flist_state& fl) {
    for (int16_t b = -1; b >= -7; --b) flist_draw_entry(fl, b, 2);
}

void flist_draw_entry(const flist_state& fl, int16_t index, int16_t colour) {
    const int16_t count = fl.rec != nullptr ? fl.rec->count : 0;
    if (index >= count || index < -7) return;
    if (index < 0) {
        // The input loop redraws whatever it leaves in colour 1; for a button that has to become
        // its resting colour 2.
        const int16_t value = colour == 1 ? int16_t(2) : colour;
        win_fill(flist_button_row(fl, index), fl.button_col, 1, fl.button_width, '\0',
                 flist_colour(value));
        return;
    }
    if (index < fl.first || index >= fl.first + fl.visible) return;
    const dir_entry& e = fl.entries[index];
    // A mark stays visible in colour 2 except while the entry is drawn as the current one.
    if (e.mark && colour != 3) colour = 2;
    // Entries run down one column and then the next: with 13 rows, position 15 is row 2 of the
    // second column.
    const int16_t pos = int16_t(index - fl.first);
    const int16_t row = int16_t(fl.top_row + pos % fl.rows);
    const int16_t col = int16_t(fl.left_col + fl.margin + 4 + (pos / fl.rows) * fl.col_width);
    win_puts_at(row, col, flist_colour(colour), flist_entry_text(fl, e).c_str());
}

int16_t flist_reread(flist_state& fl) {
    // The record must exist here, although the drawing functions accept a null one.
    dir_scan(fl.entries, *fl.rec);
    if (fl.rec->count > 0) dir_sort(fl.entries, fl.rec->count, fl.rec->sort_order);
    fl.first = 0;
    fl.current = 0;
    flist_draw(fl);
    fl.rec->marked_count = 0;
    fl.rec->marked_kb = 0.0;
    if (fl.rec->count == 0) {
        fl.list_focus = 0;  // nothing left to be current in the list
        return 1;
    }
    return 0;
}
