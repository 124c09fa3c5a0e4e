// The mask input loop: which field is current, keys and pointer, moves between fields, the
// field editor in place, and the results for buttons, action fields, list items and Esc.
#include <cstdlib>
#include <cstring>

#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/msk.h"
#include "forms/box.h"
#include "platform/key_codes.h"

namespace {

bool msk_selectable(const msk_field& f) { return f.kind != 'o' && f.kind != 'k'; }

// Whether the field ends the loop with its own code under the program's rules.
bool msk_is_button(const msk_field& f) {
    switch (msk.rules) {
    case msk_rules::forms: return f.kind == '*' || (f.kind == 'a' && f.type == '?');
    case msk_rules::colset: return f.kind == '*';
    case msk_rules::fkey: return f.kind == '*' || f.kind == '?';
    }
    return false;
}

}  // namespace

int16_t msk_normalize_index(const msk_field* table, int16_t last, int16_t* index, int16_t previous,
                            int16_t direction) {
    const int16_t step = direction < 0 ? int16_t(-1) : int16_t(1);
    // One round over the table at most: a table without a selectable field keeps the index
    // where the wrap left it instead of searching forever.
    for (int tries = 0; tries <= last + 1; ++tries) {
        if (*index < 0) *index = last;
        if (*index > last) *index = 0;
        if (last < 0 || msk_selectable(table[*index])) break;
        *index = int16_t(*index + step);
    }
    if (*index < 0) *index = last < 0 ? int16_t(0) : last;
    if (*index > last) *index = 0;
    return *index != previous ? 1 : 0;
}

void msk_nearest_field(const msk_field* table, int16_t last, int16_t row, int16_t col,
                       int16_t* index) {
    *index = 0;
    int best = 9999;
    const int framed = win_query(5) != 0;
    const int top = win_query(6) - (framed ? 0 : 1);
    const int left = win_query(7) - (framed ? 0 : 1);
    for (int16_t i = 0; i <= last; ++i) {
        if (!msk_selectable(table[i])) continue;
        const int d = std::abs(left + table[i].col - col) + 40 * std::abs(top + table[i].row - row);
        if (d < best) {
            best = d;
            *index = i;
        }
    }
}

void msk_pointer_field(const msk_field* table, int16_t last, int16_t row, int16_t col,
                       int16_t* index) {
    const int framed = win_query(5) != 0;
    const int top = win_query(6) - (framed ? 0 : 1);
    const int left = win_query(7) - (framed ? 0 : 1);
    // A cell of a field is that field's, however near another field begins.
    for (int16_t i = 0; i <= last; ++i) {
        const msk_field& f = table[i];
        if (!msk_selectable(f) || top + f.row != row) continue;
        const int first = left + f.col, width = f.width < 1 ? 1 : f.width;
        if (col >= first && col < first + width) {
            *index = i;
            return;
        }
    }
    msk_nearest_field(table, last, row, col, index);
}

int16_t msk_dispatch(msk_field* table, int16_t last, int16_t* index, int16_t command, int16_t key,
                     int16_t* direction, int16_t* result) {
    if (command == cmd::character && key == key::space) command = cmd::down;
    switch (command) {
    case cmd::home:
        *index = 0;
        *direction = 1;
        return 0;
    case cmd::end:
        *index = last;
        *direction = -1;
        return 0;
    case cmd::left:
    case cmd::up:
    case cmd::backspace:
        *index = int16_t(*index - 1);
        *direction = -1;
        return 0;
    case cmd::right:
    case cmd::down:
        *index = int16_t(*index + 1);
        *direction = 1;
        return 0;
    case cmd::esc:
    case cmd::pointer_cancel: *result = cmd::mask_cancel; return 1;
    case cmd::enter:
    case cmd::pointer_enter: key = key::enter; break;
    case cmd::character: break;
    default: return 0;
    }
    if (*index < 0 || *index > last) return 0;
    msk_field& f = table[*index];
    const bool forms = msk.rules == msk_rules::forms;
    if (msk_is_button(f)) {
        if (command == cmd::character) return 0;  // a character on a button is dropped
        *result = f.type;
        return 1;
    }
    // Enter reaches the field editor as the pushed-back key 2018, a character as itself. The
    // set-up tools' rules push 2018 only for the pointer's enter button.
    if (command == cmd::pointer_enter || (command == cmd::enter && forms))
        dg_push_key(cmd::enter_key);
    else if (command == cmd::character)
        dg_push_key(key);
    if (f.kind == 'a') {
        *result = cmd::action;
        return 1;
    }
    msk_edit_field(table, *index);
    msk_draw_field(table, *index, uint8_t(cnf_current_colour(2)));
    // Yes/no and choice fields stay current, so that further Enter presses toggle or step.
    const bool stays = command == cmd::pointer_enter || (command == cmd::enter && forms);
    if (stays && f.type > 0 && f.type < 256 && std::strchr("Bbmy", f.type)) return 0;
    *index = int16_t(*index + 1);
    *direction = 1;
    return 0;
}

bool msk_wait_input(int16_t row, int16_t col, int16_t mark_colour, int16_t* new_row,
                    int16_t* new_col) {
    const int16_t under = ad_read_cell(row, col);
    // A pointer that has never been on the screen (or that the keyboard stands in for) is
    // nowhere: a mark would only cover the character of a cell the user never pointed at.
    const bool marked = dig.seen != 0 && dig.emulation == 0;
    if (marked)
        ui_put_char(row, col, mark_colour < 0 ? uint8_t(under & 0xFF) : uint8_t(mark_colour), 1);
    *new_row = row;
    *new_col = col;
    bool key_waiting = false;
    for (;;) {
        if (dg_key_ready()) {
            key_waiting = true;
            break;
        }
        if (msk_pointer_cell(row, col, new_row, new_col)) break;
    }
    if (marked) ui_put_char(row, col, uint8_t(under & 0xFF), char(uint16_t(under) >> 8));
    return key_waiting;
}

int16_t msk_run(msk_field* table, int16_t last, int16_t* current) {
    int16_t previous = -1, direction = 1;
    int16_t cell_row = 0, cell_col = 0;
    const bool pointer_mode = dg_get_param(5) != 0;
    int16_t changed = msk_normalize_index(table, last, current, previous, direction);
    // Under keyboard emulation a poll reads a key: Enter or Esc read here would be lost.
    if (dig.emulation)
        dig_cell(&cell_row, &cell_col);
    else
        msk_pointer_cell(0, 0, &cell_row, &cell_col);
    // A press is counted by the reading that finds it: one found by the reading above is the
    // first step's input, or it would be lost.
    bool start_press = dig.emulation == 0 && dig.enter != 0;
    for (;;) {
        previous = *current;
        if (changed && last >= 0) msk_draw_field(table, *current, uint8_t(cnf_current_colour(3)));
        // The pointer mark in the cell's own colour (the set-up tools' rules: the field colour).
        const int16_t mark_colour =
            msk.rules == msk_rules::forms ? int16_t(-1) : int16_t(cnf_current_colour(2));
        int16_t new_row = cell_row, new_col = cell_col;
        // Keys waiting still come first; the press waits for them unless a loop inside the
        // step has read the pointer since.
        start_press = start_press && dig.enter != 0;
        const bool key_waiting =
            start_press ? dg_key_ready() != 0
                        : msk_wait_input(cell_row, cell_col, mark_colour, &new_row, &new_col);
        if (!key_waiting) start_press = false;
        bool acted = true;
        int16_t command = cmd::none, key = 0;
        if (key_waiting) {
            const int16_t k = dg_get_key();
            if (k == key::shift_f1) {
                if (msk.rules == msk_rules::forms && msk.help_topic >= 0)
                    help_show(msk.help_file, msk.help_topic, previous);
                acted = false;
            } else {
                dg_push_key(k);
                command = key_command(&key);
            }
        } else if (dig.cancel && (pointer_mode || dig.emulation)) {
            // Under keyboard emulation Esc is the cancel button, whatever the pointer mode.
            dig_wait_release();
            command = cmd::pointer_cancel;
        } else if (dig.enter) {
            // The press acts on what it lands on, not on a field the keyboard or an edit made
            // current since the pointer last moved. A key under emulation points nowhere.
            if (dig.emulation == 0) {
                cell_row = new_row;
                cell_col = new_col;
                msk_pointer_field(table, last, cell_row, cell_col, current);
                msk_normalize_index(table, last, current, previous, direction);
            }
            command = cmd::pointer_enter;
        } else {
            cell_row = new_row;
            cell_col = new_col;
            acted = false;
            msk_pointer_field(table, last, cell_row, cell_col, current);
        }
        if (acted) {
            int16_t result = 0;
            if (msk_dispatch(table, last, current, command, key, &direction, &result))
                return result;
        }
        changed = int16_t(msk_normalize_index(table, last, current, previous, direction) || acted);
        if (changed && previous >= 0 && previous <= last)
            msk_draw_field(table, previous, uint8_t(cnf_current_colour(2)));
    }
}
