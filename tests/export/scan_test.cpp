// Pre-scan: layer votes, drawing size, symbol list and its failure paths; text-font slots.
#include "tests/export/exp_fixture.h"

#include "convert/cvw.h"
#include "drivers/drv.h"
#include "platform/pf_alpha.h"
#include "platform/process.h"

namespace {

// Encodes small drawings and symbol files, scans them and checks what is left in shared state: the
// layer table, the symbol list, the DXF header variables and the captured reports. A drawing must
// be opened with open() before scan_file reads that one file or scan_all follows its symbols too.
// Tests that scan several drawings call scan_reset() between them, since votes would otherwise add
// up. Layer n is entry n - 1 of scan.layers, and this helper gives a record its layer and colour.
// The last tests cover the font slots, the font file and the progress lines.
penc_header on(int16_t layer, int16_t colour = 1) {
    penc_header h;
    h.layer = layer;
    h.colour = colour;
    return h;
}

}  // namespace

TEST_F(ExportTest, LayerVotesPickColourAndLineType) {
    struct Case {
        const char* what;
        std::vector<penc_bytes> records;
        int entry;
        int colour;
        const char* ltype;
    };
    // Votes are counted per layer, separately for colour and line type. On a tie the lowest colour
    // number wins, not the one met first: 5 comes before 2 in the file and 2 is chosen. In the arc
    // case type 2 gets two votes, from the arc and the ellipse, against one for type 4, which
    // would win if lines alone voted. Points carry no line type, so such layers stay CONTINUOUS. A
    // negative colour marks a switched-off record and votes by its absolute value.
    const Case cases[] = {
        {"two of colour 5 beat one of 2",
         {penc_point(0, 0, on(2, 5)), penc_point(0, 0, on(2, 2)), penc_point(0, 0, on(2, 5))},
         1,
         5,
         "CONTINUOUS"},
        {"a tie goes to the first colour",
         {penc_point(0, 0, on(2, 5)), penc_point(0, 0, on(2, 2))},
         1,
         2,
         "CONTINUOUS"},
        {"colour 0 counts as 3",
         {penc_point(0, 0, on(1, 0)), penc_point(0, 0, on(1, 0))},
         0,
         3,
         "CONTINUOUS"},
        {"dashed and dotted tie: DOT comes first",
         {penc_line(0, 0, 1, 1, 3, 0, on(4)), penc_line(0, 0, 1, 1, 1, 0, on(4))},
         3,
         1,
         "DOT"},
        {"arcs and ellipses vote for line types too",
         {penc_arc(0, 0, 1, 0, 90, 2, 0, on(5)), penc_ellipse(0, 0, 2, 1, 0, 0, 90, 2, 0, on(5)),
          penc_line(0, 0, 1, 1, 4, 0, on(5))},
         4,
         1,
         "HIDDEN"},
        {"a line type outside 0 to 5 does not vote",
         {penc_line(0, 0, 1, 1, 9, 0, on(6)), penc_line(0, 0, 1, 1, -1, 0, on(6))},
         5,
         1,
         "CONTINUOUS"},
        {"a layer without records gets colour 1", {penc_point(0, 0, on(1, 4))}, 9, 1, "CONTINUOUS"},
        {"colours beyond 7 vote too",
         {penc_point(0, 0, on(3, 200)), penc_point(0, 0, on(3, 200)), penc_point(0, 0, on(3, 2))},
         2,
         200,
         "CONTINUOUS"},
        {"switched-off records vote for their colour",
         {penc_point(0, 0, on(4, -5)), penc_point(0, 0, on(4, -5)), penc_point(0, 0, on(4, 2))},
         3,
         5,
         "CONTINUOUS"},
        {"the end record is read and votes like the others",
         {penc_record('E', {}, on(8, 6), 0)},
         7,
         6,
         "CONTINUOUS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scan_reset();
        write("D.PIC", penc_drawing(10, 10, c.records));
        open("D.PIC");
        scan_file(dos_dir.c_str(), "D.PIC");
        EXPECT_EQ(scan.layers[c.entry].colour, c.colour);
        EXPECT_STREQ(scan.layers[c.entry].ltype_name, c.ltype);
        // The field is a flag and not a count: layers with two or three records still show 1.
        // Entry 9 belongs to the case whose layer has no records.
        EXPECT_EQ(scan.layers[c.entry].used, c.entry == 9 ? 0 : 1);
    }
}

TEST_F(ExportTest, ALayerIsSwitchedOffWhenMostOfItsRecordsAre) {
    write("D.PIC", penc_drawing(10, 10,
                                {penc_point(0, 0, on(2, -5)), penc_point(0, 0, on(2, -3)),
                                 penc_point(0, 0, on(2, 4)), penc_point(0, 0, on(3, -5)),
                                 penc_point(0, 0, on(3, 5))}));
    open("D.PIC");
    scan_file(dos_dir.c_str(), "D.PIC");
    // Two of the three records on layer 2 are negative, a majority. Colours 5, 3 and 4 have one
    // vote each, so 3 is taken, and scan_layer_colour returns it with a minus sign because the
    // layer is off.
    EXPECT_TRUE(scan.layers[1].off);
    EXPECT_EQ(scan_layer_colour(scan.layers[1]), -3);  // a tie of colours: the first
    EXPECT_FALSE(scan.layers[2].off);  // a tie stays on: nothing is hidden on a guess
    // Both records vote for colour 5, and one off against one on leaves the sign positive.
    EXPECT_EQ(scan_layer_colour(scan.layers[2]), 5);
}

TEST_F(ExportTest, LayersOutsideTheTableNeitherVoteNorBreakIt) {
    // Layer n would index entry n - 1, so 0 and -3 would fall before the table and 129 and above
    // behind it. Such records are skipped without a report.
    write("D.PIC", penc_drawing(10, 10,
                                {penc_point(0, 0, on(0, 5)), penc_point(0, 0, on(-3, 5)),
                                 penc_point(0, 0, on(129, 5)), penc_point(0, 0, on(32767, 5)),
                                 penc_line(0, 0, 1, 1, 3, 0, on(200))}));
    open("D.PIC");
    scan_file(dos_dir.c_str(), "D.PIC");
    // Every entry is looked at, so a vote that landed in a wrong row would show up as well.
    for (const auto& l : scan.layers) {
        EXPECT_EQ(l.used, 0);
        EXPECT_EQ(l.colour, 1);
    }
    EXPECT_TRUE(exp_test.reports.empty());
}

TEST_F(ExportTest, VotesAreCountedBeyondInt16) {
    // 40000 votes for colour 4 would wrap to a negative count in 16 bits and lose to one vote.
    std::vector<penc_bytes> recs{penc_point(0, 0, on(3, 2))};
    // Held in 16 bits the count would become 40000 - 65536 = -25536. The rival colour 2 has the
    // lower number, so it would win a tie too.
    for (int i = 0; i < 40000; ++i) recs.push_back(penc_point(0, 0, on(3, 4)));
    write("D.PIC", penc_drawing(10, 10, recs));
    open("D.PIC");
    scan_file(dos_dir.c_str(), "D.PIC");
    EXPECT_EQ(scan.layers[2].colour, 4);
}

TEST_F(ExportTest, ABadDrawingIsReportedClosedAndLeavesSoundLayers) {
    struct Case {
        const char* what;
        penc_bytes file;
        int16_t error;
    };
    // An empty file and one that stops without its end record give the same error 4, as both run
    // out of data where a record is due. The order matters: the check after the loop relies on the
    // last case.
    const Case cases[] = {
        {"first record not V",
         penc_join({penc_extent(1, 1), penc_point(0, 0, on(2, 5)), penc_end()}), 36},
        {"empty file", {}, 4},
        {"unknown record kind", penc_join({penc_version(), penc_record('#', {1, 2})}), 14},
        {"ends without E", penc_join({penc_version(), penc_point(0, 0, on(2, 5))}), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scan_reset();
        exp_test.reports.clear();
        write("D.PIC", c.file);
        open("D.PIC");
        scan_file(dos_dir.c_str(), "D.PIC");
        // One report at level 0 and no exception: scan_file returns normally and the layer winners
        // are still worked out. The ASSERT protects the index into the list below.
        ASSERT_EQ(exp_test.reports.size(), 1u);
        EXPECT_EQ(exp_test.reports[0].level, 0);
        EXPECT_EQ(exp_test.reports[0].number, c.error);
        EXPECT_EQ(exp_test.reports[0].text, dos_dir + "D.PIC");
        EXPECT_EQ(elem.pic_read_handle, nullptr);
        EXPECT_EQ(scan.layers[0].colour, 1);
        EXPECT_STREQ(scan.layers[0].ltype_name, "CONTINUOUS");
    }
    // The records read before a read error still count.
    EXPECT_EQ(scan.layers[1].colour, 5);
}

TEST_F(ExportTest, SymbolListInOrderOfFirstReferenceWithNesting) {
    // S1 is named twice, S1 in turn names S2, and S3 names itself. The drawing is read to its end
    // before any symbol file, so S1 and S3 are listed ahead of the nested S2. A name already in
    // the list is not added again, which also ends the self-reference of S3.
    write("D.PIC", penc_drawing(100, 50,
                                {penc_insert(1, 2, 0, 1, 1, "S1", on(3)),
                                 penc_insert(5, 6, 0, 1, 1, "S1", on(4)),
                                 penc_insert(5, 6, 0, 1, 1, "S3")}));
    write("S1.SYB", penc_symbol(0, 0, {penc_insert(0, 0, 0, 1, 1, "S2"), penc_point(0, 0)}));
    write("S2.SYB", penc_symbol(0, 0, {penc_point(1, 1), penc_extent(300, 200)}));
    write("S3.SYB", penc_symbol(0, 0, {penc_insert(0, 0, 0, 1, 1, "S3")}));
    cvm.current_source = "D.PIC";
    open("D.PIC");
    EXPECT_EQ(scan_all(), 1);
    ASSERT_EQ(scan.scan_symbol_list.size(), 3u);
    EXPECT_EQ(scan.scan_symbol_list[0].name(), "S1");
    EXPECT_EQ(scan.scan_symbol_list[1].name(), "S3");
    EXPECT_EQ(scan.scan_symbol_list[2].name(), "S2");
    EXPECT_EQ(scan.symbol_count, 3);
    // The copy is the first 'A' that named the symbol: its layer is the one blocks build on.
    EXPECT_EQ(scan.scan_symbol_list[0].record.layer(), 3);
    // Symbol records do not vote; the symbol's 'Q' overrides the drawing's size.
    EXPECT_EQ(scan.layers[0].used, 1);
    // S2 sets the size to 300 by 200, replacing 100 by 50. The view height is therefore 200 and
    // the x of the view centre is 300 / 2 = 150.
    EXPECT_EQ(dxfw.dxfw_header_vars[dxfw_var_extmax].groups[0].real, 300.0);
    EXPECT_EQ(dxfw.dxfw_header_vars[dxfw_var_viewsize].groups[0].real, 200.0);
    EXPECT_EQ(dxfw.dxfw_header_vars[dxfw_var_viewctr].groups[0].real, 150.0);
    EXPECT_TRUE(exp_test.reports.empty());
    EXPECT_EQ(elem.pic_read_handle, nullptr);
}

TEST_F(ExportTest, MissingOrUnsafeSymbolAbandonsTheFile) {
    struct Case {
        const char* name;
        int16_t open_reports;
    };
    // A name that is refused by its form gives just the final report 17. NOSUCH is a proper name,
    // so an open is tried and adds error 2 before it.
    const Case cases[] = {
        {"NOSUCH", 1},  // the failed open reports error 2 first
        {"..\\D", 0},   // never opened: it would leave the symbol directory
        {"C:X", 0},    {"A/B", 0},  {"NUL", 0},  // devices are never symbol files, in any case
        {"con", 0},    {"COM1", 0}, {"LPT3", 0},
    };
    write("X.PIC", penc_drawing(1, 1, {}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scan_reset();
        exp_test.reports.clear();
        write("D.PIC", penc_drawing(1, 1, {penc_insert(0, 0, 0, 1, 1, c.name)}));
        open("D.PIC");
        // Abandoning works by exception, so the line after scan_all is reached just when the
        // expected throw is missing.
        try {
            scan_all();
            ADD_FAILURE() << "no abandon";
        } catch (const file_abort& a) {
            EXPECT_EQ(a.value, -2);
        }
        EXPECT_EQ(reports_of(2), c.open_reports);
        ASSERT_FALSE(exp_test.reports.empty());
        EXPECT_EQ(exp_test.reports.back().level, 2);
        // The report that ends the file comes last, at level 2, and carries the symbol name as the
        // drawing gave it with .SYB added.
        EXPECT_EQ(exp_test.reports.back().number, 17);
        EXPECT_EQ(exp_test.reports.back().text, std::string(c.name) + ".SYB");
    }
}

TEST_F(ExportTest, FontSlots) {
    char lower[] = "romans";
    EXPECT_EQ(sty_set(2, lower), 0);
    EXPECT_EQ(sty_get(2), "ROMANS");
    // 25 letters go in and 19 come back, in capitals: a longer name is cut and still accepted with
    // result 0.
    char longer[] = "abcdefghijklmnopqrstuvwxy";
    EXPECT_EQ(sty_set(5, longer), 0);
    EXPECT_EQ(sty_get(5), "ABCDEFGHIJKLMNOPQRS");
    char other[] = "x";
    // Slots run from 0 to 7. Setting one outside gives error 37 and changes nothing, so the count
    // below stays at two.
    EXPECT_EQ(sty_set(8, other), 37);
    EXPECT_EQ(sty_set(-1, other), 37);
    EXPECT_EQ(sty_count(), 2);
    // Reading is more lenient than setting: an index out of range is moved to the nearest end.
    // Comparing addresses proves that it is the same slot and not just an equal name.
    EXPECT_EQ(&sty_get(9), &sty_get(7));
    EXPECT_EQ(&sty_get(-1), &sty_get(0));

    char* buf = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&buf, &len);
    EXPECT_EQ(sty_write(f), 0);
    // The stream sets buf and len when it is flushed or closed, so closing must come before they
    // are read. The buffer then belongs to the caller, who frees it.
    std::fclose(f);
    // Files and tables use the font number, which is the slot plus one: slots 2 and 5 appear as 3
    // and 6.
    EXPECT_EQ(std::string(buf, len), "3\tROMANS\n6\tABCDEFGHIJKLMNOPQRS\n");
    std::free(buf);

    // The STYLE table: STANDARD and one entry per set slot, named by font number.
    dxfw_tables();
    std::string out = exp_group_text(groups());
    // The table's count of 3 is STANDARD plus the two slots that are set.
    EXPECT_NE(out.find("0:TABLE\n2:STYLE\n70:     3\n0:STYLE\n2:STANDARD\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("0:STYLE\n2:3\n70:    64\n40:0.000000\n41:1.000000\n50:0.000000\n71:     0\n"
                       "42:0.200000\n3:ROMANS\n0:STYLE\n2:6\n"),
              std::string::npos)
        << out;
}

TEST_F(ExportTest, FontLoadFromTheProgramDirectory) {
    const char* name = nullptr;
    // With the file missing, the result is error 2 and name is set to the file that could not be
    // opened.
    EXPECT_EQ(sty_load_font(&name), 2);  // no T1.DAT in the directory
    EXPECT_STREQ(name, "T1.DAT");
    std::string font = "Tarvo KX - 3.01 ";
    std::string glyph(16, '\0');
    glyph[0] = 'A';
    glyph[1] = 2;
    glyph[2] = 1;
    glyph[3] = 'm';
    glyph[4] = 0;
    glyph[5] = 0;
    glyph[6] = 'd';
    glyph[7] = 100;
    glyph[8] = 0;
    std::string end(16, '\0');
    // The file is made of three blocks of 16 bytes: a header text, one record for the letter A and
    // a block of zeros.
    std::string all = font + glyph + end;
    write("T1.DAT", penc_bytes(all.begin(), all.end()));
    char lower[] = "x";
    // Fills a slot first, so that a count of 0 after loading shows a real change.
    sty_set(1, lower);
    EXPECT_EQ(sty_load_font(&name), 0);
    EXPECT_EQ(sty_count(), 0);  // loading clears the slots
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(sty_font.glyph('A'), nullptr);
    EXPECT_EQ(sty_font.glyph('A')->width(), 100);
}

TEST_F(ExportTest, OneProgressLinePerSymbol) {
    static char prog[] = "test_export";
    static char* argv[] = {prog, nullptr};
    // The in-memory screen is selected before the platform and the display are set up; the rows
    // are read back from it further down.
    setenv("PV_SCREEN", "memory", 1);
    dos_platform_init(1, argv);
    ad_open();
    ad_init();
    // Two inserts of S1 must give one line, while S2, named just inside S1, gets a line of its
    // own.
    write("D.PIC",
          penc_drawing(1, 1, {penc_insert(0, 0, 0, 1, 1, "S1"), penc_insert(0, 0, 0, 1, 1, "S1")}));
    write("S1.SYB", penc_symbol(0, 0, {penc_insert(0, 0, 0, 1, 1, "S2")}));
    write("S2.SYB", penc_symbol(0, 0, {}));
    cvw_open_status();
    open("D.PIC");
    scan_all();
    // The progress window's rows 1 and 2 (screen rows 18 and 19), from column 10.
    std::string r1 = pf_alpha_row_text(18), r2 = pf_alpha_row_text(19), r3 = pf_alpha_row_text(20);
    // A drawing may name more symbols than an int16 counts: the number is not wrapped.
    scan_show_symbol("S9", 40000);
    std::string r3_next = pf_alpha_row_text(20);
    cvw_close_status();
    // Column 10 is index 9. The nine characters are the number right-aligned in five places, two
    // blanks and the name.
    EXPECT_EQ(r1.substr(9, 9), "    1  S1") << r1;
    EXPECT_EQ(r2.substr(9, 9), "    2  S2") << r2;
    // A blank third row shows that the second insert of S1 added no line.
    EXPECT_EQ(r3.find_first_not_of(' '), std::string::npos) << r3;
    EXPECT_EQ(r3_next.substr(9, 9), "40000  S9") << r3_next;
}
