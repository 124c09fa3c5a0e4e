// The editor's command loop on the memory screen: movement, paging, words, typing, Enter,
// Tab, the deletions, joining, the insert toggle, leaving and its questions, read-only mode.
#include "tests/viewer/ed_fixture.h"

namespace {

using lines = std::vector<std::string>;
using keys_t = std::vector<int16_t>;
// First key of the two-key commands. The tables follow it with 'd' or 's' to go to the line's end
// or start, and with 'y' or 'h' to delete up to the end or the start.
constexpr int16_t Q = key::ctrl_q;
constexpr int16_t ctrl_t = 20;  // delete the word right of the cursor

// Lines count from 1 and columns from 0, so a column equal to the line's length stands just behind
// its last character.
struct move_case {
    const char* name;
    lines text;
    int16_t start_line;
    keys_t keys;
    int16_t line, col;
};

TEST_F(ed_test, MovementTable) {
    const lines twenty = numbered(20);
    // End puts the cursor at column 60, Down cuts that to 40, and Up stays at 40 because the wider
    // column is not remembered.
    const lines short_long = {std::string(60, 'a'), std::string(40, 'b'), std::string(60, 'c')};
    const move_case cases[] = {
        {"down keeps the column, limited", short_long, 1, {key::end, key::down}, 2, 40},
        {"up again stays at 40", short_long, 1, {key::end, key::down, key::up}, 1, 40},
        {"right at a line's end goes on to the next",
         {"ab", "cd"},
         1,
         {key::right, key::right, key::right},
         2,
         0},
        {"left at column 0 goes to the end above", {"ab", "cd"}, 2, {key::left}, 1, 2},
        {"end, home", {"abcdef"}, 1, {key::end, key::home, key::right}, 1, 1},
        {"page down limited to the last line", twenty, 10, {key::pgdn}, 20, 0},
        {"page up by 17", numbered(40), 30, {key::pgup}, 13, 0},
        {"text end and start", twenty, 5, {key::ctrl_pgdn}, 20, 7},
        {"text start", twenty, 5, {key::right, key::ctrl_pgup}, 1, 0},
        {"window bottom", numbered(40), 1, {key::ctrl_end}, 22, 0},
        {"window top", numbered(40), 1, {key::ctrl_end, key::ctrl_home}, 1, 0},
        {"word right over a blank", {"abc def"}, 1, {key::ctrl_right}, 1, 4},
        {"word left from the f", {"abc def"}, 1, {key::end, key::left, key::ctrl_left}, 1, 4},
        {"word right over punctuation", {"a.b"}, 1, {key::ctrl_right}, 1, 2},
        {"word right to the next line", {"abc", "  def"}, 1, {key::ctrl_right}, 2, 2},
        {"^W with line 1 on top does nothing", numbered(40), 1, {23}, 1, 0},
        {"^Z on row 1 takes the next line", numbered(40), 1, {key::ctrl_z}, 2, 0},
        {"^Z keeps the cursor on its line", numbered(40), 3, {key::ctrl_z}, 3, 0},
        {"^Z with the last line shown does nothing", numbered(5), 1, {key::ctrl_z}, 1, 0},
        {"^W after ^Z: the cursor follows its line down", numbered(40), 1, {key::ctrl_z, 23}, 2, 0},
        {"two-key home and end", {"abcdef"}, 1, {Q, 'd', Q, 's', key::right}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_text(c.text);
        // run() sets the line but not the column, so each case has to start from column 0 by
        // itself.
        ed.col = 0;
        // Once the keys are used up the script sends Esc, which leaves an unchanged text at once
        // with 0.
        EXPECT_EQ(run(c.keys, c.start_line), 0);
        EXPECT_EQ(ed.line, c.line);
        EXPECT_EQ(ed.col, c.col);
        EXPECT_EQ(ed.modified, 0);
    }
}

struct edit_case {
    const char* name;
    lines text;
    keys_t keys;
    lines after;
    int16_t line, col;
};

TEST_F(ed_test, EditingTable) {
    // One character below the limit of 128, and exactly at it.
    const std::string l127(127, 'x'), l128(128, 'x');
    // Tab stops lie every 8 columns: from column 5 it inserts 3 blanks, from column 8 a full 8.
    // With 125 characters, 8 more would make 133, so the line stays as it is. Joining 100 and 50
    // characters moves 28 up and leaves 22 below, with the cursor still at 100.
    const edit_case cases[] = {
        {"typing inserts", {"ac"}, {key::right, 'b'}, {"abc"}, 1, 2},
        {"overwrite after Ins", {"abc"}, {key::ins, 'X', 'Y'}, {"XYc"}, 1, 2},
        {"the 128th character goes on to a new line",
         {l127},
         {key::end, 'y'},
         {l127 + "y", ""},
         2,
         0},
        {"a full line refuses typing", {l128}, {'z'}, {l128}, 1, 0},
        {"Enter splits",
         {"abcdef"},
         {key::right, key::right, key::right, key::enter},
         {"abc", "def"},
         2,
         0},
        {"Enter in overwrite mode moves down",
         {"ab", "cd"},
         {key::ins, key::right, key::enter},
         {"ab", "cd"},
         2,
         0},
        {"Tab at column 5",
         {"abcdefg"},
         {key::end, key::left, key::left, key::tab},
         {"abcde   fg"},
         1,
         8},
        {"Tab at column 8 inserts 8",
         {"abcdefgh"},
         {key::end, key::tab},
         {"abcdefgh        "},
         1,
         16},
        {"Tab that does not fit",
         {std::string(125, 'x')},
         {key::tab},
         {std::string(125, 'x')},
         1,
         0},
        {"Del", {"abc"}, {key::del}, {"bc"}, 1, 0},
        {"Del at the end joins", {"ab", "cd"}, {key::end, key::del}, {"abcd"}, 1, 2},
        {"Del joining too long fills the first line",
         {std::string(100, 'a'), std::string(50, 'b')},
         {key::end, key::del},
         {std::string(100, 'a') + std::string(28, 'b'), std::string(22, 'b')},
         1,
         100},
        {"Backspace", {"abc"}, {key::end, key::backspace}, {"ab"}, 1, 2},
        {"Backspace at column 0 joins", {"ab", "cd"}, {key::down, key::backspace}, {"abcd"}, 1, 2},
        {"delete word", {"abc def"}, {ctrl_t}, {"def"}, 1, 0},
        {"delete line", {"a", "b", "c"}, {key::ctrl_y}, {"b", "c"}, 1, 0},
        {"delete the only line", {"abc"}, {key::ctrl_y}, {""}, 1, 0},
        {"delete to the end", {"abcdef"}, {key::right, key::right, Q, 'y'}, {"ab"}, 1, 2},
        {"delete to the start", {"abcdef"}, {key::right, key::right, Q, 'h'}, {"cdef"}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_text(c.text);
        ed.col = 0;
        // The insert flag outlives run(), so a case that pressed Ins must not hand overwrite mode
        // to the next one.
        ed.insert = 1;
        // The result is not compared, since it depends on whether the text changed. After a change
        // the script's first Esc only raises the question, its second Esc goes back to the text,
        // and ^K X then leaves.
        run(c.keys);
        // Comparing the whole text also catches damage to lines the command should not touch.
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(ed.line, c.line);
        EXPECT_EQ(ed.col, c.col);
    }
}

}  // namespace
