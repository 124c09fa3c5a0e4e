// Batch runs as scripts start them: nobody at the keyboard (standard input from /dev/null or a
// pipe), the report lines on standard error, the status; and command lines that are refused
// before anything is written, checked against every file of the folders before and after.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/control/prog_fixture.h"

namespace {

class batch_test : public prog_test {
protected:
    fs::path prod;
    std::string pvdxf, dxfpv;

    void SetUp() override {
        prog_test::SetUp();
        prod = product_copy();
        pvdxf = "'" + (prod / "pvdxf").string() + "'";
        dxfpv = "'" + (prod / "dxfpv").string() + "'";
    }
    // Runs a script line in the work directory with standard error apart: the status, the
    // console (standard output) and standard error.
    struct run_result {
        int status;
        std::string out, err;
    };
    run_result script(const std::string& line) const {
        spill(work / "run.sh", line + " 2>err.txt\n");
        prog_result r = sh("sh run.sh");
        return {r.status, r.out, slurp(work / "err.txt")};
    }
    // Every file under the work directory but the product and the run's own files, with a
    // checksum of its bytes.
    std::map<std::string, size_t> files() const {
        std::map<std::string, size_t> m;
        for (auto& e : fs::recursive_directory_iterator(work)) {
            const std::string rel = fs::relative(e.path(), work).string();
            if (rel.rfind("PROD", 0) == 0 || rel == "run.sh" || rel == "err.txt") continue;
            m[rel] = e.is_regular_file() ? std::hash<std::string>{}(slurp(e.path())) : 0;
        }
        return m;
    }
    // A DXF file of the sample drawing, made by the exporter.
    std::string good_dxf() {
        fs::create_directories(work / "TMPDXF");
        EXPECT_EQ(sh(pvdxf + " -B -SSYMBOLS SAMPLE.PIC 'TMPDXF\\S.DXF'").status, 0);
        const std::string dxf = slurp(work / "TMPDXF" / "S.DXF");
        fs::remove_all(work / "TMPDXF");
        return dxf;
    }
};

}  // namespace

TEST_F(batch_test, without_a_terminal_every_good_file_is_converted_and_each_other_one_named) {
    const std::string good = good_dxf();
    ASSERT_GT(good.size(), 1000u);
    fs::create_directories(work / "OUT");
    spill(work / "IN" / "A.DXF", slurp(work / "SAMPLE.PIC"));  // another program's binary file
    spill(work / "IN" / "B.DXF", good);
    spill(work / "IN" / "C.DXF", good.substr(0, good.size() / 2));  // cut short
    spill(work / "IN" / "D.DXF", good);
    const std::string in = dos_work() + "IN\\";
    // Nobody at the keyboard: standard input empty, or a pipe that carries Esc and Enter.
    for (const std::string input : {"</dev/null", "printf '\\033\\033\\r\\033' |"}) {
        SCOPED_TRACE(input);
        for (const char* f : {"A.PIC", "B.PIC", "C.PIC", "D.PIC"}) fs::remove(work / "OUT" / f);
        const std::string line = input[0] == '<'
                                     ? dxfpv + " -B 'IN\\*.DXF' 'OUT\\*.PIC' " + input
                                     : input + " " + dxfpv + " -B 'IN\\*.DXF' 'OUT\\*.PIC'";
        const run_result r = script(line);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_GT(fs::file_size(work / "OUT" / "B.PIC"), 0u);
        EXPECT_GT(fs::file_size(work / "OUT" / "D.PIC"), 0u);
        EXPECT_FALSE(fs::exists(work / "OUT" / "A.PIC"));
        EXPECT_FALSE(fs::exists(work / "OUT" / "C.PIC"));
        // The end line, then where the reasons are.
        EXPECT_NE(r.out.find("\nFinished with errors\n\nProtocol: " +
                             (fs::canonical(prod) / "DXFPV.PRO").string() + "\n"),
                  std::string::npos)
            << r.out;
        // Standard error: each file left out with its reason, no line for a good one.
        for (const char* f : {"A.DXF", "C.DXF"})
            EXPECT_NE(r.err.find(in + f + ": File abandoned\n"), std::string::npos) << r.err;
        for (const char* f : {"B.DXF", "D.DXF"})
            EXPECT_EQ(r.err.find(in + f), std::string::npos) << r.err;
        // The protocol: every file, the two left out with their reasons.
        const std::string pro = slurp(prod / "DXFPV.PRO");
        for (const char* f : {"A", "B", "C", "D"}) {
            const size_t at = pro.find("DXF file  " + in + f + ".DXF\r\n");
            ASSERT_NE(at, std::string::npos) << f << pro;
            const bool left_out = *f == 'A' || *f == 'C';
            const size_t end = pro.find(std::string(75, '-'), at);
            const std::string block = pro.substr(at, end == std::string::npos ? end : end - at);
            EXPECT_EQ(block.find("\tFile abandoned\r\n") != std::string::npos, left_out) << block;
            EXPECT_EQ(block.find("\tFinished without errors\r\n") != std::string::npos, !left_out)
                << block;
            if (left_out) {
                EXPECT_GT(std::count(block.begin(), block.end(), '\t'), 2) << block;
            }
        }
    }

    // A source that is not there at all: its report on the console and on standard error.
    const run_result r = script(dxfpv + " -B 'IN\\NOPE.DXF' 'OUT\\*.PIC' </dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(in + "NOPE.DXF  No DXF file found\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("No DXF file found"), std::string::npos) << r.out;
}

TEST_F(batch_test, refused_command_lines_end_with_status_1_and_leave_every_file_as_it_was) {
    const std::string good = good_dxf();
    fs::create_directories(work / "OUT");
    spill(work / "SAMPLE.DXF", "OLD");  // what a defaulted target would overwrite
    spill(work / "X.DXF", good);
    spill(work / "Y.DXF", good);
    for (const char* f : {"A.PIC", "B.PIC"}) fs::copy_file(work / "SAMPLE.PIC", work / f);
    const std::string deep(70, 'D');
    fs::create_directories(work / deep);
    fs::copy_file(work / "SAMPLE.PIC", work / deep / "SAMPLE.PIC");
    struct row {
        std::string line;
        const char* says;  // on the console
    };
    const row rows[] = {
        // A host target in a folder that is not there, a target directory too long for its
        // field.
        {pvdxf + " -B -SSYMBOLS SAMPLE.PIC '" + work.string() + "/NODIR/*.DXF'", "Path not found"},
        {pvdxf + " -B -SSYMBOLS SAMPLE.PIC '" + deep + "\\SAMPLE.DXF'", "name too long"},
        // A refused source: the target pattern does not take its place.
        {dxfpv + " -B '" + deep + "\\SAMPLE.PIC' 'X.DXF'", "name too long"},
        {pvdxf + " -B '-S" + deep + "' SAMPLE.PIC 'OUT\\*.DXF'", "name too long"},
        // The shell's expansion of an unquoted *.PIC.
        {pvdxf + " -B -SSYMBOLS *.PIC 'OUT\\*.DXF'", "Too many arguments - quote the patterns"},
        {pvdxf + " -SSYMBOLS *.PIC 'OUT\\*.DXF'", "Too many arguments - quote the patterns"},
        // X and Y would both be NEW.PIC.
        {dxfpv + " -B '?.DXF' 'NEW*.PIC'", "Two sources would get one target:"},
        {pvdxf + " -B -SSYMBOLS SAMPLE.PIC 'OUT\\'", "Target has no file name:"},
        {pvdxf + " -B -SSYMBOLS SAMPLE.PIC 'SYMBOLS\\*.SYB'", "Target has the symbol file ext"},
        {pvdxf + " -B -SSYMBOLS 'NOSUCH.PIC'", "No drawing found"},
    };
    const auto before = files();
    for (const row& x : rows) {
        SCOPED_TRACE(x.line);
        const run_result r = script(x.line + " </dev/null");
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_NE(r.out.find(x.says), std::string::npos) << r.out;
        // Standard error carries the reports of batch runs only.
        if (x.line.find(" -B ") != std::string::npos) {
            EXPECT_NE(r.err.find(x.says), std::string::npos) << r.err;
        }
        EXPECT_TRUE(files() == before);
    }
    // The interactive program, given a refused target, keeps its field: nothing is run.
    const run_result r = script(pvdxf + " -SSYMBOLS SAMPLE.PIC '" + deep + "\\SAMPLE.DXF'");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(files() == before);
}

TEST_F(batch_test, a_list_cut_at_300_converts_300_says_how_many_are_left_out_and_fails) {
    fs::create_directories(work / "OUT");
    for (int i = 0; i < 302; ++i)
        spill(work / "MANY" / ("F" + std::to_string(i) + ".DXF"), "0\nEOF\n");
    const run_result r = script(dxfpv + " -B 'MANY\\*.DXF' 'OUT\\*.PIC' </dev/null");
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("More than 300 files\n  2 more files are left out"), std::string::npos)
        << r.out;
    // Said once on standard error: the list's check made the report there already.
    const size_t said = r.err.find("2 more files are left out");
    EXPECT_NE(said, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("left out", said + 25), std::string::npos) << r.err;
    EXPECT_NE(slurp(prod / "DXFPV.PRO").find("\t2 more files are left out\r\n"), std::string::npos);
    size_t written = 0;
    for (auto& e : fs::directory_iterator(work / "OUT")) written += e.is_regular_file();
    EXPECT_EQ(written, 300u);
}

TEST_F(batch_test, a_text_longer_than_a_pvdxf_line_comes_back_whole) {
    // DXFPV reads values of up to 511 characters; a 300-letter text is neither cut nor reported,
    // and its parts come back one after the other.
    const std::string letters = std::string(296, 'L') + "TAIL";
    spill(work / "IN" / "T.DXF", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0.0\n20\n0.0\n40\n"
                                 "1.0\n1\n" +
                                     letters + "\n0\nENDSEC\n0\nEOF\n");
    fs::create_directories(work / "OUT");
    run_result r = script(dxfpv + " -B -SSYMBOLS 'IN\\T.DXF' 'OUT\\T.PIC' </dev/null");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(slurp(prod / "DXFPV.PRO").find("Line longer"), std::string::npos)
        << slurp(prod / "DXFPV.PRO");
    r = script(pvdxf + " -B -SSYMBOLS 'OUT\\T.PIC' 'OUT\\T.DXF' </dev/null");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The text groups of the export's entities, joined in file order.
    const std::string dxf = slurp(work / "OUT" / "T.DXF");
    std::string joined;
    for (size_t at = dxf.find("\r\nENTITIES\r\n");
         (at = dxf.find("\r\n  1\r\n", at)) != std::string::npos;) {
        at += 7;
        joined += dxf.substr(at, dxf.find("\r\n", at) - at);
    }
    EXPECT_EQ(joined, letters);
}
