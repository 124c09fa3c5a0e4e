// The editor's movement and editing commands on the current line and its neighbours.
#include <algorithm>
#include <string>

#include "data/math.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "viewer/ed.h"

namespace {

// Moves the cursor by changing ed->line (from 1) and ed->col (from 0), and edits by storing whole
// lines back through the txt_ calls. The screen is scrolled at once or rows are requested with
// ed_request_rows, and ed_update_view later draws them and finds the new cursor row from line
// minus prev_line. While a command runs, cur_row therefore still belongs to prev_line, even after
// ed->line has changed. Typing, splitting, joining and partial deletions also adjust the block
// marks, whose end column is exclusive.
bool ed_word_char(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The character at (line, col), or -1 at or past the line's end.
int ed_char_at(const ed_record* ed, int16_t line, int16_t col) {
    const char* t = txt_line(ed, line);
    // The cast keeps bytes above 127 positive, so that none of them can be mistaken for the -1 of
    // a line end.
    return col >= 0 && col < txt_length(ed, line) ? static_cast<unsigned char>(t[col]) : -1;
}

void ed_redraw_cursor_row(ed_record* ed) { ed_request_rows(ed, ed->cur_row, ed->cur_row); }

// Moves the block marks on the current line by delta when their column passes the test.
template <class Test>
void ed_shift_marks(ed_record* ed, Test test, int delta) {
    if (ed->blk_start_line == ed->line && test(ed->blk_start_col))
        ed->blk_start_col = static_cast<int16_t>(std::max(0, ed->blk_start_col + delta));
    if (ed->blk_end_line == ed->line && test(ed->blk_end_col))
        ed->blk_end_col = static_cast<int16_t>(std::max(0, ed->blk_end_col + delta));
}

}  // namespace

// At the left edge the cursor goes to the end of the line above. In restricted mode that edge is
// the block's start column, and ed_update_view afterwards brings the column back into the block.
void ed_char_left(ed_record* ed) {
    if (ed->col > (ed->restricted ? ed->blk_start_col : 0))
        --ed->col;
    else
        ed_line_up(ed, 1);
}

void ed_char_right(ed_record* ed, int16_t append) {
    const int16_t len = txt_length(ed, ed->line);
    // The cursor wraps to the next line at the text end, at the last usable column (79 for a
    // max_len of 80) or at the restricted block's last column.
    if (ed->col >= len || ed->col >= ed->max_len - 1 ||
        (ed->restricted && ed->col >= ed->blk_end_col - 1)) {
        // txt_append stands last in the condition, so that a line is added only when the cursor
        // really leaves the last line and the caller asked for it.
        if (append && ed->line == ed->count && !ed->restricted && txt_append(ed, "") == 0)
            ed->modified = 1;
        ed_line_down(ed, 1);
        // The cursor may stand no lower than row height - 1, so going down from there scrolls the
        // text up by one. With a height of 20, the line just edited on row 19 lands on row 18, and
        // the redraw has to begin there.
        if (ed->cur_row >= ed->height - 1) ed->redraw_first = static_cast<int16_t>(ed->cur_row - 1);
    } else {
        ++ed->col;
    }
}

void ed_line_up(ed_record* ed, int16_t to_end) {
    if (ed->line <= 1) return;
    --ed->line;
    const int16_t len = txt_length(ed, ed->line);
    // The column is cut to the new line's length: column 30 on a line of 12 characters becomes 12,
    // and the 30 is not remembered.
    ed->col = to_end ? len : math_min(ed->col, len);
}

void ed_line_down(ed_record* ed, int16_t to_start) {
    // On the last line the column stays too, so moving right at the end of the text does nothing.
    if (ed->line >= ed->count) return;
    ++ed->line;
    ed->col = to_start ? 0 : math_min(ed->col, txt_length(ed, ed->line));
}

void ed_scroll(ed_record* ed, int16_t down) {
    const int16_t h = ed->height;
    if (down) {
        const int16_t above = static_cast<int16_t>(ed->line - ed->cur_row);
        if (above < 1) return;
        win_scroll(-1);
        ed_draw_line(ed, above, 1, ed->offset);
        // The cursor travels with its text while there is room. On the lowest cursor row it stays
        // and takes the line above instead; prev_line follows, so that ed_update_view sees no move
        // and does not scroll again.
        if (ed->cur_row < h - 1) {
            ++ed->cur_row;
        } else {
            --ed->line;
            ed->prev_line = ed->line;
        }
    } else {
        const int16_t below = static_cast<int16_t>(ed->line + h - ed->cur_row + 1);
        if (below > ed->count) return;
        win_scroll(1);
        ed_draw_line(ed, below, h, ed->offset);
        if (ed->cur_row > 1) {
            --ed->cur_row;
        } else {
            ++ed->line;
            ed->prev_line = ed->line;
        }
    }
}

// Walks one position at a time from (*line, *col), across line ends, and writes the result back
// only at the end. Forward it stops at a nonblank after a blank or at a word character after
// punctuation: from column 0, both "foo bar" and "foo(bar" give 4. Without a further word it stops
// at the end or the start of the text.
void ed_word_pos(ed_record* ed, int16_t* line, int16_t* col, int16_t forward) {
    int16_t l = *line, c = *col;
    bool found = false;
    if (forward) {
        int x = ed_char_at(ed, l, c);
        bool blank = x == ' ';
        bool punct = x != ' ' && !ed_word_char(x);  // the end of a line counts as punctuation
        for (;;) {
            if (l >= ed->count && c >= txt_length(ed, l)) break;
            if (found) break;
            if (c < txt_length(ed, l)) {
                ++c;
            } else {
                ++l;
                c = 0;
                // A line break separates words like a blank, so a word at column 0 of the next
                // line is found.
                blank = true;
            }
            x = ed_char_at(ed, l, c);
            if (x < 0) continue;
            if (x == ' ')
                blank = true;
            else if (!ed_word_char(x))
                punct = true;
            found = (blank && x != ' ') || (punct && ed_word_char(x));
        }
    } else {
        int p = -1;
        for (;;) {
            if (l <= 1 && c <= 0) break;
            if (found) break;
            if (c > 0) {
                --c;
            } else {
                --l;
                // This is one past the last character, where ed_char_at gives -1; the next step
                // then reaches the last character, or the line before if this one is empty.
                c = txt_length(ed, l);
            }
            const int x = ed_char_at(ed, l, c);
            if (x < 0) continue;
            if (c > 0) p = ed_char_at(ed, l, static_cast<int16_t>(c - 1));
            // Column 0 of a line that is not empty stops the search even when a blank stands
            // there, so p is not needed for it.
            found = c == 0 || (!ed_word_char(p) && ed_word_char(x)) || (x != ' ' && p == ' ');
        }
    }
    *line = l;
    *col = c;
}

void ed_word_move(ed_record* ed, int16_t forward) { ed_word_pos(ed, &ed->line, &ed->col, forward); }

void ed_type_char(ed_record* ed, char c) {
    // A NUL cannot stand in a line text (Ctrl-P Ctrl-@ would give one).
    if (ed->read_only || c == 0) return;
    ed->modified = 1;
    std::string text = txt_line(ed, ed->line);
    const int16_t col = ed->col;
    if (ed->insert) {
        if (static_cast<int>(text.size()) >= ed->max_len) {
            ui_beep();
            return;
        }
        // The column must not exceed the text's length, or insert throws; ed_update_view keeps it
        // within the line between commands.
        text.insert(static_cast<size_t>(col), 1, c);
        // A character typed at either edge stays outside the block. With marks 3 and 6, typing at
        // 3 gives 4 and 7, while typing at 6 leaves both as they are.
        if (ed->blk_start_line == ed->line && ed->blk_start_col >= col) ++ed->blk_start_col;
        if (ed->blk_end_line == ed->line && ed->blk_end_col > col) ++ed->blk_end_col;
    } else if (col < ed->max_len) {
        if (static_cast<size_t>(col) < text.size())
            text[static_cast<size_t>(col)] = c;
        else
            text.push_back(c);
    } else {
        ui_beep();
    }
    // A line long enough to have a character at change_col gets '!' there with the edit. Shorter
    // lines are not padded, and a negative change_col turns this off.
    if (ed->change_col >= 0 && static_cast<int>(text.size()) > ed->change_col)
        text[static_cast<size_t>(ed->change_col)] = '!';
    txt_set_line(ed, ed->line, text);
    ed_redraw_cursor_row(ed);
    // This reads the stored length, so it has to follow txt_set_line. A character added at column
    // 10 makes the length 11; with the old length of 10 the cursor would wrap to the next line.
    ed_char_right(ed, 1);
}

// In overwrite mode this only goes to the start of the next line. In insert mode it splits the
// line at the cursor.
void ed_enter(ed_record* ed) {
    if (ed->read_only) return;
    if (!ed->insert) {
        ed_line_down(ed, 1);
        return;
    }
    ed->modified = 1;
    const std::string text = txt_line(ed, ed->line);
    const int16_t col = ed->col;
    // The tail is stored as a new line before the current line is cut, so a failed insertion loses
    // no text.
    if (int16_t e = txt_insert_line(ed, static_cast<int16_t>(ed->line + 1), text.c_str() + col)) {
        ed_error(ed, e);
        return;
    }
    txt_set_line(ed, ed->line, text.substr(0, static_cast<size_t>(col)));
    const int16_t next = static_cast<int16_t>(ed->line + 1);
    // Marks behind the split go along with the tail: split at column 10, a mark at 14 moves to
    // column 4 of the next line. An end mark exactly at the split stays on the upper line.
    if (ed->blk_start_line == ed->line && ed->blk_start_col >= col) {
        ed->blk_start_line = next;
        ed->blk_start_col = static_cast<int16_t>(ed->blk_start_col - col);
    }
    if (ed->blk_end_line == ed->line && ed->blk_end_col > col) {
        ed->blk_end_line = next;
        ed->blk_end_col = static_cast<int16_t>(ed->blk_end_col - col);
    }
    const int16_t row = ed->cur_row;
    // The rows below the cursor move down by one to open a gap, so that two rows are enough to
    // draw.
    if (ed->height - row >= 2) {
        win_scroll_rect(static_cast<int16_t>(row + 1), 1, static_cast<int16_t>(ed->height - row),
                        ed->width, -1);
        ed_request_rows(ed, row, static_cast<int16_t>(row + 1));
    } else {
        // Here the cursor is on its lowest row and the coming move scrolls the view, so the upper
        // half will stand one row higher.
        ed_request_rows(ed, static_cast<int16_t>(row - 1), static_cast<int16_t>(row + 1));
    }
    // The line now ends at the cursor, which makes this a step to the start of the new line.
    ed_char_right(ed, 1);
}

void ed_tab(ed_record* ed) {
    if (ed->read_only || ed->restricted) return;
    ed->modified = 1;
    std::string text = txt_line(ed, ed->line);
    // The blanks reach the next multiple of 8: column 10 gets 6 of them, and column 8 gets a full
    // 8.
    const int16_t n = static_cast<int16_t>(8 - ed->col % 8);
    if (static_cast<int>(text.size()) + n > ed->max_len) {
        ui_beep();
        return;
    }
    const int16_t col = ed->col;
    // Unlike in ed_type_char, an end mark at the cursor moves too, so blanks put in at the block's
    // end become part of it.
    ed_shift_marks(
        ed, [col](int16_t c) { return c >= col; }, n);
    text.insert(static_cast<size_t>(col), static_cast<size_t>(n), ' ');
    txt_set_line(ed, ed->line, text);
    ed_redraw_cursor_row(ed);
    ed->col = static_cast<int16_t>(ed->col + n);
}

// Joins line n with the next one. What does not fit into max_len stays on the next line, and the
// last line has nothing to join.
void ed_join_lines(ed_record* ed, int16_t n) {
    if (n < 1 || n >= ed->count) return;
    const std::string first = txt_line(ed, n);
    const std::string joined = first + txt_line(ed, static_cast<int16_t>(n + 1));
    const int16_t r = static_cast<int16_t>(first.size());
    const int16_t next = static_cast<int16_t>(n + 1);
    // The line on the window's first row: the cursor row still belongs to the line of the
    // last display update.
    const int16_t top = static_cast<int16_t>(ed->prev_line - ed->cur_row + 1);
    if (static_cast<int>(joined.size()) <= ed->max_len) {
        txt_set_line(ed, n, joined);
        // Marks leave the next line before it is deleted; r is the column where its text now
        // begins.
        if (ed->blk_start_line == next) {
            ed->blk_start_line = n;
            ed->blk_start_col = static_cast<int16_t>(ed->blk_start_col + r);
        }
        if (ed->blk_end_line == next) {
            ed->blk_end_line = n;
            ed->blk_end_col = static_cast<int16_t>(ed->blk_end_col + r);
        }
        txt_delete_line(ed, next);
        ed_request_rows(ed, ed->cur_row, ed->height);
        return;
    }
    txt_set_line(ed, n, joined.substr(0, static_cast<size_t>(ed->max_len)));
    txt_set_line(ed, next, joined.substr(static_cast<size_t>(ed->max_len)));
    // With max_len 80 and r 50, a mark at column 20 of the next line goes to column 70 of line n,
    // while one at 35 stays on the next line at column 5.
    auto move_mark = [&](int16_t& line, int16_t& col) {
        if (line != next) return;
        if (col + r < ed->max_len) {
            line = n;
            col = static_cast<int16_t>(col + r);
        } else {
            col = static_cast<int16_t>(col + r - ed->max_len);
        }
    };
    move_mark(ed->blk_start_line, ed->blk_start_col);
    move_mark(ed->blk_end_line, ed->blk_end_col);
    ed_request_rows(ed, static_cast<int16_t>(n - top + 1), static_cast<int16_t>(n - top + 2));
}

void ed_delete(ed_record* ed, int16_t kind) {
    if (ed->read_only || ed->restricted) return;
    ed->modified = 1;
    std::string text = txt_line(ed, ed->line);
    const int16_t col = ed->col, len = static_cast<int16_t>(text.size());
    switch (kind) {
    case 0:
        if (col < len) {
            text.erase(static_cast<size_t>(col), 1);
            txt_set_line(ed, ed->line, text);
            // A mark at the cursor stays, because the following character slides under it.
            ed_shift_marks(
                ed, [col](int16_t c) { return c > col; }, -1);
            ed_redraw_cursor_row(ed);
        } else {
            ed_join_lines(ed, ed->line);
        }
        return;
    case 1:
        if (col > 0) {
            text.erase(static_cast<size_t>(col - 1), 1);
            txt_set_line(ed, ed->line, text);
            ed_shift_marks(
                ed, [col](int16_t c) { return c >= col; }, -1);
            --ed->col;
            ed_redraw_cursor_row(ed);
        } else if (ed->line > 1) {
            // The cursor goes to the end of the upper line before the join, while that length
            // still tells where the two texts meet.
            --ed->line;
            ed->col = txt_length(ed, ed->line);
            ed_join_lines(ed, ed->line);
            // cur_row still belongs to the lower line, so the joined line is one row above it.
            ed_request_rows(ed, static_cast<int16_t>(ed->cur_row - 1), ed->height);
        }
        return;
    case 2: {
        if (col >= len) {
            ed_delete(ed, 0);
            return;
        }
        int16_t l = ed->line, c = col;
        // The search runs on copies, so the cursor stays in place. If the next word is on another
        // line, just the rest of this line is deleted.
        ed_word_pos(ed, &l, &c, 1);
        if (l != ed->line) {
            ed_delete(ed, 5);
            return;
        }
        const int16_t count = static_cast<int16_t>(c - col);
        text.erase(static_cast<size_t>(col), static_cast<size_t>(count));
        txt_set_line(ed, ed->line, text);
        // Marks inside the removed word go to the cursor, marks behind it stay on their characters.
        if (ed->blk_start_line == ed->line && ed->blk_start_col > col && ed->blk_start_col < c)
            ed->blk_start_col = col;
        if (ed->blk_end_line == ed->line && ed->blk_end_col > col && ed->blk_end_col < c)
            ed->blk_end_col = col;
        ed_shift_marks(
            ed, [c](int16_t m) { return m >= c; }, -count);
        ed_redraw_cursor_row(ed);
        return;
    }
    case 4:
        if (ed->line < ed->count) {
            txt_delete_line(ed, ed->line);
            // The rows from the cursor down move up by one, which leaves the bottom row alone to
            // be drawn.
            win_scroll_rect(ed->cur_row, 1, static_cast<int16_t>(ed->height - ed->cur_row + 1),
                            ed->width, 1);
            ed_request_rows(ed, ed->height, ed->height);
        } else {
            txt_set_line(ed, ed->line, "");
            if (ed->line == 1) ed->blk_start_line = ed->blk_end_line = 0;
            ed_redraw_cursor_row(ed);
        }
        ed->col = 0;
        return;
    case 5:
        txt_set_line(ed, ed->line, text.substr(0, static_cast<size_t>(col)));
        if (ed->blk_start_line == ed->line && ed->blk_start_col >= col) ed->blk_start_col = col;
        if (ed->blk_end_line == ed->line && ed->blk_end_col >= col) ed->blk_end_col = col;
        ed_redraw_cursor_row(ed);
        return;
    case 6:
        txt_set_line(ed, ed->line, text.substr(static_cast<size_t>(std::min(col, len))));
        // Marks up to the cursor go to column 0, marks behind it stay on their characters.
        if (ed->blk_start_line == ed->line && ed->blk_start_col <= col) ed->blk_start_col = 0;
        if (ed->blk_end_line == ed->line && ed->blk_end_col <= col) ed->blk_end_col = 0;
        // Marks just set to 0 fail this test, so they are not shifted a second time.
        ed_shift_marks(
            ed, [col](int16_t c) { return c > col; }, -col);
        ed->col = 0;
        ed_redraw_cursor_row(ed);
        return;
    case 7: ed_delete_block(ed); return;
    default: return;
    }
}

void ed_mark_block(ed_record* ed, int16_t start) {
    if (ed->restricted) return;
    if (start) {
        ed->blk_start_line = ed->line;
        ed->blk_start_col = ed->col;
    } else {
        ed->blk_end_line = ed->line;
        ed->blk_end_col = ed->col;
    }
    // A block needs both marks, with the start before the end. Marks in the wrong order are kept
    // but not shown, so setting the other one later can complete the block.
    ed->block_shown =
        ed->blk_start_line && ed->blk_end_line &&
        (ed->blk_start_line < ed->blk_end_line ||
         (ed->blk_start_line == ed->blk_end_line && ed->blk_start_col < ed->blk_end_col));
    ed_request_rows(ed, 1, ed->height);
}
