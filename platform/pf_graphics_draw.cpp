// The graphics raster: points, lines, boxes, texts, the one-bit image, text lines, PNG output.
#include <png.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include "platform/pf_graphics.h"

namespace {

// The raster exists from the first drawing on, at the size the inquiries report.
bool ready() {
    size_t want = size_t(pf_gfx.width) * size_t(pf_gfx.height);
    if (pf_gfx.width <= 0 || pf_gfx.height <= 0) return false;
    if (pf_gfx.raster.size() != want) pf_gfx.raster.assign(want, 0);
    return true;
}

bool inside(int x, int y) { return x >= 0 && y >= 0 && x < pf_gfx.width && y < pf_gfx.height; }

// The drawing colour as the mode puts it on a dot.
void put(int x, int y, int colour) {
    if (!inside(x, y)) return;
    uint8_t& p = pf_gfx.raster[size_t(y) * size_t(pf_gfx.width) + size_t(x)];
    uint8_t c = uint8_t(colour & 15);
    // Highlight (mode 4) puts the colour as set does: the bright form is the text function's
    // own choice, so a text drawn highlighted and then plain is plain again.
    if (pf_gfx.draw_mode == 3)
        p = uint8_t(p ^ c);  // drawn twice, gone again
    else
        p = c;
}

// The text line a screen row of character cells belongs to (0-based cell row), or null.
const pf_gfx_text_cell* text_cell(int x, int y) {
    int col = x / 8, row = y / 8;
    if (col >= pf_gfx_text_cols) return nullptr;
    int rows = pf_gfx.height / 8;
    if (row < pf_gfx_text_lines && pf_gfx.top_used[row]) return &pf_gfx.top[row][col];
    int from_bottom = rows - 1 - row;
    if (from_bottom >= 0 && from_bottom < pf_gfx_text_lines && pf_gfx.bottom_used[from_bottom] &&
        row >= pf_gfx_text_lines)
        return &pf_gfx.bottom[from_bottom][col];
    return nullptr;
}

// The 16 colours of the colour graphics adapter: dark ones, then their bright forms.
constexpr uint8_t palette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

}  // namespace

uint8_t pf_gfx_draw_palette(uint8_t index) {
    // The three colour bits in reverse order, the bright bit where it is: drawing colour j shows
    // the colour whose nibble the colour editor's box j sets.
    uint8_t i = uint8_t(index & 15);
    return uint8_t((i & 8) | ((i & 1) << 2) | (i & 2) | ((i & 4) >> 2));
}

void pf_gfx_rgb(uint8_t colour, uint8_t rgb[3]) {
    for (int i = 0; i < 3; ++i) rgb[i] = palette[colour & 15][i];
}

void pf_gfx_clear() {
    if (!ready()) return;
    std::fill(pf_gfx.raster.begin(), pf_gfx.raster.end(), uint8_t(0));
    ++pf_gfx.changes;
}

uint8_t pf_gfx_pixel(int x, int y) {
    if (!inside(x, y) || pf_gfx.raster.size() != size_t(pf_gfx.width) * size_t(pf_gfx.height))
        return 0;
    return pf_gfx.raster[size_t(y) * size_t(pf_gfx.width) + size_t(x)];
}

void pf_gfx_plot(int x, int y, int colour) {
    if (!ready()) return;
    put(x, y, colour);
    ++pf_gfx.changes;
}

void pf_gfx_line(int x1, int y1, int x2, int y2) {
    if (!ready()) return;
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    // The last point is left out, so that lines joined end to end (a frame's four sides) put
    // each shared corner once, and an XOR frame drawn twice is gone again.
    while (x1 != x2 || y1 != y2) {
        put(x1, y1, pf_gfx.draw_colour);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
    ++pf_gfx.changes;
}

void pf_gfx_box(int x1, int y1, int x2, int y2, bool filled) {
    if (!ready()) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!filled) {
        // Each dot once, so that an outline drawn twice in XOR is gone again.
        for (int x = x1; x <= x2; ++x) {
            put(x, y1, pf_gfx.draw_colour);
            if (y2 != y1) put(x, y2, pf_gfx.draw_colour);
        }
        for (int y = y1 + 1; y < y2; ++y) {
            put(x1, y, pf_gfx.draw_colour);
            if (x2 != x1) put(x2, y, pf_gfx.draw_colour);
        }
    } else {
        int left = std::max(x1, 0), right = std::min(x2, pf_gfx.width - 1);
        int top = std::max(y1, 0), bottom = std::min(y2, pf_gfx.height - 1);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) put(x, y, pf_gfx.draw_colour);
    }
    ++pf_gfx.changes;
}

void pf_gfx_text(int x, int y, const char* text, bool highlight, int size) {
    if (!text || !ready()) return;
    if (size < 1) size = 1;
    if (size > 4) size = 4;
    int colour = highlight ? (pf_gfx.draw_colour | 8) : pf_gfx.draw_colour;
    for (int i = 0; i < 255 && text[i]; ++i) {
        int cx = x + i * 8 * size;
        if (cx >= pf_gfx.width) break;
        const uint8_t* g = pf_gfx_glyph(uint8_t(text[i]));
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c) {
                if (!(g[r] & (0x10 >> c))) continue;
                for (int a = 0; a < size; ++a)
                    for (int b = 0; b < size; ++b)
                        put(cx + (c + 1) * size + b, y + r * size + a, colour);
            }
    }
    ++pf_gfx.changes;
}

void pf_gfx_image(const uint8_t* bits) {
    if (!bits || !ready()) return;
    int x0 = (pf_gfx.width - 88) / 2, y0 = (pf_gfx.height - 16) / 2;
    for (int cell = 0; cell < 22; ++cell) {
        int cx = x0 + (cell % 11) * 8, cy = y0 + (cell / 11) * 8;
        for (int r = 0; r < 8; ++r) {
            uint8_t row = bits[cell * 8 + r];
            for (int c = 0; c < 8; ++c)
                if (row & (0x80 >> c)) put(cx + c, cy + r, pf_gfx.draw_colour);
        }
    }
    ++pf_gfx.changes;
}

void pf_gfx_text_char(int line, int col, uint8_t colour, uint8_t ch) {
    if (col < 1 || col > pf_gfx_text_cols) return;
    pf_gfx_text_cell* row = nullptr;
    if (line >= 1 && line <= pf_gfx_text_lines) {
        row = pf_gfx.top[line - 1];
        pf_gfx.top_used[line - 1] = true;
    } else if (line <= -1 && line >= -pf_gfx_text_lines) {
        row = pf_gfx.bottom[-line - 1];
        pf_gfx.bottom_used[-line - 1] = true;
    }
    if (!row) return;
    row[col - 1] = {ch, colour};
    ++pf_gfx.changes;
}

namespace {
// The graphics cursor lies over the picture without changing it: a cross of bright white,
// small for shapes 0 and 2, across the whole screen for shape 1; shape 4 shows none.
bool cursor_dot(int x, int y) {
    if (!pf_gfx.cursor_on) return false;
    const int16_t shape = pf_gfx_inquire(223);
    if (shape == 4) return false;
    const int arm = shape == 1 ? 1 << 20 : 8;
    const int dx = x - pf_gfx.cursor_x, dy = y - pf_gfx.cursor_y;
    return (dx == 0 && std::abs(dy) <= arm) || (dy == 0 && std::abs(dx) <= arm);
}
}  // namespace

uint8_t pf_gfx_shown_pixel(int x, int y) {
    if (!inside(x, y)) return 0;
    if (cursor_dot(x, y)) return 15;
    if (const pf_gfx_text_cell* t = text_cell(x, y)) {
        const uint8_t* g = pf_gfx_glyph(t->ch);
        int r = y % 8, c = x % 8 - 1;
        bool dot = r < 7 && c >= 0 && c < 5 && (g[r] & (0x10 >> c));
        return dot ? uint8_t(t->colour & 15) : uint8_t(t->colour >> 4);
    }
    return pf_gfx_draw_palette(pf_gfx_pixel(x, y));
}

uint8_t pf_gfx_block_colour(int x0, int y0, int x1, int y1) {
    int count[16] = {};
    for (int y = std::max(y0, 0); y < y1 && y < pf_gfx.height; ++y)
        for (int x = std::max(x0, 0); x < x1 && x < pf_gfx.width; ++x)
            ++count[pf_gfx_shown_pixel(x, y)];
    int best = 0;
    for (int c = 1; c < 16; ++c)
        if (count[c] > 0 && (best == 0 || count[c] > count[best])) best = c;
    return uint8_t(best);
}

void pf_gfx_pointer_point(int row, int col, int xmax, int ymax, int& x, int& y) {
    if (xmax < 1) xmax = 1;
    if (ymax < 1) ymax = 1;
    double fx = double(pf_gfx.width) / xmax, fy = double(pf_gfx.height) / ymax;
    x = int(pf_pointer_x(col, xmax) * fx);
    y = int(pf_gfx.height - pf_pointer_y(row, ymax) * fy);
}

pf_gfx_view_cell pf_gfx_view(int row, int col, int xmax, int ymax) {
    pf_gfx_view_cell v;
    int x, y, xl, yl, xr, yr;
    pf_gfx_pointer_point(row, col, xmax, ymax, x, y);
    pf_gfx_pointer_point(row - 1, col - 1, xmax, ymax, xl, yl);
    pf_gfx_pointer_point(row + 1, col + 1, xmax, ymax, xr, yr);
    v.solid = pf_gfx_shown_pixel(x, y);
    // The area whose dots lie nearer this cell's point than the neighbours' points.
    int x0 = (xl + x + 1) / 2, x1 = (x + xr + 1) / 2, y0 = (yl + y + 1) / 2, y1 = (y + yr + 1) / 2;
    if (x1 <= x0) x1 = x0 + 1;
    if (y1 <= y0) y1 = y0 + 1;
    int count[16] = {};
    for (int yy = std::max(y0, 0); yy < y1 && yy < pf_gfx.height; ++yy)
        for (int xx = std::max(x0, 0); xx < x1 && xx < pf_gfx.width; ++xx)
            ++count[pf_gfx_shown_pixel(xx, yy)];
    v.detail = v.solid;
    int best = 0;
    for (int c = 1; c < 16; ++c)
        if (c != v.solid && count[c] > best) {
            best = count[c];
            v.detail = uint8_t(c);
        }
    return v;
}

bool pf_gfx_write_png(const std::string& path) {
    if (pf_gfx.width <= 0 || pf_gfx.height <= 0) {
        errno = EINVAL;
        return false;
    }
    std::vector<uint8_t> indices(size_t(pf_gfx.width) * size_t(pf_gfx.height));
    for (int y = 0; y < pf_gfx.height; ++y)
        for (int x = 0; x < pf_gfx.width; ++x)
            indices[size_t(y) * size_t(pf_gfx.width) + size_t(x)] = pf_gfx_shown_pixel(x, y);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(pf_gfx.width);
    image.height = png_uint_32(pf_gfx.height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    // The library's simplified writer keeps its error handling to itself and reports by result.
    errno = 0;
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, indices.data(), pf_gfx.width,
                                      palette) != 0;
    int e = errno ? errno : EIO;
    png_image_free(&image);
    if (!ok) errno = e;
    return ok;
}
