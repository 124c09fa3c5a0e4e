// The file list: the scrolling list of directory entries above a file dialog's mask fields,
// its seven scroll buttons, and the input loop that moves between the list and the fields.
#pragma once
#include <cstdint>

#include "files/dir.h"
#include "forms/msk.h"

// Geometry and position of one list, owned by its dialog. Buttons are the items -1 to -7.
struct flist_state {
    int16_t top_row = 2;
    int16_t left_col = 2;
    int16_t rows = 13;
    int16_t width = 68;
    int16_t long_view = 0;
    int16_t margin = 4;
    int16_t col_width = 20;
    int16_t columns = 3;
    int16_t first = 0;    // entry shown at the top of the first column
    int16_t current = 0;  // current entry, or -1 to -7 while a scroll button is current
    int16_t visible = 39;
    int16_t button_col = 74;
    int16_t button_width = 5;
    int16_t list_focus = 0;  // 1 while the list (not the mask) has the input focus
    dir_entry* entries = nullptr;
    fsel_record* rec = nullptr;
};

// What Enter on a list entry does; the dialog supplies it.
using flist_enter_fn = void (*)(msk_field* table, flist_state& fl);

// Sets the geometry from the long-view flag (entries, record and flag set by the caller).
void flist_layout(flist_state& fl);
// Blanks the list area and draws the visible entries in colour 1.
void flist_draw(const flist_state& fl);
// Colours the seven buttons in colour 2.
void flist_draw_buttons(const flist_state& fl);
// Draws one entry (or button, -1 to -7) in colour value 1, 2 or 3 of the current mask colour
// set; nothing for an index outside the list or an entry out of view.
void flist_draw_entry(const flist_state& fl, int16_t index, int16_t colour);
// Screen row of a scroll button (-1 to -7).
int16_t flist_button_row(const flist_state& fl, int16_t button);
// Re-reads, sorts and redraws the list from its start; clears the marks' totals. When the
// list is now empty it loses the focus. 1 when empty, else 0.
int16_t flist_reread(flist_state& fl);
// The input loop over list and mask fields: 2000 for Esc, a button's code, -1 for an action
// field, or the first non-zero result of a list command.
int16_t flist_input(msk_field* table, int16_t last, int16_t* field, flist_state& fl,
                    flist_enter_fn enter);
// One command on the list; 2000 for Esc, else 0.
int16_t flist_command(msk_field* table, flist_state& fl, int16_t command, int16_t key,
                      flist_enter_fn enter);
// Makes the entry or button under a cell current; 1 when the current item changed.
int16_t flist_pick_at(flist_state& fl, int16_t row, int16_t col, int16_t* old_current);
// The focus for a pointer row (list above the list's last row, mask below; an empty list
// never takes it); 1 when it changed.
int16_t flist_focus_at(const flist_state& fl, int16_t row, int16_t* focus);
// The command a scroll button issues; 2 (Enter) for an entry.
int16_t flist_button_command(int16_t current);
