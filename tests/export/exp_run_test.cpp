// The export run over a file list: protocol lines, Esc and the stop question, missing inputs
// and symbols, a full drive, a missing header template, refused targets; an earlier DXF file
// is never destroyed.
#include <gtest/gtest.h>

#include "convert/cvm.h"
#include "export/exp_run.h"
#include "platform/dos_file.h"
#include "tests/support/pic_encoder.h"
#include "tests/support/run_fixture.h"

namespace {

// Runs exp_run_all on a temporary drive T:. The tests put drawings in its root, name them with
// list(), queue key answers for the stop question, and then compare the protocol text and the DXF
// files with what they expect. The result counts the listed files that did not finish, or is -1
// when the target is refused outright. Directories, target name and run state live in the shared
// cvm, so a test that runs the export again resets what would carry over.
class exp_run_test : public run_test {
protected:
    // The pattern "*.DXF" takes its stem from the source, so A.PIC is written to OUT\A.DXF. Tests
    // that need other input call drawing() or list() again, which replaces these defaults.
    void SetUp() override {
        run_test::SetUp();
        for (const char* n : {"A", "B", "C"}) drawing(n);
        cvm.target_name = "*.DXF";
        list({"A.PIC", "B.PIC", "C.PIC"});
    }
    // A drawing of a few lines (enough for the progress display to look at the keys).
    void drawing(const std::string& name, const std::vector<penc_bytes>& extra = {}) {
        std::vector<penc_bytes> r;
        for (int i = 0; i < 6; ++i) r.push_back(penc_line(0, i, 10, i));
        r.insert(r.end(), extra.begin(), extra.end());
        // A failed ASSERT in a helper returns from the helper alone; the test that called it still
        // runs on and is marked as failed.
        ASSERT_TRUE(penc_write_file(drive.host_path(name + ".PIC"), penc_drawing(100, 80, r)));
    }
    std::string file(const std::string& name) {
        return "Drawing  T:\\" + name + ".PIC\nDXF file  T:\\OUT\\" + name + ".DXF\n";
    }
    // Gives just the heading of one file's protocol entry; the tests append the tab-indented
    // result or error lines that must follow it directly.
    std::string head(const std::string& name) {
        return header("Drawing", "T:\\" + name + ".PIC", "DXF file", "T:\\OUT\\" + name + ".DXF");
    }
    // The closing group "  0", "EOF" with its two line ends is exactly 10 characters. The size
    // test comes first because size() is unsigned: for a shorter text, size() - 10 would wrap and
    // substr would throw.
    bool complete(const std::string& rel) {
        const std::string t = drive.read(rel);
        return t.size() > 20 && t.substr(t.size() - 10) == "  0\r\nEOF\r\n";
    }
};

TEST_F(exp_run_test, three_files_and_their_protocol) {
    EXPECT_EQ(exp_run_all(nullptr), 0);
    EXPECT_EQ(protocol(), head("A") + "\tFinished without errors\n" + head("B") +
                              "\tFinished without errors\n" + head("C") +
                              "\tFinished without errors\n");
    for (const char* n : {"OUT/A.DXF", "OUT/B.DXF", "OUT/C.DXF"}) EXPECT_TRUE(complete(n)) << n;
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(cvm.run_state, cvm_run_ok);
}

TEST_F(exp_run_test, esc_in_the_second_file_then_enter_or_esc) {
    esc_in_the_second_file(exp_run_all, "DXF", [this](const std::string& n) { return head(n); });
}

TEST_F(exp_run_test, missing_symbol_file_abandons_that_drawing) {
    drawing("B", {penc_insert(1, 1, 0, 1, 1, "NOSYM")});
    // An earlier output with known contents shows whether abandoning B touches it.
    drive.write("OUT/B.DXF", "OLD");
    // Enter answers the question that follows the abandoned file and lets the run go on to C.
    keys.answers = {key::enter};
    EXPECT_EQ(exp_run_all(nullptr), 1);
    const std::string p = protocol();
    // Two reports precede the abandon line: the failed open with its full path, then the scan's
    // own report with the bare symbol file name.
    EXPECT_NE(p.find(head("B") + "\tT:\\SYM\\NOSYM.SYB\n\tFile not found\n\tNOSYM.SYB\n"
                                 "\tDirectory or file not found\n\tFile abandoned\n"),
              std::string::npos)
        << p;
    EXPECT_NE(p.find(head("C") + "\tFinished without errors\n"), std::string::npos);
    EXPECT_EQ(drive.read("OUT/B.DXF"), "OLD");
    // C finished after B failed, yet the state still tells that something was reported.
    EXPECT_EQ(cvm.run_state, cvm_run_reported);
    // Esc at the question after a report keeps the reported state (-2), not -3.
    keys.answers = {key::esc};
    // Cleared by hand so that the state checked below comes from the second run.
    cvm.run_state = cvm_run_ok;
    // B is abandoned and Esc keeps C from starting, so two of the three files did not finish.
    EXPECT_EQ(exp_run_all(nullptr), 2);
    EXPECT_EQ(cvm.run_state, cvm_run_reported);
}

TEST_F(exp_run_test, missing_drawing_leaves_the_existing_output) {
    list({"GONE.PIC", "A.PIC"});
    drive.write("OUT/GONE.DXF", "OLD");
    EXPECT_EQ(exp_run_all(nullptr), 1);
    EXPECT_EQ(drive.read("OUT/GONE.DXF"), "OLD");
    // The failed open is reported, and the file gets no result line.
    EXPECT_EQ(protocol(), header("Drawing", "T:\\GONE.PIC", "DXF file", "T:\\OUT\\GONE.DXF") +
                              "\tT:\\GONE.PIC\n\tFile not found\n" + head("A") +
                              "\tFinished without errors\n");
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(exp_run_test, missing_symbol_directory_leaves_the_existing_output) {
    // The insert gives the run a reason to look into the symbol directory, which does not exist
    // here.
    drawing("A", {penc_insert(1, 1, 0, 1, 1, "S1")});
    cvm.symbol_dir = "T:\\NOSYMDIR\\";
    list({"A.PIC"});
    drive.write("OUT/A.DXF", "OLD");
    EXPECT_EQ(exp_run_all(nullptr), 1);
    EXPECT_EQ(drive.read("OUT/A.DXF"), "OLD");
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(exp_run_test, full_drive_abandons_the_file_and_keeps_the_earlier_one) {
    list({"A.PIC", "B.PIC"});
    drive.write("OUT/A.DXF", "OLD");
    keys.answers = {key::enter};
    // Three amounts of room let the writing fail at different points, from the very start to well
    // into the output. Even the largest is too small for either drawing.
    for (int64_t room : {int64_t(0), int64_t(100), int64_t(3000)}) {
        SCOPED_TRACE(room);
        new_protocol();
        // One Enter for each of the two abandoned files, queued afresh because the previous pass
        // used up its answers.
        keys.answers = {key::enter, key::enter};
        // Without this the state left by the previous pass could account for the exit status
        // checked below.
        cvm.run_state = cvm_run_ok;
        dos_fill_drive(drive.drive(), room);
        EXPECT_EQ(exp_run_all(nullptr), 2);
        // Lifts the limit again before the results are looked at.
        dos_fill_drive(drive.drive(), -1);
        EXPECT_EQ(drive.read("OUT/A.DXF"), "OLD");
        // A had an earlier output that must survive; B had none, so no partial file may appear
        // under its name.
        EXPECT_FALSE(drive.exists("OUT/B.DXF"));
        EXPECT_TRUE(temporaries().empty());
        const std::string p = protocol();
        EXPECT_NE(p.find(head("A") +
                         "\tT:\\OUT\\A.DXF\n\tWrite error or access denied\n\tFile abandoned\n"),
                  std::string::npos)
            << p;
        EXPECT_EQ(p.find("Finished"), std::string::npos);
        EXPECT_EQ(cvm_exit_status(), 1);
    }
}

TEST_F(exp_run_test, missing_header_template_is_no_finished_file) {
    // The program directory now points to the drive's root, which holds no PVDXF.HDR. Drawing and
    // target are in order, so the template is the sole cause of the failure.
    cvm.program_dir = "T:\\";
    list({"A.PIC"});
    drive.write("OUT/A.DXF", "OLD");
    keys.answers = {key::enter};
    EXPECT_EQ(exp_run_all(nullptr), 1);
    EXPECT_EQ(drive.read("OUT/A.DXF"), "OLD");
    EXPECT_EQ(protocol(), head("A") + "\tT:\\PVDXF.HDR\n\tFile not found\n\tFile abandoned\n");
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(exp_run_test, targets_that_would_replace_what_the_run_reads_are_refused) {
    drawing("A", {penc_insert(1, 1, 0, 1, 1, "S1")});
    ASSERT_TRUE(
        penc_write_file(drive.host_path("SYM/S1.SYB"), penc_symbol(0, 0, {penc_line(0, 0, 1, 1)})));
    const std::string sym = drive.read("SYM/S1.SYB");
    const std::string a = drive.read("A.PIC");
    struct c {
        const char* dir;
        const char* target;
        std::vector<std::string> files;
        int16_t result;
    };
    // Result -1 refuses the whole list from the names alone: "*.PIC" and "*.*" would write A.PIC
    // onto itself, and ONE.DXF would take the output of two drawings. The last case passes the
    // name check and fails as one unfinished file, hence 1.
    const c cases[] = {
        {"T:\\", "*.PIC", {"A.PIC"}, -1},
        {"T:\\", "*.*", {"A.PIC", "B.PIC"}, -1},
        {"T:\\", "ONE.DXF", {"A.PIC", "B.PIC"}, -1},
        // A DXF target never takes a symbol file's name.
        {"T:\\SYM\\", "S1.SYB", {"A.PIC"}, -1},
        // Found only by the pre-scan: the drawing's own symbol file under another name.
        {"T:\\SYM\\", "LINK.DXF", {"A.PIC"}, 1},
    };
    // Both names now lead to the same file on disk, so comparing names cannot reveal the clash.
    // The symbol file must exist before it can be linked.
    std::filesystem::create_hard_link(drive.host_path("SYM/S1.SYB"),
                                      drive.host_path("SYM/LINK.DXF"));
    for (const c& x : cases) {
        SCOPED_TRACE(x.target);
        cvm.target_dir = x.dir;
        cvm.target_name = x.target;
        list(x.files);
        keys.answers = {key::enter};
        EXPECT_EQ(exp_run_all(nullptr), x.result);
        EXPECT_EQ(drive.read("A.PIC"), a);
        EXPECT_EQ(drive.read("SYM/S1.SYB"), sym);
        // The targets of these cases lie in the root and in SYM, so leftovers are looked for there
        // and not in OUT.
        EXPECT_TRUE(temporaries("").empty());
        EXPECT_TRUE(temporaries("SYM").empty());
    }
    // The protocol is not restarted between the cases, so the messages of both refusals can be
    // searched for after the loop.
    EXPECT_NE(protocol().find("Target has the symbol file extension:\n\tT:\\SYM\\S1.SYB"),
              std::string::npos)
        << protocol();
    EXPECT_NE(protocol().find("Target is a file the run reads:\n\tT:\\SYM\\LINK.DXF"),
              std::string::npos)
        << protocol();
}

TEST_F(exp_run_test, every_drawing_starts_from_a_fresh_export_state) {
    // A: its own size and five layers; B: no size record, one layer.
    std::vector<penc_bytes> a;
    for (int16_t layer = 1; layer <= 5; ++layer) {
        penc_header h;
        h.layer = layer;
        a.push_back(penc_line(0, layer, 10, layer, 0, 0, h));
    }
    ASSERT_TRUE(penc_write_file(drive.host_path("A.PIC"), penc_drawing(500, 400, a)));
    // Joined by hand because penc_drawing takes a size and B must carry none.
    ASSERT_TRUE(penc_write_file(drive.host_path("B.PIC"),
                                penc_join({penc_version(), penc_line(0, 0, 1, 1), penc_end()})));
    list({"B.PIC"});
    EXPECT_EQ(exp_run_all(nullptr), 0);
    // The output of B exported on its own is the reference. If A's size or its five layers
    // survived into the next file, the second export of B would differ from it.
    const std::string alone = drive.read("OUT/B.DXF");
    list({"A.PIC", "B.PIC"});
    EXPECT_EQ(exp_run_all(nullptr), 0);
    EXPECT_EQ(drive.read("OUT/B.DXF"), alone);
    // Shows that A really produces something different, without which the comparison above would
    // prove little.
    EXPECT_NE(drive.read("OUT/A.DXF"), alone);
}

}  // namespace
