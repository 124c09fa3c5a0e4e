// The file list's commands, pointer picking, and the input loop shared with the mask fields.
#include "files/flist.h"

#include <algorithm>
#include <cctype>

#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"

namespace {

int16_t flist_count(const flist_state& fl) { return fl.rec != nullptr ? fl.rec->count : 0; }

// The highest first entry that still fills the window: 50 entries with 39 visible give 11. A list
// that fits the window gives 0, so it never scrolls.
int16_t flist_max_first(const flist_state& fl) {
    return int16_t(std::max(0, flist_count(fl) - fl.visible));
}

// The first entry at or after `from` that is no directory and whose key character (name or
// extension) is not below the key; the last entry when there is none.
int16_t flist_find_initial(const flist_state& fl, int16_t from, char key, bool by_ext) {
    const int16_t count = flist_count(fl);
    for (int16_t i = std::max<int16_t>(from, 0); i < count; ++i) {
        const dir_entry& e = fl.entries[i];
        if (e.attribute & dos_attr_directory) continue;
        const unsigned char c = (unsigned char)(by_ext ? e.ext[0] : e.name[0]);
        if (c >= (unsigned char)key) return i;
    }
    return int16_t(count - 1);
}

// Moves the window one entry back. Each column shifts down a row, so the entry that was at the
// bottom of one column belongs at the top of the next; only the top cells need drawing. The caller
// makes sure that first is above 0.
void flist_scroll_down(flist_state& fl) {
    win_scroll_rect(fl.top_row, fl.left_col, fl.rows, fl.width, -1);
    --fl.first;
    for (int16_t c = 0; c < fl.columns; ++c)
        flist_draw_entry(fl, int16_t(fl.first + c * fl.rows), 1);
}

// The counterpart for moving one entry on: only the bottom cell of each column is new. With first
// now 1 and 13 rows these are entries 13, 26 and 39; an index past the end draws nothing.
void flist_scroll_up(flist_state& fl) {
    win_scroll_rect(fl.top_row, fl.left_col, fl.rows, fl.width, 1);
    ++fl.first;
    for (int16_t c = 1; c <= fl.columns; ++c)
        flist_draw_entry(fl, int16_t(fl.first + c * fl.rows - 1), 1);
}

}  // namespace

int16_t flist_button_command(int16_t current) {
    switch (current) {
    case -1: return cmd::text_start;
    case -2: return cmd::page_up;
    case -3: return cmd::up;
    case -4: return cmd::insert;
    case -5: return cmd::down;
    case -6: return cmd::page_down;
    case -7: return cmd::text_end;
    default: return cmd::enter;
    }
}

// Works in two steps: the switch only computes a target index, a scroll or a new first entry, and
// the code after it checks the target before it changes the window and the current item. The view
// switch is the exception, as it sets the layout at once. The highlight is left to flist_input.
int16_t flist_command(msk_field* table, flist_state& fl, int16_t command, int16_t key,
                      flist_enter_fn enter) {
    const int16_t count = flist_count(fl);
    const int16_t cur = fl.current;
    const bool button = cur < 0;
    const int16_t max_first = flist_max_first(fl);
    // Position of the current entry in the window. A button has none, so zeros stand in and keep
    // the division away from negative indexes.
    const int16_t column = int16_t(button ? 0 : (cur - fl.first) / fl.rows);
    const int16_t row = int16_t(button ? 0 : (cur - fl.first) % fl.rows);
    int16_t index = cur;
    int16_t new_first = -1;  // a page move: the new first visible entry, then a redraw
    int scroll = 0;          // -1 one line down, 1 one line up
    bool acts_on_button = false;

    switch (command) {
    case cmd::esc: return cmd::mask_cancel;
    case cmd::enter:
        // The dialog's callback only ever sees an entry that exists.
        if (!button && cur < count && enter != nullptr) enter(table, fl);
        return 0;
    case cmd::character: {
        if (count == 0) return 0;
        const char k = char(std::toupper((unsigned char)key));
        const int16_t order = fl.rec->sort_order;
        if (order == dir_by_name && std::isalpha((unsigned char)k))
            index = flist_find_initial(fl, 0, k, false);
        else if (order == dir_by_ext)
            index = flist_find_initial(fl, 0, k, true);
        // Sorted by size or date, or a non-letter by name: the current entry stays.
        if (index < fl.first || index >= fl.first + fl.visible)
            new_first = std::clamp<int16_t>(index, 0, max_first);
        break;
    }
    case cmd::left:
        if (column == 0) return 0;
        index = int16_t(cur - fl.rows);
        break;
    case cmd::right:
        if (column >= fl.columns - 1) return 0;
        index = int16_t(cur + fl.rows);
        break;
    case cmd::up:
        acts_on_button = true;
        // On the window's edge the list scrolls under the current entry; a button scrolls on every
        // press.
        if (button || cur == fl.first) scroll = -1;
        index = int16_t(cur - 1);
        break;
    case cmd::down:
        acts_on_button = true;
        if (button || cur == fl.first + fl.visible - 1) scroll = 1;
        index = int16_t(cur + 1);
        break;
    case cmd::home: index = int16_t(fl.first + row); break;
    case cmd::end:
        // A short last page may have no entry there, so step back a column at a time. With 20
        // entries, 13 rows and row 5, index 31 becomes 18.
        index = int16_t(fl.first + row + (fl.columns - 1) * fl.rows);
        while (index >= count && index - fl.rows >= fl.first) index = int16_t(index - fl.rows);
        break;
    case cmd::window_top: index = fl.first; break;
    case cmd::window_bottom: index = int16_t(std::min(fl.first + fl.visible - 1, count - 1)); break;
    case cmd::page_up: {
        acts_on_button = true;
        // The window and the current entry move by the same amount, so the entry keeps its place
        // on the screen; near the start the step shrinks to what is left.
        const int16_t n = std::min(fl.first, fl.visible);
        new_first = int16_t(fl.first - n);
        index = int16_t(cur - n);
        break;
    }
    case cmd::page_down: {
        acts_on_button = true;
        // After a switch to the short view the first entry may lie past the last page; a page
        // on never moves back up.
        const int16_t n = int16_t(std::max(0, std::min(max_first - fl.first, int(fl.visible))));
        new_first = int16_t(fl.first + n);
        index = int16_t(cur + n);
        break;
    }
    case cmd::text_start:
        acts_on_button = true;
        new_first = 0;
        index = 0;
        break;
    case cmd::text_end:
        acts_on_button = true;
        new_first = max_first;
        // The current entry becomes the top one of the last page, not the last of the list.
        index = max_first;
        break;
    case cmd::insert:
        acts_on_button = true;
        fl.long_view = fl.long_view ? 0 : 1;
        flist_layout(fl);
        // A redraw is needed even though first does not change, because the layout does.
        new_first = fl.first;
        index = fl.first;
        break;
    default: return 0;
    }

    if (button) {
        // A scroll button keeps the focus: only its scrolling and paging act.
        if (!acts_on_button) return 0;
    } else if (index < 0 || index >= count) {
        // This also stops a step up from entry 0: its target -1 would otherwise be taken for the
        // first scroll button.
        return 0;
    }
    // The limits matter for the buttons, whose index is not checked above.
    if (scroll < 0 && fl.first > 0)
        flist_scroll_down(fl);
    else if (scroll > 0 && fl.first < max_first)
        flist_scroll_up(fl);
    if (new_first >= 0) {
        fl.first = new_first;
        flist_draw(fl);
    }
    if (!button) fl.current = index;
    return 0;
}

int16_t flist_pick_at(flist_state& fl, int16_t row, int16_t col, int16_t* old_current) {
    *old_current = fl.current;
    // Right of the last column only buttons can be picked: in the short view that starts at 2 + 4
    // + 60 = 66. On a row between two buttons the current item stays.
    const int16_t end_col = int16_t(fl.left_col + fl.margin + fl.columns * fl.col_width);
    if (col >= end_col) {
        for (int16_t b = -1; b >= -7; --b)
            if (flist_button_row(fl, b) == row) fl.current = b;
    } else {
        // Cells left of or above the list count as its first column or row. In the short view row
        // 5, column 30 gives column 1 and row 3, hence entry first + 16.
        const int16_t c = int16_t(std::max(0, col - fl.left_col - fl.margin) / fl.col_width);
        const int16_t r = int16_t(std::max(row, fl.top_row) - fl.top_row);
        const int index = fl.first + c * fl.rows + r;
        // Without the row test a cell below the list would pick an entry of the next column.
        if (r < fl.rows && index < flist_count(fl)) fl.current = int16_t(index);
    }
    return fl.current != *old_current ? 1 : 0;
}

int16_t flist_focus_at(const flist_state& fl, int16_t row, int16_t* focus) {
    if (flist_count(fl) == 0) return 0;
    const int16_t want = row < fl.top_row + fl.rows ? 1 : 0;
    if (want == *focus) return 0;
    *focus = want;
    return 1;
}

int16_t flist_input(msk_field* table, int16_t last, int16_t* field, flist_state& fl,
                    flist_enter_fn enter) {
    fl.list_focus = 0;
    const int16_t home_field = *field;
    int16_t direction = 1;
    bool redraw = true;
    int16_t cell_row = 0, cell_col = 0;
    const bool pointer_mode = dg_get_param(5) != 0;
    msk_pointer_cell(0, 0, &cell_row, &cell_col);
    // A press is counted by the reading that finds it: one found by the reading above is the
    // first step's input, or it would be lost.
    bool start_press = dig.emulation == 0 && dig.enter != 0;
    for (;;) {
        const int16_t old_field = *field;
        const int16_t old_current = fl.current;
        if (redraw) {
            if (fl.list_focus)
                flist_draw_entry(fl, fl.current, 3);
            else if (last >= 0)
                msk_draw_field(table, *field, uint8_t(cnf_current_colour(3)));
        }
        // The pointer mark: character 1 on the pointer's cell until a key or a move.
        int16_t new_row = cell_row, new_col = cell_col;
        // Keys waiting still come first; the press waits for them unless a loop inside the
        // step has read the pointer since.
        start_press = start_press && dig.enter != 0;
        const bool key_waiting =
            start_press ? dg_key_ready() != 0
                        : msk_wait_input(cell_row, cell_col, int16_t(cnf_current_colour(2)),
                                         &new_row, &new_col);
        if (!key_waiting) start_press = false;

        int16_t command = cmd::none, key = 0;
        bool has_command = false, moved = false, focus_changed = false;
        if (key_waiting) {
            command = key_command(&key);
            has_command = true;
            // Enter on a scroll button acts as that button.
            if (command == cmd::enter && fl.list_focus) command = flist_button_command(fl.current);
            if (command == cmd::tab) {
                has_command = false;
                if (flist_count(fl) > 0) {
                    fl.list_focus = fl.list_focus ? 0 : 1;
                    *field = home_field;
                    fl.current = fl.first;
                    focus_changed = true;
                }
            }
        } else if (dig.cancel && (pointer_mode || dig.emulation)) {
            dig_wait_release();
            command = cmd::esc;
            has_command = true;
        } else {
            // A press acts on what it lands on, as a move there would have shown it; a key
            // under emulation points nowhere.
            const bool press = dig.enter != 0;
            if (!press || dig.emulation == 0) {
                cell_row = new_row;
                cell_col = new_col;
                focus_changed = flist_focus_at(fl, cell_row, &fl.list_focus) != 0;
                int16_t previous = 0;
                if (fl.list_focus)
                    moved = flist_pick_at(fl, cell_row, cell_col, &previous) != 0;
                else
                    msk_pointer_field(table, last, cell_row, cell_col, field);
            }
            if (press) {
                if (!fl.list_focus && last >= 0)
                    msk_normalize_index(table, last, field, old_field, direction);
                command = fl.list_focus ? flist_button_command(fl.current) : cmd::pointer_enter;
                has_command = true;
            }
        }

        if (has_command) {
            if (fl.list_focus) {
                const int16_t r = flist_command(table, fl, command, key, enter);
                if (r != 0) return r;
                // The callback may have re-read the list to nothing.
                if (flist_count(fl) == 0 && fl.list_focus) {
                    fl.list_focus = 0;
                    focus_changed = true;
                }
            } else {
                int16_t result = 0;
                if (msk_dispatch(table, last, field, command, key, &direction, &result))
                    return result;
            }
        }
        const bool field_changed =
            last >= 0 && msk_normalize_index(table, last, field, old_field, direction) != 0;
        redraw = field_changed || has_command || moved || focus_changed;
        if (redraw) {
            flist_draw_entry(fl, old_current, 1);
            if (last >= 0 && old_field >= 0 && old_field <= last)
                msk_draw_field(table, old_field, uint8_t(cnf_current_colour(2)));
        }
    }
}
