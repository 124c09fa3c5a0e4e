// The rewrite of the configuration file's colour lines, against golden files: what is kept and
// dropped, long lines, line ends, 16-bit words, twice in a row, no file, and failures that
// leave the file as it was.
#include "tests/setup/setup_fixture.h"

namespace {

using ColWriteCnf = setup_test;

// Each case: the old POMVEL.cnf (read by the configuration reader first, as colset does at
// start), the rewrite, then the new .cnf and the .old compared byte for byte.
TEST_F(ColWriteCnf, RewritesAgainstGoldenFiles) {
    for (const char* name : {"comments", "long_line", "crlf", "no_final_lf", "ffff"}) {
        SCOPED_TRACE(name);
        SetUp();
        const std::string base = std::string("cnf/") + name;
        t->write("POMVEL.cnf", golden(base + ".in"));
        cnf_read();
        col.changed = 1;
        EXPECT_EQ(col_write_cnf(), 0);
        EXPECT_EQ(t->read("POMVEL.cnf"), golden(base + ".cnf"));
        EXPECT_EQ(t->read("POMVEL.old"), golden(base + ".old"));
        EXPECT_EQ(listing(), (std::vector<std::string>{"POMVEL.cnf",
                                                       "POMVEL.old"}));  // no temporary file left
        EXPECT_EQ(col.changed, 0);
        TearDown();
    }
}

TEST_F(ColWriteCnf, TwiceInARowLeavesOneBlockOfColourLinesAndTheFileBeforeTheSession) {
    t->write("POMVEL.cnf", golden("cnf/twice.in"));
    t->write("POMVEL.old", "an older backup\n");
    cnf_read();
    ASSERT_EQ(col_write_cnf(), 0);
    ASSERT_EQ(col_write_cnf(), 0);
    EXPECT_EQ(t->read("POMVEL.cnf"), golden("cnf/twice.cnf"));
    // The second save of the session keeps the backup of the first.
    EXPECT_EQ(t->read("POMVEL.old"), golden("cnf/twice.in"));
    // A new session's first save backs up what the last one left.
    col = {};
    ASSERT_EQ(col_write_cnf(), 0);
    EXPECT_EQ(t->read("POMVEL.old"), golden("cnf/twice.cnf"));
}

TEST_F(ColWriteCnf, WithoutAConfigurationFileTheColourLinesStandAlone) {
    cnf.set_current = 2;
    ASSERT_EQ(col_write_cnf(), 0);
    EXPECT_EQ(t->read("POMVEL.cnf"), golden("cnf/no_cnf.cnf"));
    EXPECT_EQ(listing(), std::vector<std::string>{"POMVEL.cnf"});
    EXPECT_EQ(cnf.set_current, 0);  // set 0 is current after the mask lines
}

// Failures: the result says so, the configuration file keeps its bytes, no temporary file is
// left, and the colours still count as unsaved.
TEST_F(ColWriteCnf, AFailureLeavesTheConfigurationFileAsItWas) {
    const std::string old_text = golden("cnf/comments.in");
    struct {
        const char* what;
        int16_t result;
        void (*arrange)(temp_drive&);
    } cases[] = {
        // The new file cannot take the configuration file's place.
        {"read-only .cnf", 5,
         [](temp_drive& d) { chmod(d.host_path("POMVEL.cnf").c_str(), 0444); }},
        // An .old that cannot be deleted (a directory of that name).
        {".old not deletable", 5, [](temp_drive& d) { d.mkdir("POMVEL.old"); }},
        // The file does not open: nothing is written through it, and no new file replaces it.
        {"drive failing", 4, [](temp_drive& d) { dos_fail_drive(d.drive(), true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        t->write("POMVEL.cnf", old_text);
        cnf_read();
        cnf.colours.err_row[0] = 0x4E;
        col.changed = 1;
        c.arrange(*t);
        EXPECT_EQ(col_write_cnf(), c.result);
        dos_fail_drive(t->drive(), false);
        EXPECT_EQ(t->read("POMVEL.cnf"), old_text);
        for (const std::string& n : listing()) EXPECT_EQ(n.find('$'), std::string::npos) << n;
        EXPECT_EQ(col.changed, 1);
        TearDown();
    }
}

TEST_F(ColWriteCnf, KeptAndDroppedLines) {
    struct {
        const char* line;
        bool kept;
    } cases[] = {
        {"ALFA 7 1", true},
        {"GRAFIC 200 640 ; for the status line",
         true},  // a keyword line, whatever its comment says
        {"  rcb 1 10000 ; msk", true},
        {"EDIT 0x07 0x70 0x0f ; help", true},
        {"; an error in the last release", false},  // a comment naming a colour keyword
        {"ALFAX 1 ; msk", false},                   // not a keyword the reader acts on
        {"STATUS 1", false},
        {"; nothing to see", true},
        {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(col_cnf_keeps(c.line), c.kept) << c.line;
}

// A NUL ends what a line says, as it does for the configuration reader, but it neither joins
// the line to the next one nor costs a kept line its bytes; a line that begins with one is
// an empty line.
TEST_F(ColWriteCnf, LinesWithANulAreJudgedByTheirTextBeforeItAndKeptWhole) {
    using namespace std::string_literals;
    const std::string old_text = "\0\nALFA 7 1\0 msk\n; note\0 ERR 1 2\nHELP\0 ; x\nMSK 1 2 3\n"s;
    t->write("POMVEL.cnf", old_text);
    cnf_read();
    ASSERT_EQ(col_write_cnf(), 0);
    std::string want = "\0\r\nALFA 7 1\0 msk\r\n; note\0 ERR 1 2\r\n"s;
    for (std::string l : col_cnf_colour_lines()) {
        l.insert(l.size() - 1, "\r");
        want += l;
    }
    EXPECT_EQ(t->read("POMVEL.cnf"), want);
    EXPECT_EQ(t->read("POMVEL.old"), old_text);
}

}  // namespace
