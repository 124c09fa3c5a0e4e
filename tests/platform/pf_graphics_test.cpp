// The graphics raster: drawing through the driver's functions, the modes, texts, the image,
// the text lines, the size setting and the PNG picture written at the end.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "platform/pf_drivers.h"
#include "platform/pf_graphics.h"
#include "platform/pf_screen.h"
#include "tests/support/test_reset.h"

namespace {

struct PfGraphics : ::testing::Test {
    void SetUp() override { test_reset_all(); }
    void TearDown() override { pf_drivers_reset(); }
    int16_t gd(int16_t fn, std::initializer_list<int> w = {}, const char* text = nullptr,
               void* buf = nullptr) {
        drv_call c;
        c.fn = fn;
        int i = 0;
        for (int v : w) c.w[i++] = int16_t(v);
        c.text = text;
        c.buf = buf;
        return pf_gfx_entry(nullptr, c);
    }
    void set(int number, int value) { gd(0x1E, {number, value}); }
    int lit() const {
        int n = 0;
        for (uint8_t p : pf_gfx.raster) n += p != 0;
        return n;
    }
};

TEST_F(PfGraphics, LinesAndBoxesInTheDrawingColour) {
    set(222, 5);
    gd(0x0F, {10, 10, 20, 15, 0});
    EXPECT_EQ(pf_gfx_pixel(10, 10), 5);
    EXPECT_EQ(pf_gfx_pixel(20, 15), 0);  // a line leaves its last point out
    EXPECT_EQ(lit(), 10);  // one dot per column of the longer extent, the last one left out
    gd(0x0F, {30, 30, 30, 30, 0});
    EXPECT_EQ(lit(), 10);  // so a line from a point to itself puts nothing
    gd(0x06);              // the screen is prepared blank
    EXPECT_EQ(lit(), 0);
    set(222, 2);
    gd(0x11, {30, 40, 21, 32, 1});  // a filled box holds both corners, given in any order
    EXPECT_EQ(lit(), 10 * 9);
    EXPECT_EQ(pf_gfx_pixel(21, 32), 2);
    EXPECT_EQ(pf_gfx_pixel(30, 40), 2);
    EXPECT_EQ(pf_gfx_pixel(31, 40), 0);
    EXPECT_EQ(pf_gfx_pixel(30, 41), 0);
    gd(0x06);
    gd(0x11, {0, 0, 9, 4, 0});  // an outline: the border only
    EXPECT_EQ(lit(), 2 * 10 + 2 * 3);
    EXPECT_EQ(pf_gfx_pixel(4, 2), 0);
}

// A frame as the colour editor draws its marks: n rings of four lines, each ring one dot
// further out, in XOR.
void xor_frame(PfGraphics& t, int x1, int y1, int x2, int y2, int n) {
    x1 -= 2;
    y1 -= 2;
    x2 += 2;
    y2 += 2;
    for (int k = 0; k < n; ++k) {
        t.gd(0x0F, {x1, y1, x1, y2, 0});
        t.gd(0x0F, {x1, y2, x2, y2, 0});
        t.gd(0x0F, {x2, y2, x2, y1, 0});
        t.gd(0x0F, {x2, y1, x1, y1, 0});
        --x1;
        --y1;
        ++x2;
        ++y2;
    }
}

TEST_F(PfGraphics, AnXorFrameSetsEachDotOnceCornersIncluded) {
    set(222, 7);
    set(221, 3);
    xor_frame(*this, 100, 100, 120, 110, 1);  // the ring 98..122 x 98..112
    EXPECT_EQ(lit(), 2 * 25 + 2 * 13);
    for (auto [x, y] : {std::pair{98, 98}, {122, 98}, {98, 112}, {122, 112}})
        EXPECT_EQ(pf_gfx_pixel(x, y), 7) << x << "," << y;
    xor_frame(*this, 100, 100, 120, 110, 1);
    EXPECT_EQ(lit(), 0);
}

TEST_F(PfGraphics, MarkThenUnmarkLeavesTheRasterAsItWas) {
    // Boxes in colours 1 to 7 and an outline, then a two-ring mark around each in XOR.
    for (int j = 1; j <= 7; ++j) {
        set(222, j);
        gd(0x11, {240 + 46 * j, 120, 270 + 46 * j, 144, 1});
    }
    gd(0x0F, {0, 200, 640, 200, 0});
    const std::vector<uint8_t> before = pf_gfx.raster;
    set(221, 3);
    set(222, 7);
    for (int j = 1; j <= 7; ++j) xor_frame(*this, 240 + 46 * j, 120, 270 + 46 * j, 144, 2);
    EXPECT_NE(pf_gfx.raster, before);
    EXPECT_EQ(pf_gfx_pixel(286, 119), 0);  // between the box and its rings: untouched
    EXPECT_EQ(pf_gfx_pixel(284, 130), 7);  // the inner ring, two dots out, on black
    EXPECT_EQ(pf_gfx_pixel(283, 130), 7);  // the outer ring
    for (int j = 7; j >= 1; --j) xor_frame(*this, 240 + 46 * j, 120, 270 + 46 * j, 144, 2);
    EXPECT_EQ(pf_gfx.raster, before);
}

TEST_F(PfGraphics, HighlightDrawsLikeSetAndTheTextFlagChoosesTheBrightForm) {
    set(222, 3);
    set(221, 4);
    gd(0x0F, {1, 0, 2, 0, 0});
    EXPECT_EQ(pf_gfx_pixel(1, 0), 3);  // highlight puts the colour as set does
    gd(0x13, {0, 16, 1, 1}, "LEAVE");
    const std::vector<uint8_t> bright = pf_gfx.raster;
    EXPECT_EQ(pf_gfx_pixel(1, 16), 11);  // 'L' starts at its first dot column
    gd(0x13, {0, 16, 0, 1}, "LEAVE");    // and back to the plain text: no bright dot stays
    for (size_t i = 0; i < bright.size(); ++i) {
        if (bright[i] == 11) {
            ASSERT_EQ(pf_gfx.raster[i], 3) << i;
        }
    }
}

TEST_F(PfGraphics, EachDrawingColourShowsTheColourOfTheNibbleItsBoxSets) {
    // Box j (colour j) sets the nibble j with its three bits reversed; bright keeps its bit.
    const uint8_t shows[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int j = 0; j < 16; ++j) {
        set(222, j);
        gd(0x11, {j * 10, 300, j * 10 + 5, 305, 1});
        EXPECT_EQ(pf_gfx_pixel(j * 10, 300), j);  // the raster holds the drawing colour
        EXPECT_EQ(pf_gfx_shown_pixel(j * 10, 300), shows[j]) << j;
    }
    gd(0x2A, {1, 1, 0x41, ' '});  // a text line's colour byte is shown as it stands
    EXPECT_EQ(pf_gfx_shown_pixel(0, 0), 4);
}

TEST_F(PfGraphics, TheCursorLiesOverThePictureWithoutChangingIt) {
    set(222, 2);
    gd(0x11, {90, 90, 110, 110, 1});
    const std::vector<uint8_t> before = pf_gfx.raster;
    set(223, 0);
    gd(0x16, {100, 100});
    EXPECT_EQ(pf_gfx_shown_pixel(100, 100), 15);
    EXPECT_EQ(pf_gfx_shown_pixel(108, 100), 15);
    EXPECT_EQ(pf_gfx_shown_pixel(109, 100), 2);  // a small cross for shape 0
    EXPECT_EQ(pf_gfx_shown_pixel(101, 101), 2);
    set(223, 1);
    EXPECT_EQ(pf_gfx_shown_pixel(100, 400), 15);  // across the screen for shape 1
    set(223, 4);
    EXPECT_EQ(pf_gfx_shown_pixel(100, 100), 2);  // none for shape 4
    set(223, 0);
    gd(0x17);
    EXPECT_EQ(pf_gfx_shown_pixel(100, 100), 2);  // cursor off
    EXPECT_EQ(pf_gfx.raster, before);
}

TEST_F(PfGraphics, ATerminalCellShowsWhatAPressOnItHits) {
    // Two rows of boxes as the colour editor draws them at 640 x 480: rows 120..144 and 156..180.
    set(222, 3);
    gd(0x11, {269, 120, 299, 144, 1});
    gd(0x11, {269, 156, 299, 180, 1});
    const int xmax = 7900, ymax = 2300;
    for (int r = 2; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c) {
            int x, y;
            pf_gfx_pointer_point(r, c, xmax, ymax, x, y);
            ASSERT_EQ(pf_gfx_view(r, c, xmax, ymax).solid, pf_gfx_shown_pixel(x, y))
                << r << "," << c;
        }
    int x, y;
    pf_gfx_pointer_point(8, 36, xmax, ymax, x, y);
    EXPECT_EQ(y, 146);  // row 8 lands in the gap between the two rows
    EXPECT_TRUE(x >= 269 && x <= 299) << x;
    pf_gfx_view_cell gap = pf_gfx_view(8, 36, xmax, ymax);
    EXPECT_EQ(gap.solid, 0);  // and shows the gap, the box only as a detail
    EXPECT_EQ(gap.detail, pf_gfx_draw_palette(3));
    EXPECT_EQ(pf_gfx_view(7, 36, xmax, ymax).solid, pf_gfx_draw_palette(3));
    EXPECT_EQ(pf_gfx_view(9, 36, xmax, ymax).solid, pf_gfx_draw_palette(3));
    EXPECT_EQ(pf_gfx_view(12, 36, xmax, ymax).solid, 0);
    EXPECT_EQ(pf_gfx_view(12, 36, xmax, ymax).detail, 0);  // nothing near: no detail
}

TEST_F(PfGraphics, WhatLiesOutsideTheRasterIsDropped) {
    set(222, 7);
    gd(0x0F, {-30000, 5, 30000, 5, 0});
    EXPECT_EQ(lit(), 640);
    gd(0x06);
    gd(0x11, {600, 470, 32000, 32000, 1});
    EXPECT_EQ(lit(), 40 * 10);
    gd(0x06);
    gd(0x13, {636, 0, 0, 2}, "WWWW");  // the text runs off the right edge
    gd(0x14, {-100, -100}, "x");
    gd(0x2E, {}, nullptr, nullptr);  // no image
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 636; ++x) ASSERT_EQ(pf_gfx_pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(pf_gfx_pixel(-1, 0), 0);
}

TEST_F(PfGraphics, DrawingModes) {
    set(222, 3);
    set(221, 3);  // XOR: a mark drawn twice is gone
    for (int i = 0; i < 2; ++i) {
        gd(0x11, {5, 5, 15, 12, 0});
        gd(0x0F, {0, 0, 30, 30, 0});
    }
    EXPECT_EQ(lit(), 0);
    gd(0x0F, {0, 0, 1, 0, 0});
    EXPECT_EQ(pf_gfx_pixel(0, 0), 3);
    set(221, 2);
    set(222, 21);  // colours are 0-15
    gd(0x0F, {2, 0, 3, 0, 0});
    EXPECT_EQ(pf_gfx_pixel(2, 0), 5);
}

TEST_F(PfGraphics, TextsInCharacterCells) {
    set(222, 4);
    gd(0x14, {8, 16}, "I");
    // 'I': a bar of three on top and bottom, a stem in the middle column of the 5 x 7 dots.
    const uint8_t* g = pf_gfx_glyph('I');
    int want = 0;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
            bool dot = g[r] & (0x10 >> c);
            want += dot;
            EXPECT_EQ(pf_gfx_pixel(8 + 1 + c, 16 + r), dot ? 4 : 0) << r << "," << c;
        }
    EXPECT_EQ(lit(), want);
    gd(0x06);
    gd(0x13, {0, 0, 1, 2}, "I");  // highlighted and twice the size
    EXPECT_EQ(lit(), 4 * want);
    EXPECT_EQ(pf_gfx_pixel(2 + 2 * 2, 0), 12);
    gd(0x06);
    gd(0x14, {0, 0}, "AB");
    int two = lit();
    gd(0x06);
    gd(0x14, {8, 0}, "B");
    gd(0x14, {0, 0}, "A");
    EXPECT_EQ(lit(), two);  // the second character stands in the next cell
}

TEST_F(PfGraphics, TheImageIsCentred) {
    std::vector<uint8_t> bits(176, 0);
    bits[0] = 0x80;           // top-left dot of the first cell
    bits[21 * 8 + 7] = 0x01;  // bottom-right dot of the last cell
    set(222, 6);
    gd(0x2E, {}, nullptr, bits.data());
    EXPECT_EQ(lit(), 2);
    EXPECT_EQ(pf_gfx_pixel(276, 232), 6);
    EXPECT_EQ(pf_gfx_pixel(276 + 87, 232 + 15), 6);
}

TEST_F(PfGraphics, TextLinesLieOverTheRaster) {
    struct {
        int line, col;
        bool kept;
    } cases[] = {
        {1, 1, true},  {2, 80, true},  {-1, 5, true}, {-2, 1, true},  {0, 1, false},
        {3, 1, false}, {-3, 1, false}, {1, 0, false}, {1, 81, false},
    };
    for (const auto& c : cases) {
        uint32_t before = pf_gfx.changes;
        gd(0x2A, {c.line, c.col, 0x1E, 'X'});
        EXPECT_EQ(pf_gfx.changes != before, c.kept) << c.line << " " << c.col;
    }
    EXPECT_EQ(pf_gfx.top[0][0].ch, 'X');
    EXPECT_EQ(pf_gfx.top[0][0].colour, 0x1E);
    EXPECT_EQ(pf_gfx.bottom[0][4].ch, 'X');
    // The cell (1, 1): background 1 where the glyph has no dot, text colour 14 on its dots.
    const uint8_t* x = pf_gfx_glyph('X');
    EXPECT_EQ(pf_gfx_shown_pixel(1, 0), (x[0] & 0x10) ? 14 : 1);
    EXPECT_EQ(pf_gfx_shown_pixel(0, 0), 1);
    EXPECT_EQ(pf_gfx_shown_pixel(4 * 8 + 3, 479 - 7 + 3),
              (x[3] & 0x04) ? 14 : 1);        // line -1, column 5
    EXPECT_EQ(pf_gfx_shown_pixel(8, 0), 0);   // column 2 of line 1 was never written
    EXPECT_EQ(pf_gfx_shown_pixel(0, 20), 0);  // below the lines: the raster
}

TEST_F(PfGraphics, SizeIsSettableAndStartsBlank) {
    set(222, 7);
    gd(0x0F, {0, 0, 5, 0, 0});
    set(200, 320);
    set(201, 200);
    set(201, 3);      // refused: too small
    set(200, 30000);  // refused: too large
    EXPECT_EQ(gd(0x1B, {200}), 320);
    EXPECT_EQ(gd(0x1B, {201}), 200);
    EXPECT_EQ(pf_gfx_pixel(0, 0), 0);
    gd(0x0F, {0, 199, 400, 199, 0});
    EXPECT_EQ(lit(), 320);
    EXPECT_EQ(pf_gfx.raster.size(), 320u * 200u);
}

TEST_F(PfGraphics, BlockColourIsTheCommonestNonBlack) {
    set(222, 2);
    gd(0x0F, {0, 0, 8, 0, 0});
    set(222, 3);
    gd(0x0F, {0, 1, 3, 1, 0});
    // As shown: drawing colour 2 shows 2, colour 3 shows 6.
    EXPECT_EQ(pf_gfx_block_colour(0, 0, 8, 10), 2);
    EXPECT_EQ(pf_gfx_block_colour(0, 1, 8, 10), 6);
    EXPECT_EQ(pf_gfx_block_colour(0, 2, 8, 10), 0);
    EXPECT_EQ(pf_gfx_block_colour(630, 470, 700, 500), 0);  // reaching past the raster
}

// Reads a PNG back as RGB: width, height and the bytes.
bool read_png(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
    png_image im{};
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, path.c_str())) return false;
    im.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(im), 0);
    w = int(im.width);
    h = int(im.height);
    bool ok = png_image_finish_read(&im, nullptr, rgb.data(), 0, nullptr) != 0;
    png_image_free(&im);
    return ok;
}

TEST_F(PfGraphics, TheDumpIsAPngOfWhatIsShown) {
    char dir[] = "/tmp/pv_gfx_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/g.png";
    setenv("PV_SCREEN", "memory", 1);
    setenv("PV_GRAPHICS_DUMP", path.c_str(), 1);
    pf_screen.mode = pf_screen_mode::none;
    pf_screen_start();
    unsetenv("PV_GRAPHICS_DUMP");
    unsetenv("PV_SCREEN");
    set(222, 4);
    gd(0x11, {100, 100, 199, 149, 1});
    gd(0x2A, {1, 1, 0x1F, ' '});
    pf_screen_end();
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(read_png(path, w, h, rgb));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    auto at = [&](int x, int y) {
        return std::vector<uint8_t>(&rgb[size_t(3 * (y * w + x))],
                                    &rgb[size_t(3 * (y * w + x)) + 3]);
    };
    EXPECT_EQ(at(150, 120),
              (std::vector<uint8_t>{0x00, 0x00, 0xAA}));  // drawing colour 4 shows blue
    EXPECT_EQ(at(50, 120), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(at(3, 3), (std::vector<uint8_t>{0x00, 0x00, 0xAA}));  // the text line's blue
    // A picture that cannot be written is refused, and leaves nothing behind.
    EXPECT_FALSE(pf_gfx_write_png(std::string(dir) + "/no/such/dir/g.png"));
    unlink(path.c_str());
    rmdir(dir);
}

}  // namespace
