// PVDXF and DXFPV as a user runs them: batch runs from an installed product, the outputs read
// back by independent readers, the restart of the main program, the start-up failures.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/control/prog_fixture.h"

namespace {

const std::string rule(75, '-');

bool have_readers() {
    return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0 &&
           std::system("ogrinfo --version >/dev/null 2>&1") == 0;
}

}  // namespace

using programs_test = prog_test;

TEST_F(programs_test, batch_runs_from_an_installed_product) {
    const fs::path prefix = work / "PREFIX";
    ASSERT_EQ(
        sh("cmake --install '" PV_BINARY_DIR "' --prefix '" + prefix.string() + "' >/dev/null")
            .status,
        0);
    const std::string bin = (prefix / "bin").string();
    const fs::path prod = prefix / "lib" / "pv-tools";
    for (const char* f : {"PVDXF.SYS", "DXFPV.SYS", "PVMESDXF.BIN", "PVMSKDXF.BIN", "POMVEL.BIN",
                          "T1.DAT", "PVDXF.HDR"})
        EXPECT_TRUE(fs::exists(prod / f)) << f;
    fs::create_directories(work / "OUT");

    // One drawing.
    prog_result r = sh(bin + "/pvdxf -B -SSYMBOLS SAMPLE.PIC 'OUT\\SAMPLE.DXF'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\nFinished without errors\n\n"), std::string::npos) << r.out;
    EXPECT_EQ(slurp(prod / "PVDXF.PRO"),
              "\r\n" + rule + "\r\n\r\nDrawing  " + dos_work() + "SAMPLE.PIC\r\n" + "DXF file  " +
                  dos_work() + "OUT\\SAMPLE.DXF\r\n\r\n" + "\tFinished without errors\r\n");

    // Several drawings by a pattern.
    fs::copy_file(work / "SAMPLE.PIC", work / "A.PIC");
    fs::copy_file(work / "SAMPLE.PIC", work / "B.PIC");
    r = sh(bin + "/pvdxf -B -SSYMBOLS '*.PIC' 'OUT\\*.DXF'");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string pro = slurp(prod / "PVDXF.PRO");
    for (const char* name : {"A", "B", "SAMPLE"})
        EXPECT_NE(pro.find("DXF file  " + dos_work() + "OUT\\" + name + ".DXF\r\n"),
                  std::string::npos)
            << pro;

    if (have_readers()) {
        for (const char* name : {"A", "B", "SAMPLE"}) {
            const std::string dxf = (work / "OUT" / (std::string(name) + ".DXF")).string();
            prog_result e = sh(
                "/usr/bin/python3 " PV_SOURCE_DIR "/tests/e2e/dxf_readback.py ezdxf '" + dxf + "'");
            EXPECT_EQ(e.status, 0) << e.out;
            EXPECT_NE(e.out.find("AUDIT|0|"), std::string::npos) << e.out;
            EXPECT_NE(e.out.find("E|*MODEL|INSERT|"), std::string::npos) << e.out;
            prog_result o = sh("ogrinfo -ro -al -so '" + dxf + "'");
            EXPECT_EQ(o.status, 0) << o.out;
            EXPECT_NE(o.out.find("Feature Count: "), std::string::npos) << o.out;
        }
    }

    // And back to drawings, each with its symbols.
    fs::create_directories(work / "BACK" / "SYM");
    r = sh(bin + "/dxfpv -B '-SBACK\\SYM' 'OUT\\*.DXF' 'BACK\\*.PIC'");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* name : {"A.PIC", "B.PIC", "SAMPLE.PIC"})
        EXPECT_GT(fs::file_size(work / "BACK" / name), 0u) << name;
    EXPECT_FALSE(fs::is_empty(work / "BACK" / "SYM"));
    const std::string back = slurp(prod / "DXFPV.PRO");
    EXPECT_NE(back.find("DXF file  " + dos_work() + "OUT\\A.DXF\r\nDrawing  " + dos_work() +
                        "BACK\\A.PIC\r\n"),
              std::string::npos)
        << back;
    EXPECT_EQ(back.find("abandoned"), std::string::npos) << back;

    // Nothing to convert: the message, the end line, status 1.
    r = sh(bin + "/pvdxf -B NOSUCH.PIC");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("No drawing found"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nFinished with errors\n\n"), std::string::npos) << r.out;
}

TEST_F(programs_test, the_end_starts_the_main_program_with_the_arguments_after_r) {
    const fs::path prod = product_copy();
    // The main program's directory: the name table, and the main program itself.
    const fs::path main = work / "MAIN";
    fs::create_directories(main);
    fs::copy_file(prod / "POMVEL.BIN", main / "POMVEL.BIN");
    fs::copy_file(PV_STUB_MAIN, main / "POMVEL.EXE");
    fs::permissions(main / "POMVEL.EXE", fs::perms::owner_all);
    spill(prod / "PVDXF.SYS", "PVDXF.SYS Version 5.00\n" + dos_work() + "MAIN\\\n");

    const fs::path log = work / "stub.log";
    prog_result r = sh("PV_STUB_LOG='" + log.string() + "' '" + (prod / "pvdxf").string() +
                       "' -B -SSYMBOLS SAMPLE.PIC -R ONE TWO THREE.PIC");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(slurp(log), main.string() + "\nPOMVEL.EXE\n-S\nONE\nTWO\nTHREE\n");
    EXPECT_TRUE(fs::exists(work / "SAMPLE.DXF"));
}

TEST_F(programs_test, start_up_failures_end_with_their_console_line_and_status_1) {
    struct row {
        const char* missing;  // file removed from the product directory
        const char* line;     // what the console shows
    } rows[] = {
        {"PVMESDXF.BIN", "ERROR reading PVMESDXF.BIN"},
        {"PVDXF.SYS", "PVDXF.SYS\n  cannot be opened"},
        {"POMVEL.BIN", "PROD\\pomvel.BIN\n  cannot be opened"},
        {"MESERROR.BIN", "MESERROR\n  cannot be opened"},
        {"PVMESCRT.BIN", "PVMESCRT.BIN\n"},
        {"T1.DAT", "T1.DAT\n"},
        {"PVMSKDXF.BIN", ""},
    };
    const fs::path prod = product_copy();
    const std::string pvdxf = "'" + (prod / "pvdxf").string() + "'";

    // The whole product starts, shows its mask and ends at the first Esc.
    prog_result r = sh(pvdxf);
    ASSERT_EQ(r.status, 0) << r.out;

    for (const row& x : rows) {
        SCOPED_TRACE(x.missing);
        const fs::path aside = work / "ASIDE" / x.missing;
        fs::create_directories(aside.parent_path());
        fs::rename(prod / x.missing, aside);
        r = sh(pvdxf);
        fs::rename(aside, prod / x.missing);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find(x.line), std::string::npos) << r.out;
        // Every way out closes what it opened (the sanitizer build reports a leak here).
        EXPECT_EQ(r.out.find("leaked"), std::string::npos) << r.out;
    }

    // A main directory without the name table is asked for at the console; input that ends
    // there ends the start-up with status 1.
    spill(prod / "PVDXF.SYS", "PVDXF.SYS Version 5.00\n" + dos_work() + "\n");
    r = sh(pvdxf);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Directory of the main program: "), std::string::npos) << r.out;
    r = sh("echo '" + dos_work() + "PROD\\' | PV_SCREEN=memory " + pvdxf);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string long_word(200, 'X');
    r = sh("echo " + long_word + " | PV_SCREEN=memory " + pvdxf);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Value too long"), std::string::npos) << r.out;
}

TEST_F(programs_test, a_protocol_that_cannot_be_created_is_a_warning_and_fails_a_batch_run) {
    const fs::path prod = product_copy();
    fs::create_directories(prod / "PVDXF.PRO");  // no file can be made under its name
    const std::string pvdxf = "'" + (prod / "pvdxf").string() + "'";
    // Ended without a run: the warning counts.
    prog_result r = sh(pvdxf);
    EXPECT_EQ(r.status, 1) << r.out;
    // A batch run: the DXF written, but the reasons a script looks for have nowhere to go: a
    // console line, and status 1.
    r = sh(pvdxf + " -B -SSYMBOLS SAMPLE.PIC");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("PROD\\PVDXF.PRO\n  cannot be opened\n"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(work / "SAMPLE.DXF"));
}

TEST_F(programs_test, the_message_file_is_found_beside_the_program_or_in_the_current_directory) {
    const fs::path prod = product_copy();
    // From another directory: the program's own directory holds it.
    prog_result r = sh("'" + (prod / "dxfpv").string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    // Without it there, the current directory's copy is read.
    fs::rename(prod / "PVMESDXF.BIN", work / "PVMESDXF.BIN");
    r = sh("'" + (prod / "dxfpv").string() + "'");
    EXPECT_EQ(r.status, 0) << r.out;
    // Nowhere: the start-up ends.
    fs::remove(work / "PVMESDXF.BIN");
    r = sh("'" + (prod / "dxfpv").string() + "'");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("ERROR reading PVMESDXF.BIN"), std::string::npos) << r.out;
}

TEST_F(programs_test, a_batch_run_into_a_directory_that_does_not_exist_writes_nothing) {
    // Without the named directories the run would write into the current one instead, over
    // a drawing or a symbol file of the same name there.
    const fs::path prod = product_copy();
    ASSERT_EQ(sh("'" + (prod / "pvdxf").string() + "' -B -SSYMBOLS SAMPLE.PIC").status, 0);
    const std::string drawing = slurp(work / "SAMPLE.PIC");
    fs::create_directories(work / "OUT");
    const auto names = [this] {
        std::vector<std::string> v;
        for (auto& e : fs::recursive_directory_iterator(work))
            if (e.path().parent_path().filename() != "PROD") v.push_back(e.path().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<std::string> before = names();
    for (const std::string args :
         {"-SSYMBOLS SAMPLE.DXF 'NOSUCH\\SAMPLE.PIC'", "-SNOSUCH SAMPLE.DXF 'OUT\\SAMPLE.PIC'"}) {
        SCOPED_TRACE(args);
        prog_result r = sh("'" + (prod / "dxfpv").string() + "' -B " + args);
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("\nFinished with errors\n\n"), std::string::npos) << r.out;
        const std::string pro = slurp(prod / "DXFPV.PRO");
        EXPECT_NE(pro.find("NOSUCH\\\r\n\tDirectory cannot be entered"), std::string::npos) << pro;
        EXPECT_EQ(pro.find("Drawing  "), std::string::npos) << pro;
        EXPECT_TRUE(slurp(work / "SAMPLE.PIC") == drawing);
        EXPECT_EQ(names(), before);
    }
}
