// The command line: switches, sources and targets, host paths, restart arguments, and the
// targets a run would refuse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "convert/cvm_args.h"
#include "convert/rep.h"
#include "tests/convert/cvm_fixture.h"

namespace {

// Gives each test a T: drive with a few drawings, and a parse() that takes the arguments as a
// program's main would.
class cvm_args_test : public cvm_test {
protected:
    // Output of the latest parse() only; each call replaces it.
    std::string console;

    // The base set-up runs first because write() needs its directory. Both the command state and
    // the three directories are set to known values, as the tests compare them after parsing.
    void SetUp() override {
        cvm_test::SetUp();
        cvm_cmd = {};
        cvm.source_dir = cvm.target_dir = cvm.symbol_dir = "T:\\";
        for (const char* f : {"A.PIC", "B.PIC", "C.PIC", "SUB/D.PIC"}) write(f, "x");
        // A lower-case host name, reached by the case that passes a host path; the parser must
        // show it as LOWER.PIC.
        write("SUB/lower.pic", "x");
    }
    // Runs the batch-switch scan and the parse over the arguments as a program gets them.
    int16_t parse(const std::vector<std::string>& args) {
        // The parser takes char pointers, not constants, so each argument gets its own writable,
        // zero-ended buffer. The first, "P", stands in the place of the program name.
        std::vector<std::vector<char>> store;
        std::vector<char*> argv;
        store.push_back({'P', 0});
        for (const std::string& a : args)
            store.emplace_back(a.begin(), a.end()), store.back().push_back(0);
        for (auto& s : store) argv.push_back(s.data());
        testing::internal::CaptureStdout();
        // The scan for the batch switch comes before the parse and sees the same arguments, so
        // cvm.batch can be checked after one call.
        cvm_scan_batch_switch(int(argv.size()), argv.data());
        const int16_t r = cvm_parse_args(int(argv.size()), argv.data());
        console = testing::internal::GetCapturedStdout();
        return r;
    }
    // The file list counts from 1: entry(1) is the first file, and the last one is at
    // file_list.count.
    std::string entry(int i) const {
        const dir_entry& e = cvm.file_list.entry[size_t(i)];
        return std::string(e.name) + "." + e.ext;
    }
};

TEST_F(cvm_args_test, sources_targets_and_switches) {
    const std::string host_sub = tmp.string() + "/SUB/lower.pic";
    const std::string host_star = tmp.string() + "/NOSUCH/*.dxf";
    struct c {
        std::vector<std::string> args;
        int16_t result;
        int16_t count;
        const char* source_dir;
        const char* source_name;
        const char* target_dir;
        const char* target_name;
        const char* symbol_dir;
        std::string console;  // a text the console must show ("" for nothing)
    };
    const c cases[] = {
        {{"a.pic"}, 0, 1, "T:\\", "A.PIC", "T:\\", "A.DXF", "T:\\", ""},
        {{"a"}, 0, 1, "T:\\", "A.PIC", "T:\\", "A.DXF", "T:\\", ""},
        {{"-st:\\sub", "a"}, 0, 1, "T:\\", "A.PIC", "T:\\", "A.DXF", "T:\\SUB\\", ""},
        {{"sub\\d", "out\\x"}, 0, 1, "T:\\SUB\\", "D.PIC", "T:\\OUT\\", "X.DXF", "T:\\", ""},
        // A '/' argument is a host path on the drive that maps it, never a switch.
        {{host_sub}, 0, 1, "T:\\SUB\\", "LOWER.PIC", "T:\\", "LOWER.DXF", "T:\\", ""},
        {{"*.pic", "*.dxf"}, 0, 3, "T:\\", "*.PIC", "T:\\", "*.DXF", "T:\\", ""},
        {{"*.pic"}, 0, 3, "T:\\", "*.PIC", "T:\\", "*.DXF", "T:\\", ""},
        {{"-st:\\sub"}, 1, 0, "T:\\", "", "T:\\", "", "T:\\SUB\\", ""},
        {{"none"}, 2, 0, "T:\\", "", "T:\\", "", "T:\\", "No drawing found"},
        // Names past the target (a pattern the shell expanded) are refused before anything
        // else is looked at.
        {{"a", "one", "two"},
         3,
         0,
         "T:\\",
         "A.PIC",
         "T:\\",
         "ONE.DXF",
         "T:\\",
         "quote the patterns"},
        {{"*.pic", "b.pic", "c.pic"}, 3, 0, "T:\\", "*.PIC", "T:\\", "B.PIC", "T:\\", "C.PIC"},
        // A target that is its own source, several files into one name: refused, nothing to run.
        {{"a.pic", "a.pic"},
         2,
         0,
         "T:\\",
         "A.PIC",
         "T:\\",
         "A.PIC",
         "T:\\",
         "Target is a file the run reads"},
        {{"a.pic", "*.*"},
         2,
         0,
         "T:\\",
         "A.PIC",
         "T:\\",
         "*.*",
         "T:\\",
         "Target is a file the run reads"},
        // A second name from the shell's expansion of *.PIC: a drawing that is there is no target.
        {{"a.pic", "b.pic"},
         2,
         0,
         "T:\\",
         "A.PIC",
         "T:\\",
         "B.PIC",
         "T:\\",
         "Target would replace a source-kind file"},
        {{"a.pic", "new.pic"}, 0, 1, "T:\\", "A.PIC", "T:\\", "NEW.PIC", "T:\\", ""},
        {{"*.pic", "out"},
         2,
         0,
         "T:\\",
         "*.PIC",
         "T:\\",
         "OUT.DXF",
         "T:\\",
         "Several files need a pattern"},
        // A, B and C would all be NEW.DXF; a target of nothing but a directory has no name; a
        // DXF file never takes a symbol file's name.
        {{"*.pic", "new*.dxf"},
         2,
         0,
         "T:\\",
         "*.PIC",
         "T:\\",
         "NEW*.DXF",
         "T:\\",
         "Two sources would get one target:\n  T:\\NEW.DXF"},
        {{"a.pic", "out\\"},
         2,
         0,
         "T:\\",
         "A.PIC",
         "T:\\OUT\\",
         ".DXF",
         "T:\\",
         "Target has no file name:\n  T:\\OUT\\.DXF"},
        // The host root is a folder, no file: refused as typed, never written as "/.DXF".
        {{"a.pic", "/"}, 2, 1, "T:\\", "A.PIC", "T:\\", "", "T:\\", "  /\n  Path not found"},
        {{"a.pic", "sub\\*.syb"},
         2,
         0,
         "T:\\",
         "A.PIC",
         "T:\\SUB\\",
         "*.SYB",
         "T:\\",
         "symbol file extension:\n  T:\\SUB\\A.SYB"},
        // Directories too long for their fields are refused with a report, never cut; the
        // field keeps what it had, and no other argument takes the refused one's place.
        {{"-St:\\" + std::string(70, 'S'), "a"},
         2,
         1,
         "T:\\",
         "A.PIC",
         "T:\\",
         "A.DXF",
         "T:\\",
         "name too long"},
        {{"t:\\" + std::string(70, 'S') + "\\a.pic", "b"},
         2,
         0,
         "T:\\",
         "",
         "T:\\",
         "B.DXF",
         "T:\\",
         "name too long"},
        // A refused target is not replaced by the default one beside the source.
        {{"a", "t:\\" + std::string(70, 'S') + "\\a.dxf"},
         2,
         1,
         "T:\\",
         "A.PIC",
         "T:\\",
         "",
         "T:\\",
         "name too long"},
        {{"a", host_star}, 2, 1, "T:\\", "A.PIC", "T:\\", "", "T:\\", host_star.c_str()},
    };
    for (const c& x : cases) {
        SCOPED_TRACE(x.args[0] + (x.args.size() > 1 ? " " + x.args[1] : ""));
        cvm.source_name.clear();
        cvm.target_name.clear();
        cvm.file_list.count = 0;
        cvm.source_dir = cvm.target_dir = cvm.symbol_dir = "T:\\";
        EXPECT_EQ(parse(x.args), x.result);
        EXPECT_EQ(cvm.file_list.count, x.count);
        EXPECT_EQ(cvm.source_dir, x.source_dir);
        EXPECT_EQ(cvm.source_name, x.source_name);
        EXPECT_EQ(cvm.target_dir, x.target_dir);
        EXPECT_EQ(cvm.target_name, x.target_name);
        EXPECT_EQ(cvm.symbol_dir, x.symbol_dir);
        if (!x.console.empty())
            EXPECT_NE(console.find(x.console), std::string::npos) << console;
        else
            EXPECT_EQ(console, "");
        EXPECT_EQ(cvm.batch, 0);
    }
}

// The order matters: "/b" is tried while batch is still 0, since nothing clears it between the two
// calls. The accepted switch also turns on logging and the protocol.
TEST_F(cvm_args_test, batch_switch_only_after_a_dash) {
    parse({"/b", "a"});
    EXPECT_EQ(cvm.batch, 0);
    parse({"-b", "a"});
    EXPECT_EQ(cvm.batch, 1);
    EXPECT_EQ(cvm.logging, 1);
    EXPECT_EQ(cvm_protocol_switch(), 1);
}

TEST_F(cvm_args_test, restart_arguments) {
    struct c {
        std::vector<std::string> args;
        std::vector<std::string> restart;
    };
    // At most three arguments after -r are kept, upper-cased, and a fourth is dropped. Only the
    // third loses its extension: "three.pic" becomes THREE, while "c.d" in second place stays C.D.
    const c cases[] = {
        {{"x", "-r", "one", "two", "three.pic"}, {"POMVEL.EXE", "-S", "ONE", "TWO", "THREE"}},
        // Only the last component's '.' starts the extension.
        {{"-r", "one", "two", "d.ir\\three"}, {"POMVEL.EXE", "-S", "ONE", "TWO", "D.IR\\THREE"}},
        {{"-r", "one", "two", "d.ir\\three.x"}, {"POMVEL.EXE", "-S", "ONE", "TWO", "D.IR\\THREE"}},
        {{"-r", "a.b", "c.d"}, {"POMVEL.EXE", "-S", "A.B", "C.D"}},
        {{"-r", "1", "2", "3", "4"}, {"POMVEL.EXE", "-S", "1", "2", "3"}},
    };
    for (const c& x : cases) {
        cvm.restart = 0;
        // The parse appends to this list, so the program name and "-S" are put back before each
        // case; otherwise the arguments of the case before would remain.
        cvm.restart_args = {cvm_main_program, "-S"};
        parse(x.args);
        EXPECT_EQ(cvm.restart, 1);
        EXPECT_EQ(cvm.restart_args, x.restart);
    }
}

TEST_F(cvm_args_test, more_than_300_matches_are_cut_saying_how_many_are_left_out) {
    for (int i = 0; i < 300; ++i) write("M" + std::to_string(i) + ".PIC", "x");
    // 303 drawings: A, B, C and the 300 above.
    EXPECT_EQ(parse({"*.pic", "*.dxf"}), 0);
    EXPECT_EQ(cvm.file_list.count, 300);
    EXPECT_EQ(cvm.file_list.left_out, 3);
    EXPECT_NE(console.find("More than 300 files\n  3 more files are left out"), std::string::npos)
        << console;
    EXPECT_EQ(entry(1), "A.PIC");
    // Exactly 300 is no overflow.
    for (const char* f : {"A.PIC", "B.PIC", "C.PIC"}) std::filesystem::remove(tmp / f);
    cvm.source_name.clear();
    cvm.target_name.clear();
    EXPECT_EQ(parse({"*.pic", "*.dxf"}), 0);
    EXPECT_EQ(cvm.file_list.count, 300);
    EXPECT_EQ(cvm.file_list.left_out, 0);
    EXPECT_EQ(console, "");
}

// Calls the check directly on a hand-made list of two sources, AB.PIC and A.PIC, without going
// through the parser.
TEST_F(cvm_args_test, target_checks) {
    cvm.source_name = "*.PIC";
    cvm.file_list.count = 2;
    // The sizes are those of a DOS name with its closing zero: 8 + 1 for the name, 3 + 1 for the
    // extension.
    std::snprintf(cvm.file_list.entry[1].name, 9, "AB");
    std::snprintf(cvm.file_list.entry[1].ext, 4, "PIC");
    std::snprintf(cvm.file_list.entry[2].name, 9, "A");
    std::snprintf(cvm.file_list.entry[2].ext, 4, "PIC");
    write("AB.PIC", "x");
    struct c {
        const char* target_dir;
        const char* target;
        int16_t result;
    };
    const c cases[] = {
        {"T:\\", "*.DXF", 0},
        {"T:\\OUT\\", "*.PIC", 0},
        {"T:\\", "*.PIC", 45},
        // AB's output would be A.PIC, the other source.
        {"T:\\", "?.PIC", 45},
        {"t:\\sub\\..\\", "*.pic", 45},
        {"T:\\", "ONE.DXF", 12},
    };
    for (const c& x : cases) {
        SCOPED_TRACE(x.target);
        cvm.target_dir = x.target_dir;
        cvm.target_name = x.target;
        // The check reports to the console in this mode; the capture only keeps that text out of
        // the test's own output.
        testing::internal::CaptureStdout();
        EXPECT_EQ(cvm_check_targets(rep_text_mode), x.result);
        testing::internal::GetCapturedStdout();
    }
    // The loop left ONE.DXF as the target, so the pattern is set again. Its "*" takes the whole
    // source name, which turns AB.PIC into AB.DXF.
    cvm.target_name = "*.DXF";
    EXPECT_EQ(cvm_target_of(cvm.file_list.entry[1]), "AB.DXF");
}

}  // namespace
