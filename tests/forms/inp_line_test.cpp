// The line editor on the memory screen: editing commands, type-over, the cut buffer, the
// history, scrolling, case folding, the room to the right and the refusals; and the string
// routines it shares with the masks, help and the viewer.
#include <cstring>
#include <string>
#include <vector>
#include "drivers/keys.h"
#include "forms/inp.h"
#include "platform/drv_functions.h"
#include "platform/key_codes.h"
#include "tests/drivers/win_fixture.h"

namespace {

class inp_line_test : public win_screen_test {
protected:
    void SetUp() override {
        win_screen_test::SetUp();
        inp = {};
    }
    // Runs the editor at row 5, column 3 of the bare screen.
    int16_t edit(const char* initial, int16_t max_len, int16_t width, int16_t cursor,
                 std::vector<int16_t> k, std::string& out, int16_t case_mode = 0) {
        keys.keys.assign(k.begin(), k.end());
        win_goto(5, 3);
        char buf[256] = {};
        int16_t r = inp_line(buf, initial, max_len, width, case_mode, cursor, 0x1E, 0x17);
        out = buf;
        return r;
    }
};

}  // namespace

TEST_F(inp_line_test, editing_commands) {
    using namespace key;
    struct c {
        const char* what;
        const char* initial;
        int16_t max, cursor;
        std::vector<int16_t> keys;
        int16_t result;
        const char* text;
    } cases[] = {
        {"type-over by the first key", "ABC", 20, 0, {'X', enter}, 0, "X"},
        {"the cut text pasted after it", "ABC", 20, 0, {'X', 21, enter}, 0, "XABC"},
        {"no type-over after a move", "ABC", 20, 0, {right, 'X', enter}, 0, "AXBC"},
        {"no type-over away from 0", "ABC", 20, 1, {'X', enter}, 0, "AXBC"},
        {"full text: the key replaces", "ABC", 3, 2, {'X', enter}, 0, "ABX"},
        {"full text: the cursor stays on the last", "ABC", 3, 2, {'X', 'Y', enter}, 0, "ABY"},
        {"start cursor cut to the end", "AB", 20, 9, {'X', enter}, 0, "ABX"},
        {"start cursor cut to the last when full", "ABC", 3, 9, {'X', enter}, 0, "ABX"},
        {"negative start cursor", "AB", 20, -4, {right, 'X', enter}, 0, "AXB"},
        {"Esc gives the initial text back",
         "ABC",
         20,
         3,
         {'X', backspace, backspace, esc},
         1,
         "ABC"},
        {"left stops at 0", "AB", 20, 1, {left, left, left, 'X', enter}, 0, "XAB"},
        {"right stops at the end", "AB", 20, 0, {right, right, right, 'X', enter}, 0, "ABX"},
        {"right stops at the last when full",
         "ABC",
         3,
         0,
         {right, right, right, 'X', enter},
         0,
         "ABX"},
        {"home and end", "ABC", 20, 1, {end, 'X', home, 'Y', enter}, 0, "YABCX"},
        {"end of a full text", "ABC", 3, 0, {end, 'X', enter}, 0, "ABX"},
        {"del", "ABC", 20, 1, {del, enter}, 0, "AC"},
        {"del at the end", "ABC", 20, 3, {del, enter}, 0, "ABC"},
        {"ctrl-g deletes too", "ABC", 20, 0, {7, enter}, 0, "BC"},
        {"backspace", "ABC", 20, 2, {backspace, enter}, 0, "AC"},
        {"backspace at 0", "ABC", 20, 0, {backspace, enter}, 0, "ABC"},
        {"ctrl-y cuts all, ctrl-u pastes", "ABC", 20, 2, {ctrl_y, 'Z', 21, enter}, 0, "ZABC"},
        {"ctrl-q y cuts to the end", "ABCD", 20, 1, {ctrl_q, 'y', home, 21, enter}, 0, "BCDA"},
        {"ctrl-q h cuts to the start", "ABCD", 20, 2, {ctrl_q, 'h', end, 21, enter}, 0, "CDAB"},
        {"ctrl-q h at 0 keeps the cut buffer",
         "ABCD",
         20,
         0,
         {ctrl_y, ctrl_q, 'h', 21, enter},
         0,
         "ABCD"},
        {"paste that does not fit", "ABC", 4, 0, {ctrl_y, 'Q', 21, enter}, 0, "QABC"},
        {"paste refused past the maximum", "ABC", 4, 0, {ctrl_y, 'Q', 'R', 21, enter}, 0, "QR"},
        {"empty paste", "ABC", 20, 1, {21, enter}, 0, "ABC"},
        {"word right", "ab, cd ef", 20, 0, {ctrl_right, 'X', enter}, 0, "ab, Xcd ef"},
        {"word right to the end", "ab", 20, 0, {ctrl_right, 'X', enter}, 0, "abX"},
        {"word right full text", "abc", 3, 0, {ctrl_right, 'X', enter}, 0, "abX"},
        {"word left", "ab, cd ef", 20, 6, {ctrl_left, 'X', enter}, 0, "ab, Xcd ef"},
        {"word left inside a word", "ab, cd ef", 20, 8, {ctrl_left, 'X', enter}, 0, "ab, cd Xef"},
        {"word left twice",
         "ab, cd ef",
         20,
         7,
         {ctrl_left, ctrl_left, 'X', enter},
         0,
         "Xab, cd ef"},
        {"word left at 0", "ab", 20, 0, {ctrl_left, right, 'X', enter}, 0, "aXb"},
        {"keys without a command do nothing",
         "AB",
         20,
         1,
         {up, down, tab, f1, 2, 'X', enter},
         0,
         "AXB"},
        {"ctrl-p puts a control code in", "AB", 20, 2, {ctrl_p, 'a', enter}, 0, "AB\x01"},
        {"ctrl-p with an extended key: nothing", "AB", 20, 2, {ctrl_p, up, 'X', enter}, 0, "ABX"},
        {"a used-up script is Esc", "AB", 20, 2, {'X'}, 1, "AB"},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(k.what);
        std::string out;
        EXPECT_EQ(edit(k.initial, k.max, 30, k.cursor, k.keys, out), k.result);
        EXPECT_EQ(out, k.text);
        EXPECT_TRUE(keys.keys.empty());
    }
}

TEST_F(inp_line_test, enter_keeps_the_history_and_f3_brings_it_back_cut) {
    std::string out;
    EXPECT_EQ(edit("", 20, 20, 0, {'H', 'E', 'L', 'L', 'O', key::enter}, out), 0);
    EXPECT_STREQ(inp.history, "HELLO");
    EXPECT_EQ(edit("xy", 20, 20, 0, {'Q', key::esc}, out), 1);
    EXPECT_STREQ(inp.history, "HELLO");  // Esc keeps it
    EXPECT_EQ(edit("xy", 3, 20, 0, {key::f3, 'Z', key::enter}, out), 0);
    EXPECT_EQ(out, "HEZ");  // cut to the maximum, cursor on the last
    // Only the first 80 characters are kept.
    std::string longer(100, 'a');
    EXPECT_EQ(edit(longer.c_str(), 200, 20, 0, {key::enter}, out), 0);
    EXPECT_EQ(std::string(inp.history), std::string(80, 'a'));
}

TEST_F(inp_line_test, field_shows_fill_marks_and_scrolls) {
    std::vector<int16_t> typed;
    for (char c : std::string("ABCDEFGHIJK")) typed.push_back(c);
    keys.keys.assign(typed.begin(), typed.end());
    keys.keys.push_back(key::enter);
    win_goto(5, 3);
    char buf[64];
    // Show the field before the first key: the recorder sees each draw; check the last ones.
    ASSERT_EQ(inp_line(buf, "", 40, 10, 0, 0, 0x1E, 0x17), 0);
    EXPECT_STREQ(buf, "ABCDEFGHIJK");
    // The done display: from offset 0, blanks for the free positions, in the done colour.
    EXPECT_EQ(row_text(5, 3, 11), "ABCDEFGHIJ ");
    EXPECT_EQ(pf_alpha_cell(5, 3).attr, 0x17);
    EXPECT_EQ(pf_alpha_cell(5, 12).attr, 0x17);
    EXPECT_NE(pf_alpha_cell(5, 13).attr, 0x17);  // nothing past the field

    // While editing: the free positions are underscores, only as many as the text may take.
    keys = {};
    keys.keys = {key::esc};
    win_goto(7, 3);
    ASSERT_EQ(inp_line(buf, "AB", 4, 10, 0, 0, 0x1E, 0x17), 1);
    log.clear();
    keys.keys = {'x', 'y', 'z', 'w', key::end};
    // Run up to the keys, then stop with the used-up script's Esc: the screen holds the
    // done display, so read the edit display from the driver log instead.
    win_goto(9, 3);
    ASSERT_EQ(inp_line(buf, "", 30, 10, 0, 0, 0x1E, 0x17), 1);
    std::vector<std::string> drawn;
    for (const auto& l : log)
        if (l.driver == "AD" && l.in.fn == ad_fn::write_str && l.in.w[2] == 0x1E)
            drawn.push_back(l.text);
    ASSERT_GE(drawn.size(), 5u);
    EXPECT_EQ(drawn[0], std::string(10, '_'));
    EXPECT_EQ(drawn[1], "x_________");
    EXPECT_EQ(drawn[4], "xyzw______");
}

TEST_F(inp_line_test, the_view_follows_the_cursor) {
    // Width 10: ten characters show; the eleventh scrolls the view by one, Home shows the start.
    std::vector<int16_t> k;
    for (char c : std::string("ABCDEFGHIJK")) k.push_back(c);
    k.push_back(key::home);
    keys.keys.assign(k.begin(), k.end());
    log.clear();
    win_goto(5, 3);
    char buf[64];
    ASSERT_EQ(inp_line(buf, "", 40, 10, 0, 0, 0x1E, 0x17), 1);  // ends by the used-up script
    std::vector<std::string> drawn;
    std::vector<int> cursor_cols;
    for (const auto& l : log) {
        if (l.driver != "AD") continue;
        if (l.in.fn == ad_fn::write_str && l.in.w[2] == 0x1E) {
            drawn.push_back(l.text);
            cursor_cols.push_back(0);
        }
        // Where the cursor stands after a draw: the last placement before the next one.
        if (l.in.fn == ad_fn::set_cursor && !cursor_cols.empty()) cursor_cols.back() = l.in.w[1];
    }
    ASSERT_EQ(drawn.size(), 13u);       // start, eleven keys, Home
    EXPECT_EQ(drawn[8], "ABCDEFGH__");  // eight typed: the cursor on the text cursor
    EXPECT_EQ(cursor_cols[8], 3 + 8);
    EXPECT_EQ(drawn[9], "ABCDEFGHI_");  // nine: the cursor reaches the last visible position
    EXPECT_EQ(cursor_cols[9], 3 + 9);
    EXPECT_EQ(drawn[10], "BCDEFGHIJ_");  // ten: the view moves one along, the cursor stays
    EXPECT_EQ(drawn[11], "CDEFGHIJK_");  // eleven
    EXPECT_EQ(cursor_cols[11], 3 + 9);
    EXPECT_EQ(drawn[12], "ABCDEFGHIJ");  // Home shows the start again
    EXPECT_EQ(cursor_cols[12], 3);
}

TEST_F(inp_line_test, case_mode_folds_typed_letters_only) {
    std::string out;
    EXPECT_EQ(edit("abc", 20, 20, 3, {'x', 'Y', '1', key::enter}, out, 1), 0);
    EXPECT_EQ(out, "abcXY1");  // the initial text stays as it was
    EXPECT_EQ(edit("ABC", 20, 20, 3, {'x', 'Y', 0x8E, key::enter}, out, -1), 0);
    EXPECT_EQ(out, "ABCxy\x8E");
}

TEST_F(inp_line_test, room_to_the_right_is_never_below_zero) {
    // A framed window of 12 columns: interior 10; from column 5 the room is 12 - 5 - 1 - 2 = 4.
    ASSERT_EQ(win_open(0, "", 0x07, 1, 0x07, 0x07, 3, 10, 5, 12), 0);
    paint_pattern();
    const pf_cell last_col = pf_alpha_cell(5, 20);
    win_goto(2, 5);
    keys.keys = {'A', 'B', 'C', 'D', 'E', 'F', 'G', key::enter};
    char buf[64];
    ASSERT_EQ(inp_line(buf, "", 40, 20, 0, 0, 0x1E, 0x17), 0);
    EXPECT_STREQ(buf, "ABCDEFG");
    // Screen row 3 + 2 = 5, interior column 5 = screen column 10 + 5 = 15: five cells used.
    EXPECT_EQ(row_text(5, 15, 5), "ABCDE");
    EXPECT_EQ(pf_alpha_cell(5, 20).ch, last_col.ch);  // the last interior column stays free
    // At the last interior column the room is below 0: the field is one character wide
    // and never writes past the window.
    std::vector<pf_cell> frame;
    for (int r = 3; r <= 7; ++r) frame.push_back(pf_alpha_cell(r, 21));
    win_goto(2, 10);
    keys = {};
    keys.keys = {'X', 'Y', key::enter};
    ASSERT_EQ(inp_line(buf, "", 40, 20, 0, 0, 0x1E, 0x17), 0);
    EXPECT_STREQ(buf, "XY");
    EXPECT_EQ(row_text(5, 20, 1), "X");
    for (int r = 3; r <= 7; ++r) EXPECT_EQ(pf_alpha_cell(r, 21).ch, frame[size_t(r - 3)].ch) << r;
    EXPECT_EQ(win.count, 1);
}

TEST_F(inp_line_test, refusals_and_a_longer_initial_text) {
    std::string out;
    std::string t256(256, 'a');
    char buf[300] = "unchanged";
    keys.keys = {key::enter};
    EXPECT_EQ(inp_line(buf, "x", 256, 10, 0, 0, 0x1E, 0x17), 1);
    EXPECT_EQ(inp_line(buf, t256.c_str(), 255, 10, 0, 0, 0x1E, 0x17), 1);
    EXPECT_EQ(inp_line(buf, "x", 0, 10, 0, 0, 0x1E, 0x17), 1);
    EXPECT_STREQ(buf, "unchanged");
    EXPECT_EQ(keys.waits, 0);  // nothing shown, nothing read
    // An initial text longer than the maximum is cut to it: the buffer holds max + 1 bytes.
    char small[4] = {};
    keys.keys = {key::enter};
    EXPECT_EQ(inp_line(small, "ABCDEFG", 3, 10, 0, 0, 0x1E, 0x17), 0);
    EXPECT_STREQ(small, "ABC");
    // The same buffer as initial text and result.
    char same[16] = "HELLO";
    keys.keys = {key::end, 'S', key::enter};
    EXPECT_EQ(inp_line(same, same, 15, 10, 0, 0, 0x1E, 0x17), 0);
    EXPECT_STREQ(same, "HELLOS");
}

TEST(string_routines, insert_delete_find_and_tabs) {
    char t[32] = "ABCD";
    string_delete_char(t, 1);
    EXPECT_STREQ(t, "ACD");
    string_delete_char(t, 3);
    string_delete_char(t, -1);
    EXPECT_STREQ(t, "ACD");
    string_insert_char(t, 'X', 3);
    EXPECT_STREQ(t, "ACDX");
    string_insert_char(t, 'Y', 5);
    string_insert_char(t, 'Y', -1);
    EXPECT_STREQ(t, "ACDX");
    EXPECT_EQ(string_insert(t, "12", 0), t);
    EXPECT_STREQ(t, "12ACDX");
    string_insert(t, "", 1);
    string_insert(t, "zz", 7);
    EXPECT_STREQ(t, "12ACDX");
    string_delete(t, 1, 2);
    EXPECT_STREQ(t, "1CDX");
    string_delete(t, 2, 99);
    EXPECT_STREQ(t, "1C");
    string_delete(t, 0, 0);
    string_delete(t, 2, 1);
    EXPECT_STREQ(t, "1C");
    EXPECT_EQ(string_find("CD", "ABCDCD"), 2);
    EXPECT_EQ(string_find("x", "ABC"), -1);
    EXPECT_EQ(string_find("", "ABC"), 0);

    char d[32];
    string_expand_tabs(d, sizeof d, "\tX");
    EXPECT_STREQ(d, "        X");
    string_expand_tabs(d, sizeof d, "1234567\tX");
    EXPECT_STREQ(d, "1234567 X");  // at least one blank
    string_expand_tabs(d, sizeof d, "12345678\tX");
    EXPECT_EQ(std::string(d), std::string("12345678") + std::string(8, ' ') + "X");
    // Cut at the buffer: 4 bytes hold three characters.
    char small[4];
    string_expand_tabs(small, sizeof small, "\t\tAB");
    EXPECT_STREQ(small, "   ");
    string_expand_tabs(small, sizeof small, "ABCDEF");
    EXPECT_STREQ(small, "ABC");
}
