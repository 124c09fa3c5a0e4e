// The window stack against the memory screen: opening, raising, closing, shadows, refusals.
#include <algorithm>
#include <map>
#include <random>
#include "platform/drv_functions.h"
#include "win_fixture.h"
#include "drivers/win_internal.h"

namespace {

// What a window looks like: the cells of its saved area while it lies on top.
using win_image = std::vector<pf_cell>;
// Reads the cells straight from the memory screen, so it gives w's own picture only while nothing
// lies over w; call it right after an open, clear or write that leaves w on top. The saved area
// includes the shadow, so a 4x20 window with a shadow yields 5x22 cells.
win_image win_capture(const win_record* w) {
    win_image img;
    for (int r = 0; r < w->saved_rows; ++r)
        for (int c = 0; c < w->saved_cols; ++c)
            img.push_back(pf_alpha_cell(w->top + r, w->left + c));
    return img;
}

// The screen that painting the first screen and then each window of the stack would give.
win_screen win_paint(const win_screen& first, const std::vector<win_record*>& order,
                     std::map<win_record*, win_image>& images) {
    // Starts from the bare screen and lays the images over it from the bottom of the stack up, so
    // a later window hides an earlier one. Every window in order needs its captured image, because
    // operator[] would insert an empty one for a missing key and the copy would read past its end.
    win_screen s = first;
    for (win_record* w : order) {
        const win_image& img = images[w];
        // i runs row by row, the order in which win_capture stored the cells. Window positions
        // count from 1 and the screen vector from 0: with 80 columns, top 3 and left 5 put the
        // first cell at 2 * 80 + 4 = 164.
        size_t i = 0;
        for (int r = 0; r < w->saved_rows; ++r)
            for (int c = 0; c < w->saved_cols; ++c, ++i)
                s[size_t((w->top + r - 1) * pf_cols + (w->left + c - 1))] = img[i];
    }
    return s;
}

// Searches from the top down because ids may repeat, and the window calls act on the topmost
// window with the id. Returns the position in order, or -1 when the id is not open.
int model_topmost(const std::vector<win_record*>& order, int16_t id) {
    for (int i = int(order.size()) - 1; i >= 0; --i)
        if (order[size_t(i)]->id == id) return i;
    return -1;
}

}  // namespace

using win_stack_test = win_screen_test;

// Runs random window calls next to a simple model: order mirrors the stack and images holds what
// each window looks like. After a step, painting the model must give the real screen cell for
// cell. Fixed seeds make a failing sequence repeatable, and the trace names the seed.
TEST_F(win_stack_test, random_sequences_match_the_painted_stack_and_close_restores_the_screen) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        win = {};
        paint_pattern();
        const win_screen first = win_snapshot();
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        std::vector<win_record*> order;
        std::map<win_record*, win_image> images;
        for (int step = 0; step < 120; ++step) {
            // Of ten values, 0-3 open, 4-5 raise, 6-7 close, 8 clears and writes, and 9 writes a
            // line. Opening is the most frequent so that the stack also reaches its limit; with
            // just five ids, duplicates are common.
            const int op = pick(0, 9);
            const int16_t id = int16_t(pick(0, 4));
            if (op <= 3) {
                const win_screen before = win_snapshot();
                const int16_t row = int16_t(pick(1, 25)), col = int16_t(pick(1, 80));
                const int16_t h = int16_t(pick(1, 14)), w = int16_t(pick(1, 50));
                const uint8_t frame = uint8_t(pick(0, 2));
                const uint8_t fill = uint8_t(pick(0, 127));
                // Taken before the call, since a successful open changes win.count.
                const bool full = win.count == win_max_open;
                const int16_t r =
                    win_open_ex(id, "Title of a window", uint8_t(fill ^ 0x0F), frame,
                                uint8_t(fill ^ 0x70), fill, row, col, h, w, uint8_t(pick(0, 1)));
                if (full) {
                    ASSERT_EQ(r, 1);
                    ASSERT_TRUE(win_same(before, win_snapshot()));
                    continue;
                }
                ASSERT_EQ(r, 0);
                order.push_back(win_top());
                // A new window lies on top, so its cells, shadow included, can be captured now.
                images[win_top()] = win_capture(win_top());
            } else if (op <= 5) {
                const int i = model_topmost(order, id);
                // A plain raise is refused when the stack is full, so the model moves the window
                // only below that limit. The image is not captured again: a raise brings back the
                // same cells, and those of the shadow stay as they were drawn.
                if (i >= 0 && order.size() < size_t(win_max_open)) {
                    win_record* p = order[size_t(i)];
                    order.erase(order.begin() + i);
                    order.push_back(p);
                }
                win_raise(id);
            } else if (op <= 7) {
                const int i = model_topmost(order, id);
                if (i >= 0) {
                    // The image goes first, because order[i] is the key that finds it.
                    images.erase(order[size_t(i)]);
                    order.erase(order.begin() + i);
                }
                win_close(id);
            } else if (op == 8) {
                const int i = model_topmost(order, id);
                win_clear(id);
                // Unlike a raise, a clear brings its window up even with a full stack, so there is
                // no size check here. The write that follows goes to the top window, which is now
                // this one, and one capture covers both changes. For an id that is not open the
                // model stays as it is.
                if (i >= 0) {
                    win_record* p = order[size_t(i)];
                    order.erase(order.begin() + i);
                    order.push_back(p);
                    win_puts_at(int16_t(pick(1, 3)), int16_t(pick(1, 20)), uint8_t(pick(0, 127)),
                                "written after a clear, long enough to wrap in small windows");
                    images[p] = win_capture(p);
                }
            } else if (win.count > 0) {
                // Skipped with no window open, as the text would then land on the bare screen and
                // change what first stands for.
                win_putln(uint8_t(pick(0, 127)), "a line of text");
                images[win_top()] = win_capture(win_top());
            }
            // The sizes are compared first, so that the comparison below stays within the used
            // part of win.stack.
            ASSERT_EQ(order.size(), size_t(win.count));
            ASSERT_TRUE(std::equal(order.begin(), order.end(), win.stack));
            ASSERT_TRUE(win_same(win_paint(first, order, images), win_snapshot()))
                << "step " << step;
        }
        // Closing what is left, in an order of its own, gives back the first screen.
        while (win.count > 0) win_close(win.stack[pick(0, win.count - 1)]->id);
        // Each close uncovers or passes on saved cells, so a mistake in any earlier step would
        // leave a trace here. With repeated ids the window closed may be a higher one than the one
        // picked, but the count still falls by one.
        ASSERT_TRUE(win_same(first, win_snapshot()));
    }
}

TEST_F(win_stack_test, eleventh_window_is_refused_and_the_screen_stays) {
    paint_pattern();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(
            win_open(int16_t(i), "", 0x1F, 1, 0x1E, 0x17, int16_t(2 + i), int16_t(3 + i), 5, 20),
            0);
    const win_screen before = win_snapshot();
    // The position and size are valid, so the full stack is the one reason for the refusal. The
    // checks below make sure that no record, cell or id is left behind.
    EXPECT_EQ(win_open(42, "", 0x1F, 1, 0x1E, 0x17, 1, 1, 3, 3), 1);
    EXPECT_EQ(win.count, 10);
    EXPECT_TRUE(win_same(before, win_snapshot()));
    EXPECT_EQ(win_find(42), -1);
}

TEST_F(win_stack_test, closing_or_clearing_below_the_top_with_ten_open_works_on_that_window) {
    paint_pattern();
    const win_screen first = win_snapshot();
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(win_open(int16_t(i), "", 0x1F, 2, 0x1E, uint8_t(0x10 + i), int16_t(1 + 2 * i),
                           int16_t(1 + 3 * i), 6, 30),
                  0);
    // Ids and stack positions agree at this point, so this is window 3 with fill 0x13.
    win_record* third = win.stack[3];
    win_raise(3);  // a plain raise is still refused with ten open
    EXPECT_EQ(win.stack[3], third);
    win_clear(3);  // clearing brings it up and clears it, not the top one
    EXPECT_EQ(win.stack[9], third);
    // One row and column in from the corner lies inside the frame, where the clear must have put
    // window 3's own fill, 0x10 + 3.
    EXPECT_EQ(pf_alpha_cell(third->top + 1, third->left + 1).attr, 0x13);
    win_close(5);
    EXPECT_EQ(win.count, 9);
    EXPECT_EQ(win_find(5), -1);
    // Window 5 lay below it, so closing that moves this record down from position 9 to 8.
    EXPECT_EQ(win.stack[8], third);
    while (win.count > 0) win_close(win.stack[0]->id);
    EXPECT_TRUE(win_same(first, win_snapshot()));
}

TEST_F(win_stack_test, raising_swaps_only_overlapping_windows_inside_one_bracket) {
    ASSERT_EQ(win_open(1, "", 7, 0, 7, 0x10, 5, 5, 5, 10), 0);
    ASSERT_EQ(win_open(2, "", 7, 0, 7, 0x20, 5, 40, 5, 10), 0);  // apart from window 1
    ASSERT_EQ(win_open(3, "", 7, 0, 7, 0x30, 7, 10, 5, 10), 0);  // over window 1
    // Drops the calls made by the opens, leaving the raise alone in the log.
    log.clear();
    win_raise(1);
    std::vector<int> ad = calls("AD");
    // The outer pair 0x0F and 0x10 is the bracket, and the four 7s are the swaps. Window 2, in
    // columns 40-49, does not touch window 1 in columns 5-14; swapping it too would add two more
    // 7s.
    std::vector<int> want = {0x0F, 7, 7, 7, 7, 0x10, 4};  // 3 off, 1 off, 3 on, 1 on, cursor
    EXPECT_EQ(ad, want);
    ASSERT_EQ(win.count, 3);
    EXPECT_EQ(win.stack[0]->id, 2);
    EXPECT_EQ(win.stack[1]->id, 3);
    EXPECT_EQ(win.stack[2]->id, 1);
    // Window 1 covers rows 5-9, columns 5-14 and window 3 rows 7-11, columns 10-19. Cell (8, 10)
    // is in both, while (11, 12) belongs to window 3 alone and must keep its colour.
    EXPECT_EQ(pf_alpha_cell(8, 10).attr, 0x10);  // window 1 now covers window 3 there
    EXPECT_EQ(pf_alpha_cell(11, 12).attr, 0x30);
}

TEST_F(win_stack_test, two_windows_with_one_id_close_from_the_top) {
    ASSERT_EQ(win_open(0, "", 7, 0, 7, 0x10, 1, 1, 5, 10), 0);
    win_record* lower = win_top();
    ASSERT_EQ(win_open(0, "", 7, 0, 7, 0x20, 3, 3, 5, 10), 0);
    win_close(0);
    ASSERT_EQ(win.count, 1);
    EXPECT_EQ(win.stack[0], lower);
    win_close(77);  // not open: nothing happens
    EXPECT_EQ(win.count, 1);
}

// A start outside the screen or a size below 1 is refused, whereas a valid start with too large a
// size is cut at the screen edge.
TEST_F(win_stack_test, refusals_and_cuts) {
    paint_pattern();
    const win_screen before = win_snapshot();
    struct bad {
        int16_t row, col, h, w;
    } cases[] = {
        {0, 1, 3, 3}, {26, 1, 3, 3}, {1, 0, 3, 3},  {1, 81, 3, 3},
        {5, 5, 0, 3}, {5, 5, 3, 0},  {5, 5, -2, 3}, {5, 5, 3, -7},
    };
    for (const bad& b : cases) {
        EXPECT_EQ(win_open(1, "", 7, 1, 7, 7, b.row, b.col, b.h, b.w), 1)
            << b.row << "," << b.col << " " << b.h << "x" << b.w;
        EXPECT_EQ(win.count, 0);
    }
    EXPECT_TRUE(win_same(before, win_snapshot()));

    // From row 25 one row is left, and from column 70 there are 80 - 70 + 1 = 11 columns.
    ASSERT_EQ(win_open(1, "", 7, 0, 7, 7, 25, 70, 3, 40), 0);
    EXPECT_EQ(win_query(8), 1);
    EXPECT_EQ(win_query(9), 11);
    win_close(1);
}

TEST_F(win_stack_test, no_memory_refuses_without_drawing) {
    paint_pattern();
    const win_screen before = win_snapshot();
    for (int32_t budget : {0, 1}) {  // no record / a record but no save buffer
        // With 1 the record is obtained before the save buffer fails, so the open has to back out
        // of a half-made window and still leave the count at 0.
        mem.fail_after = budget;
        EXPECT_EQ(win_open(1, "", 7, 2, 7, 7, 5, 5, 5, 20), 1);
        EXPECT_EQ(win.count, 0);
        EXPECT_TRUE(win_same(before, win_snapshot()));
    }
}

TEST_F(win_stack_test, shadow_darkens_the_row_below_and_two_columns_right) {
    paint_pattern();
    const win_screen before = win_snapshot();
    ASSERT_EQ(win_open_ex(1, "", 0x1F, 2, 0x1E, 0x17, 5, 10, 4, 20, 1), 0);
    // The window fills rows 5-8, columns 10-29. The shadow adds row 9 and columns 30-31, and these
    // must be saved too or closing could not restore them.
    EXPECT_EQ(win_top()->saved_rows, 5);
    EXPECT_EQ(win_top()->saved_cols, 22);
    auto at = [&](int r, int c) { return before[size_t((r - 1) * 80 + c - 1)]; };
    // A shaded cell keeps its character and the low three bits of its attribute: 0x5E becomes
    // 0x06.
    auto shaded = [&](int r, int c) {
        return pf_alpha_cell(r, c).ch == at(r, c).ch &&
               pf_alpha_cell(r, c).attr == (at(r, c).attr & 7);
    };
    for (int c = 12; c <= 31; ++c) EXPECT_TRUE(shaded(9, c)) << c;
    for (int r = 6; r <= 9; ++r) EXPECT_TRUE(shaded(r, 30) && shaded(r, 31)) << r;
    EXPECT_EQ(pf_alpha_cell(9, 11).attr, at(9, 11).attr);  // the shadow starts two columns in
    EXPECT_EQ(pf_alpha_cell(5, 30).attr, at(5, 30).attr);  // and one row down
    win_close(1);
    EXPECT_TRUE(win_same(before, win_snapshot()));

    // Dropped where it does not fit: on the bottom row, or with the window reaching column 79.
    ASSERT_EQ(win_open_ex(1, "", 7, 0, 7, 7, 22, 10, 4, 20, 1), 0);
    // Rows 22-25 leave no row below for the shadow; the window itself still opens.
    EXPECT_EQ(win_top()->shadow, 0);
    win_close(1);
    ASSERT_EQ(win_open_ex(1, "", 7, 0, 7, 7, 5, 60, 4, 20, 1), 0);
    EXPECT_EQ(win_top()->shadow, 0);
    win_close(1);
    ASSERT_EQ(win_open_ex(1, "", 7, 0, 7, 7, 5, 60, 4, 19, 1), 0);  // shadow in columns 79-80
    EXPECT_EQ(win_top()->shadow, 1);
    win_close(1);
    EXPECT_TRUE(win_same(before, win_snapshot()));
}

// Steps times pause stays near 40 whatever the size: 19 * 2 = 38 for 10x40 and 1 * 40 for 3x3. The
// cases with 0 steps must open without any delay call.
TEST_F(win_stack_test, opening_animation_takes_about_forty_delay_units) {
    struct anim {
        int16_t h, w;
        int steps, pause;
    } cases[] = {
        {10, 40, 19, 2}, {3, 3, 1, 40},  {24, 40, 0, 0},
        {10, 79, 0, 0},  {20, 50, 0, 0}, {1, 30, 0, 0},
    };
    for (const anim& a : cases) {
        log.clear();
        ASSERT_EQ(win_open(1, "", 7, 2, 7, 7, 1, 1, a.h, a.w), 0);
        int n = 0;
        for (const auto& l : log) {
            if (l.driver == "GD" && l.in.fn == gd_fn::delay) {
                ++n;
                EXPECT_EQ(l.in.w[0], a.pause);
            }
        }
        EXPECT_EQ(n, a.steps) << a.h << "x" << a.w;
        win_close(1);
    }
    // The log is not cleared between the open and the clear, so a total of 19 means that the open
    // made them all.
    log.clear();
    win_open(1, "", 7, 2, 7, 7, 1, 1, 10, 40);
    win_clear(1);  // clearing never animates
    int delays = 0;
    for (const auto& l : log) delays += l.driver == "GD" && l.in.fn == gd_fn::delay;
    EXPECT_EQ(delays, 19);
}

TEST_F(win_stack_test, titles_are_centred_on_the_top_border_and_cut_to_fit) {
    ASSERT_EQ(win_open(1, "Hello", 0x4E, 2, 0x1E, 0x17, 3, 11, 6, 40), 0);
    // The title starts (40 - 5) / 2 = 17 columns after the left edge, at column 28.
    EXPECT_EQ(row_text(3, 11 + (40 - 5) / 2, 5), "Hello");
    EXPECT_EQ(pf_alpha_cell(3, 11 + 17).attr, 0x4E);
    EXPECT_EQ(pf_alpha_cell(3, 11).attr, 0x1E);  // the frame's corner
    EXPECT_NE(pf_alpha_cell(3, 11).ch, ' ');
    EXPECT_EQ(pf_alpha_cell(4, 12).attr, 0x17);  // the interior
    const std::string long_title(60, 'T');
    win_title(0x4F, long_title.c_str());
    // Two limits apply: the record keeps 50 characters, and the border shows 38, the width of 40
    // less the two corners, in columns 12-49.
    EXPECT_EQ(std::string(win_top()->title), std::string(50, 'T'));
    EXPECT_EQ(row_text(3, 12, 38), std::string(38, 'T'));
    EXPECT_NE(pf_alpha_cell(3, 50).ch, 'T');  // the right corner stays
    win_close(1);

    ASSERT_EQ(win_open(2, "", 7, 0, 7, 0x17, 3, 11, 6, 40), 0);
    const win_screen before = win_snapshot();
    win_title(0x4F, "Ignored");  // no frame: nothing changes
    EXPECT_TRUE(win_same(before, win_snapshot()));
    EXPECT_EQ(std::string(win_top()->title), "");
}

TEST_F(win_stack_test, query_without_windows_describes_the_screen) {
    struct q {
        int16_t code, value;
    } cases[] = {{1, -1}, {2, 7}, {3, 7}, {4, 7}, {5, 0}, {6, 0}, {8, 25}, {9, 80}, {10, 0}};
    for (const q& c : cases) EXPECT_EQ(win_query(c.code), c.value) << c.code;
    ASSERT_EQ(win_open(1001, "", 0x1A, 2, 0x1B, 0x1C, 4, 6, 7, 30), 0);
    // The expected values all differ, so two codes answering with each other's value would be
    // noticed.
    struct q open_cases[] = {{1, 1001}, {2, 0x1A}, {3, 0x1B}, {4, 0x1C}, {5, 2},
                             {6, 4},    {7, 6},    {8, 7},    {9, 30},   {0, 0}};
    for (const q& c : open_cases) EXPECT_EQ(win_query(c.code), c.value) << c.code;
}
