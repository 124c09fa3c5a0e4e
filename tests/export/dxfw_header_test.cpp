// HEADER from the template and the TABLES section.
#include "tests/export/exp_fixture.h"
#include "tests/support/product_drive.h"

namespace {

// A template alternates between a line with the group code and a line with its value, so the
// strings are passed in pairs. Each gets its own line end, the last one included.
std::string tmpl(std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\n";
    return s;
}

}  // namespace

// A known variable gets its new groups at once, and the template's own are skipped up to the next
// 9. With a size of 40 by 30, $EXTMAX and $LIMMAX take both numbers and $VIEWSIZE takes the
// height, 30.
TEST_F(ExportTest, HeaderTemplateWithVariablesReplaced) {
    struct Case {
        const char* what;
        std::string text;
        // False leaves the size unset, as for a drawing without a 'Q'. The stored defaults are
        // expected then, such as 12 by 9 for $LIMMAX.
        bool sized;
        std::vector<exp_group> want;
    };
    // $DWGCODEPAGE comes out in every case: in its place if the template has it, otherwise behind
    // the last group. The closing ENDSEC is read but not written, so it is missing from all the
    // expected lists.
    const Case cases[] = {
        {"the template's 10, 20 and 30 are dropped up to the next group 9",
         tmpl({"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMAX", " 10", "1.0", " 20", "2.0",
               " 30", "0.0", "  9", "$FILLMODE", " 70", "1", "  0", "ENDSEC"}),
         true,
         exp_expect({"0:SECTION", "2:HEADER", "9:$EXTMAX", "10:40.000000", "20:30.000000",
                     "9:$FILLMODE", "70:1", "9:$DWGCODEPAGE", "3:ANSI_1252"})},
        {"a variable named twice is replaced once",
         tmpl({"  9", "$LIMMAX", " 10", "5", " 20", "5", "  9", "$LIMMAX", " 10", "7", "  0",
               "ENDSEC"}),
         true,
         exp_expect({"9:$LIMMAX", "10:40.000000", "20:30.000000", "9:$LIMMAX", "10:7.000000",
                     "9:$DWGCODEPAGE", "3:ANSI_1252"})},
        {"a drawing without 'Q' gets the stored values",
         tmpl({"  9", "$EXTMAX", " 10", "1", "  9", "$LIMMAX", "  9", "$VIEWCTR", "  9",
               "$VIEWSIZE", " 40", "3", "  0", "ENDSEC"}),
         false,
         exp_expect({"9:$EXTMAX", "10:0.000000", "20:0.000000", "9:$LIMMAX", "10:12.000000",
                     "20:9.000000", "9:$VIEWCTR", "10:7.118652", "20:5.498943", "9:$VIEWSIZE",
                     "40:10.997886", "9:$DWGCODEPAGE", "3:ANSI_1252"})},
        {"a variable name is found inside the value, and only code 0 ends the section",
         tmpl({"  2", "ENDSEC", "  9", "X$VIEWSIZE", " 40", "1", "  0", "ENDSEC"}), true,
         exp_expect({"2:ENDSEC", "9:X$VIEWSIZE", "40:30.000000", "9:$DWGCODEPAGE", "3:ANSI_1252"})},
        {"the texts' code page replaces the template's, in its place",
         tmpl({"  9", "$DWGCODEPAGE", "  3", "dos437", "  9", "$FILLMODE", " 70", "1", "  0",
               "ENDSEC"}),
         false, exp_expect({"9:$DWGCODEPAGE", "3:ANSI_1252", "9:$FILLMODE", "70:1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the size and the record of variables already replaced. Without it $EXTMAX, done
        // in the first case, would count as a repetition in the third. It has to come before
        // dxfw_set_size, whose values it would wipe out.
        dxfw = {};
        if (c.sized) dxfw_set_size(40.0, 30.0);
        write_text("PVDXF.HDR", c.text);
        EXPECT_EQ(dxfw_header(), 0);
        EXPECT_EQ(exp_group_text(groups()), exp_group_text(c.want));
    }
}

// The two failures end differently: a missing template gives the return value 1 and a report, a
// truncated one leaves through an exception.
TEST_F(ExportTest, HeaderTemplateFailuresCloseTheTemplate) {
    // Missing: reported, nothing written.
    EXPECT_EQ(dxfw_header(), 1);
    ASSERT_EQ(exp_test.reports.size(), 1u);
    EXPECT_EQ(exp_test.reports[0].number, 2);
    EXPECT_TRUE(groups().empty());

    // Cut short before ENDSEC: the group reader abandons the file, and the template is closed.
    write_text("PVDXF.HDR", tmpl({"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMAX", " 10"}));
    // Taken before the call, so an equal count afterwards shows that the template was closed on
    // the way out of the exception.
    int fds = exp_open_fds();
    EXPECT_THROW(dxfw_header(), file_abort);
    EXPECT_EQ(exp_open_fds(), fds);
}

TEST_F(ExportTest, TheProductTemplateIsAnR12Header) {
    // Points the program directory at the product's files, so that the real template is read
    // instead of one written by the test.
    cvm.program_dir = test_product_drive();
    dxfw_set_size(1216.0, 1000.0);
    ASSERT_EQ(dxfw_header(), 0);
    std::string out = exp_group_text(groups());
    // rfind with position 0 can match only at the very start, so this checks how the output
    // begins.
    EXPECT_EQ(out.rfind("0:SECTION\n2:HEADER\n", 0), 0u);
    EXPECT_NE(out.find("9:$ACADVER\n1:AC1009\n"), std::string::npos);
    EXPECT_NE(out.find("9:$DWGCODEPAGE\n3:ANSI_1252\n"), std::string::npos);
    EXPECT_NE(out.find("9:$EXTMAX\n10:1216.000000\n20:1000.000000\n9:"), std::string::npos);
    EXPECT_NE(out.find("9:$LIMMAX\n10:1216.000000\n20:1000.000000\n9:"), std::string::npos);
    // The centre is half the size: 1216 / 2 = 608 and 1000 / 2 = 500. The "9:" that ends each
    // pattern proves that no old group of the template is left behind the new values.
    EXPECT_NE(out.find("9:$VIEWCTR\n10:608.000000\n20:500.000000\n9:"), std::string::npos);
    EXPECT_NE(out.find("9:$VIEWSIZE\n40:1000.000000\n9:"), std::string::npos);
    EXPECT_EQ(out.find("ENDSEC"), std::string::npos);
    EXPECT_TRUE(exp_test.reports.empty());
}

TEST_F(ExportTest, TablesFromTheTemplatesAndTheUsedLayers) {
    // Index 1 stays unused. The table must then go from "0" straight to "2", and its count in
    // group 70 is 3, the layers in use, not the highest number.
    scan.layers[0] = {1, 5, "DASHED"};
    scan.layers[2] = {1, 2, "CONTINUOUS"};
    scan.layers[3] = {1, 7, "DOT", true};  // switched off
    dxfw_tables();
    std::string out = exp_group_text(groups());
    // Looks for the groups as one unbroken run, so their order and the absence of others between
    // them are checked as well.
    auto has = [&](std::initializer_list<const char*> g) {
        std::string want = exp_group_text(exp_expect(g));
        EXPECT_NE(out.find(want), std::string::npos) << want << "\nin\n" << out;
    };
    EXPECT_EQ(out.rfind("2:TABLES\n0:TABLE\n2:LTYPE\n70:     1\n", 0), 0u);
    has({"0:LTYPE", "2:CONTINUOUS", "70:64", "3:Solid Line", "72:65", "73:0", "40:0.000000",
         "0:LTYPE", "2:DOT", "70:64", "3:. . . . . . . . . . . . . . . . . . . . . . ", "72:65",
         "73:2", "40:0.250000", "49:0.000000", "49:-0.250000", "0:LTYPE", "2:HIDDEN", "70:0"});
    has({"0:LTYPE", "2:DASHED", "70:0", "3:__ __ __ __ __ __ __ __ __ __ __ __ __ __ __", "72:65",
         "73:2", "40:0.750000", "49:0.500000", "49:-0.250000", "0:ENDTAB"});
    // Drawing layer 1 is the template's "0"; layers 3 and 4 are "2" and "3".
    has({"0:TABLE", "2:LAYER", "70:3", "0:LAYER", "2:0", "70:64", "62:5", "6:DASHED", "0:LAYER",
         "2:2", "70:64", "62:2", "6:CONTINUOUS", "0:LAYER", "2:3", "70:64", "62:-7", "6:DOT",
         "0:ENDTAB"});
    has({"0:TABLE", "2:STYLE", "70:1", "0:STYLE", "2:STANDARD", "70:64", "40:0.000000",
         "41:1.000000", "50:0.000000", "71:0", "42:0.200000", "3:TXT", "0:ENDTAB", "0:TABLE",
         "2:VIEW", "70:0", "0:ENDTAB"});
    // All six line types are written, also those that no layer uses. The "2:" in the pattern keeps
    // the head of the table out of the count, where LTYPE is itself the value of a group 2.
    size_t ltypes = 0;
    for (size_t p = 0; (p = out.find("0:LTYPE\n2:", p)) != std::string::npos; ++p) ++ltypes;
    EXPECT_EQ(ltypes, 6u);
    // The next file starts from the stored templates again.
    dxfw = {};
    EXPECT_EQ(dxfw.dxfw_templates[dxfw_tpl_layer].groups[2].integer, 3);
}
