// DXF groups: the reader and writer as tables of cases, over DOS text files and bare LF input.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

// One recorded call of either reporting hook. A rep_error call fills number and leaves text2
// empty, while a rep_report call fills both texts and marks itself with -1.
struct report {
    int level;
    int number;  // -1 for rep_report
    std::string text1, text2;
};
// Shared by all the tests here: both recorders append to it, SetUp empties it, and loops that
// count reports per case must clear it themselves.
std::vector<report> g_reps;

// The entry is stored before the throw, so a test that catches file_abort can still inspect what
// was reported. Level 2 leaves the reader through this exception; lower levels return and reading
// goes on.
int16_t rec_error(int16_t level, int16_t number, const char* text) {
    g_reps.push_back({level, number, text ? text : "", ""});
    if (level == 2) throw file_abort{-2};
    return level;
}

int16_t rec_report(int16_t level, const char* t1, const char* t2) {
    g_reps.push_back({level, -1, t1 ? t1 : "", t2 ? t2 : ""});
    if (level == 2) throw file_abort{-2};
    return level;
}

std::string prog_msg(int16_t n) {
    switch (n) {
    case 13: return "Internal error";
    case 33: return "Line %ld:";
    case 34: return "value longer than %d";
    default: return "";
    }
}

// Adds a CR before every LF without looking at what precedes it, so the input must have bare LF
// ends; "a\r\n" would come out as "a\r\r\n".
std::string crlf(const std::string& lf) {
    std::string r;
    for (char c : lf) {
        if (c == '\n') r += '\r';
        r += c;
    }
    return r;
}

class DxfTest : public ::testing::Test {
protected:
    temp_drive td{'T'};
    // The hooks go in last, after the resets, and a hook not named here stays empty. Clearing dxf
    // also puts value_max back to its default, which the 149-character expectations rely on.
    void SetUp() override {
        test_reset_all();
        dxf = {};
        g_reps.clear();
        dat_hook = {};
        dat_hook.rep_error = rec_error;
        dat_hook.rep_report = rec_report;
        dat_hook.prog_msg = prog_msg;
    }
    // Runs even when an ASSERT has left the test early, so a stream still held in dxf.main_file is
    // closed here, while the temporary drive still exists.
    void TearDown() override {
        dxf_close_file();
        dat_hook = {};
    }
    // Opens text through the DOS text stream (as the converters do).
    FILE* open_text(const std::string& bytes) {
        td.write("IN.DXF", bytes);
        FILE* f = dxf_open_text(td.root().c_str(), "IN.DXF", "rt");
        // Storing the stream hands its closing to dxf_close_file, whether a test calls that itself
        // or leaves it to TearDown.
        dxf.main_file = f;
        return f;
    }
};

// An expected group: result, code and the value of the code's kind.
struct want {
    // Equals the code for ordinary groups, but is negative for the end words on code 0: EOF gives
    // -1, ENDSEC -3, ENDTAB -4 and ENDBLK -5.
    int result;
    int code;
    // The type of the literal chooses the field that is compared. A real must be written 1.0,
    // because a plain 1 would select int and check g.integer instead.
    std::variant<std::string, double, int> value;
};

void expect_group(const dxf_group& g, int16_t r, const want& w) {
    EXPECT_EQ(r, w.result);
    EXPECT_EQ(g.code, w.code);
    if (auto s = std::get_if<std::string>(&w.value)) {
        EXPECT_EQ(std::string(g.value), *s);
    } else if (auto d = std::get_if<double>(&w.value)) {
        // An exact comparison with no tolerance, though it takes -0.0 and 0.0 as equal.
        EXPECT_EQ(g.real, *d);
    } else if (auto i = std::get_if<int>(&w.value)) {
        EXPECT_EQ(g.integer, *i);
    }
}

struct read_case {
    const char* name;
    std::string text;  // LF line ends; each case runs with CR LF and with bare LF
    std::vector<want> groups;
    int reports = 0;  // level-0 reports (long lines)
};

std::vector<read_case> read_cases() {
    // Lengths around the export limit of 149: 148 characters pass silently, 149 are kept whole but
    // already reported, and 200 are cut to 149 and reported. That makes the two reports that row
    // expects.
    std::string s148(148, 'a'), s149(149, 'b'), s200(200, 'c');
    // Some rows pin down odd results: a code line without digits reads as 0, code 99999 is held at
    // 32767 and so takes an integer value, and "EOFX" on code 0 ends the file by its first letters
    // while "ENDSECX" is an ordinary value.
    return {
        {"sections and kinds",
         "  0\nSECTION\n  2\nHEADER\n 10\n1.5\n 70\n    64\n  0\nENDSEC\n  0\nENDTAB\n  "
         "0\nENDBLK\n  0\nEOF\n",
         {{0, 0, "SECTION"},
          {2, 2, "HEADER"},
          {10, 10, 1.5},
          {70, 70, 64},
          {-3, 0, "ENDSEC"},
          {-4, 0, "ENDTAB"},
          {-5, 0, "ENDBLK"},
          {-1, 0, "EOF"}}},
        {"end words only end on code 0",
         "  8\nENDSEC\n  1\nEOF\n  2\nENDBLK\n  0\nEOFX\n  0\nENDSECX\n  0\nendsec\n",
         {{8, 8, "ENDSEC"},
          {1, 1, "EOF"},
          {2, 2, "ENDBLK"},
          {-1, 0, "EOFX"},
          {0, 0, "ENDSECX"},
          {0, 0, "endsec"}}},
        {"code lines",
         "  0\nA\nabc\nB\n+5\nC\n  -3\nD\n99999\n7\n \t 9 \nE\n",
         {{0, 0, "A"}, {0, 0, "B"}, {5, 5, "C"}, {-3, -3, "D"}, {32767, 32767, 7}, {9, 9, "E"}}},
        {"numbers",
         " 10\n  -2.5e3\n 20\nabc\n 30\n+.5\n 70\n 70000\n 71\n-70000\n 72\n12abc\n 40\n1,5\n "
         "41\n\n 62\n  -7\n",
         {{10, 10, -2500.0},
          {20, 20, 0.0},
          {30, 30, 0.5},
          {70, 70, 32767},
          {71, 71, -32768},
          {72, 72, 12},
          {40, 40, 1.0},
          {41, 41, 0.0},
          {62, 62, -7}}},
        {"value lines around the limit",
         "  1\n" + s148 + "\n  1\n" + s149 + "\n  1\n" + s200 + "\n  0\nX\n",
         {{1, 1, s148}, {1, 1, s149}, {1, 1, s200.substr(0, 149)}, {0, 0, "X"}},
         2},
        {"long number line keeps the place",
         " 10\n1.25" + std::string(300, ' ') + "\n 70\n3" + std::string(200, ' ') + "\n  0\nEOF\n",
         {{10, 10, 1.25}, {70, 70, 3}, {-1, 0, "EOF"}}},
        {"empty string value", "  1\n\n  0\nEOF\n", {{1, 1, ""}, {-1, 0, "EOF"}}},
    };
}

TEST_F(DxfTest, ReaderTableOverCrLfAndBareLf) {
    for (const auto& c : read_cases()) {
        for (bool dos_lines : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (dos_lines ? " CR LF" : " LF"));
            g_reps.clear();
            FILE* f = open_text(dos_lines ? crlf(c.text) : c.text);
            ASSERT_NE(f, nullptr);
            // Sets the line count back to zero and drops any pushed-back group, so that nothing
            // carries over from the case before.
            dxf_reset_reader();
            dxf_group g;
            for (size_t i = 0; i < c.groups.size(); ++i) {
                SCOPED_TRACE(i);
                int16_t r = dxf_read_group(g, f);
                expect_group(g, r, c.groups[i]);
            }
            // A group is two lines, so eight groups must give 16. An overlong line still counts as
            // one.
            EXPECT_EQ(dxf.line_count, static_cast<int32_t>(2 * c.groups.size()));
            EXPECT_EQ(static_cast<int>(g_reps.size()), c.reports);
            // Needed before the next pass, which rewrites IN.DXF and overwrites dxf.main_file.
            dxf_close_file();
        }
    }
}

// The long value is the fourth line of the file, after "  0", "A" and "  1", and the report has to
// name that line, not the code line before it.
TEST_F(DxfTest, LongLineReportNamesTheLineAndTheLimit) {
    FILE* f = open_text(crlf("  0\nA\n  1\n" + std::string(149, 'z') + "\n  0\nB\n"));
    dxf_reset_reader();
    dxf_group g;
    dxf_read_group(g, f);
    dxf_read_group(g, f);
    ASSERT_EQ(g_reps.size(), 1u);
    EXPECT_EQ(g_reps[0].level, 0);
    EXPECT_EQ(g_reps[0].text1, "Line 4:");
    EXPECT_EQ(g_reps[0].text2, "value longer than 149");
    // The rest of the long line has been consumed, so the next read starts on a code line.
    EXPECT_EQ(dxf_read_group(g, f), 0);
    EXPECT_STREQ(g.value, "B");
}

// With the import limit, 510 characters stay below the reporting threshold, while 600 are cut to
// the first 511 and reported once.
TEST_F(DxfTest, ImportKeeps511Characters) {
    dxf.value_max = dxf_value_max_import;
    std::string s510(510, 'p'), s600(600, 'q');
    FILE* f = open_text(crlf("  1\n" + s510 + "\n  1\n" + s600 + "\n  0\nEOF\n"));
    dxf_reset_reader();
    dxf_group g;
    dxf_read_group(g, f);
    EXPECT_EQ(std::string(g.value), s510);
    EXPECT_TRUE(g_reps.empty());
    dxf_read_group(g, f);
    EXPECT_EQ(std::string(g.value), s600.substr(0, 511));
    ASSERT_EQ(g_reps.size(), 1u);
    EXPECT_EQ(g_reps[0].text2, "value longer than 511");
    EXPECT_EQ(dxf_read_group(g, f), -1);
}

TEST_F(DxfTest, EndOfFileInsideAGroupAbandonsTheFile) {
    struct eof_case {
        const char* text;
        int groups_before;
        const char* line;
    } cases[] = {
        {"  0\nA\n", 1, "3"}, {"  0\nA\n 10\n", 1, "4"}, {"", 0, "1"}, {"  1\nlast line", 1, "3"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_reps.clear();
        FILE* f = open_text(crlf(c.text));
        dxf_reset_reader();
        dxf_group g;
        for (int i = 0; i < c.groups_before; ++i) dxf_read_group(g, f);
        // The exception comes from rec_error, which the reader calls with level 2 and number 4.
        EXPECT_THROW(dxf_read_group(g, f), file_abort);
        ASSERT_EQ(g_reps.size(), 1u);
        EXPECT_EQ(g_reps[0].level, 2);
        EXPECT_EQ(g_reps[0].number, 4);
        EXPECT_EQ(g_reps[0].text1, std::string("File ends inside a group, line ") + c.line);
        dxf_close_file();
    }
    // A reporter that returns after all gets an end-of-file group, so no reading loop runs on.
    dat_hook.rep_error = [](int16_t level, int16_t, const char*) -> int16_t { return level; };
    FILE* f = open_text("");
    dxf_group g;
    EXPECT_EQ(dxf_read_group(g, f), -1);
}

TEST_F(DxfTest, PushBack) {
    FILE* f = open_text(crlf("  0\nENDSEC\n  8\nLAYER\n"));
    dxf_reset_reader();
    dxf_group g;
    ASSERT_EQ(dxf_read_group(g, f), -3);
    urcgval(g);
    dxf_group again;
    // The pushed group comes back with its end result of -3 and without touching the file: the
    // count stays at 2 and reaches 4 only with the LAYER group.
    EXPECT_EQ(dxf_read_group(again, f), -3);
    EXPECT_STREQ(again.value, "ENDSEC");
    EXPECT_EQ(dxf.line_count, 2);
    EXPECT_EQ(dxf_read_group(again, f), 8);
    EXPECT_EQ(dxf.line_count, 4);
    // A second push-back before a read is an internal fault: the file is abandoned.
    urcgval(again);
    // There is room for one pushed group. The throw comes from rec_report at level 2, hence the
    // two texts below.
    EXPECT_THROW(urcgval(again), file_abort);
    ASSERT_EQ(g_reps.size(), 1u);
    EXPECT_EQ(g_reps[0].level, 2);
    EXPECT_EQ(g_reps[0].text1, "urcgval");
    EXPECT_EQ(g_reps[0].text2, "Internal error");
    // The reset drops the pushed group and restarts the count.
    dxf_reset_reader();
    EXPECT_FALSE(dxf.pushed);
    EXPECT_EQ(dxf.line_count, 0);
}

// The codes sit on the edges of the value kinds: below 10, negatives included, is a string, 10 to
// 59 a real, and 60 upwards an integer.
TEST_F(DxfTest, WrittenGroupsReadBackAlike) {
    // Each row: the group written, and what the reader gives for it.
    struct row {
        int code;
        std::variant<std::string, double, int> value;
        int result;
    } rows[] = {{0, "SECTION", 0}, {2, "ENTITIES", 2},   {8, "ENDSEC", 8},        {0, "ENDBLK", -5},
                {10, 1.5, 10},     {20, -0.0000004, 20}, {59, 123456789.125, 59}, {60, 32767, 60},
                {70, -32768, 70},  {999, 5, 999},        {-2, "neg", -2},         {1, "", 1},
                {0, "ENDTAB", -4}, {0, "EOF", -1}};
    FILE* f = dxf_open_text(td.root().c_str(), "RT.DXF", "wt");
    ASSERT_NE(f, nullptr);
    for (auto& r : rows) {
        dxf_group g;
        g.code = static_cast<int16_t>(r.code);
        if (auto s = std::get_if<std::string>(&r.value)) std::strcpy(g.value, s->c_str());
        if (auto d = std::get_if<double>(&r.value)) g.real = *d;
        if (auto i = std::get_if<int>(&r.value)) g.integer = static_cast<int16_t>(*i);
        dxf_write_group(g, f);
    }
    // Closing flushes the buffered groups, so the reader opens a complete file.
    dos_fclose(f);
    FILE* in = dxf_open_text(td.root().c_str(), "RT.DXF", "rt");
    dxf.main_file = in;
    dxf_reset_reader();
    for (auto& r : rows) {
        dxf_group g;
        int16_t res = dxf_read_group(g, in);
        want w{r.result, r.code, r.value};
        // Reals come back rounded to the six decimals they were written with.
        if (auto d = std::get_if<double>(&r.value)) w.value = std::round(*d * 1e6) / 1e6;
        expect_group(g, res, w);
    }
    // Fourteen rows give 28 lines; the empty string must still have written its own value line.
    EXPECT_EQ(dxf.line_count, static_cast<int32_t>(2 * std::size(rows)));
}

// Writes groups through the DOS text stream and returns the file's bytes.
std::string write_all(temp_drive& td, void (*body)(FILE*)) {
    FILE* f = dxf_open_text(td.root().c_str(), "OUT.DXF", "wt");
    EXPECT_NE(f, nullptr);
    // ASSERT_NE cannot be used in a function that returns a string, so a failed open is recorded
    // above and left by hand here.
    if (!f) return {};
    body(f);
    dos_fclose(f);
    return td.read("OUT.DXF");
}

// These calls and the text of golden correspond one to one and must be changed together. The
// stream is a parameter so that text, binary and memory streams can all get the same groups.
void golden_body(FILE* f) {
    dxf_group g;
    g.code = 0;
    std::strcpy(g.value, "SECTION");
    dxf_write_group(g, f);
    dxf_write_string("ENTITIES", 2, f);
    dxf_write_point(1.0, 2.0, 10, 20, f);
    dxf_write_double(-0.0, 30, f);
    dxf_write_double(-1234567.8912345, 40, f);
    dxf_write_double(1e20, 41, f);
    dxf_write_int(64, 70, f);
    dxf_write_int(-32768, 71, f);
    dxf_write_int(1234, 999, f);
    g.code = 62;
    g.integer = 7;
    dxf_write_group(g, f);
    g.code = 50;
    g.real = 0.0000005;
    dxf_write_group(g, f);
    dxf_write_string("", 1, f);
    // The writer cuts this at the 149-character limit, as golden shows.
    dxf_write_string(std::string(200, 'w').c_str(), 1, f);
    dxf_write_string("EOF", 0, f);
}

// Codes are padded to three places and integers to six: 64 becomes "    64", while -32768 fills
// the width exactly.
const std::string golden =
    crlf("  0\nSECTION\n  2\nENTITIES\n 10\n1.000000\n 20\n2.000000\n 30\n-0.000000\n"
         " 40\n-1234567.891235\n 41\n100000000000000000000.000000\n 70\n    64\n 71\n-32768\n"
         "999\n  1234\n 62\n     7\n 50\n0.000000\n  1\n\n  1\n" +
         std::string(149, 'w') + "\n  0\nEOF\n");

TEST_F(DxfTest, WriterGoldenOutput) { EXPECT_EQ(write_all(td, golden_body), golden); }

// The line end follows the stream: CR LF in a DOS text file (also inside a value), LF in a
// binary one and in a stream of the C library; a stream opened where a closed one lay is
// looked at afresh.
TEST_F(DxfTest, WriterLineEndsFollowTheStream) {
    std::string lf_golden;
    for (size_t i = 0; i < golden.size(); ++i)
        if (!(golden[i] == '\r' && i + 1 < golden.size() && golden[i + 1] == '\n'))
            lf_golden += golden[i];
    // Two rounds make a binary stream follow a text stream as well as the other way round.
    for (int round = 0; round < 2; ++round) {
        FILE* b = dos_fopen(td.dos("B.DXF").c_str(), "wb");
        ASSERT_NE(b, nullptr);
        golden_body(b);
        EXPECT_EQ(dos_fclose(b), 0);
        EXPECT_EQ(td.read("B.DXF"), lf_golden);
        EXPECT_EQ(write_all(td, golden_body), golden);
    }
    char* mem = nullptr;
    size_t mem_size = 0;
    FILE* m = open_memstream(&mem, &mem_size);
    ASSERT_NE(m, nullptr);
    golden_body(m);
    // The buffer and size of open_memstream are valid only after a flush or close; the buffer is
    // then the caller's to free.
    std::fclose(m);
    EXPECT_EQ(std::string(mem, mem_size), lf_golden);
    std::free(mem);
    auto with_lf = [](FILE* f) {
        dxf_write_string("two\nlines", 1, f);
        // Long strings are not cut at 149. This one ends in its own line feed and the group adds
        // another, which gives the empty line before "  3" in the expected bytes.
        dxf_write_long_string((std::string(300, 'x') + "\n" + std::string(300, 'y') + "\n").c_str(),
                              1, f);
        dxf_write_long_string("short\nlong", 3, f);
    };
    EXPECT_EQ(write_all(td, with_lf), crlf("  1\ntwo\nlines\n  1\n" + std::string(300, 'x') + "\n" +
                                           std::string(300, 'y') + "\n\n  3\nshort\nlong\n"));
}

// A write that fails, whether in a buffer's flush while writing or in the close, is reported
// by the close: a short file never passes for a whole one.
TEST_F(DxfTest, WriteFailuresReachTheClose) {
    // On Linux, /dev/full opens normally and fails writes with a no-space error.
    setenv("PV_PRINTER", "/dev/full", 1);
    // One point is about 30 bytes and waits in the buffer until the close; 20000 points exceed
    // 600000 bytes and force flushes while writing.
    for (int groups : {1, 20000}) {
        SCOPED_TRACE(groups);
        FILE* f = dos_fopen("PRN", "wt");
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < groups; ++i) dxf_write_point(i * 0.5, i * 0.25, 10, 20, f);
        EXPECT_EQ(dos_fclose(f), EOF);
    }
    unsetenv("PV_PRINTER");
}

TEST_F(DxfTest, WriterGoldenOutputUnderDecimalCommaLocale) {
#ifdef PV_TEST_LOCPATH
    if (!std::getenv("LOCPATH")) setenv("LOCPATH", PV_TEST_LOCPATH, 1);
#endif
    // Copied into a string because later setlocale calls may overwrite the storage the pointer
    // refers to.
    std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    std::string out = write_all(td, golden_body);
    // Reading numbers is locale-free as well.
    double parsed = dxf_parse_double("2.75");
    // Both conversions have run by now, so the process-wide locale can be restored before the
    // checks print anything.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_STREQ(probe, "1,5");  // the locale really has a decimal comma
    EXPECT_EQ(out, golden);
    EXPECT_EQ(parsed, 2.75);
}

TEST_F(DxfTest, OpenFailureReportsThePath) {
    EXPECT_EQ(dxf_open_text(td.dos("NODIR\\").c_str(), "A.DXF", "rt"), nullptr);
    ASSERT_EQ(g_reps.size(), 1u);
    EXPECT_EQ(g_reps[0].level, 0);
    EXPECT_EQ(g_reps[0].number, 3);  // the error that happened: no such directory
    EXPECT_EQ(g_reps[0].text1, td.dos("NODIR\\A.DXF"));
    // Over 79 characters, the longest DOS path: refused, never cut into another name.
    EXPECT_EQ(dxf_open_text(td.root().c_str(), (std::string(73, 'B') + ".DXF").c_str(), "wt"),
              nullptr);
    // The root "T:\" is 3 characters, so with 73 letters and ".DXF" the path is 80 long, one over
    // the limit, and adds one report.
    EXPECT_EQ(g_reps.size(), 2u);
    // A directory of 58 characters and an 8.3 name make 70: a DOS path like any other.
    std::string deep, host_rel;
    for (const char* part :
         {"DDDDDDDDD", "EEEEEEEE", "FFFFFFFF", "GGGGGGGG", "HHHHHHHH", "IIIIIIII"}) {
        // The same directories in two spellings: backslashes for the DOS path, slashes for
        // td.mkdir.
        deep += std::string(part) + "\\";
        host_rel += std::string(part) + "/";
    }
    td.mkdir(host_rel);
    // 3 for the root, 10 for the nine-letter part with its backslash and 5 times 9 for the others
    // make 58.
    ASSERT_EQ(td.root().size() + deep.size(), 58u);
    FILE* f = dxf_open_text((td.root() + deep).c_str(), "ABCDEFGH.DXF", "wt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos_fclose(f), 0);
    EXPECT_EQ(g_reps.size(), 2u);
    dxf_close_file();  // nothing open: nothing happens
    EXPECT_EQ(dxf.main_file, nullptr);
}

}  // namespace
