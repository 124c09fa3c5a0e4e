// The editor's block, file, search and print commands on the memory screen.
#include <cstdlib>

#include "drivers/ui.h"
#include "files/fname.h"
#include "files/path.h"
#include "platform/exits.h"
#include "platform/pf_dig.h"
#include "platform/pf_drivers.h"
#include "tests/support/temp_drive.h"
#include "tests/viewer/ed_fixture.h"

namespace {

using lines = std::vector<std::string>;
using keys_t = std::vector<int16_t>;
constexpr int16_t K = key::ctrl_k, Q = key::ctrl_q;
constexpr int16_t ctrl_l = 12;  // repeat the last search

keys_t typed(const std::string& s) { return keys_t(s.begin(), s.end()); }
keys_t operator+(keys_t a, const keys_t& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
keys_t repeat(int16_t k, int n) { return keys_t(static_cast<size_t>(n), k); }

struct block_case {
    const char* name;
    lines text;
    keys_t keys;
    lines after;
    int16_t line, col;  // the cursor afterwards
};

TEST_F(ed_test, BlockTable) {
    const keys_t mark_3_6 =
        repeat(key::right, 3) + keys_t{K, 'b'} + repeat(key::right, 3) + keys_t{K, 'k'};
    const keys_t emptied =
        repeat(key::right, 3) + keys_t{K, 'b', key::right, K, 'k', key::backspace, 'X'};
    const block_case cases[] = {
        {"copy a one-line block onto its start",
         {"abcXYZdef"},
         mark_3_6 + repeat(key::left, 3) + keys_t{K, 'c'},
         {"abcXYZXYZdef"},
         1,
         3},
        {"move a one-line block onto its start",
         {"abcXYZdef"},
         mark_3_6 + repeat(key::left, 3) + keys_t{K, 'v'},
         {"abcXYZdef"},
         1,
         3},
        {"move columns 10 to 12 to column 2",
         {"0123456789ABCdef"},
         repeat(key::right, 10) + keys_t{K, 'b'} + repeat(key::right, 3) +
             keys_t{K, 'k', key::home, key::right, key::right, K, 'v'},
         {"01ABC23456789def"},
         1,
         2},
        {"copy with the cursor inside does nothing",
         {"abcXYZdef"},
         mark_3_6 + keys_t{key::left, K, 'c'},
         {"abcXYZdef"},
         1,
         5},
        {"copy two lines to another line",
         {"abcd", "efgh", "ij"},
         keys_t{key::right, K, 'b', key::down, key::right, K, 'k', key::down, key::end, K, 'c'},
         {"abcd", "efgh", "ijbcd", "ef"},
         3,
         2},
        {"move two lines to the end",
         {"abcd", "efgh", "ij"},
         keys_t{key::right, K, 'b', key::down, key::right, K, 'k', key::down, key::end, K, 'v'},
         {"agh", "ijbcd", "ef"},
         2,
         2},
        {"delete a block over three lines",
         {"0123456789AB", "inner", "wxyz"},
         keys_t{key::right, key::right, K, 'b', key::down, key::down, key::right, K, 'k', K, 'y'},
         {"01z"},
         1,
         2},
        // Its one character deleted and a letter typed where both marks stand, the block ends
        // before it starts: it is empty, and its commands leave the text alone.
        {"an emptied block deletes nothing",
         {"abcdefgh"},
         emptied + keys_t{K, 'y'},
         {"abcXefgh"},
         1,
         4},
        {"an emptied block moves nothing",
         {"abcdefgh"},
         emptied + keys_t{K, 'v'},
         {"abcXefgh"},
         1,
         4},
        {"an emptied block copies nothing",
         {"abcdefgh"},
         emptied + keys_t{K, 'c'},
         {"abcXefgh"},
         1,
         4},
        {"a block shown with its end on an earlier line deletes nothing",
         {"abcd", "efgh"},
         keys_t{key::right, K, 'k', key::down, K, 'b', K, 'h', K, 'y'},
         {"abcd", "efgh"},
         2,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_text(c.text);
        ed.col = 0;
        run(c.keys);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(ed.line, c.line);
        EXPECT_EQ(ed.col, c.col);
    }
}

// Deleting a block from (5, 10) to (7, 4) with the cursor at (7, 6) leaves it at (5, 12).
TEST_F(ed_test, BlockDeleteMovesCursor) {
    lines t = numbered(8);
    t[4] = "0123456789abcdef";
    t[6] = "ABCDEFGH";
    set_text(t);
    ed.col = 0;
    keys_t k = repeat(key::down, 4) + repeat(key::right, 10) + keys_t{K, 'b'} +
               repeat(key::down, 2) + keys_t{key::home} + repeat(key::right, 4) +
               keys_t{K, 'k', key::right, key::right, K, 'y'};
    run(k);
    EXPECT_EQ(ed.line, 5);
    EXPECT_EQ(ed.col, 12);
    EXPECT_EQ(txt_line(&ed, 5), std::string("0123456789EFGH"));
    EXPECT_EQ(ed.count, 6);
}

struct search_case {
    const char* name;
    lines text;
    keys_t before;  // keys before ^Q F / ^Q A
    bool replace;
    std::string find, replacement, options;
    lines after;
    int16_t line, col;
    keys_t answers = {};  // to the replacement questions
};

TEST_F(ed_test, SearchTable) {
    const lines abc = {"xx abc abc", "ABC abc", "end"};
    const search_case cases[] = {
        {"once forwards", abc, {}, false, "abc", "", "", abc, 1, 6},
        {"option 2", abc, {}, false, "abc", "", "2", abc, 1, 10},
        {"backwards finds the nearest on the cursor line first",
         abc,
         {key::end},
         false,
         "abc",
         "",
         "b",
         abc,
         1,
         7},
        {"backwards: the nearest of overlapping hits",
         {"aaax"},
         {key::end},
         false,
         "aa",
         "",
         "b",
         {"aaax"},
         1,
         1},
        {"backwards over a line", abc, {key::down, key::right}, false, "abc", "", "b", abc, 1, 7},
        {"whole text ignoring case ends behind the last hit",
         abc,
         {},
         false,
         "abc",
         "",
         "gu",
         abc,
         2,
         7},
        {"not found leaves the cursor", abc, {key::right}, false, "zzz", "", "", abc, 1, 1},
        {"replace every a by aa without questions",
         {"a b a", "aa"},
         {},
         true,
         "a",
         "aa",
         "gn",
         {"aa b aa", "aaaa"},
         2,
         4},
        {"replace asks; n leaves, y replaces",
         {"a a"},
         {},
         true,
         "a",
         "X",
         "2",
         {"X a"},
         1,
         3,
         {'y', 'n'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_text(c.text);
        ed.col = 0;
        ed.search = ed.replacement = ed.options = "";
        keys_t k = c.before + keys_t{Q, static_cast<int16_t>(c.replace ? 'a' : 'f')} +
                   typed(c.find) + keys_t{key::enter};
        if (c.replace) k = k + typed(c.replacement) + keys_t{key::enter};
        k = k + typed(c.options) + keys_t{key::enter};
        k = k + c.answers;
        run(k);
        EXPECT_EQ(text(), c.after);
        EXPECT_EQ(ed.line, c.line);
        EXPECT_EQ(ed.col, c.col);
        EXPECT_EQ(ed.options, c.options);
    }
}

TEST_F(ed_test, RepeatAndEmptySearch) {
    set_text({"ab ab ab"});
    ed.col = 0;
    run({ctrl_l});  // an empty search text: nothing
    EXPECT_EQ(ed.col, 0);
    EXPECT_FALSE(shown(24, "Not found"));
    run(keys_t{Q, 'f'} + typed("ab") + keys_t{key::enter, key::enter, ctrl_l});
    EXPECT_EQ(ed.col, 5);
    EXPECT_EQ(ed.search, "ab");
    // Esc in the options cancels.
    run(keys_t{Q, 'f', key::enter, key::esc});
    EXPECT_TRUE(shown(24, "Cancelled"));
}

// A replacement that the full text cannot take leaves the line as it was and stops.
TEST_F(ed_test, ReplacementThatDoesNotFitStops) {
    set_text({std::string(127, 'x') + "a", "a"});
    ed.max_lines = 2;
    ed.col = 0;
    run(keys_t{Q, 'a'} + typed("a") + keys_t{key::enter} + typed("bb") + keys_t{key::enter} +
        typed("gn") + keys_t{key::enter});
    EXPECT_EQ(text(), (lines{std::string(127, 'x') + "a", "a"}));
    EXPECT_TRUE(shown(24, "The text is full"));
}

// Without a file-name prompt set by the program, a file-name question counts as cancelled.
TEST_F(ed_test, FileCommandsWithoutNamePrompt) {
    set_text({"abc"});
    run({K, 'r'});
    EXPECT_TRUE(shown(24, "Cancelled"));
    EXPECT_EQ(text(), (lines{"abc"}));
}

class ed_files_test : public ed_test {
protected:
    temp_drive t{'T', true};
    void SetUp() override {
        ed_test::SetUp();
        path_lib = {};
        path_lib.start_dir = "T:\\";
        ui = {};
        ed_hook.name_prompt = fname_prompt;
    }
    void TearDown() override {
        unsetenv("PV_PRINTER");
        ed_test::TearDown();
    }
};

TEST_F(ed_files_test, WriteBlockReadFileSave) {
    set_text({"0123456789", "second"});
    ed.col = 0;
    keys_t k = repeat(key::right, 3) + keys_t{K, 'b'} + repeat(key::right, 4) +
               keys_t{K, 'k', K, 'w'} + typed("T:\\BLK.TXT") + keys_t{key::enter};
    run(k);
    EXPECT_EQ(t.read("BLK.TXT"), "3456");
    // Read it in at the start of line 2.
    ed.col = 0;
    run(keys_t{key::down, K, 'r'} + typed("T:\\BLK.TXT") + keys_t{key::enter});
    EXPECT_EQ(text(), (lines{"0123456789", "3456second"}));
    // Write without a block: message 264.
    run({K, 'w'});
    EXPECT_TRUE(shown(24, "No block is marked"));
    // Save under the record's name without a question; an emptied text is saved as empty.
    ed.file_name = "T:\\SAVED.TXT";
    t.write("SAVED.TXT", "old");
    run({K, 's'});
    EXPECT_EQ(t.read("SAVED.TXT"), "0123456789\r\n3456second");
    set_text({""});
    run({K, 's'});
    EXPECT_EQ(t.read("SAVED.TXT"), "");
    // Read-only: no save.
    ed.read_only = 1;
    set_text({"x"});
    run({K, 's'});
    EXPECT_EQ(t.read("SAVED.TXT"), "");
}

TEST_F(ed_files_test, PrintPagesWithScriptLastingThrough) {
    t.write("printer.out", "");
    setenv("PV_PRINTER", t.host_path("printer.out").c_str(), 1);
    set_text(numbered(130));
    // Keys that wait while the text is printed are dropped: the three Down keys move nothing.
    run({K, 'p', 'y', key::down, key::down, key::down});
    std::string expect;
    for (int i = 1; i <= 130; ++i) {
        if (i == 65 || i == 129) expect += "\f";
        expect += "line " + std::to_string(i) + "\r\n";
    }
    expect += "\f\x1A";
    EXPECT_EQ(t.read("printer.out"), expect);
    EXPECT_EQ(ed.line, 1);
    // A page length of 1 or less falls back to 65.
    t.write("printer.out", "");
    ui.prn_lines = 1;
    run({K, 'p', 'y'});
    EXPECT_EQ(t.read("printer.out"), expect);
}

// Keys pressed while a long text prints: every waiting key is read, so a key pressed before
// Esc does not hide it, and the print stops where the Esc came.
TEST_F(ed_files_test, PrintStopsOnAnEscBehindAnotherKey) {
    t.write("printer.out", "");
    setenv("PV_PRINTER", t.host_path("printer.out").c_str(), 1);
    set_text(numbered(2000));
    script.quiet_checks = 500;
    run({K, 'p', 'y', key::down, key::esc, 'y'});
    const std::string out = t.read("printer.out");
    EXPECT_EQ(out.substr(0, 8), "line 1\r\n");
    EXPECT_EQ(out.find("line 501\r\n"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 2), "\f\x1A");
    EXPECT_EQ(ed.line, 1);  // the Down went with the print
    EXPECT_LT(script.checks, 600);
}

// Through the platform's digitizer and a key script, whose keys all wait from the start: the
// Down before the Esc is dropped and the Esc stops the print before its first line; the keys
// after the answer reach the editor. A script used up during a print is no Esc: the whole
// text is printed.
TEST_F(ed_files_test, PrintWithThePlatformKeyScript) {
    t.write("printer.out", "");
    setenv("PV_PRINTER", t.host_path("printer.out").c_str(), 1);
    pf_dig = {};
    drv.slots[drv_dg].call = {pf_dig_entry, nullptr};
    std::string err;
    ASSERT_TRUE(pf_dig_set_script("C-k p y Down Esc y Down C-k x", err)) << err;
    set_text(numbered(130));
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(t.read("printer.out"), "\f\x1A");
    EXPECT_EQ(ed.line, 2);

    t.write("printer.out", "");
    ASSERT_TRUE(pf_dig_set_script("C-k p y", err)) << err;
    set_text(numbered(2000));
    try {
        run({});
    } catch (const program_exit&) {
        // The used-up script's Esc answers end the editor afterwards.
    }
    const std::string out = t.read("printer.out");
    EXPECT_NE(out.find("line 2000\r\n\f\x1A"), std::string::npos);
    pf_drivers_reset();
}

TEST_F(ed_files_test, PrintEscAndRefusals) {
    t.write("printer.out", "");
    setenv("PV_PRINTER", t.host_path("printer.out").c_str(), 1);
    set_text(numbered(3));
    // Esc answered no goes on; answered yes ends at once with the form feed and Ctrl-Z.
    run({K, 'p', 'y', key::esc, 'n'});
    EXPECT_EQ(t.read("printer.out"), "line 1\r\nline 2\r\nline 3\r\n\f\x1A");
    t.write("printer.out", "");
    run({K, 'p', 'y', key::esc, 'y'});
    EXPECT_EQ(t.read("printer.out"), "\f\x1A");
    // Not asked to print: nothing.
    t.write("printer.out", "");
    run({K, 'p', 'n'});
    EXPECT_EQ(t.read("printer.out"), "");
    // A regular file is never opened as the printer, so it is never emptied.
    t.write("NOTPRN.TXT", "keep");
    ui.printer = "T:\\NOTPRN.TXT";
    run({K, 'p', 'y'});
    EXPECT_EQ(t.read("NOTPRN.TXT"), "keep");
    EXPECT_TRUE(shown(24, "The printer cannot be opened"));
    // A printer that fails its writes is reported.
    ui.printer = "PRN";
    setenv("PV_PRINTER", "/dev/full", 1);
    run({K, 'p', 'y'});
    EXPECT_TRUE(shown(24, "Read or write error"));
}

}  // namespace
