// The graphics driver: open with its level, inquiries, settings, the raster and its drawing,
// the text lines, the text cursor, sound.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "platform/drv_call.h"
#include "platform/pf_input.h"

// The level this driver reports in its open reply (A5h in the high byte): 3, so that the
// interface links it with the digitizer.
constexpr int16_t pf_gfx_level = 3;

// The graphics text lines: rows of 8 x 8 character cells over the raster, numbered 1, 2 from
// the top and -1, -2 from the bottom, each cell with a colour byte (low nibble the text,
// high nibble the background).
constexpr int pf_gfx_text_lines = 2;
constexpr int pf_gfx_text_cols = 80;
struct pf_gfx_text_cell {
    uint8_t ch = ' ';
    uint8_t colour = 0;
};

struct pf_gfx_state {
    bool initialised = false;
    int16_t init_mode = 0;
    bool shown = false;  // the graphics screen is the one shown
    int16_t show_mode = 0;
    int16_t width = 640, height = 480;                  // the raster's size in dots
    std::vector<std::pair<int16_t, int16_t>> settings;  // function 1Eh, as set
    int16_t text_line = 1, text_col = 1, text_cursor_shape = 0;
    int16_t cursor_x = 0, cursor_y = 0;
    bool cursor_on = false;
    drv_far linked_dg;  // the digitizer entry handed over by the link call
    int16_t block301[4] = {0, 0, 0, 0};
    uint32_t drawing_calls = 0;  // functions received that no program calls

    // The raster: width x height palette indices (the 16 CGA colours), row by row from the
    // top; made on first use, cleared when the size changes.
    std::vector<uint8_t> raster;
    int16_t draw_mode = 2;    // setting 221: 1, 2 set; 3 XOR; 4 highlight
    int16_t draw_colour = 7;  // setting 222
    pf_gfx_text_cell top[pf_gfx_text_lines][pf_gfx_text_cols];
    pf_gfx_text_cell bottom[pf_gfx_text_lines][pf_gfx_text_cols];
    bool top_used[pf_gfx_text_lines] = {}, bottom_used[pf_gfx_text_lines] = {};
    uint32_t changes = 0;   // counts drawing (the terminal redraws on a change)
    std::string dump_path;  // PV_GRAPHICS_DUMP
};
extern pf_gfx_state pf_gfx;

// Inquiry (function 1Bh): the fixed answers first, then anything set through function 1Eh.
int16_t pf_gfx_inquire(int16_t number);
void pf_gfx_set(int16_t number, int16_t value);

int16_t pf_gfx_entry(void* self, drv_call& call);

// Drawing on the raster (pf_graphics_draw.cpp), in the drawing mode and colour set; everything
// outside the raster is dropped.
void pf_gfx_clear();
uint8_t pf_gfx_pixel(int x, int y);  // 0 outside the raster
void pf_gfx_plot(int x, int y, int colour);
void pf_gfx_line(int x1, int y1, int x2, int y2);
void pf_gfx_box(int x1, int y1, int x2, int y2, bool filled);
// Text in 8 x 8 cells from the top-left corner (x, y), `size` times enlarged; background
// left as it is. At most 255 characters.
void pf_gfx_text(int x, int y, const char* text, bool highlight, int size);
// The 88 x 16 one-bit image: 22 cells of 8 x 8 (8 bytes a cell, one byte a pixel row, the top
// bit leftmost), 11 across and 2 down, centred on the raster; set bits in the drawing colour.
void pf_gfx_image(const uint8_t* bits);
// One character on a graphics text line (line 1, 2 or -1, -2; column 1-80); others ignored.
void pf_gfx_text_char(int line, int col, uint8_t colour, uint8_t ch);
// The picture as shown: the raster in the drawing palette, the text lines that have been
// written over it, and the graphics cursor (function 16h, shape from setting 223) over all.
uint8_t pf_gfx_shown_pixel(int x, int y);
// The colour that stands for the block of the shown picture (its most frequent colour other
// than black, else black).
uint8_t pf_gfx_block_colour(int x0, int y0, int x1, int y1);
// The colour a raster dot of drawing colour `index` shows: the three colour bits in reverse
// order, the bright bit kept (the colour editor's box j is drawn in colour j and sets the
// nibble j reversed). Text-line colour bytes are shown as they stand.
uint8_t pf_gfx_draw_palette(uint8_t index);
// The graphics position that a press on the screen cell (row, col) reaches, for the pointer
// maxima given: the cell's pointer position scaled as the programs scale it onto the graphics
// screen (x * width / xmax, height - y * height / ymax, cut toward zero).
void pf_gfx_pointer_point(int row, int col, int xmax, int ymax, int& x, int& y);
// How the terminal shows the cell (row 2 to 24, column 1 to 80) of the graphics screen: in the
// colour found where a press on it lands, so that what a cell shows is what a press there hits,
// and with the commonest other non-black colour of the area nearest to that point as a detail
// (lines, frames); detail equals solid when the area holds nothing else.
struct pf_gfx_view_cell {
    uint8_t solid = 0;
    uint8_t detail = 0;
};
pf_gfx_view_cell pf_gfx_view(int row, int col, int xmax, int ymax);
// The 5 x 7 dot pattern of a character (rows from the top, bit 4 leftmost).
const uint8_t* pf_gfx_glyph(uint8_t ch);
// Writes the shown picture as a PNG file; false with errno-style failure when it cannot.
bool pf_gfx_write_png(const std::string& path);
// Red, green and blue of the 16 colours.
void pf_gfx_rgb(uint8_t colour, uint8_t rgb[3]);
