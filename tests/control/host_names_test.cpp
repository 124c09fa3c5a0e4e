// The converters' batch runs on the host's own file names: long names, blanks, paths with '/'
// (relative and absolute), patterns over long names, and names that cannot be created.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/control/prog_fixture.h"

namespace {

class host_names_test : public prog_test {
protected:
    fs::path prod;
    void SetUp() override {
        prog_test::SetUp();
        prod = product_copy();
    }
    prog_result run(const char* program, const std::string& args) const {
        return sh("'" + (prod / program).string() + "' -B " + args);
    }
    // The host names of a directory, sorted.
    static std::vector<std::string> names_in(const fs::path& d) {
        std::vector<std::string> v;
        for (auto& e : fs::directory_iterator(d)) v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
    // Every path under the work directory but the product copy, with its size.
    std::vector<std::string> tree() const {
        std::vector<std::string> v;
        for (auto& e : fs::recursive_directory_iterator(work)) {
            if (e.path().parent_path() == prod || e.path() == prod) continue;
            v.push_back(e.path().string() +
                        (e.is_regular_file() ? " " + std::to_string(e.file_size()) : ""));
        }
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(host_names_test, long_names_relative_and_absolute_both_ways) {
    fs::create_directories(work / "out dir");
    fs::create_directories(work / "back" / "SYM");
    fs::copy_file(work / "SAMPLE.PIC", work / "Floor Plan 2024.PIC");
    // A long source and a new long target, relative with '/'.
    prog_result r = run("pvdxf", "-SSYMBOLS 'Floor Plan 2024.PIC' 'out dir/floorplan-2024.dxf'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Finished without errors"), std::string::npos) << r.out;
    EXPECT_EQ(names_in(work / "out dir"), std::vector<std::string>{"floorplan-2024.dxf"});
    const std::string pro = slurp(prod / "PVDXF.PRO");
    EXPECT_NE(pro.find("Drawing  " + dos_work() + "FLOORP~1.PIC\r\n"), std::string::npos) << pro;
    EXPECT_NE(pro.find("DXF file  " + dos_work() + "OUT DIR\\FLOORP~1.DXF\r\n"),
              std::string::npos)
        << pro;
    // Again, over the file it made, with the absolute path: still the one file, replaced.
    const std::string dxf = slurp(work / "out dir" / "floorplan-2024.dxf");
    fs::resize_file(work / "out dir" / "floorplan-2024.dxf", 10);
    r = run("pvdxf", "-SSYMBOLS SAMPLE.PIC '" + (work / "out dir" / "floorplan-2024.dxf").string() +
                         "'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(names_in(work / "out dir"), std::vector<std::string>{"floorplan-2024.dxf"});
    EXPECT_EQ(slurp(work / "out dir" / "floorplan-2024.dxf"), dxf);
    // And back: a long DXF name, a long drawing name as typed, the symbols by their 8.3 names.
    r = run("dxfpv", "'-S" + (work / "back" / "SYM").string() +
                         "' 'out dir/floorplan-2024.dxf' 'back/Plan Back.PIC'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(names_in(work / "back"), (std::vector<std::string>{"Plan Back.PIC", "SYM"}));
    for (const std::string& s : names_in(work / "back" / "SYM"))
        EXPECT_EQ(s.size() <= 12 && s.find(' ') == std::string::npos, true) << s;
    EXPECT_FALSE(fs::is_empty(work / "back" / "SYM"));
}

TEST_F(host_names_test, patterns_over_long_names_give_one_output_each) {
    fs::create_directories(work / "w1");
    fs::create_directories(work / "src");
    fs::create_directories(work / "sub");
    for (const char* n : {"Plan A.PIC", "plan-b-2024.PIC", "C.PIC"})
        fs::copy_file(work / "SAMPLE.PIC", work / "src" / n);
    // From a subdirectory, relative paths with '/' and '..' on both sides.
    prog_result r = sh("cd sub && '" + (prod / "pvdxf").string() +
                       "' -B -S../SYMBOLS '../src/*.PIC' '../w1/*.DXF'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(names_in(work / "w1"),
              (std::vector<std::string>{"C.DXF", "PLAN-B~1.DXF", "PLANA~1.DXF"}));
    // The DXF files, long-named now, back through an absolute pattern into 8.3 drawings.
    fs::create_directories(work / "back" / "SYM");
    fs::rename(work / "w1" / "PLANA~1.DXF", work / "w1" / "first long name.dxf");
    fs::rename(work / "w1" / "PLAN-B~1.DXF", work / "w1" / "second.long.name.dxf");
    r = run("dxfpv", "'-Sback/SYM' '" + (work / "w1").string() + "/*.DXF' 'back/*.PIC'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(names_in(work / "back"),
              (std::vector<std::string>{"C.PIC", "FIRSTL~1.PIC", "SECOND~1.PIC", "SYM"}));
}

TEST_F(host_names_test, a_name_that_cannot_be_created_ends_with_status_1_touching_nothing) {
    fs::copy_file(work / "SAMPLE.PIC", work / "Floor Plan.PIC");
    fs::create_directories(work / "OUT");
    // A short name that the cut of a long one would give must never be written either.
    spill(work / "OUT" / "FLOORPLA.DXF", "other file");
    // A folder that is there, but deeper than any DOS path goes.
    const std::string deep = std::string(30, 'd') + "/" + std::string(30, 'e') + "/" +
                             std::string(30, 'f');
    fs::create_directories(work / deep);
    const std::vector<std::string> before = tree();
    const std::string big(300, 'x');
    for (const std::string& args : std::vector<std::string>{
             "-SSYMBOLS 'Floor Plan.PIC' 'nodir/floor plan.dxf'",
             "-SSYMBOLS 'Floor Plan.PIC' 'OUT/" + big + ".dxf'",
             "-SSYMBOLS 'no such drawing.PIC' 'OUT/floorplan.dxf'",
             "-S/no/such/dir 'Floor Plan.PIC' 'OUT/floorplan.dxf'",
             "-SSYMBOLS 'Floor Plan.PIC' '" + deep + "/plan.dxf'",
             "'-S" + (work / deep).string() + "' 'Floor Plan.PIC' OUT/plan.dxf",
         }) {
        SCOPED_TRACE(args);
        prog_result r = run("pvdxf", args);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(tree(), before);
    }
    prog_result r = run("pvdxf", "-SSYMBOLS 'Floor Plan.PIC' 'nodir/floor plan.dxf'");
    EXPECT_NE(r.out.find("nodir/floor plan.dxf\n  Path not found"), std::string::npos) << r.out;
    // The deep folder is there: the report says what is wrong with it.
    for (const std::string& args :
         std::vector<std::string>{"-SSYMBOLS 'Floor Plan.PIC' '" + deep + "/plan.dxf'",
                                  "'-S" + (work / deep).string() + "' 'Floor Plan.PIC'"}) {
        r = run("pvdxf", args);
        EXPECT_NE(r.out.find("\n  Bad argument or name too long"), std::string::npos) << r.out;
    }
}

TEST_F(host_names_test, code_page_letters_in_dos_names_typed_in_the_shell_reach_their_files) {
    // The shell hands UTF-8; the DOS view shows these names in code-page letters.
    fs::copy_file(work / "SAMPLE.PIC", work / "G\xC3\xBCt.PIC");
    fs::create_directories(work / "\xC3\x84rger");
    fs::create_directories(work / "S\xC3\xBCm");
    for (auto& e : fs::directory_iterator(work / "SYMBOLS"))
        fs::copy_file(e.path(), work / "S\xC3\xBCm" / e.path().filename());
    prog_result r = run("pvdxf", "'-SS\xC3\xBCm' 'G\xC3\xBCt.pic' '\xC3\x84rger\\G\xC3\xBCt.dxf'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(names_in(work / "\xC3\x84rger"), std::vector<std::string>{"G\xC3\xBCT.DXF"});
    // A name that is not there is said in the terminal's letters, on both outputs.
    r = run("pvdxf", "-SSYMBOLS 'N\xC3\xB6pe.pic'");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("  " + dos_work() + "N\xC3\xB6PE.PIC\n  No drawing found"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(dos_work() + "N\xC3\xB6PE.PIC  No drawing found\n"),
              std::string::npos)
        << r.out;
    // So is a code-page letter that comes from the DOS view, here the start directory's.
    r = sh("cd '\xC3\x84rger' && '" + (prod / "pvdxf").string() + "' -B NOPE.PIC");
    EXPECT_NE(r.out.find("  " + dos_work() + "\xC3\x84RGER\\NOPE.PIC\n  No drawing found"),
              std::string::npos)
        << r.out;
}

}  // namespace
