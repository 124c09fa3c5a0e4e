// The editor's line store: inserting, re-flowing, appending and removing lines, block marks.
#include "tests/viewer/txt_fixture.h"

namespace {

using lines = std::vector<std::string>;

TEST_F(txt_test, InitDefaultsAndFreeing) {
    EXPECT_EQ(ed.max_len, 128);
    EXPECT_EQ(ed.top, 2);
    EXPECT_EQ(ed.height, 23);
    EXPECT_EQ(ed.max_lines, 2000);
    EXPECT_EQ(ed.change_col, -1);
    EXPECT_EQ(ed.insert, 1);
    set_text({"a", "b"});
    ed.line = 2;
    ed.blk_start_line = 1;
    txt_free_lines(&ed);
    EXPECT_EQ(ed.count, 0);
    EXPECT_EQ(ed.line, 0);
    EXPECT_EQ(ed.blk_start_line, 0);
    // No memory for the table.
    ed_record other;
    txt_init(&other);
    mem.fail_after = 0;
    EXPECT_EQ(txt_alloc_lines(&other), 1);
}

TEST_F(txt_test, InsertLineLimitsAndMarks) {
    set_text({"one", "two"});
    ed.blk_start_line = 2;
    ed.blk_end_line = 0;
    EXPECT_EQ(txt_insert_line(&ed, 3, "three"), 0);  // count + 1 appends
    EXPECT_EQ(txt_insert_line(&ed, 5, "x"), 16);     // count + 2 refused
    EXPECT_EQ(txt_insert_line(&ed, 0, "x"), 16);
    EXPECT_EQ(txt_insert_line(&ed, 2, std::string(200, 'z').c_str()), 0);  // cut to 128
    EXPECT_EQ(text(), (lines{"one", std::string(128, 'z'), "two", "three"}));
    EXPECT_EQ(ed.blk_start_line, 3);  // the mark follows its line
    EXPECT_EQ(ed.blk_end_line, 0);    // an unset mark stays unset
    mem.fail_after = 0;
    EXPECT_EQ(txt_insert_line(&ed, 1, "x"), 1);
    EXPECT_EQ(ed.count, 4);
    // A full table refuses and changes nothing.
    mem = {};
    ed.max_lines = 4;
    EXPECT_EQ(txt_insert_line(&ed, 1, "x"), 16);
    EXPECT_EQ(ed.count, 4);
}

TEST_F(txt_test, DeleteLineClampsAndMovesMarks) {
    set_text({"a", "b", "c", "d"});
    EXPECT_EQ(txt_delete_line(&ed, 0), 1);
    EXPECT_EQ(txt_delete_line(&ed, 5), 4);
    EXPECT_EQ(ed.count, 4);
    ed.blk_start_line = 2;
    ed.blk_start_col = 1;
    ed.blk_end_line = 4;
    ed.blk_end_col = 1;
    EXPECT_EQ(txt_delete_line(&ed, 2), 4);
    EXPECT_EQ(text(), (lines{"a", "c", "d"}));
    EXPECT_EQ(ed.blk_start_line, 2);  // a mark on the removed line keeps its number, column 0
    EXPECT_EQ(ed.blk_start_col, 0);
    EXPECT_EQ(ed.blk_end_line, 3);  // a later mark moves up
    EXPECT_EQ(ed.blk_end_col, 1);
    // Restricted mode leaves the marks where they are.
    ed.restricted = 1;
    EXPECT_EQ(txt_delete_line(&ed, 1), 3);
    EXPECT_EQ(ed.blk_end_line, 3);
}

struct insert_case {
    const char* name;
    lines before;
    int16_t line, col, brk;
    std::string text;
    int16_t code;
    lines after;
    int16_t last_line;
};

TEST_F(txt_test, InsertTextReflowTable) {
    const std::string l128(128, 'x');
    const insert_case cases[] = {
        {"plain", {"abcdef"}, 1, 3, 0, "XY", 0, {"abcXYdef"}, 1},
        {"break in the middle", {"abcdef"}, 1, 3, 1, "XY", 0, {"abcXY", "def"}, 2},
        {"break at the end adds an empty line",
         {"abc", "z"},
         1,
         3,
         1,
         "XY",
         0,
         {"abcXY", "", "z"},
         2},
        {"break at column 0 with no text", {"abc"}, 1, 0, 1, "", 0, {"", "abc"}, 2},
        {"too long wraps",
         {"ab"},
         1,
         1,
         0,
         std::string(130, 'y'),
         0,
         {"a" + std::string(127, 'y'), "yyyb"},
         2},
        {"wrap then break",
         {"ab"},
         1,
         1,
         1,
         std::string(130, 'y'),
         0,
         {"a" + std::string(127, 'y'), "yyy", "b"},
         3},
        {"column past the end", {"abc"}, 1, 4, 0, "X", 16, {"abc"}, 1},
        {"line out of range", {"abc"}, 2, 0, 0, "X", 16, {"abc"}, 2},
        {"full line plus one", {l128}, 1, 128, 0, "Q", 0, {l128, "Q"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_text(c.before);
        int16_t line = c.line;
        EXPECT_EQ(txt_insert_text(&ed, &line, c.col, c.brk, c.text.c_str()), c.code);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(line, c.last_line);
    }
}

// Every insertion decides its own split: a break in one call leaves no extra empty line in the
// next one.
TEST_F(txt_test, ForcedSplitIsPerInsertion) {
    set_text({"abc"});
    int16_t line = 1;
    ASSERT_EQ(txt_insert_text(&ed, &line, 3, 1, "X"), 0);
    EXPECT_EQ(text(), (lines{"abcX", ""}));
    line = 1;
    ASSERT_EQ(txt_insert_text(&ed, &line, 0, 0, "Y"), 0);
    EXPECT_EQ(text(), (lines{"YabcX", ""}));
    EXPECT_EQ(line, 1);
}

// A re-flow that the table cannot take changes nothing: the text after the insertion point is
// never lost.
TEST_F(txt_test, InsertTextIntoFullTableKeepsLine) {
    set_text({"abcdef", "z"});
    ed.max_lines = 2;
    int16_t line = 1;
    EXPECT_EQ(txt_insert_text(&ed, &line, 3, 1, "XY"), 16);
    EXPECT_EQ(text(), (lines{"abcdef", "z"}));
    EXPECT_EQ(txt_insert_text(&ed, &line, 3, 0, "XY"), 0);  // no new line needed
    EXPECT_EQ(text(), (lines{"abcXYdef", "z"}));
}

TEST_F(txt_test, AppendWrapsLongText) {
    EXPECT_EQ(txt_append(&ed, "short"), 0);
    EXPECT_EQ(txt_append(&ed, std::string(300, 'a').c_str()), 0);
    EXPECT_EQ(text(),
              (lines{"short", std::string(128, 'a'), std::string(128, 'a'), std::string(44, 'a')}));
}

}  // namespace
