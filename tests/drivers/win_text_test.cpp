// Text output, cursor, fill and scroll of windows (and of the bare screen).
#include "win_fixture.h"

using win_text_test = win_screen_test;

namespace {
std::string letters(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char('a' + i % 26);
    return s;
}
}  // namespace

TEST_F(win_text_test, long_text_wraps_over_three_rows_with_the_cursor_behind_it) {
    ASSERT_EQ(win_open(1, "", 7, 2, 7, 0x17, 5, 1, 10, 40), 0);  // 8 x 38 interior
    const std::string text = letters(100);
    win_puts_at(1, 1, 0x1E, text.c_str());
    EXPECT_EQ(row_text(6, 2, 38), text.substr(0, 38));
    EXPECT_EQ(row_text(7, 2, 38), text.substr(38, 38));
    EXPECT_EQ(row_text(8, 2, 24), text.substr(76));
    EXPECT_EQ(pf_alpha_cell(8, 2).attr, 0x1E);
    int16_t r = 0, c = 0;
    win_where(&r, &c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 25);
    EXPECT_EQ(pf_alpha.cursor_row, 8);
    EXPECT_EQ(pf_alpha.cursor_col, 26);
}

TEST_F(win_text_test, wrapping_on_the_last_row_scrolls_the_interior) {
    ASSERT_EQ(win_open(1, "", 7, 2, 7, 0x17, 5, 1, 10, 40), 0);
    win_puts_at(1, 1, 0x1E, "top line");
    const std::string text = letters(50);
    win_puts_at(8, 1, 0x1E, text.c_str());
    EXPECT_EQ(row_text(6, 2, 8), std::string(8, ' '));           // the first line scrolled away
    EXPECT_EQ(row_text(12, 2, 38), text.substr(0, 38));          // interior row 7
    EXPECT_EQ(row_text(13, 2, 12), text.substr(38));             // interior row 8
    EXPECT_EQ(pf_alpha_cell(13, 20).attr, 0x17);                 // scrolled in in the fill colour
    EXPECT_EQ(pf_alpha_cell(14, 2).ch, pf_alpha_cell(5, 2).ch);  // the bottom border stays
}

TEST_F(win_text_test, text_ending_at_the_edge_moves_to_the_next_row) {
    ASSERT_EQ(win_open(1, "", 7, 0, 7, 0x17, 5, 1, 4, 10), 0);
    win_puts_at(2, 5, 7, "123456");
    int16_t r = 0, c = 0;
    win_where(&r, &c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 1);
    win_putln(7, "x");
    win_where(&r, &c);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(c, 1);
    win_putln(7, "last");  // on the last row a new line scrolls instead
    win_where(&r, &c);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(row_text(7, 1, 4), "last");  // row 4 moved up to row 3
}

TEST_F(win_text_test, positions_outside_the_interior_write_nothing) {
    paint_pattern();
    ASSERT_EQ(win_open(1, "", 7, 2, 7, 0x17, 5, 5, 6, 20), 0);
    win_goto(2, 3);
    const win_screen before = win_snapshot();
    const int16_t bad[][2] = {{0, 1}, {5, 1}, {1, 0}, {1, 19}, {-3, 4}};
    for (const auto& p : bad) win_puts_at(p[0], p[1], 0x70, "xyz");
    EXPECT_TRUE(win_same(before, win_snapshot()));
    int16_t r = 0, c = 0;
    win_where(&r, &c);
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 3);
}

TEST_F(win_text_test, bare_screen_writes_and_a_column_past_the_edge_writes_nothing) {
    paint_pattern();
    win_puts_at(3, 75, 0x1F, "abcdefgh");  // wraps to the next screen row
    EXPECT_EQ(row_text(3, 75, 6), "abcdef");
    EXPECT_EQ(row_text(4, 1, 2), "gh");
    int16_t r = 0, c = 0;
    win_where(&r, &c);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(c, 3);
    const win_screen before = win_snapshot();
    win_puts_at(3, 90, 0x1F, "abc");  // no room at all: nothing
    win_puts_at(3, 200, 0x1F, "");
    EXPECT_TRUE(win_same(before, win_snapshot()));
}

TEST_F(win_text_test, centred_text_and_clamped_cursor) {
    ASSERT_EQ(win_open(1, "", 7, 2, 7, 0x17, 1, 1, 5, 22), 0);  // 20 interior columns
    win_puts_center(2, 7, "abcd");                              // column (20 - 4) / 2 + 1 = 9
    EXPECT_EQ(row_text(3, 10, 4), "abcd");
    win_puts_center(1, 7, letters(30).c_str());  // too long: column 1
    EXPECT_EQ(row_text(2, 2, 20), letters(20));
    win_goto(40, -5);
    int16_t r = 0, c = 0;
    win_where(&r, &c);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 1);
    win_close(1);
    win_goto(30, 99);  // the screen clamps too
    win_where(&r, &c);
    EXPECT_EQ(r, 25);
    EXPECT_EQ(c, 80);
}

TEST_F(win_text_test, fill_is_clamped_to_the_interior_and_character_zero_recolours) {
    paint_pattern();
    ASSERT_EQ(win_open(1, "", 7, 2, 7, 0x17, 5, 5, 6, 20), 0);  // interior rows 6-9, cols 6-23
    win_puts_at(1, 1, 0x17, "keep");
    win_fill(1, 1, 1, 4, 0, 0x4F);
    EXPECT_EQ(row_text(6, 6, 4), "keep");
    EXPECT_EQ(pf_alpha_cell(6, 9).attr, 0x4F);
    win_fill(3, 10, 50, 50, '#', 0x2E);  // clamped to rows 3-4, cols 10-18
    EXPECT_EQ(row_text(8, 15, 9), std::string(9, '#'));
    EXPECT_EQ(row_text(9, 15, 9), std::string(9, '#'));
    EXPECT_EQ(pf_alpha_cell(8, 14).ch, ' ');
    EXPECT_NE(pf_alpha_cell(8, 24).ch, '#');  // the frame
    EXPECT_NE(pf_alpha_cell(10, 15).ch, '#');
}

TEST_F(win_text_test, scrolling_a_rectangle_and_the_bare_screen) {
    paint_pattern();
    const win_screen first = win_snapshot();
    win_scroll_rect(5, 5, 2, 2, 1);  // no window: only that rectangle, in colour 7
    auto at = [&](int r, int c) { return first[size_t((r - 1) * 80 + c - 1)]; };
    EXPECT_EQ(pf_alpha_cell(5, 5).ch, at(6, 5).ch);
    EXPECT_EQ(pf_alpha_cell(5, 6).ch, at(6, 6).ch);
    EXPECT_EQ(pf_alpha_cell(6, 5).ch, ' ');
    EXPECT_EQ(pf_alpha_cell(6, 6).attr, 0x07);
    EXPECT_EQ(pf_alpha_cell(5, 7).ch, at(5, 7).ch);  // outside the rectangle nothing moves
    EXPECT_EQ(pf_alpha_cell(7, 5).ch, at(7, 5).ch);
    EXPECT_EQ(pf_alpha_cell(1, 40).ch, at(1, 40).ch);
    EXPECT_EQ(pf_alpha_cell(25, 80).ch, at(25, 80).ch);
    const win_screen before_edge = win_snapshot();
    win_scroll_rect(25, 79, 9, 9, -1);  // clamped to the screen: row 25, columns 79-80
    EXPECT_EQ(pf_alpha_cell(25, 79).ch, ' ');
    EXPECT_EQ(pf_alpha_cell(25, 78).ch, before_edge[size_t(24 * 80 + 77)].ch);
    EXPECT_EQ(pf_alpha_cell(24, 79).ch, before_edge[size_t(23 * 80 + 78)].ch);
    win_scroll(1);  // the whole bare screen
    EXPECT_EQ(row_text(25, 1, 80), std::string(80, ' '));

    ASSERT_EQ(win_open(1, "", 7, 0, 7, 0x17, 10, 10, 5, 20), 0);
    win_puts_at(1, 1, 7, "row one");
    win_puts_at(2, 1, 7, "row two");
    win_scroll_rect(1, 1, 99, 3, -1);  // clamped to the window's 5 rows, 3 columns
    EXPECT_EQ(row_text(10, 10, 7), "    one");
    EXPECT_EQ(row_text(11, 10, 7), "row two");  // "row" came down from row 1
    EXPECT_EQ(row_text(12, 10, 3), "row");
    EXPECT_EQ(pf_alpha_cell(10, 10).attr, 0x17);
}
