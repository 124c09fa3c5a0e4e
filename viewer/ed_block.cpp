// The editor's block: deleting it, and copying or moving it to the cursor.
#include <algorithm>
#include <string>
#include <vector>

#include "data/math.h"
#include "viewer/ed.h"

namespace {

// Lines a text takes once re-flowed at the maximum line length.
size_t ed_rows_of(const ed_record* ed, size_t length) {
    // The division needs max_len above zero and rounds up: at 80, a length of 80 takes one row and
    // 81 takes two. An empty line still takes one.
    const size_t max = static_cast<size_t>(ed->max_len);
    return length == 0 ? 1 : (length + max - 1) / max;
}

// The block holds text: shown, both marks set and its end after its start. Editing next to a
// block can leave its end at or before its start (typing where both marks stand moves only
// the start); such a block is empty and its commands leave the text alone.
bool ed_block_holds_text(const ed_record* ed) {
    return ed->block_shown && ed->blk_start_line && ed->blk_end_line &&
           (ed->blk_start_line < ed->blk_end_line ||
            (ed->blk_start_line == ed->blk_end_line && ed->blk_start_col < ed->blk_end_col));
}

}  // namespace

void ed_delete_block(ed_record* ed) {
    if (!ed_block_holds_text(ed)) return;
    const int16_t sl = ed->blk_start_line, sc = ed->blk_start_col;
    const int16_t el = ed->blk_end_line, ec = ed->blk_end_col;
    const int16_t dl = static_cast<int16_t>(el - sl), dc = static_cast<int16_t>(ec - sc);
    if (dl == 0) {
        std::string text = txt_line(ed, sl);
        if (sc < static_cast<int16_t>(text.size()))
            text.erase(static_cast<size_t>(sc), static_cast<size_t>(dc));
        txt_set_line(ed, sl, text);
        if (ed->line == sl && ed->col > sc)
            ed->col = math_max(sc, static_cast<int16_t>(ed->col - dc));
    } else {
        if (ed->line == sl && ed->col >= sc) {
            ed->col = sc;
        } else if (ed->line > sl && ed->line < el) {
            ed->line = sl;
            ed->col = sc;
        } else if (ed->line == el) {
            ed->col = math_max(sc, static_cast<int16_t>(sc + ed->col - ec));
            ed->line = sl;
        } else if (ed->line > el) {
            ed->line = static_cast<int16_t>(ed->line - dl);
        }
        const std::string head = std::string(txt_line(ed, sl)).substr(0, static_cast<size_t>(sc));
        const std::string end_line = txt_line(ed, el);
        const std::string tail =
            end_line.substr(std::min(end_line.size(), static_cast<size_t>(ec)));
        for (int i = 0; i < dl - 1; ++i) txt_delete_line(ed, static_cast<int16_t>(sl + 1));
        txt_set_line(ed, sl, head);
        txt_set_line(ed, static_cast<int16_t>(sl + 1), tail);
        ed_join_lines(ed, sl);
    }
    ed_request_rows(ed, 1, ed->height);
    ed->blk_start_line = ed->blk_end_line = 0;
    ed->block_shown = 0;
}

void ed_copy_block(ed_record* ed, int16_t copy) {
    if (ed->read_only || !ed_block_holds_text(ed)) return;
    ed->modified = 1;
    const int16_t sl = ed->blk_start_line, sc = ed->blk_start_col;
    const int16_t el = ed->blk_end_line, ec = ed->blk_end_col;
    const int16_t dl = static_cast<int16_t>(el - sl), dc = static_cast<int16_t>(ec - sc);
    const int16_t line = ed->line, col = ed->col;
    if (dl == 0) {
        if (line == sl && sc < col && col <= ec) return;
    } else if ((line > sl && line < el) || (line == sl && col > sc) || (line == el && col < ec)) {
        return;
    }
    // The block's text, line by line.
    std::vector<std::string> pieces;
    for (int16_t l = sl; l <= el; ++l) {
        const std::string t = txt_line(ed, l);
        size_t from = l == sl ? std::min(t.size(), static_cast<size_t>(sc)) : 0;
        size_t to = l == el ? std::min(t.size(), static_cast<size_t>(ec)) : t.size();
        pieces.push_back(to > from ? t.substr(from, to - from) : std::string());
    }
    // Refuse before anything changes when the text cannot take the copy: a move never loses
    // its block on the way.
    const std::string current = txt_line(ed, line);
    const size_t c = std::min(current.size(), static_cast<size_t>(col));
    size_t needed;
    if (dl == 0) {
        needed = ed_rows_of(ed, current.size() + pieces[0].size()) - 1;
    } else {
        needed = ed_rows_of(ed, c + pieces.front().size()) + static_cast<size_t>(dl - 1) +
                 ed_rows_of(ed, pieces.back().size() + current.size() - c) - 1;
    }
    if (static_cast<size_t>(ed->count) + needed > static_cast<size_t>(ed->max_lines)) {
        ed_error(ed, 16);
        ed_request_rows(ed, 1, ed->height);
        return;
    }
    if (!copy) {
        // Moving: the block leaves its place first; the cursor follows the text it stood in.
        ed_delete_block(ed);
    }
    const int16_t at_line = ed->line, at_col = ed->col;
    int16_t end_line, end_col;
    if (dl == 0) {
        int16_t l = at_line;
        if (int16_t e = txt_insert_text(ed, &l, at_col, 0, pieces[0].c_str())) {
            ed_error(ed, e);
            ed_request_rows(ed, 1, ed->height);
            return;
        }
        end_line = at_line;
        end_col = static_cast<int16_t>(at_col + dc);
        if (end_col > ed->max_len) {
            end_line = static_cast<int16_t>(end_line + 1);
            end_col = static_cast<int16_t>(end_col - ed->max_len);
        }
    } else {
        const std::string here = txt_line(ed, at_line);
        const size_t cut = std::min(here.size(), static_cast<size_t>(at_col));
        const std::string rest = here.substr(cut);
        txt_set_line(ed, at_line, here.substr(0, cut));
        int16_t l = at_line;
        int16_t e = txt_insert_text(ed, &l, static_cast<int16_t>(cut), 0, pieces.front().c_str());
        const int16_t extra = static_cast<int16_t>(l - at_line);
        for (size_t i = 1; e == 0 && i + 1 < pieces.size(); ++i) {
            e = txt_insert_line(ed, static_cast<int16_t>(l + 1), pieces[i].c_str());
            if (e == 0) ++l;
        }
        if (e == 0) e = txt_insert_line(ed, static_cast<int16_t>(l + 1), "");
        if (e == 0) {
            ++l;
            e = txt_insert_text(ed, &l, 0, 0, (pieces.back() + rest).c_str());
        }
        if (e) {
            ed_error(ed, e);
            ed_request_rows(ed, 1, ed->height);
            return;
        }
        end_line = static_cast<int16_t>(at_line + dl + extra);
        end_col = ec;
    }
    ed->blk_start_line = at_line;
    ed->blk_start_col = at_col;
    ed->blk_end_line = end_line;
    ed->blk_end_col = end_col;
    ed->block_shown = 1;
    ed_request_rows(ed, 1, ed->height);
}
