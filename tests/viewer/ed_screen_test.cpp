// The editor's screen on the memory presenter: the status line, scrolling, the horizontal
// offset, the block highlight, the prompt strip's questions, read-only mode and leaving.
#include "tests/viewer/ed_fixture.h"

namespace {

using lines = std::vector<std::string>;
using keys_t = std::vector<int16_t>;
constexpr int16_t K = key::ctrl_k, Q = key::ctrl_q;

TEST_F(ed_test, StatusLineAndScrolling) {
    set_text(numbered(40));
    keys_t down(22, key::down);
    EXPECT_EQ(run(down), 0);
    // The first wait: the status line above the text, the text from line 1 on screen row 2.
    EXPECT_NE(row_at(0, 1).find("Text viewer"), std::string::npos);
    EXPECT_EQ(row_at(0, 1).substr(22, 30), "Line = 1        Column = 1    ");
    EXPECT_EQ(row_at(0, 1).substr(59, 6), "Insert");
    EXPECT_EQ(row_at(0, 2).substr(0, 7), "line 1 ");
    // 21 steps down the cursor stands on window row 22; the 22nd scrolls by one row.
    EXPECT_EQ(row_at(21, 2).substr(0, 7), "line 1 ");
    EXPECT_EQ(row_at(22, 2).substr(0, 7), "line 2 ");
    EXPECT_EQ(row_at(22, 24).substr(0, 8), "line 24 ");
    EXPECT_EQ(ed.cur_row, 22);
    EXPECT_EQ(row_at(22, 1).substr(29, 4), "23  ");
}

TEST_F(ed_test, HorizontalOffset) {
    set_text({std::string(100, 'a') + std::string(28, 'b'), "short"});
    keys_t k = {key::end};
    EXPECT_EQ(run(k), 0);
    EXPECT_EQ(ed.offset, 49);
    EXPECT_EQ(ed.cur_col, 80);
    EXPECT_EQ(row_at(-1, 2).substr(0, 80), std::string(51, 'a') + std::string(28, 'b') + " ");
    // Back to column 48: the offset goes back to 0 and the cursor stands in window column 49.
    k = {key::end};
    k.insert(k.end(), 80, key::left);
    EXPECT_EQ(run(k), 0);
    EXPECT_EQ(ed.col, 48);
    EXPECT_EQ(ed.offset, 0);
    EXPECT_EQ(ed.cur_col, 49);
}

TEST_F(ed_test, BlockMarksAndHighlight) {
    cnf.colours.help[0] = 0x07;
    cnf.colours.help[1] = 0x70;
    set_text({"abcdefgh", "ijklmnop", "qrstuvwx"});
    // Start at (1, 2), end at (3, 3); then to the block start and end.
    keys_t k = {key::right, key::right, K, 'b', key::down, key::down, key::right, K, 'k', Q, 'b'};
    EXPECT_EQ(run(k), 0);
    EXPECT_EQ(ed.block_shown, 1);
    EXPECT_EQ(ed.line, 1);
    EXPECT_EQ(ed.col, 2);
    const int n = -1;
    EXPECT_EQ(attr_at(n, 2, 2), 0x07);  // 'b' before the start
    EXPECT_EQ(attr_at(n, 2, 3), 0x70);  // 'c' the first block character
    EXPECT_EQ(attr_at(n, 2, 8), 0x70);
    EXPECT_EQ(attr_at(n, 2, 9), 0x07);  // blanks after the text are never highlighted
    EXPECT_EQ(attr_at(n, 3, 1), 0x70);  // an inner line whole
    EXPECT_EQ(attr_at(n, 4, 3), 0x70);  // 's' the last block character
    EXPECT_EQ(attr_at(n, 4, 4), 0x07);
    // An end before the start leaves the block hidden; ^K H shows and hides a block.
    k = {key::down, K, 'b', key::up, K, 'k'};
    run(k);
    EXPECT_EQ(ed.block_shown, 0);
    k = {K, 'b', key::right, K, 'k', K, 'h'};
    run(k);
    EXPECT_EQ(ed.block_shown, 0);
}

TEST_F(ed_test, ProtocolViewerGeometryAndReadOnly) {
    ed.read_only = 1;
    ed.top = 6;
    ed.height = 19;
    set_text(numbered(30));
    keys_t k = {'x', key::enter, key::tab, key::del, key::backspace, 25, key::ins, key::pgdn};
    EXPECT_EQ(run(k), 0);
    EXPECT_EQ(text(), numbered(30));
    EXPECT_EQ(ed.line, 15);  // the page is 14 lines for height 19
    EXPECT_EQ(ed.insert, 0);
    EXPECT_NE(row_at(0, 5).find("Text viewer"), std::string::npos);
    EXPECT_NE(row_at(0, 5).find("ESC = Exit"), std::string::npos);
    EXPECT_EQ(row_at(0, 6).substr(0, 7), "line 1 ");
    EXPECT_EQ(row_at(0, 24).substr(0, 8), "line 19 ");
    // ^K X leaves and hands the text over.
    EXPECT_EQ(run({K, 'x'}), 1);
}

struct leave_case {
    const char* name;
    keys_t keys;
    int16_t result;
    int16_t strip_message;  // 82 or 152: the question asked, 0 none
};

TEST_F(ed_test, LeavingAndQuestions) {
    // The product's letters may be upper case: key and letters are both folded.
    box.answer_letters[0] = 'N';
    box.answer_letters[1] = 'Y';
    const leave_case cases[] = {
        {"Esc without a change", {key::esc}, 0, 0},
        {"Esc after a change, Enter ignored, yes", {'a', key::esc, key::enter, 'q', 'y'}, 1, 152},
        {"Esc after a change, no", {'a', key::esc, 'N'}, 0, 152},
        {"Esc after a change, Esc goes on, then ^K Q yes",
         {'a', key::esc, key::esc, K, 'q', 'y'},
         0,
         82},
        {"backspace at the start still marks the text changed",
         {key::backspace, key::esc, 'y'},
         1,
         152},
        {"^K X", {K, 'x'}, 1, 0},
        {"F1 re-enters the loop", {key::f1, key::esc}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_text({"text"});
        EXPECT_EQ(run(c.keys), c.result);
        EXPECT_EQ(script.after_end, 0);  // left by the script's own keys
        if (c.strip_message == 152) {
            EXPECT_TRUE(shown(24, "The text was changed."));
            EXPECT_TRUE(shown(25, "Keep the changes? (n/y)"));
        }
        if (c.strip_message == 82) {
            EXPECT_TRUE(shown(25, "Leave without keeping the changes? (n/y)"));
        }
    }
}

TEST_F(ed_test, EnterFailureShowsMessage) {
    set_text({"abc", "def"});
    ed.max_lines = 2;
    EXPECT_EQ(run({key::right, key::enter, key::esc, key::esc, 'n'}), 0);
    EXPECT_EQ(text(), (lines{"abc", "def"}));
    EXPECT_TRUE(shown(24, "The text is full"));
    EXPECT_TRUE(shown(25, "Press Esc to go on"));
}

}  // namespace
