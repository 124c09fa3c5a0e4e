// The alpha screen through its driver entry: cells, rectangles, frames, texts, the dumps.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "platform/pf_alpha.h"
#include "platform/pf_drivers.h"
#include "tests/support/test_reset.h"

namespace {

// Each test starts from a full reset, because the screen tested here is the global pf_alpha and
// would otherwise carry cells, cursor and counts from one test into the next.
struct PfAlpha : ::testing::Test {
    void SetUp() override { test_reset_all(); }
    // Puts the arguments into w[0], w[1] and so on in the order given, narrowed to 16 bits, so
    // 0xFF arrives as 255 and not as -1. The kept copy holds the text and buf pointers, not what
    // they point to: after the call read only its plain values, such as out.
    int16_t call(int16_t fn, std::initializer_list<int> args, const char* text = nullptr,
                 void* buf = nullptr) {
        drv_call c;
        c.fn = fn;
        int i = 0;
        for (int a : args) c.w[i++] = int16_t(a);
        c.text = text;
        c.buf = buf;
        last = c;
        int16_t r = pf_alpha_entry(nullptr, c);
        last = c;
        return r;
    }
    // Rows count from 1 but the string from 0, so column 76 is at index 75.
    std::string row(int r) { return pf_alpha_row_text(r); }
    drv_call last;
};

TEST_F(PfAlpha, ReadCellGivesCharacterHighAndColourLow) {
    // The words are row, column and attribute.
    call(0x0D, {5, 10, 0x1E}, "A");
    // 'A' is 0x41, so with attribute 0x1E the cell reads 0x41 * 256 + 0x1E = 0x411E. The result is
    // signed 16-bit; the cast keeps the comparison right for characters from 0x80 up too.
    EXPECT_EQ(uint16_t(call(0x11, {5, 10})), 0x411E);
    EXPECT_EQ(uint16_t(last.out[0]), 0x411E);
    // A blank screen, and positions off the screen, read as blanks in attribute 7.
    EXPECT_EQ(call(0x11, {1, 1}), 0x2007);
    EXPECT_EQ(call(0x11, {0, 0}), 0x2007);
    EXPECT_EQ(call(0x11, {26, 81}), 0x2007);
}

TEST_F(PfAlpha, CursorAndShape) {
    call(0x04, {12, 34});
    call(0x03, {});
    // The position comes back in the out words, row first, and not as the return value.
    EXPECT_EQ(last.out[0], 12);
    EXPECT_EQ(last.out[1], 34);
    call(0x05, {2});
    EXPECT_EQ(pf_alpha.cursor_shape, 2);
}

TEST_F(PfAlpha, WriteStringStopsAtTheRightEdge) {
    // Columns 76 to 80 take five of the seven characters; F and G are dropped.
    call(0x0D, {3, 76, 0x70}, "ABCDEFG");
    EXPECT_EQ(row(3).substr(75), "ABCDE");
    EXPECT_EQ(row(4), std::string(80, ' '));  // nothing wrapped
    EXPECT_EQ(pf_alpha_cell(3, 80).attr, 0x70);
    call(0x0D, {30, 1, 7}, "off screen");  // no effect, no fault
}

TEST_F(PfAlpha, FillWithCharacterZeroRecoloursOnly) {
    call(0x0D, {2, 1, 0x07}, "KEEP");
    // Row, column, rows, columns, character, attribute: one row of two cells, so column 3 must
    // keep 0x07.
    call(0x09, {2, 1, 1, 2, 0, 0x4F});
    EXPECT_EQ(row(2).substr(0, 4), "KEEP");
    EXPECT_EQ(pf_alpha_cell(2, 1).attr, 0x4F);
    EXPECT_EQ(pf_alpha_cell(2, 2).attr, 0x4F);
    EXPECT_EQ(pf_alpha_cell(2, 3).attr, 0x07);
    // Of the 5 x 5 cells only rows 24 and 25, columns 79 and 80, are on the screen.
    call(0x09, {24, 79, 5, 5, 'x', 0x12});  // runs past the corner: clipped
    EXPECT_EQ(row(25).substr(78), "xx");
}

TEST_F(PfAlpha, SwapTwiceRestoresScreenAndBuffer) {
    // A fixed seed, so a failure shows again on the next run.
    std::mt19937 rng(7);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) pf_alpha_put(r, c, uint8_t(rng()), uint8_t(rng()));
    pf_alpha_state before = pf_alpha;
    // Partly off the screen (a shadow at the edge): the off-screen cells stay in the buffer.
    std::vector<uint8_t> buf(6 * 10 * 2);
    // The factor 7 is odd, so all 120 bytes differ and a byte put in the wrong place is noticed.
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint8_t(i * 7);
    std::vector<uint8_t> buf0 = buf;
    // Rows 22 to 27 and columns 75 to 84: 24 of the 60 cells are on the screen. The buffer must
    // still have room for all 60, at two bytes each.
    call(0x07, {22, 75, 6, 10}, nullptr, buf.data());
    EXPECT_EQ(pf_alpha_cell(22, 75).ch, buf0[0]);
    call(0x07, {22, 75, 6, 10}, nullptr, buf.data());
    EXPECT_EQ(buf, buf0);
    EXPECT_EQ(0, std::memcmp(before.cells, pf_alpha.cells, sizeof before.cells));
}

TEST_F(PfAlpha, SaveCopiesRowByRow) {
    call(0x0D, {10, 20, 0x1F}, "ab");
    call(0x0D, {11, 20, 0x2F}, "cd");
    uint8_t buf[8] = {};
    call(0x06, {10, 20, 2, 2}, nullptr, buf);
    // Character then attribute, left to right, then the next row, with no gap between rows.
    const uint8_t want[8] = {'a', 0x1F, 'b', 0x1F, 'c', 0x2F, 'd', 0x2F};
    EXPECT_EQ(0, std::memcmp(buf, want, 8));
}

TEST_F(PfAlpha, ScrollUpAndDownFillTheFreedLine) {
    // Each row from 5 to 8 holds its own number in column 1, which shows where it went. The
    // temporary string lives until the call has returned.
    for (int r = 5; r <= 8; ++r) call(0x0D, {r, 1, 7}, std::string(1, char('0' + r)).c_str());
    // Four rows up by one: rows 5 to 7 now hold 6, 7, 8 and row 8 is blank in 0x30.
    call(0x08, {5, 1, 4, 3, 1, 0x30});
    EXPECT_EQ(row(5)[0], '6');
    EXPECT_EQ(row(7)[0], '8');
    EXPECT_EQ(row(8).substr(0, 3), "   ");
    EXPECT_EQ(pf_alpha_cell(8, 1).attr, 0x30);
    EXPECT_EQ(pf_alpha_cell(8, 4).attr, 0x07);  // outside the rectangle
    call(0x08, {5, 1, 4, 3, 0xFF, 0x40});       // -1 as a signed byte: down
    EXPECT_EQ(row(5).substr(0, 3), "   ");
    EXPECT_EQ(pf_alpha_cell(5, 1).attr, 0x40);
    EXPECT_EQ(row(6)[0], '6');
    EXPECT_EQ(row(8)[0], '8');
}

TEST_F(PfAlpha, FramesDrawTheBorderOnly) {
    // The x's make the inside visible: a frame that also cleared its interior would pass on a
    // blank screen.
    call(0x09, {1, 1, 4, 6, 'x', 7});
    call(0x0C, {1, 1, 4, 6, 2, 0x1E});
    EXPECT_EQ(row(1).substr(0, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(row(2).substr(0, 6), "\xBAxxxx\xBA");
    EXPECT_EQ(row(4).substr(0, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
    EXPECT_EQ(pf_alpha_cell(2, 2).attr, 7);
    call(0x0C, {10, 10, 3, 3, 1, 7});
    EXPECT_EQ(row(10).substr(9, 3), "\xDA\xC4\xBF");
    // The right side would stand in column 82, so the top row shows its left corner and two line
    // pieces, but no right corner.
    call(0x0C, {23, 78, 5, 5, 1, 7});  // clipped at the corner
    EXPECT_EQ(row(23).substr(77), "\xDA\xC4\xC4");
}

TEST_F(PfAlpha, DumpShowsTextAsUtf8AndAttributesInHex) {
    call(0x0D, {1, 1, 0x1E}, "Hi \xC9\x81");
    std::string text = pf_alpha_dump_text();
    // Cut at the line feed and not at 80 bytes, since the last two characters take more than one
    // byte each in UTF-8.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Hi ╔ü" + std::string(75, ' '));
    std::string attrs = pf_alpha_dump_attrs();
    // Two hex digits for each cell without separators: five written cells, then the first
    // untouched one.
    EXPECT_EQ(attrs.substr(0, 12), "1E1E1E1E1E07");
    EXPECT_EQ(std::count(attrs.begin(), attrs.end(), '\n'), 25);
}

}  // namespace

namespace {

// Scrolling a rectangle, cell by cell as reading each source cell and putting it would: a
// source off the screen reads as a blank, a target off the screen is dropped, and the rows
// freed are filled.
TEST_F(PfAlpha, ScrollMovesCellsAsReadAndPutOneByOne) {
    std::mt19937 rng(3);
    for (int round = 0; round < 400; ++round) {
        for (auto& line : pf_alpha.cells)
            for (auto& c : line) c = {uint8_t(rng()), uint8_t(rng())};
        pf_cell before[pf_rows][pf_cols];
        std::memcpy(before, pf_alpha.cells, sizeof before);
        // Rows -3 to 26 and columns -5 to 84, so rectangles stick out on every side or miss the
        // screen altogether.
        int row = int(rng() % 30) - 3, col = int(rng() % 90) - 5;
        int rows = int(rng() % 30), cols = int(rng() % 90);
        int lines = int(rng() % 13) - 6;
        // Reads the saved copy, never the rows already moved, so the order of the loops below
        // cannot affect the expected result.
        auto old_cell = [&](int r, int c) {
            return r >= 1 && r <= pf_rows && c >= 1 && c <= pf_cols ? before[r - 1][c - 1]
                                                                    : pf_cell{};
        };
        pf_cell want[pf_rows][pf_cols];
        std::memcpy(want, before, sizeof want);
        auto put = [&](int r, int c, pf_cell v) {
            if (r >= 1 && r <= pf_rows && c >= 1 && c <= pf_cols) want[r - 1][c - 1] = v;
        };
        // A scroll by more lines than the rectangle has only fills it: with 6 lines and 4 rows n
        // is 4, the move loop does nothing and all four rows are filled.
        int n = std::min(lines > 0 ? lines : -lines, rows);
        if (rows > 0 && cols > 0 && lines != 0) {
            if (lines > 0) {
                // With row 5, rows 4 and n 1, rows 5 to 7 take 6 to 8, and the next loop fills row
                // 8.
                for (int r = row; r + n < row + rows; ++r)
                    for (int c = col; c < col + cols; ++c) put(r, c, old_cell(r + n, c));
                for (int r = row + rows - n; r < row + rows; ++r)
                    for (int c = col; c < col + cols; ++c) put(r, c, {' ', 0x4E});
            } else {
                // The mirror case: rows 8 to 6 take 7 to 5, and row 5 is filled.
                for (int r = row + rows - 1; r - n >= row; --r)
                    for (int c = col; c < col + cols; ++c) put(r, c, old_cell(r - n, c));
                for (int r = row; r < row + n; ++r)
                    for (int c = col; c < col + cols; ++c) put(r, c, {' ', 0x4E});
            }
        }
        pf_alpha_scroll_rect(row, col, rows, cols, lines, 0x4E);
        for (int r = 0; r < pf_rows; ++r)
            for (int c = 0; c < pf_cols; ++c)
                ASSERT_TRUE(pf_alpha.cells[r][c].ch == want[r][c].ch &&
                            pf_alpha.cells[r][c].attr == want[r][c].attr)
                    << "round " << round << " cell " << r + 1 << "," << c + 1;
    }
}

// A filled rectangle, partly off the screen or not: the cells as put one by one, one change
// for each cell on the screen, and its rows marked.
TEST_F(PfAlpha, FillCountsEveryCellItPuts) {
    std::mt19937 rng(5);
    for (int round = 0; round < 400; ++round) {
        for (auto& line : pf_alpha.cells)
            for (auto& c : line) c = {uint8_t(rng()), uint8_t(rng())};
        // Cleared after the random cells are in, so the flags checked below come from this fill
        // alone. The change count is not cleared but compared with its value before the call.
        for (auto& d : pf_alpha.dirty) d = false;
        pf_cell want[pf_rows][pf_cols];
        std::memcpy(want, pf_alpha.cells, sizeof want);
        int row = int(rng() % 34) - 5, col = int(rng() % 96) - 8;
        // Sizes go down to -2; an empty or negative rectangle must change, count and mark nothing.
        int rows = int(rng() % 34) - 2, cols = int(rng() % 96) - 2;
        // About a third of the rounds use character 0, which keeps the characters and sets only
        // the attribute.
        uint8_t ch = rng() % 3 ? uint8_t(rng()) : 0, attr = uint8_t(rng());
        uint32_t want_changes = pf_alpha.changes;
        bool want_dirty[pf_rows] = {};
        for (int r = row; r < row + rows; ++r)
            for (int c = col; c < col + cols; ++c)
                if (r >= 1 && r <= pf_rows && c >= 1 && c <= pf_cols) {
                    if (ch != 0) want[r - 1][c - 1].ch = ch;
                    want[r - 1][c - 1].attr = attr;
                    // A cell counts even when it already held the same values, and also when only
                    // its attribute is set.
                    ++want_changes;
                    want_dirty[r - 1] = true;
                }
        pf_alpha_fill_rect(row, col, rows, cols, ch, attr);
        ASSERT_EQ(pf_alpha.changes, want_changes) << "round " << round;
        for (int r = 0; r < pf_rows; ++r) {
            ASSERT_EQ(pf_alpha.dirty[r], want_dirty[r]) << "round " << round << " row " << r + 1;
            for (int c = 0; c < pf_cols; ++c)
                ASSERT_TRUE(pf_alpha.cells[r][c].ch == want[r][c].ch &&
                            pf_alpha.cells[r][c].attr == want[r][c].attr)
                    << "round " << round << " cell " << r + 1 << "," << c + 1;
        }
    }
}

}  // namespace

TEST(PfAlphaTeletype, ConsoleTextWrapsAndScrollsTheWholeScreen) {
    // This test does not use the fixture, so it has to reset the state itself.
    test_reset_all();
    pf_alpha_put(1, 1, 'T', 0x1F);  // the top row, scrolled away at the end
    pf_alpha_set_cursor(24, 78);
    // Wraps at the right edge, a tab goes to the next multiple of 8, BEL writes nothing;
    // the line feed at the bottom row scrolls the screen up.
    pf_alpha_teletype("abcd\tx\a\r\nlast");
    // a, b and c fill columns 78 to 80 of row 24 and d wraps to row 25. The tab goes from column 2
    // to column 9, where x lands. The one scroll then lifts both rows, to 23 and 24.
    EXPECT_EQ(pf_alpha_row_text(23).substr(77), "abc");
    EXPECT_EQ(pf_alpha_row_text(24).substr(0, 10), "d       x ");
    EXPECT_EQ(pf_alpha_row_text(25).substr(0, 5), "last ");
    EXPECT_EQ(pf_alpha_cell(24, 1).attr, 0x07);
    EXPECT_NE(pf_alpha_row_text(1).substr(0, 1), "T");
    EXPECT_EQ(pf_alpha.cursor_row, 25);
    // The carriage return put the cursor back in column 1, and the four letters of "last" moved it
    // to 5.
    EXPECT_EQ(pf_alpha.cursor_col, 5);
}
