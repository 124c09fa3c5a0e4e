// The graphics-screen colour editor: its geometry, its first frame, where a press lands, the
// marks, keyboard emulation and the failure dialog on the screen that is shown.
#include <png.h>

#include <cstdlib>

#include "tests/setup/col_fixture.h"

namespace {

// What the digitizer saw at its calls, for the tests that look at the screen while it waits.
struct dg_spy {
    drv_entry real;
    std::function<void(const drv_call&)> at_call;
};
int16_t dg_spy_fn(void* self, drv_call& c) {
    auto* s = static_cast<dg_spy*>(self);
    if (s->at_call) s->at_call(c);
    return s->real.fn(s->real.self, c);
}

struct ColGraphic : col_test {
    dg_spy spy;
    void SetUp() override {
        col_test::SetUp();
        spy = {drv.slots[drv_dg].call, nullptr};
        drv.slots[drv_dg].call = {dg_spy_fn, &spy};
    }
    static void size(int16_t w, int16_t h) {
        gd_set_param(200, w);
        gd_set_param(201, h);
    }
    // Runs the editor under keyboard emulation with these keys (Esc at the end leaves).
    static void run_keys(const std::string& keys) {
        dig.emulation = 1;
        script(keys);
        col_graphic_editor();
    }
    static bool read_png(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
        png_image im{};
        im.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&im, path.c_str())) return false;
        im.format = PNG_FORMAT_RGB;
        w = int(im.width);
        h = int(im.height);
        rgb.assign(PNG_IMAGE_SIZE(im), 0);
        return png_image_finish_read(&im, nullptr, rgb.data(), 0, nullptr) != 0;
    }
};

TEST_F(ColGraphic, GeometryDoublesFromAHeightOf800) {
    struct {
        int16_t w, h, scale, x0, y0, dx, dy;
        int16_t box1[2], box8[2], row0[2], row3[2], row4[2], row7[2];
    } cases[] = {
        {640,
         480,
         1,
         280,
         220,
         64,
         36,
         {247, 277},
         {569, 599},
         {48, 72},
         {156, 180},
         {268, 292},
         {376, 400}},
        {640,
         799,
         1,
         280,
         379,
         64,
         63,
         {247, 277},
         {569, 599},
         {84, 126},
         {273, 315},
         {463, 505},
         {652, 694}},
        {640,
         800,
         2,
         240,
         360,
         64,
         60,
         {398, 416},
         {594, 612},
         {80, 120},
         {260, 300},
         {440, 480},
         {620, 660}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetUp();
        size(c.w, c.h);
        run_keys("Esc");
        const col_gr_layout& g = col.gr;
        EXPECT_EQ(g.width, c.w);
        EXPECT_EQ(g.height, c.h);
        EXPECT_EQ(g.scale, c.scale);
        EXPECT_EQ(g.x0, c.x0);
        EXPECT_EQ(g.y0, c.y0);
        EXPECT_EQ(g.dx, c.dx);
        EXPECT_EQ(g.dy, c.dy);
        EXPECT_EQ(g.box_left[1], c.box1[0]);
        EXPECT_EQ(g.box_right[1], c.box1[1]);
        EXPECT_EQ(g.box_left[8], c.box8[0]);
        EXPECT_EQ(g.box_right[8], c.box8[1]);
        const int16_t* rows[4] = {c.row0, c.row3, c.row4, c.row7};
        const int idx[4] = {0, 3, 4, 7};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(g.row_top[idx[k]], rows[k][0]) << idx[k];
            EXPECT_EQ(g.row_bottom[idx[k]], rows[k][1]) << idx[k];
        }
        TearDown();
    }
}

TEST_F(ColGraphic, FirstFrameMatchesItsGoldenPicture) {
    const std::string out = t->host_path("first.png");
    bool written = false;
    // The first frame is complete when the pick loop first asks for a key.
    spy.at_call = [&](const drv_call& c) {
        if (c.fn == 7 && !written) written = pf_gfx_write_png(out);
    };
    run_keys("Esc");
    ASSERT_TRUE(written);
    const std::string golden_path =
        std::string(PV_SOURCE_DIR) + "/tests/setup/golden/col_graphic_640x480.png";
    if (const char* u = std::getenv("PV_UPDATE_GOLDEN"); u && *u == '1')
        std::filesystem::copy_file(out, golden_path,
                                   std::filesystem::copy_options::overwrite_existing);
    int w = 0, h = 0, gw = 0, gh = 0;
    std::vector<uint8_t> got, want;
    ASSERT_TRUE(read_png(out, w, h, got));
    ASSERT_TRUE(read_png(golden_path, gw, gh, want)) << golden_path;
    EXPECT_EQ(w, gw);
    EXPECT_EQ(h, gh);
    size_t differ = 0;
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) differ += got[i] != want[i];
    EXPECT_EQ(differ, 0u);
}

TEST_F(ColGraphic, PressesHitBoxesOnTheirEdgesAndNothingInTheGaps) {
    run_keys("Esc");
    const col_gr_layout& g = col.gr;
    struct {
        int16_t x;
        int16_t box;
    } xs[] = {{int16_t(g.box_left[1] - 1), 0},
              {g.box_left[1], 1},
              {g.box_right[1], 1},
              {int16_t(g.box_right[1] + 1), 0},
              {int16_t(g.box_left[2] - 1), 0},
              {g.box_left[8], 8},
              {g.box_right[8], 8},
              {int16_t(g.box_right[8] + 1), 0}};
    for (const auto& c : xs) EXPECT_EQ(col_gr_box_at(c.x), c.box) << c.x;
    struct {
        int16_t y;
        int16_t row;
    } ys[] = {{int16_t(g.row_top[0] - 1), -1},    {g.row_top[0], 0}, {g.row_bottom[0], 0},
              {int16_t(g.row_bottom[0] + 1), -1}, {g.row_top[4], 4}, {g.row_bottom[7], 7},
              {int16_t(g.row_bottom[7] + 1), -1}};
    for (const auto& c : ys) EXPECT_EQ(col_gr_row_at(c.y), c.row) << c.y;

    cnf_colour_store& s = cnf.colours;
    const auto mid = [&](int box) { return int16_t((g.box_left[box] + g.box_right[box]) / 2); };
    const auto row_y = [&](int row) { return int16_t((g.row_top[row] + g.row_bottom[row]) / 2); };
    // A gap between two boxes: nothing at all.
    col.changed = 0;
    col_gr_apply(int16_t(g.box_right[1] + 1), row_y(0));
    EXPECT_EQ(col.changed, 0);
    // A box's column between two rows: no colour, but a change noted.
    const int16_t before = s.stat_row[0];
    col_gr_apply(mid(1), int16_t(g.row_bottom[0] + 1));
    EXPECT_EQ(col.changed, 1);
    EXPECT_EQ(s.stat_row[0], before);
    struct {
        int16_t row, box;
        int16_t* word;
        int16_t from, to;
    } cases[] = {
        {0, 1, &s.stat_row[0], 0x1241, 0x1244},  // box 1 is nibble 4; the rest of the word stays
        {0, 4, &s.stat_row[0], 0x41, 0x41},
        {1, 8, &s.stat_row[1], 0x46, 0x40},  // box 8 is nibble 0
        {5, 2, &s.cmd_row[1], 0x35, 0x32},
        {3, 3, &s.stat_row[2], 0x30, 0x60},  // row 3: only word 2's background
    };
    for (const auto& c : cases) {
        *c.word = c.from;
        col_gr_apply(mid(c.box), row_y(c.row));
        EXPECT_EQ(*c.word, c.to) << c.row << "/" << c.box;
    }
    // Row 2 sets the background of words 0 and 1 together, and word 2 keeps its own.
    s.stat_row[0] = 0x41;
    s.stat_row[1] = 0x46;
    s.stat_row[2] = 0x30;
    col_gr_apply(mid(6), row_y(2));  // box 6 is nibble 3
    EXPECT_EQ(s.stat_row[0], 0x31);
    EXPECT_EQ(s.stat_row[1], 0x36);
    EXPECT_EQ(s.stat_row[2], 0x30);
}

TEST_F(ColGraphic, MarkThenUnmarkLeavesTheRasterAsItWas) {
    run_keys("Esc");
    for (int16_t row = 0; row < 8; ++row)
        for (int16_t nibble = 0; nibble < 16; ++nibble) {
            const std::vector<uint8_t> before = pf_gfx.raster;
            col_gr_mark(row, nibble);
            EXPECT_NE(pf_gfx.raster, before);
            col_gr_mark(row, nibble);
            EXPECT_EQ(pf_gfx.raster, before) << row << "/" << nibble;
        }
    // A nibble that no coloured box stands for is marked on box 8.
    const std::vector<uint8_t> before = pf_gfx.raster;
    col_gr_mark(0, 9);
    col_gr_mark(0, 0);
    EXPECT_EQ(pf_gfx.raster, before);
}

TEST_F(ColGraphic, KeyboardEmulationMovesOverTheBoxesAndEscLeaves) {
    cnf.colours.stat_row[0] = 0x41;
    cnf.colours.cmd_row[2] = 0x30;
    // An unknown key is dropped; Right to box 2 (nibble 2) and Enter; then the last row of the
    // command group, box 5 (nibble 5); then Esc leaves the pick loop.
    run_keys("x Right Enter Down Down Down Down Down Down Down Right Right Right Enter Esc");
    EXPECT_EQ(cnf.colours.stat_row[0], 0x42);
    EXPECT_EQ(cnf.colours.cmd_row[2], 0x50);
    EXPECT_EQ(script_left(), 0u);
    EXPECT_TRUE(pf_dig.pushed.empty());
    EXPECT_EQ(col.changed, 1);
    EXPECT_EQ(ui_screen.text_mode, 1);
    EXPECT_FALSE(pf_gfx.shown);
    // Enter in the leave area leaves too.
    col.gr_emu_row = 0;
    run_keys("Down Down Down Down Down Down Down Down Enter");
    EXPECT_EQ(script_left(), 0u);
}

TEST_F(ColGraphic, PointerFailureDialogShowsOnTheTextScreenAndTheGraphicsComeBack) {
    bool dialog_seen = false, graphics_back = false, asked = false;
    spy.at_call = [&](const drv_call& c) {
        if (c.fn == 6 && !asked) {
            asked = true;
            bool shown = false;
            for (int r = 1; r <= 25; ++r)
                shown |=
                    pf_alpha_row_text(r).find("The pointer cannot be read") != std::string::npos;
            dialog_seen = shown && !pf_gfx.shown && ui_screen.text_mode == 1;
        }
        if (c.fn == 3 && asked && !graphics_back)
            graphics_back = pf_gfx.shown && ui_screen.text_mode == 0;
    };
    pf_dig.fail_reads = 1;
    // Retry, then a press in the leave area (the bottom screen rows lie below 2 y0).
    script("r Enter move 24 40 press release");
    col_graphic_editor();
    EXPECT_TRUE(dialog_seen);
    EXPECT_TRUE(graphics_back);
    EXPECT_EQ(ui_screen.text_mode, 1);
    EXPECT_FALSE(pf_gfx.shown);
}

TEST_F(ColGraphic, PressOnABoxAppliesAndTheNextPressWaitsForTheRelease) {
    // Terminal cells map to the graphics positions they show: find the cell on row 0, box 4.
    run_keys("Esc");
    dig.emulation = 0;
    int hit_r = 0, hit_c = 0, leave_r = 24;
    for (int r = 2; r <= 24 && !hit_r; ++r)
        for (int c = 1; c <= 80; ++c) {
            int x = 0, y = 0;
            pf_gfx_pointer_point(r, c, dig.x_max, dig.y_max, x, y);
            if (col_gr_box_at(int16_t(x)) == 4 && col_gr_row_at(int16_t(y)) == 0) {
                hit_r = r;
                hit_c = c;
                break;
            }
        }
    ASSERT_NE(hit_r, 0);
    cnf.colours.stat_row[0] = 0x44;
    // The press is held while the pointer goes on to the leave area: only a new press leaves.
    script("move " + std::to_string(hit_r) + " " + std::to_string(hit_c) + " press move " +
           std::to_string(leave_r) + " 40 release press release");
    col_graphic_editor();
    EXPECT_EQ(cnf.colours.stat_row[0], 0x41);
    EXPECT_EQ(script_left(), 1u);  // left at the second press: its release is not read
}

}  // namespace
