// The import run over a file list: protocol lines, Esc and the stop question, DXF files
// without EOF or cut short, a missing input, a full drive; an earlier drawing is never destroyed.
#include <gtest/gtest.h>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "import/imp_run.h"
#include "platform/dos_file.h"
#include "tests/import/imp_fixture.h"
#include "tests/support/run_fixture.h"

namespace {

// Runs imp_convert_all over DXF files on a temporary drive and checks what a run leaves behind:
// its return value, the protocol text, the drawings in OUT and any temporaries. SetUp lists three
// good files, A, B and C; a test then damages or replaces one, or limits the drive, before it
// starts the run. dxf_file writes the inputs, head gives the protocol header expected for a file,
// and complete decodes the drawing to see that it was written to its end. Run state, key answers
// and protocol outlive a single run, so tests that convert repeatedly set them again before each
// one.
class imp_run_test : public run_test {
protected:
    void SetUp() override {
        // The base goes first, so that nothing it sets can overwrite the values below.
        run_test::SetUp();
        dxf.value_max = dxf_value_max_import;
        cvw.source_label = 2;
        cvw.target_label = 3;
        for (const char* n : {"A", "B", "C"}) dxf_file(n);
        // The star takes the input's base name: A.DXF becomes A.PIC, the path that head expects.
        cvm.target_name = "*.PIC";
        list({"A.DXF", "B.DXF", "C.DXF"});
    }
    // A DXF file of a few lines (enough for the progress display to look at the keys).
    // Cut: the file stops after its last ENDSEC (no EOF), or inside ENTITIES.
    enum class cut { none, before_eof, in_entities };
    void dxf_file(const std::string& name, cut where = cut::none) {
        std::string body;
        // Six horizontal lines at y = 0 to 5, from x = 0 to 10. complete counts on this number, so
        // change both together.
        for (int i = 0; i < 6; ++i)
            body += G(0, "LINE") + G(8, "0") + G(10, 0.0) + G(20, double(i)) + G(11, 10.0) +
                    G(21, double(i));
        std::string text = imp_entities(body);
        // The text ends with the ENDSEC group and then the EOF group, so cutting by the length of
        // G's own output removes whole groups whatever layout G uses.
        if (where == cut::before_eof) text.resize(text.size() - G(0, "EOF").size());
        if (where == cut::in_entities)
            text.resize(text.size() - G(0, "EOF").size() - G(0, "ENDSEC").size());
        drive.write(name + ".DXF", text);
    }
    std::string head(const std::string& name) {
        return header("DXF file", "T:\\" + name + ".DXF", "Drawing", "T:\\OUT\\" + name + ".PIC");
    }
    // A drawing as written: ends with the end record.
    bool complete(const std::string& rel) {
        const std::string bytes = drive.read(rel);
        imp_result r = imp_decode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        // The end mark alone would also be there in a drawing that lost entities, hence the count
        // of six, one record for each LINE of dxf_file.
        return r.ended && r.body().size() == 6;
    }
};

TEST_F(imp_run_test, three_files_and_their_protocol) {
    EXPECT_EQ(imp_convert_all(nullptr), 0);
    EXPECT_EQ(protocol(), head("A") + "\tFinished without errors\n" + head("B") +
                              "\tFinished without errors\n" + head("C") +
                              "\tFinished without errors\n");
    for (const char* n : {"OUT/A.PIC", "OUT/B.PIC", "OUT/C.PIC"}) EXPECT_TRUE(complete(n)) << n;
    EXPECT_TRUE(temporaries().empty());
}

// Each file names the kinds it read over, with their counts, blocks included; the run's end
// stays as the reports make it.
TEST_F(imp_run_test, each_file_names_the_entities_it_did_not_convert) {
    auto lw = G(0, "LWPOLYLINE") + G(8, "0") + G(90, "1") + G(10, 0.0) + G(20, 0.0);
    drive.write(
        "A.DXF",
        imp_entities(lw + G(0, "MTEXT") + G(8, "0") + G(1, "m") + lw,
                     imp_section("BLOCKS", G(0, "BLOCK") + G(8, "0") + G(2, "K") + G(70, "0") +
                                               G(10, 0.0) + G(20, 0.0) + G(0, "HATCH") + G(8, "0") +
                                               G(0, "ATTDEF") + G(8, "0") + G(1, "d") +
                                               G(0, "ENDBLK") + G(8, "0"))));
    // Shapes and attributes are read over too, though the table knows them.
    drive.write("B.DXF", imp_entities(G(0, "SHAPE") + G(8, "0") + G(0, "ATTRIB") + G(8, "0") +
                                      G(1, "v") + G(0, "ATTRIB") + G(8, "0") + G(1, "w")));
    // A has an MTEXT as well, yet C is expected to say MTEXT 1 and not 2: the counts start anew
    // with each file.
    drive.write("C.DXF", imp_entities(G(0, "MTEXT") + G(8, "0") + G(1, "m")));
    EXPECT_EQ(imp_convert_all(nullptr), 0);
    // The kinds stand in the order they are met, not by name or count. In A the BLOCKS section
    // comes before ENTITIES, so HATCH and ATTDEF lead, and the two LWPOLYLINE around the MTEXT are
    // added up under the first.
    EXPECT_EQ(protocol(),
              head("A") + "\tEntities not converted - HATCH 1, ATTDEF 1, LWPOLYLINE 2, MTEXT 1\n" +
                  "\tFinished without errors\n" + head("B") +
                  "\tEntities not converted - SHAPE 1, ATTRIB 2\n" + "\tFinished without errors\n" +
                  head("C") + "\tEntities not converted - MTEXT 1\n\tFinished without errors\n");
}

TEST_F(imp_run_test, esc_in_the_second_file_then_enter_or_esc) {
    esc_in_the_second_file(imp_convert_all, "PIC",
                           [this](const std::string& n) { return head(n); });
}

TEST_F(imp_run_test, dxf_without_eof_after_its_last_section_is_converted_with_a_warning) {
    // Blank lines after the ENDSEC are no group either.
    for (const std::string tail : {"", "\n", " \r\n\n"}) {
        // The lengths 0, 1 and 4 tell the tails apart in a failure message, where the blanks
        // themselves would not show.
        SCOPED_TRACE(tail.size());
        new_protocol();
        cvm.run_state = cvm_run_ok;
        // B is written afresh in each round, so the tails do not pile up.
        dxf_file("B", cut::before_eof);
        drive.write("B.DXF", drive.read("B.DXF") + tail);
        drive.write("OUT/B.PIC", "OLD");
        EXPECT_EQ(imp_convert_all(nullptr), 0);
        EXPECT_TRUE(complete("OUT/B.PIC"));
        // Searching from B's header through to C's proves that B has just these lines and that the
        // run went on.
        EXPECT_NE(protocol().find(head("B") +
                                  "\tFile ends without its end mark 0 EOF\n\tConverted up to its "
                                  "last ENDSEC\n\tFinished without errors\n" +
                                  head("C")),
                  std::string::npos)
            << protocol();
        EXPECT_TRUE(temporaries().empty());
    }
}

TEST_F(imp_run_test, dxf_cut_inside_a_section_leaves_the_earlier_drawing) {
    dxf_file("B", cut::in_entities);
    drive.write("OUT/B.PIC", "OLD");
    // Enter answers the stop question with going on, which is why C is still converted below.
    keys.answers = {key::enter};
    EXPECT_EQ(imp_convert_all(nullptr), 1);
    EXPECT_EQ(drive.read("OUT/B.PIC"), "OLD");
    const std::string p = protocol();
    // The match starts at the abandoned line and runs straight into C's header, so B cannot also
    // be called finished. The reason given before it is left open.
    EXPECT_NE(p.find("\tFile abandoned\n" + head("C") + "\tFinished without errors\n"),
              std::string::npos)
        << p;
    EXPECT_TRUE(complete("OUT/C.PIC"));
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(cvm_exit_status(), 1);
}

TEST_F(imp_run_test, missing_input_leaves_the_existing_output) {
    // The missing file stands first, so that A's drawing shows the run going on after the failed
    // open.
    list({"GONE.DXF", "A.DXF"});
    drive.write("OUT/GONE.PIC", "OLD");
    EXPECT_EQ(imp_convert_all(nullptr), 1);
    EXPECT_EQ(drive.read("OUT/GONE.PIC"), "OLD");
    // The failed open is reported, and the file is not said to be finished.
    EXPECT_EQ(protocol(), header("DXF file", "T:\\GONE.DXF", "Drawing", "T:\\OUT\\GONE.PIC") +
                              "\tT:\\GONE.DXF\n\tFile not found\n" + head("A") +
                              "\tFinished without errors\n");
    EXPECT_TRUE(temporaries().empty());
}

TEST_F(imp_run_test, full_drive_abandons_the_file_and_keeps_the_earlier_one) {
    list({"A.DXF"});
    drive.write("OUT/A.PIC", "OLD");
    // The write has to fail at different depths. Even the largest room is too small: a line record
    // reaches past offset 32, so six of them need at least 6 * 34 = 204 bytes.
    for (int64_t room : {int64_t(0), int64_t(40), int64_t(200)}) {
        SCOPED_TRACE(room);
        new_protocol();
        keys.answers = {key::enter};
        cvm.run_state = cvm_run_ok;
        dos_fill_drive(drive.drive(), room);
        EXPECT_EQ(imp_convert_all(nullptr), 1);
        // -1 lifts the limit again before the results are read and the next round begins.
        dos_fill_drive(drive.drive(), -1);
        EXPECT_EQ(drive.read("OUT/A.PIC"), "OLD");
        EXPECT_TRUE(temporaries().empty());
        const std::string p = protocol();
        EXPECT_NE(p.find("\tT:\\OUT\\A.PIC\n\tWrite error or access denied\n\tFile abandoned\n"),
                  std::string::npos)
            << p;
        // With one file in the list, the word may not occur anywhere in the protocol.
        EXPECT_EQ(p.find("Finished"), std::string::npos);
        EXPECT_EQ(cvm_exit_status(), 1);
    }
}

TEST_F(imp_run_test, a_drawing_named_like_its_dxf_file_is_refused) {
    const std::string a = drive.read("A.DXF");
    // Target directory and pattern together turn T:\A.DXF into itself, so the output would replace
    // its own input.
    cvm.target_dir = "T:\\";
    cvm.target_name = "*.DXF";
    // -1 sets the refusal apart from the 1 of a run in which a file failed.
    EXPECT_EQ(imp_convert_all(nullptr), -1);
    EXPECT_EQ(drive.read("A.DXF"), a);
    // The target is the drive's root here, so a leftover temporary is looked for there.
    EXPECT_TRUE(temporaries("").empty());
}

}  // namespace
