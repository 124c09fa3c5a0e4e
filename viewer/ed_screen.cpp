// The editor's screen: its three windows, the status line, the view that follows the cursor
// and the drawing of text rows with the block highlight.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/math.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "forms/box.h"
#include "viewer/ed.h"

// Opens the editor's windows, keeps the cursor in view and draws the text rows. ed_begin opens and
// draws everything once, ed_update_view runs before each key is read, and ed_end closes the
// windows and gives the editor's result. Between updates, prev_line, prev_col, cur_row, cur_col
// and offset describe what is on the screen, and redraw_first to redraw_last collects the rows
// that commands want drawn. ed_update_view compares line and col with that state, scrolls if it
// must, draws and then brings the state up to date.
ed_state ed_lib;
ed_hooks ed_hook;

namespace {

uint8_t ed_text_colour() { return static_cast<uint8_t>(cnf.colours.help[0]); }
uint8_t ed_block_colour() { return static_cast<uint8_t>(cnf.colours.help[1]); }
uint8_t ed_status_colour() { return static_cast<uint8_t>(cnf.colours.help[2]); }

// A short text of the short-text file; on failure the error box and an empty text.
std::string ed_short(int16_t number) {
    std::string out;
    const std::string file = msg_name(27);
    if (int16_t e = msg_read_short(file.c_str(), static_cast<uint16_t>(number), out)) {
        err_report(e, (file + ".BIN").c_str());
        out.clear();
    }
    return out;
}

// "%s = " of a short text without its trailing blanks, ending just before column end.
void ed_status_label(int16_t number, int16_t end) {
    std::string label = ed_short(number);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    label += " = ";
    // A label of 7 characters with end 30 fills columns 23 to 29, and ed_show_position writes the
    // number at 30.
    int16_t col = static_cast<int16_t>(end - static_cast<int16_t>(label.size()));
    if (col >= 1) win_puts_at(1, col, ed_status_colour(), label.c_str());
}

}  // namespace

int16_t ed_message(int16_t number, std::string& out) {
    const std::string file = msg_name(12);
    int16_t e = msg_read(file.c_str(), static_cast<uint16_t>(number), out);
    // The error box has been shown and out is empty, so a caller may ignore the result and print
    // nothing.
    if (e) {
        out.clear();
        err_report(e, (file + ".BIN").c_str());
    }
    return e;
}

int16_t ed_open_windows(ed_record* ed) {
    const uint8_t st = ed_status_colour(), tx = ed_text_colour();
    if (win_open(ed_win_status, "", st, 0, st, st, static_cast<int16_t>(ed->top - 1), ed->left, 1,
                 ed->width))
        return 1;
    std::string text;
    ed_message(94, text);
    win_puts_at(1, 2, st, text.c_str());
    ed_status_label(166, 30);
    ed_status_label(167, 48);
    ed->insert_text = ed_short(168);
    // Without free editing there is no insert mode, and its place on the status line shows how to
    // leave.
    if (ed->read_only || ed->restricted) {
        ed->insert = 0;
        char exit_text[32];
        std::snprintf(exit_text, sizeof exit_text, "ESC = %s", ed_short(158).c_str());
        win_puts_at(1, 60, st, exit_text);
    } else if (ed->insert) {
        win_puts_at(1, 60, st, ed->insert_text.c_str());
    }
    // The strip shares its first row with the last text row. The text window is opened after it
    // and so comes to lie on top.
    if (win_open(ed_win_strip, "", tx, 0, tx, tx, static_cast<int16_t>(ed->top + ed->height - 1),
                 ed->left, 2, ed->width)) {
        win_close(ed_win_status);
        return 1;
    }
    if (win_open(ed_win_text, "", tx, 0, tx, tx, ed->top, ed->left, ed->height, ed->width)) {
        win_close(ed_win_strip);
        win_close(ed_win_status);
        return 1;
    }
    ed->block_shown = 0;
    // In restricted mode the marks come from the caller and bound where the cursor may go, so they
    // must survive.
    if (!ed->restricted) ed->blk_start_line = ed->blk_end_line = 0;
    ed->line = math_clamp(ed->line, 1, ed->count);
    ed->offset = 0;
    ed->prev_col = 0;
    ed->cur_col = 1;
    ed->cur_row = 1;
    ed->prev_line = 1;
    ed->redraw_first = 1;
    ed->redraw_last = ed->height;
    ed->modified = 0;
    if (ed->restricted) {
        ed->line = math_clamp(ed->line, ed->blk_start_line, ed->blk_end_line);
        ed->col = ed->blk_start_col;
    }
    return 0;
}

void ed_close_windows() {
    win_close(ed_win_text);
    win_close(ed_win_status);
    win_close(ed_win_strip);
    ad_cursor_shape(0);
}

int16_t ed_begin(ed_record* ed, int16_t* switched) {
    // *switched is written only when the screen really changes to text mode, so the caller has to
    // set it to 0 first.
    if (ui_screen.text_mode == 0) {
        *switched = 1;
        ui_text_screen_on();
    }
    if (ed_open_windows(ed)) return 1;
    ed_update_view(ed);
    ed_show_position(ed);
    return 0;
}

int16_t ed_end(ed_record* ed, int16_t switched) {
    ed_close_windows();
    if (switched) ui_text_screen_off(1);
    // A value of 11 leaves modified at 1 and 10 leaves it at 0; the result is 1 for both.
    if (ed->modified >= 10) {
        ed->modified = static_cast<int16_t>(ed->modified - 10);
        return 1;
    }
    return ed->modified;
}

void ed_show_position(ed_record* ed) {
    char number[16];
    win_raise(ed_win_status);
    // The padding to four places wipes the old digits when a number gets shorter, as from 100 to
    // 99.
    std::snprintf(number, sizeof number, "%-4i", ed->line);
    win_puts_at(1, 30, ed_status_colour(), number);
    std::snprintf(number, sizeof number, "%-4i", ed->col + 1);
    win_puts_at(1, 48, ed_status_colour(), number);
    win_raise(ed_win_text);
}

// Requests merge into one range: rows 3 and 10 asked for separately redraw 3 to 10. Rows outside
// the window are cut off in ed_update_view.
void ed_request_rows(ed_record* ed, int16_t first, int16_t last) {
    if (first > last) return;
    ed->redraw_first = math_min(ed->redraw_first, first);
    ed->redraw_last = math_max(ed->redraw_last, last);
}

void ed_draw_line(ed_record* ed, int16_t line, int16_t row, int16_t offset) {
    const uint8_t tx = ed_text_colour(), bl = ed_block_colour();
    const int16_t width = ed->width;
    // A row beyond the text's end is drawn as an empty line, which clears what stood there.
    const std::string text = line >= 1 && line <= ed->count ? txt_line(ed, line) : "";
    const int len = static_cast<int>(text.size());
    if (len <= offset) {
        win_fill(row, 1, 1, width, ' ', tx);
        return;
    }
    // The last row gets one character less, so that writing it never scrolls the window.
    const int room = row == ed->height ? width - 1 : width;
    const int n = std::min(len - offset, room);
    const bool shown = ed->block_shown || ed->restricted;
    // Lines strictly between the marks are written in the block colour at once; the boundary lines
    // get theirs afterwards.
    const bool inner =
        shown && !ed->restricted && line > ed->blk_start_line && line < ed->blk_end_line;
    const std::string part = text.substr(static_cast<size_t>(offset), static_cast<size_t>(n));
    win_puts_at(row, 1, inner ? bl : tx, part.c_str());
    if (n < width)
        win_fill(row, static_cast<int16_t>(n + 1), 1, static_cast<int16_t>(width - n), ' ', tx);
    // The boundary lines of the block: only the block's own characters are highlighted.
    if (!shown || line < ed->blk_start_line || line > ed->blk_end_line) return;
    int from, to;
    // In restricted mode the same columns apply to each line from the start to the end mark, which
    // makes the block a rectangle.
    if (ed->restricted || (line == ed->blk_start_line && line == ed->blk_end_line)) {
        from = ed->blk_start_col;
        to = ed->blk_end_col;
    } else if (line == ed->blk_start_line) {
        from = ed->blk_start_col;
        to = len;
    } else if (line == ed->blk_end_line) {
        from = 0;
        to = ed->blk_end_col;
    } else {
        return;
    }
    // The part is cut to the visible characters: with offset 10, a block from 5 to 18 colours text
    // columns 10 to 17, which are window columns 1 to 8.
    const int lo = std::max(from, static_cast<int>(offset)), hi = std::min(to, offset + n);
    if (lo < hi)
        win_fill(row, static_cast<int16_t>(lo - offset + 1), 1, static_cast<int16_t>(hi - lo), 0,
                 bl);
}

void ed_draw_rows(ed_record* ed, int16_t first_line, int16_t first_row, int16_t last_row,
                  int16_t offset) {
    for (int16_t r = first_row; r <= last_row; ++r)
        ed_draw_line(ed, static_cast<int16_t>(first_line + r - 1), r, offset);
}

void ed_update_view(ed_record* ed) {
    const int16_t h = ed->height, w = ed->width;
    if (ed->restricted)
        ed->line = math_clamp(ed->line, ed->blk_start_line, ed->blk_end_line);
    else
        ed->line = math_clamp(ed->line, 1, ed->count);
    ed->col = math_clamp(ed->col, 0, txt_length(ed, ed->line));
    if (ed->restricted) {
        ed->col = math_clamp(ed->col, ed->blk_start_col, static_cast<int16_t>(ed->blk_end_col - 1));
        if (ed->col >= txt_length(ed, ed->line)) {
            // Look for a line that reaches into the block, in the direction of the last move.
            const int16_t step = ed->line > ed->prev_line ? 1 : -1;
            const int16_t stop = step > 0 ? ed->blk_end_line : ed->blk_start_line;
            int16_t l = ed->line;
            while (l != stop && txt_length(ed, l) <= ed->blk_start_col)
                l = static_cast<int16_t>(l + step);
            // If no line on the way reaches into the block, the cursor returns to the line it came
            // from.
            ed->line = txt_length(ed, l) > ed->blk_start_col ? l : ed->prev_line;
        }
        ed->col = math_clamp(ed->col, ed->blk_start_col,
                             math_min(ed->blk_end_col, txt_length(ed, ed->line)));
    } else {
        // A block without both marks cannot stay shown, for instance after block_hide was used
        // with nothing marked or when the only line was deleted.
        const int16_t shown = ed->block_shown && ed->blk_start_line && ed->blk_end_line;
        if (shown != ed->block_shown) {
            ed->block_shown = shown;
            ed_request_rows(ed, 1, h);
        }
    }
    const int dl = ed->line - ed->prev_line, dc = ed->col - ed->prev_col;
    const int new_row = ed->cur_row + dl;
    // This range is empty, so that a move within the window adds no rows of its own.
    int16_t first = static_cast<int16_t>(h + 1), last = 0;
    if (new_row >= 1 && new_row <= h - 1) {
        ed->cur_row = static_cast<int16_t>(new_row);
    } else {
        // Normally the cursor keeps its row and the text scrolls by the lines moved.
        int amount = dl;
        if (ed->line - ed->cur_row < 0) {
            amount = ed->cur_row - ed->prev_line;
            ed->cur_row = ed->line;
        }
        // A short move scrolls and draws just the uncovered rows: with a height of 20 and an
        // amount of 3, rows 18 to 20. A longer one draws the whole window.
        if (std::abs(dl) < h - 1) {
            win_scroll(static_cast<int16_t>(amount));
            if (amount < 0) {
                first = 1;
                last = static_cast<int16_t>(-amount);
            } else if (amount > 0) {
                first = static_cast<int16_t>(h - amount + 1);
                last = h;
            }
        } else {
            first = 1;
            last = h;
        }
    }
    const int new_col = ed->cur_col + dc;
    if (new_col < 1 || new_col > w) {
        // The cursor goes to the right edge: column 100 in a width of 80 gives offset 21 and
        // cur_col 80. Near the line's start the offset becomes 0. Every row shifts, so all are
        // drawn.
        ed->offset = static_cast<int16_t>(std::max(0, ed->col - w + 1));
        ed->cur_col = static_cast<int16_t>(ed->col - ed->offset + 1);
        first = 1;
        last = h;
    } else {
        ed->cur_col = static_cast<int16_t>(new_col);
    }
    // The rows uncovered here and the rows requested by commands are joined, then cut to the
    // window.
    first = math_max(1, math_min(first, ed->redraw_first));
    last = math_min(h, math_max(last, ed->redraw_last));
    const int16_t top = static_cast<int16_t>(ed->line - ed->cur_row + 1);
    if (first <= last) ed_draw_rows(ed, top, first, last, ed->offset);
    win_goto(ed->cur_row, ed->cur_col);
    // From here on the screen matches the cursor again, and the request range is reset to empty
    // for the next command.
    ed->prev_line = ed->line;
    ed->prev_col = ed->col;
    ed->redraw_first = static_cast<int16_t>(h + 1);
    ed->redraw_last = 0;
}
