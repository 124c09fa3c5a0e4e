// The editor's entry point and command loop: one command at a time through the key table,
// the display left to the view routine after each.
#include <string>

#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "forms/box.h"
#include "viewer/ed.h"

namespace {

// The insert indicator on the status line, or blanks while overwriting.
void ed_show_insert(ed_record* ed) {
    // Output goes to the raised window, so the text window has to be raised again for the commands
    // that follow.
    win_raise(ed_win_status);
    win_puts_at(1, 60, static_cast<uint8_t>(cnf.colours.help[2]),
                ed->insert ? ed->insert_text.c_str() : "           ");
    win_raise(ed_win_text);
}

// What a command does; false when the loop ends with *result.
bool ed_dispatch(ed_record* ed, int16_t command, int16_t key, int16_t* result) {
    const bool ro = ed->read_only != 0, restricted = ed->restricted != 0;
    switch (command) {
    case cmd::character: {
        char c = static_cast<char>(key);
        if (!ro) ed_type_char(ed, c);
        break;
    }
    case cmd::enter:
        if (!ro) ed_enter(ed);
        break;
    case cmd::left: ed_char_left(ed); break;
    case cmd::right: ed_char_right(ed, 0); break;
    case cmd::up: ed_line_up(ed, 0); break;
    case cmd::down: ed_line_down(ed, 0); break;
    case cmd::word_right: ed_word_move(ed, 1); break;
    case cmd::word_left: ed_word_move(ed, 0); break;
    case cmd::home: ed->col = 0; break;
    // The column may lie past the line's end here, and the line past the text's ends in the page
    // commands; ed_update_view clamps both before anything is drawn.
    case cmd::end: ed->col = ed->max_len; break;
    case cmd::window_top:
        ed->col = 0;
        ed->line = static_cast<int16_t>(ed->line - (ed->cur_row - 1));
        break;
    case cmd::window_bottom:
        ed->line = static_cast<int16_t>(ed->line + ed->height - ed->cur_row - 1);
        break;
    case cmd::page_up: ed->line = static_cast<int16_t>(ed->line - ed_lib.page); break;
    case cmd::page_down: ed->line = static_cast<int16_t>(ed->line + ed_lib.page); break;
    case cmd::text_start:
        ed->line = 1;
        ed->col = 0;
        break;
    case cmd::text_end:
        ed->line = ed->count;
        ed->col = ed->max_len;
        break;
    case cmd::block_start:
        if (ed->blk_start_line) {
            ed->line = ed->blk_start_line;
            ed->col = ed->blk_start_col;
        }
        break;
    case cmd::block_end:
        if (ed->blk_end_line) {
            ed->line = ed->blk_end_line;
            ed->col = ed->blk_end_col;
        }
        break;
    // The argument tells which way the text moves: 1 shifts it down and shows the line above.
    case cmd::scroll_up: ed_scroll(ed, 1); break;
    case cmd::scroll_down: ed_scroll(ed, 0); break;
    case cmd::del: ed_delete(ed, 0); break;
    case cmd::backspace: ed_delete(ed, 1); break;
    case cmd::delete_word: ed_delete(ed, 2); break;
    case cmd::delete_line: ed_delete(ed, 4); break;
    case cmd::delete_to_end: ed_delete(ed, 5); break;
    case cmd::delete_to_start: ed_delete(ed, 6); break;
    case cmd::block_delete: ed_delete(ed, 7); break;
    case cmd::block_mark_start: ed_mark_block(ed, 1); break;
    case cmd::block_mark_end: ed_mark_block(ed, 0); break;
    case cmd::block_copy: ed_copy_block(ed, 1); break;
    case cmd::block_move: ed_copy_block(ed, 0); break;
    case cmd::block_read: ed_read_file(ed); break;
    case cmd::block_write: ed_write_block(ed); break;
    case cmd::save: ed_save(ed); break;
    case cmd::print: ed_print(ed); break;
    case cmd::find: ed_find(ed, 0); break;
    case cmd::replace: ed_find(ed, 1); break;
    case cmd::find_next: ed_search(ed); break;
    case cmd::quit:
        if (!ed->modified) {
            *result = 0;
            return false;
        }
        // A confirmed quit clears modified, so that ed_end reports an unchanged text.
        if (ed_ask_quit(ed)) {
            ed->modified = 0;
            *result = 0;
            return false;
        }
        break;
    case cmd::save_exit:
        // The 10 carries the wish to save through to ed_end, which takes it off again and returns
        // 1 even for an unmodified text.
        ed->modified = static_cast<int16_t>(ed->modified + 10);
        *result = 0;
        return false;
    case cmd::esc:
        if (!ed->modified) {
            *result = 0;
            return false;
        }
        // Yes leaves with the changes reported, no leaves with modified cleared, and Esc (0) goes
        // back to editing.
        switch (ed_ask_escape(ed)) {
        case 1:
            ed->modified = 1;
            *result = 0;
            return false;
        case 2:
            ed->modified = 0;
            *result = 0;
            return false;
        default: break;
        }
        break;
    case cmd::help: help_show(msg_name(35).c_str(), 300, restricted ? 3 : 1); break;
    case cmd::insert:
        if (!ro && !restricted) {
            ed->insert = static_cast<int16_t>(!ed->insert);
            ed_show_insert(ed);
        }
        break;
    case cmd::tab: ed_tab(ed); break;
    default:
        if (command >= cmd::f1 && command <= cmd::f10) {
            *result = static_cast<int16_t>(command - 240);
            return false;
        }
        break;
    }
    return true;
}

}  // namespace

// The outer loop sets the page size and asks for a full redraw, the inner one runs one command per
// turn. Leaving the inner loop thus redraws everything.
int16_t ed_command_loop(ed_record* ed) {
    for (;;) {
        // A page is three quarters of the window, so that some lines stay in sight: 15 lines for a
        // height of 20.
        ed_lib.page = static_cast<int16_t>(3 * ed->height / 4);
        ed_request_rows(ed, 1, ed->height);
        for (;;) {
            // The view comes first because it corrects line and column, and the position shown
            // must be the corrected one.
            ed_update_view(ed);
            ed_show_position(ed);
            // The shape tells insert (1) from overwrite (2) while a key is awaited, and is set to
            // 0 while the command runs.
            ad_cursor_shape(ed->insert ? 1 : 2);
            int16_t key = 0;
            const int16_t command = key_command(&key);
            ad_cursor_shape(0);
            if (command == cmd::block_hide) {
                ed->block_shown = static_cast<int16_t>(!ed->block_shown);
                break;  // everything is drawn again
            }
            int16_t result = 0;
            if (!ed_dispatch(ed, command, key, &result)) return result;
        }
    }
}

int16_t ed_run(ed_record* ed) {
    int16_t switched = 0;
    // If the windows cannot be opened the result is 0, the same as for a text left unchanged.
    if (ed_begin(ed, &switched)) return 0;
    while (ed_command_loop(ed) != 0) {}
    return ed_end(ed, switched);
}
