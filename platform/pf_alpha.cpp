// The alpha screen's cell buffer and the alpha driver's functions over it.
#include "platform/drv_functions.h"
#include "platform/pf_alpha.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include "platform/pf_cp437.h"
#include "platform/pf_screen.h"

pf_alpha_state pf_alpha;

namespace {

bool on_screen(int row, int col) {
    return row >= 1 && row <= pf_rows && col >= 1 && col <= pf_cols;
}

// Callers draw rectangles that reach past the screen edge (window shadows, clamped boxes):
// the parts outside are dropped, never written.
pf_cell* cell_at(int row, int col) {
    return on_screen(row, col) ? &pf_alpha.cells[row - 1][col - 1] : nullptr;
}

// The columns of [col, col + cols) on the screen: c0 to c1, none when c0 > c1.
void screen_columns(int col, int cols, int& c0, int& c1) {
    c0 = col < 1 ? 1 : col;
    c1 = col + cols - 1 > pf_cols ? pf_cols : col + cols - 1;
}

void mark(int row) {
    ++pf_alpha.changes;
    if (row >= 1 && row <= pf_rows) pf_alpha.dirty[row - 1] = true;
}

// Frame characters: top-left, top, top-right, side, bottom-left, bottom-right.
struct frame_chars {
    uint8_t tl, h, tr, v, bl, br;
};
constexpr frame_chars frame_styles[] = {
    {' ', ' ', ' ', ' ', ' ', ' '},       {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},  // single line
    {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},                                        // double line
    {0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE},  // double across, single down
    {0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},  // single across, double down
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},  // solid block
};

}  // namespace

void pf_alpha_teletype(const char* text) {
    if (!text) return;
    int r = std::clamp(pf_alpha.cursor_row, 1, pf_rows);
    int c = std::clamp(pf_alpha.cursor_col, 1, pf_cols);
    auto next_row = [&r] {
        if (r < pf_rows)
            ++r;
        else
            pf_alpha_scroll_rect(1, 1, pf_rows, pf_cols, 1, 0x07);
    };
    for (const char* p = text; *p; ++p) {
        const uint8_t b = static_cast<uint8_t>(*p);
        if (b == '\n') {
            c = 1;
            next_row();
        } else if (b == '\r') {
            c = 1;
        } else if (b == '\a') {
            continue;
        } else if (b == '\t') {
            c = ((c - 1) / 8 + 1) * 8 + 1;
            if (c > pf_cols) {
                c = 1;
                next_row();
            }
        } else {
            pf_alpha_put(r, c, b, 0x07);
            if (++c > pf_cols) {
                c = 1;
                next_row();
            }
        }
    }
    pf_alpha_set_cursor(r, c);
}

pf_cell pf_alpha_cell(int row, int col) {
    const pf_cell* c = cell_at(row, col);
    return c ? *c : pf_cell{};
}

void pf_alpha_put(int row, int col, uint8_t ch, uint8_t attr) {
    if (pf_cell* c = cell_at(row, col)) {
        c->ch = ch;
        c->attr = attr;
        mark(row);
    }
}

void pf_alpha_set_cursor(int row, int col) {
    if (row != pf_alpha.cursor_row || col != pf_alpha.cursor_col) ++pf_alpha.changes;
    pf_alpha.cursor_row = row;
    pf_alpha.cursor_col = col;
}

void pf_alpha_cursor_shape(int shape) {
    if (shape != pf_alpha.cursor_shape) ++pf_alpha.changes;
    pf_alpha.cursor_shape = shape;
}

void pf_alpha_save_rect(int row, int col, int rows, int cols, uint8_t* buf) {
    if (!buf) return;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            pf_cell v = pf_alpha_cell(row + r, col + c);
            buf[2 * (r * cols + c)] = v.ch;
            buf[2 * (r * cols + c) + 1] = v.attr;
        }
}

void pf_alpha_swap_rect(int row, int col, int rows, int cols, uint8_t* buf) {
    if (!buf) return;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            pf_cell* p = cell_at(row + r, col + c);
            if (!p)
                continue;  // off-screen cells keep their buffer bytes, so a second swap restores both
            uint8_t* b = buf + 2 * (r * cols + c);
            pf_cell old = *p;
            p->ch = b[0];
            p->attr = b[1];
            b[0] = old.ch;
            b[1] = old.attr;
            mark(row + r);
        }
}

void pf_alpha_scroll_rect(int row, int col, int rows, int cols, int lines, uint8_t attr) {
    if (rows <= 0 || cols <= 0 || lines == 0) return;
    int n = lines > 0 ? lines : -lines;
    if (n > rows) n = rows;
    // Cell by cell as reading and putting each would: the part of the row on the screen is
    // written (from a source row off the screen as blank cells), and every cell counts as a
    // change. Done as one move per row, since a window scrolls on every line it adds.
    int c0, c1;
    screen_columns(col, cols, c0, c1);
    auto copy_row = [&](int to, int from) {
        if (to < 1 || to > pf_rows || c0 > c1) return;
        pf_cell* dst = &pf_alpha.cells[to - 1][c0 - 1];
        const size_t span = static_cast<size_t>(c1 - c0 + 1);
        if (from >= 1 && from <= pf_rows)
            std::memmove(dst, &pf_alpha.cells[from - 1][c0 - 1], span * sizeof(pf_cell));
        else
            std::fill(dst, dst + span, pf_cell{});
        pf_alpha.changes += static_cast<uint32_t>(span);
        pf_alpha.dirty[to - 1] = true;
    };
    if (lines > 0) {
        for (int r = row; r + n < row + rows; ++r) copy_row(r, r + n);
        pf_alpha_fill_rect(row + rows - n, col, n, cols, ' ', attr);
    } else {
        for (int r = row + rows - 1; r - n >= row; --r) copy_row(r, r - n);
        pf_alpha_fill_rect(row, col, n, cols, ' ', attr);
    }
}

void pf_alpha_fill_rect(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr) {
    // The part of each row on the screen, every cell of it a change (as cell by cell).
    int c0, c1;
    screen_columns(col, cols, c0, c1);
    if (c0 > c1) return;
    const int r0 = row < 1 ? 1 : row, r1 = row + rows - 1 > pf_rows ? pf_rows : row + rows - 1;
    for (int r = r0; r <= r1; ++r) {
        pf_cell* p = &pf_alpha.cells[r - 1][c0 - 1];
        for (int c = c0; c <= c1; ++c, ++p) {
            if (ch != 0) p->ch = ch;  // character 0 recolours and keeps the text
            p->attr = attr;
        }
        pf_alpha.changes += static_cast<uint32_t>(c1 - c0 + 1);
        pf_alpha.dirty[r - 1] = true;
    }
}

void pf_alpha_frame(int row, int col, int rows, int cols, int style, uint8_t attr) {
    if (rows <= 0 || cols <= 0) return;
    const frame_chars& f =
        frame_styles[(style >= 0 && style < int(std::size(frame_styles))) ? style : 0];
    int bottom = row + rows - 1, right = col + cols - 1;
    for (int c = col + 1; c < right; ++c) {
        pf_alpha_put(row, c, f.h, attr);
        pf_alpha_put(bottom, c, f.h, attr);
    }
    for (int r = row + 1; r < bottom; ++r) {
        pf_alpha_put(r, col, f.v, attr);
        pf_alpha_put(r, right, f.v, attr);
    }
    pf_alpha_put(row, col, f.tl, attr);
    pf_alpha_put(row, right, f.tr, attr);
    pf_alpha_put(bottom, col, f.bl, attr);
    pf_alpha_put(bottom, right, f.br, attr);
}

void pf_alpha_write_str(int row, int col, uint8_t attr, const char* text) {
    if (!text) return;
    // The text runs on along the row and stops at the screen's right edge.
    for (int c = col; *text && c <= pf_cols; ++c, ++text)
        pf_alpha_put(row, c, uint8_t(*text), attr);
}

int16_t pf_alpha_read_cell(int row, int col) {
    pf_cell v = pf_alpha_cell(row, col);
    return int16_t(uint16_t(v.ch << 8 | v.attr));
}

std::string pf_alpha_row_text(int row) {
    std::string s;
    for (int c = 1; c <= pf_cols; ++c) s += char(pf_alpha_cell(row, c).ch);
    return s;
}

std::string pf_alpha_dump_text() {
    std::string s;
    for (int r = 1; r <= pf_rows; ++r) {
        for (int c = 1; c <= pf_cols; ++c)
            pf_utf8_append(s, pf_cp437_to_unicode(pf_alpha_cell(r, c).ch));
        s += '\n';
    }
    return s;
}

std::string pf_alpha_dump_attrs() {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string s;
    for (int r = 1; r <= pf_rows; ++r) {
        for (int c = 1; c <= pf_cols; ++c) {
            uint8_t a = pf_alpha_cell(r, c).attr;
            s += hex[a >> 4];
            s += hex[a & 15];
        }
        s += '\n';
    }
    return s;
}

int16_t pf_alpha_entry(void*, drv_call& k) {
    const int16_t* w = k.w;
    auto b = [&](int i) { return int(uint8_t(w[i])); };  // byte arguments
    switch (k.fn) {
    case drv_fn::open: pf_screen_start(); return 0;
    case drv_fn::close: return 0;
    case drv_fn::init:
        pf_screen_start();
        pf_alpha.initialised = true;
        return 0;
    case ad_fn::get_cursor:
        k.out[0] = int16_t(pf_alpha.cursor_row);
        k.out[1] = int16_t(pf_alpha.cursor_col);
        return 0;
    case ad_fn::set_cursor: pf_alpha_set_cursor(b(0), b(1)); return 0;
    case ad_fn::cursor_shape: pf_alpha_cursor_shape(b(0)); return 0;
    case ad_fn::save_rect:
        pf_alpha_save_rect(b(0), b(1), b(2), b(3), static_cast<uint8_t*>(k.buf));
        return 0;
    case ad_fn::swap_rect:
        pf_alpha_swap_rect(b(0), b(1), b(2), b(3), static_cast<uint8_t*>(k.buf));
        return 0;
    case ad_fn::scroll_rect:
        pf_alpha_scroll_rect(b(0), b(1), b(2), b(3), int(int8_t(w[4])), uint8_t(w[5]));
        return 0;
    case ad_fn::fill_rect:
        pf_alpha_fill_rect(b(0), b(1), b(2), b(3), uint8_t(w[4]), uint8_t(w[5]));
        return 0;
    case ad_fn::frame: pf_alpha_frame(b(0), b(1), b(2), b(3), b(4), uint8_t(w[5])); return 0;
    case ad_fn::write_str: pf_alpha_write_str(b(0), b(1), uint8_t(w[2]), k.text); return 0;
    case ad_fn::fn14: pf_alpha.fn14_value = uint8_t(w[0]); return 0;
    case ad_fn::begin_update: ++pf_alpha.update_depth; return 0;
    case ad_fn::end_update:
        if (pf_alpha.update_depth > 0) --pf_alpha.update_depth;
        if (pf_alpha.update_depth == 0) pf_screen_changed();
        return 0;
    case ad_fn::read_cell: {
        int16_t v = pf_alpha_read_cell(b(0), b(1));
        k.out[0] = v;
        return v;
    }
    case ad_fn::set_param:
        if (w[0] >= 0 && w[0] < int16_t(std::size(pf_alpha.params))) pf_alpha.params[w[0]] = w[1];
        return 0;
    default: return 0;  // functions no program calls: done, nothing changed
    }
}
