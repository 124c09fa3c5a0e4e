// Entities: record in, groups out; blocks with relative layers and base points; the section loops.
#include <cmath>

#include "tests/export/exp_fixture.h"

namespace {

// Group 8 is written as layer - 1, so layer 1 comes out as "8:0". The default colour 3 equals that
// of scan.layers[0], and so a record on layer 1 gets no group 62 unless a case asks for another
// colour.
penc_header on(int16_t layer, int16_t colour = 3) {
    penc_header h;
    h.layer = layer;
    h.colour = colour;
    return h;
}

penc_bytes text(char kind, const std::string& t, int16_t flags = 0, int16_t w1 = 100,
                int16_t w2 = 0, double x = 1, double y = 2, double size = 1.6, int16_t rot = 900) {
    penc_text_fields f;
    f.x = x;
    f.y = y;
    f.size = size;
    f.w1 = w1;
    f.w2 = w2;
    f.rotation = rot;
    f.flags = flags;
    return penc_text(kind, f, t);
}

class EntityTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        // The index is the drawing layer less 1. The two layers differ in colour only (3 and 1),
        // so the same record colour can be tried once where it equals the layer's and once where
        // it doesn't.
        scan.layers[0] = {1, 3, "CONTINUOUS"};
        scan.layers[1] = {1, 1, "CONTINUOUS"};
    }
    // A test font with one glyph, 'A', 100 units wide.
    void load_font() {
        std::string font = "Tarvo KX - 3.01 ";
        std::string glyph(16, '\0');
        glyph[0] = 'A';
        glyph[1] = 2;
        glyph[2] = 1;
        glyph[3] = 'm';
        glyph[6] = 'd';
        glyph[7] = 100;
        std::string all = font + glyph + std::string(16, '\0');
        write("T1.DAT", penc_bytes(all.begin(), all.end()));
        const char* name = nullptr;
        ASSERT_EQ(sty_load_font(&name), 0);
    }
    // Runs the handler of one record directly, without a section loop around it, so no section
    // name comes out. Each call has to return the groups of its own record alone, since the
    // callers compare them whole.
    std::vector<exp_group> convert(const penc_bytes& record) {
        load(record);
        // The lookup can give null for a record type without a handler. Nothing is called then,
        // and the case sees an empty list instead of a crash.
        dxfw_handler h = dxfw_find_handler(elem.rec.type());
        if (h) h();
        return groups();
    }
};

}  // namespace

// Each case compares the complete group list, so an additional group fails it as surely as a
// missing one. That is how the "no 62" and "no 41" cases prove that a group is left out.
TEST_F(EntityTest, RecordInGroupsOut) {
    // A colour is written only where it differs from the layer's. Colour 0 counts as 3 in the
    // drawing: nothing on layer 1, "62:3" on layer 2. Colour -5 gives "62:5", while -1 becomes 1,
    // the colour of layer 2, and is left out. A line type follows the same rule: 3 is DASHED and
    // is written on a CONTINUOUS layer, 77 falls back to CONTINUOUS and is not.
    struct Case {
        const char* what;
        penc_bytes record;
        std::vector<exp_group> want;
    };
    // A line's width is in thousandths and is split evenly over both sides. Width 2000 on the
    // vertical line at x = 1 gives corners at x = 2 and x = 0, the start before the end and the
    // right side, seen along the line, before the left. For fills, 'm' repeats its third point as
    // the fourth corner, while 'M' completes the parallelogram: (4,0) + (0,3) - (0,0) = (4,3). The
    // last two point pairs stay in this crossed order, which a SOLID needs to be filled without a
    // twist.
    const Case cases[] = {
        {"full circle", penc_arc(1, 2, 3, 0, 360),
         exp_expect({"0:CIRCLE", "8:0", "10:1.000000", "20:2.000000", "40:3.000000"})},
        {"almost full: arc", penc_arc(1, 2, 3, 0, 359.999999),
         exp_expect({"0:ARC", "8:0", "10:1.000000", "20:2.000000", "40:3.000000", "50:0.000000",
                     "51:359.999999"})},
        {"colour 0 on a layer of colour 3: no 62", penc_point(1, 2, on(1, 0)),
         exp_expect({"0:POINT", "8:0", "10:1.000000", "20:2.000000"})},
        {"colour 0 on a layer of colour 1: 62 3", penc_point(1, 2, on(2, 0)),
         exp_expect({"0:POINT", "8:1", "62:3", "10:1.000000", "20:2.000000"})},
        {"dashed line on a continuous layer", penc_line(1, 2, 3, 4, 3),
         exp_expect({"0:LINE", "8:0", "6:DASHED", "10:1.000000", "20:2.000000", "11:3.000000",
                     "21:4.000000"})},
        {"line type outside 0 to 5 is CONTINUOUS", penc_line(1, 2, 3, 4, 77),
         exp_expect({"0:LINE", "8:0", "10:1.000000", "20:2.000000", "11:3.000000", "21:4.000000"})},
        {"layer 0 has no entry: colour always written", penc_point(1, 2, on(0, 3)),
         exp_expect({"0:POINT", "8:-1", "62:3", "10:1.000000", "20:2.000000"})},
        {"layer -32768: layer - 1 does not wrap", penc_point(1, 2, on(-32768, 3)),
         exp_expect({"0:POINT", "8:-32769", "62:3", "10:1.000000", "20:2.000000"})},
        {"layer 200 has no entry: colour and line type written",
         penc_line(0, 0, 1, 1, 0, 0, on(200, 3)),
         exp_expect({"0:LINE", "8:199", "62:3", "6:CONTINUOUS", "10:0.000000", "20:0.000000",
                     "11:1.000000", "21:1.000000"})},
        {"thick vertical line upwards", penc_line(1, 1, 1, 3, 0, 2000),
         exp_expect({"0:TRACE", "8:0", "10:2.000000", "20:1.000000", "11:0.000000", "21:1.000000",
                     "12:2.000000", "22:3.000000", "13:0.000000", "23:3.000000"})},
        {"thick horizontal line to the left", penc_line(3, 1, 1, 1, 0, 1000),
         exp_expect({"0:TRACE", "8:0", "10:3.000000", "20:1.500000", "11:3.000000", "21:0.500000",
                     "12:1.000000", "22:1.500000", "13:1.000000", "23:0.500000"})},
        {"triangle", penc_fill('m', 0, 0, 4, 0, 0, 3),
         exp_expect({"0:SOLID", "8:0", "10:4.000000", "20:0.000000", "11:0.000000", "21:0.000000",
                     "12:0.000000", "22:3.000000", "13:0.000000", "23:3.000000"})},
        {"parallelogram", penc_fill('M', 0, 0, 4, 0, 0, 3),
         exp_expect({"0:SOLID", "8:0", "10:4.000000", "20:0.000000", "11:0.000000", "21:0.000000",
                     "12:4.000000", "22:3.000000", "13:0.000000", "23:3.000000"})},
        {"rectangle", penc_rect(1, 2, 5, 6),
         exp_expect({"0:SOLID", "8:0", "10:5.000000", "20:6.000000", "11:5.000000", "21:2.000000",
                     "12:1.000000", "22:6.000000", "13:1.000000", "23:2.000000"})},
        {"insert", penc_insert(1, 2, 30, 2, 3, "S1"),
         exp_expect({"0:INSERT", "8:0", "2:S1", "10:1.000000", "20:2.000000", "41:2.000000",
                     "42:3.000000", "50:30.000000"})},
        {"text code _G", text('D', "A_Gb"),
         exp_expect({"0:TEXT", "8:0", "10:1.000000", "20:2.000000", "40:1.000000", "1:A%%db",
                     "50:90.000000"})},
        {"_D and _+ and a trailing _", text('d', "_D_+_x_"),
         exp_expect({"0:TEXT", "8:0", "10:1.000000", "20:2.000000", "40:1.000000", "1:%%c%%p_x_",
                     "50:90.000000"})},
        {"first _ not followed by a code: unchanged", text('C', "x_y_G"),
         exp_expect({"0:TEXT", "8:0", "10:1.000000", "20:2.000000", "40:1.000000", "1:x_y_G",
                     "50:90.000000"})},
        {"trailing _ stays", text('D', "ab_"),
         exp_expect({"0:TEXT", "8:0", "10:1.000000", "20:2.000000", "40:1.000000", "1:ab_",
                     "50:90.000000"})},
        {"underline and overline", text('D', "T", 0x1800),
         exp_expect({"0:TEXT", "8:0", "10:1.000000", "20:2.000000", "40:1.000000", "1:%%u%%oT",
                     "50:90.000000"})},
        {"width bit with w1 + w2 = 100: no 41", text('D', "T", 0x0100, 75, 25),
         exp_expect({"0:TEXT", "8:0", "10:1.000000", "20:2.000000", "40:1.000000", "1:T",
                     "50:90.000000"})},
        {"width bit with w1 + w2 = 150", text('D', "T", 0x0100, 100, 50),
         exp_expect({"0:TEXT", "8:0", "10:1.000000", "20:2.000000", "40:1.000000", "1:T",
                     "41:1.500000", "50:90.000000"})},
        {"line ends inside a text become blanks", text('D', "a\rb\nc"),
         exp_expect({"0:TEXT", "8:0", "10:1.000000", "20:2.000000", "40:1.000000", "1:a b c",
                     "50:90.000000"})},
        {"the end-of-file byte inside a name becomes a blank", penc_insert(1, 2, 0, 1, 1, "S\x1a"),
         exp_expect({"0:INSERT", "8:0", "2:S ", "10:1.000000", "20:2.000000", "41:1.000000",
                     "42:1.000000", "50:0.000000"})},
        {"colour -1 is colour 1 of a switched-off layer", penc_point(1, 2, on(2, -1)),
         exp_expect({"0:POINT", "8:1", "10:1.000000", "20:2.000000"})},
        {"colour -5: 62 5, the layer switched off", penc_point(1, 2, on(2, -5)),
         exp_expect({"0:POINT", "8:1", "62:5", "10:1.000000", "20:2.000000"})},
        {"colour 300 likewise", penc_point(1, 2, on(2, 300)),
         exp_expect({"0:POINT", "8:1", "10:1.000000", "20:2.000000"})},
        {"colour 256 (by layer) is one", penc_point(1, 2, on(2, 256)),
         exp_expect({"0:POINT", "8:1", "62:256", "10:1.000000", "20:2.000000"})},
        {"code page letters and signs in Windows-1252, the others escaped",
         text('D', "\x8e\x99\x81\xf8\xf1 \xc4\xe0"),
         exp_expect({"0:TEXT", "8:0", "10:1.000000", "20:2.000000", "40:1.000000",
                     "1:\xc4\xd6\xfc\xb0\xb1 \\U+2500\\U+03B1", "50:90.000000"})},
        {"a symbol name is converted too", penc_insert(1, 2, 0, 1, 1, "\x8eX"),
         exp_expect({"0:INSERT", "8:0", "2:\xc4X", "10:1.000000", "20:2.000000", "41:1.000000",
                     "42:1.000000", "50:0.000000"})},
        {"kinds without output", penc_extent(5, 5), {}},
        {"a base point outside a block head writes nothing", penc_base(5, 5), {}},
    };
    // All cases share one fixture, so the trace text is what tells a failing record from its
    // neighbours.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<exp_group> got;
        // The byte at offset 8 of an encoded record is its type letter. An 'X' has to go through a
        // whole drawing here, because what is tested is that the loop passes over it.
        if (c.record[8] == 'X') {
            // In the entity pass the 'X' is skipped by the section loop, not by its handler.
            write("D.PIC", penc_drawing(1, 1, {c.record}));
            open("D.PIC");
            dxfw_entities();
            got = groups();
            // Guards the erase below: begin() of an empty vector must not be erased.
            ASSERT_FALSE(got.empty());
            got.erase(got.begin());  // (2, "ENTITIES")
        } else {
            got = convert(c.record);
        }
        EXPECT_EQ(exp_group_text(got), exp_group_text(c.want));
    }
}

// The text grows while it is converted. The 81 characters of input become 6 for the two line
// codes, 40 * 3 for the signs and 1 for the Z, 127 in all, and none of them may be cut off.
TEST_F(EntityTest, TheLongestTextIsWrittenWhole) {
    std::string t;
    for (int i = 0; i < 40; ++i) t += "_+";
    t += "Z";
    auto g = convert(text('D', t, 0x1800));
    std::string want = "%%u%%o";
    for (int i = 0; i < 40; ++i) want += "%%p";
    want += "Z";
    ASSERT_GE(g.size(), 6u);
    // The groups of a TEXT come in the order 0, 8, 10, 20, 40, 1, so index 5 is the text itself.
    // The size check before it keeps the index in range.
    EXPECT_EQ(g[5].value, want);
}

// Justification needs the width of the text to find its start. With a width of 2.0 around x = 10,
// right-justified text starts at 10 - 2 = 8, centred text at 10 - 1 = 9, and fitted text runs from
// 9 to 11. Group 11 holds the point given in the record for the first two and the right end for
// the third.
TEST_F(EntityTest, JustifiedTextsAndFontStyles) {
    // The font has to be loaded before any conversion, because the expected widths come from its
    // one glyph.
    load_font();
    char font[] = "romans";
    // Style 2 is what the last case selects with the low bits of its flags 0x0102. It shows up as
    // "7:3", and the other cases, with those bits at 0, have no group 7.
    sty_set(2, font);
    struct Case {
        // 0x8100 and 0xC100 are above 32767, so the table casts them: a braced initialiser doesn't
        // accept a constant that has to be narrowed.
        int16_t flags;
        std::vector<exp_group> want;
    };
    // "AA" at size 2 with w1 = 100: 2.0 units wide.
    const Case cases[] = {
        {0x4100, exp_expect({"0:TEXT", "8:0", "10:8.000000", "20:5.000000", "40:1.250000", "1:AA",
                             "50:0.000000", "72:2", "11:10.000000", "21:5.000000"})},
        {static_cast<int16_t>(0x8100),
         exp_expect({"0:TEXT", "8:0", "10:9.000000", "20:5.000000", "40:1.250000", "1:AA",
                     "50:0.000000", "72:1", "11:10.000000", "21:5.000000"})},
        {static_cast<int16_t>(0xC100),
         exp_expect({"0:TEXT", "8:0", "10:9.000000", "20:5.000000", "40:1.250000", "1:AA",
                     "50:0.000000", "72:5", "11:11.000000", "21:5.000000"})},
        {0x0102, exp_expect({"0:TEXT", "8:0", "10:10.000000", "20:5.000000", "40:1.250000", "1:AA",
                             "50:0.000000", "7:3"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        auto g = convert(text('D', "AA", c.flags, 100, 0, 10, 5, 2.0, 0));
        EXPECT_EQ(exp_group_text(g), exp_group_text(c.want));
    }
}

// The curve is cut into steps of 9 degrees, with one vertex more than there are steps when it is
// open: 90 degrees give 10 + 1 = 11 vertices and 180 degrees give 21. The closed full turn from 10
// to 370 needs no repeated end point and has 40.
TEST_F(EntityTest, EllipsesBecomePolylines) {
    struct Case {
        double start, end;
        int closed;
        size_t vertices;
    };
    // The last two cases fix the limits. From 90 back to 0 gives 11 vertices, not the 31 that a
    // sweep through 270 degrees would need, and 720 degrees stay at 41 vertices and open instead
    // of growing to 81.
    const Case cases[] = {
        {10, 370, 1, 40}, {0, 90, 0, 11}, {0, 180, 0, 21}, {90, 0, 0, 11}, {0, 720, 0, 41},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        auto g = convert(penc_ellipse(10, 20, 2, 1, 0, c.start, c.end, 2));
        ASSERT_GE(g.size(), 6u);
        // Line type 2 is HIDDEN and the layer is CONTINUOUS, so group 6 appears in the head of the
        // polyline too.
        EXPECT_EQ(exp_group_text({g.begin(), g.begin() + 4}),
                  exp_group_text(exp_expect({"0:POLYLINE", "8:0", "6:HIDDEN", "66:1"})));
        EXPECT_EQ(g[3].code, 66);
        EXPECT_EQ(g[4].code, 70);
        // Compared as a number, because atoi skips leading blanks and the test then doesn't depend
        // on how the integer is padded.
        EXPECT_EQ(std::atoi(g[4].value.c_str()), c.closed);
        size_t n = 0;
        for (size_t i = 0; i < g.size(); ++i)
            if (g[i].code == 0 && g[i].value == "VERTEX") {
                ++n;
                // Every vertex carries the record's own line type (the layer's is CONTINUOUS).
                EXPECT_EQ(g[i + 2].value, "HIDDEN");
            }
        EXPECT_EQ(n, c.vertices);
        // SEQEND is followed by two more groups of its own, which puts it third from the end.
        EXPECT_EQ(g[g.size() - 3].value, "SEQEND");
    }
    // The quarter from 0 to 90 degrees of a = 2, b = 1 around (10, 20) with the axes turned by 90.
    auto g = convert(penc_ellipse(10, 20, 2, 1, 90, 0, 90));
    // The 22 values are 11 vertices with x and y, so the head of the polyline must not bring a 10
    // or 20 of its own. The start (2,0) turned by 90 degrees is (0,2), around the centre (10,22).
    // The end (0,1) becomes (-1,0), that is (9,20), found at index 20 and 21.
    std::vector<double> xy;
    for (const auto& x : g)
        if (x.code == 10 || x.code == 20) xy.push_back(std::atof(x.value.c_str()));
    ASSERT_EQ(xy.size(), 22u);
    EXPECT_NEAR(xy[0], 10.0, 1e-6);
    EXPECT_NEAR(xy[1], 22.0, 1e-6);
    EXPECT_NEAR(xy[20], 9.0, 1e-6);
    EXPECT_NEAR(xy[21], 20.0, 1e-6);
}

// A layer of 0 or more inside a symbol counts from the layer of the 'A' that first named it, a
// negative one is absolute. On layer 3, relative 2 gives 5 and so "8:4", while -2 gives layer 2
// and "8:1".
TEST_F(EntityTest, BlocksWithRelativeLayersAndOneBasePoint) {
    write("S1.SYB", penc_symbol(5, 6,
                                {penc_point(1, 1, on(2, 1)), penc_point(2, 2, on(-2, 0)),
                                 penc_base(7, 7), penc_insert(0, 0, 0, 1, 1, "S2", on(0))}));
    write("S2.SYB",
          penc_join({penc_version(), penc_point(3, 3, on(1, 1)), penc_base(8, 8), penc_end()}));
    write("D.PIC",
          penc_drawing(10, 10, {penc_insert(0, 0, 0, 1, 1, "S1", on(3, 1)), penc_base(9, 9)}));
    open("D.PIC");
    // The scan has to run first: it collects the symbols that become blocks and the layers against
    // which colours are compared. What it may have left in the output is dropped by the call of
    // groups() that follows.
    ASSERT_EQ(scan_all(), 1);
    groups();
    // The drawing is open again for the entity pass while the blocks are written.
    open("D.PIC");
    dxfw_blocks();
    // Only the 'X' directly behind the 'V' sets a base point, so S1 has (5,6) and its later (7,7)
    // has no effect. Colour 0 stays 0 inside a block, unlike in the drawing, where it is turned
    // into 3. The point in S2 is on layer 0 + 1 = 1, "8:0", because S2 counts from the layer as
    // written in its 'A' and not from the layer 3 it ends up on.
    auto want = exp_expect(
        {"2:BLOCKS", "0:BLOCK", "8:0", "2:S1", "70:64", "10:5.000000", "20:6.000000", "0:POINT",
         "8:4", "10:1.000000", "20:1.000000",             // relative 2 on an 'A' of layer 3
         "0:POINT", "8:1", "62:0", "10:2.000000", "20:2.000000",  // absolute layer 2, BYBLOCK
         "0:INSERT", "8:2", "62:3", "2:S2", "10:0.000000", "20:0.000000", "41:1.000000",
         "42:1.000000", "50:0.000000", "0:ENDBLK", "8:0",
         // S2 was first named inside S1 by an 'A' on layer 0 (colour 3 on a layer of colour 1:
         // 62); S2 has no 'X' behind its 'V'.
         "0:BLOCK", "8:0", "2:S2", "70:64", "0:POINT", "8:0", "10:3.000000", "20:3.000000",
         "0:ENDBLK", "8:0"});
    EXPECT_EQ(exp_group_text(groups()), exp_group_text(want));

    // There is no open() before this call: writing the blocks must leave the drawing ready to be
    // read from its start, although other files were read in between. The drawing's own base point
    // (9,9) gives no group.
    dxfw_entities();
    EXPECT_EQ(
        exp_group_text(groups()),
        exp_group_text(exp_expect({"2:ENTITIES", "0:INSERT", "8:2", "2:S1", "10:0.000000",
                                   "20:0.000000", "41:1.000000", "42:1.000000", "50:0.000000"})));
    EXPECT_TRUE(exp_test.reports.empty());
    // The entity pass is the last reader of the drawing and closes it.
    EXPECT_EQ(elem.pic_read_handle, nullptr);
}

// A failure in one file is reported and costs only what can't be read. The section name is still
// written, so that the sections of the output keep their order.
TEST_F(EntityTest, DamagedFilesAreReportedAndTheDxfStaysReadable) {
    write(
        "D.PIC",
        penc_drawing(10, 10, {penc_insert(0, 0, 0, 1, 1, "S1"), penc_insert(0, 0, 0, 1, 1, "S2")}));
    write("S1.SYB", penc_symbol(0, 0, {penc_point(1, 1)}));
    write("S2.SYB", penc_symbol(0, 0, {penc_point(1, 1)}));
    open("D.PIC");
    ASSERT_EQ(scan_all(), 1);
    groups();
    // Between the passes S1 loses its 'V' and S2 disappears.
    write("S1.SYB", penc_join({penc_point(1, 1), penc_end()}));
    std::remove((host_dir + "S2.SYB").c_str());
    // Counted while the drawing is open. The same number afterwards shows that neither failed
    // symbol leaves a file open and that the drawing is still open itself.
    int fds = exp_open_fds();
    dxfw_blocks();
    // No "0:BLOCK" may appear for either symbol: the file has to be opened and its 'V' checked
    // before the head of the block is written.
    EXPECT_EQ(exp_group_text(groups()), "2:BLOCKS\n");
    EXPECT_EQ(reports_of(36), 1);
    EXPECT_EQ(reports_of(2), 1);
    EXPECT_EQ(exp_open_fds(), fds);

    // A drawing that is no drawing still gets its section name.
    write("D.PIC", penc_join({penc_point(1, 1), penc_end()}));
    open("D.PIC");
    dxfw_entities();
    EXPECT_EQ(exp_group_text(groups()), "2:ENTITIES\n");
    // The reports add up over the whole test, so this is the one for S1 and the one for this
    // drawing.
    EXPECT_EQ(reports_of(36), 2);
    EXPECT_EQ(elem.pic_read_handle, nullptr);

    // A read error ends the list after the records before it.
    write("D.PIC",
          penc_join({penc_version(), penc_point(1, 1), penc_record('L', {1, 2, 3}, {}, 36)}));
    open("D.PIC");
    dxfw_entities();
    EXPECT_EQ(exp_group_text(groups()), exp_group_text(exp_expect({"2:ENTITIES", "0:POINT", "8:0",
                                                                   "10:1.000000", "20:1.000000"})));
    EXPECT_EQ(reports_of(4), 1);
}

// One number that is not finite drops the whole record, but not those behind it. The good point at
// (5,6) after each damaged record shows that the loop goes on.
TEST_F(EntityTest, DamagedNumbersLeaveTheirRecordOut) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    penc_text_fields t{1, 2, nan, 100, 0, 0, 0};
    const struct {
        const char* what;
        penc_bytes record;
    } cases[] = {
        {"point", penc_point(nan, 1)},
        {"line end", penc_line(0, 0, inf, 1, 0, 0)},
        {"circle radius", penc_arc(0, 0, nan, 0, 360)},
        {"arc angle", penc_arc(0, 0, 1, -inf, 90)},
        {"ellipse rotation", penc_ellipse(0, 0, 2, 1, inf, 0, 90, 0, 0)},
        {"text size", penc_text('D', t, "T")},
        {"insert scale", penc_insert(0, 0, 0, inf, 1, "S1")},
        {"solid corner", penc_fill('m', 0, 0, 1, nan, 0, 1)},
        {"rectangle corner", penc_rect(0, 0, -inf, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reports of the case before would otherwise be counted in the check for exactly one.
        exp_test.reports.clear();
        write("D.PIC", penc_drawing(1, 1, {c.record, penc_point(5, 6)}));
        open("D.PIC");
        dxfw_entities();
        EXPECT_EQ(exp_group_text(groups()),
                  exp_group_text(
                      exp_expect({"2:ENTITIES", "0:POINT", "8:0", "10:5.000000", "20:6.000000"})));
        ASSERT_EQ(exp_test.reports.size(), 1u);
        EXPECT_EQ(exp_test.reports[0].level, 0);
        EXPECT_EQ(exp_test.reports[0].number, 13);
        // The message names the file by its DOS path, not by the path on the host.
        EXPECT_EQ(exp_test.reports[0].text, dos_dir + "D.PIC");
    }

    // In a block as in the drawing; and a damaged size never reaches the header.
    write("S1.SYB", penc_symbol(0, 0, {penc_point(inf, 0), penc_point(1, 1)}));
    // The width is damaged and the height of 10 is good, yet the size is dropped as a whole:
    // further down $EXTMAX has 0 for both values.
    write("D.PIC", penc_drawing(nan, 10, {penc_insert(0, 0, 0, 1, 1, "S1")}));
    exp_test.reports.clear();
    open("D.PIC");
    ASSERT_EQ(scan_all(), 1);
    EXPECT_EQ(reports_of(13), 2);  // the drawing's size and the symbol's point
    write_text("PVDXF.HDR", "  9\n$EXTMAX\n 10\n1\n  9\n$VIEWSIZE\n 40\n1\n  0\nENDSEC\n");
    groups();
    ASSERT_EQ(dxfw_header(), 0);
    std::string header = exp_group_text(groups());
    EXPECT_EQ(header.find("nan"), std::string::npos) << header;
    EXPECT_NE(header.find("9:$EXTMAX\n10:0.000000\n20:0.000000\n"), std::string::npos) << header;
    open("D.PIC");
    dxfw_blocks();
    std::string blocks = exp_group_text(groups());
    EXPECT_EQ(blocks.find("inf"), std::string::npos) << blocks;
    EXPECT_NE(blocks.find("10:1.000000\n20:1.000000\n0:ENDBLK"), std::string::npos) << blocks;
    // The block pass reads the symbol again and so reports its damaged point a second time, which
    // makes 2 + 1 = 3.
    EXPECT_EQ(reports_of(13), 3);
}

// The first spelling found is the name of the block, and later ones are mapped to it. Both INSERTs
// therefore say S1, and the second is recognised by its x of 1.
TEST_F(EntityTest, SymbolNamesDifferingInCaseAreOneBlock) {
    write("S1.SYB", penc_symbol(0, 0, {penc_point(1, 1)}));
    write(
        "D.PIC",
        penc_drawing(10, 10, {penc_insert(0, 0, 0, 1, 1, "S1"), penc_insert(1, 1, 0, 1, 1, "s1")}));
    open("D.PIC");
    ASSERT_EQ(scan_all(), 1);
    EXPECT_EQ(scan.scan_symbol_list.size(), 1u);
    EXPECT_EQ(scan.symbol_count, 1);
    groups();
    open("D.PIC");
    dxfw_blocks();
    std::string blocks = exp_group_text(groups());
    size_t n = 0;
    // The increment moves past the start of the last hit, without which find would return the same
    // place for ever.
    for (size_t p = 0; (p = blocks.find("0:BLOCK\n", p)) != std::string::npos; ++p) ++n;
    EXPECT_EQ(n, 1u) << blocks;
    dxfw_entities();
    std::string ents = exp_group_text(groups());
    EXPECT_EQ(ents.find("2:s1"), std::string::npos) << ents;  // every INSERT names the one block
    EXPECT_NE(ents.find("2:S1\n10:1.000000"), std::string::npos) << ents;
}

// What is dropped is the INSERT that would lead back to a symbol already on the path, not the
// symbol. S1 keeps its S2, S2 loses its s1, and the point behind the dropped INSERT in S3 is still
// written. The name is matched without regard to case, hence the small s.
TEST_F(EntityTest, AnInsertThatClosesASymbolCycleIsLeftOut) {
    // S1 -> S2 -> S1 through another symbol, S3 -> S3 directly, S4 -> S2 (no cycle of its own).
    write("D.PIC", penc_drawing(10, 10,
                                {penc_insert(0, 0, 0, 1, 1, "S1"), penc_insert(0, 0, 0, 1, 1, "S3"),
                                 penc_insert(0, 0, 0, 1, 1, "S4")}));
    write("S1.SYB", penc_symbol(0, 0, {penc_insert(1, 0, 0, 1, 1, "S2")}));
    write("S2.SYB", penc_symbol(0, 0, {penc_point(1, 1), penc_insert(2, 0, 0, 1, 1, "s1")}));
    write("S3.SYB", penc_symbol(0, 0, {penc_insert(3, 0, 0, 1, 1, "S3"), penc_point(3, 3)}));
    write("S4.SYB", penc_symbol(0, 0, {penc_insert(4, 0, 0, 1, 1, "S2")}));
    open("D.PIC");
    ASSERT_EQ(scan_all(), 1);
    groups();
    open("D.PIC");
    dxfw_blocks();
    std::string out = exp_group_text(groups());
    // The entity names of each block: only S1's INSERT of S2 and S4's INSERT of S2 stay.
    auto block = [&](const std::string& name) {
        size_t at = out.find("0:BLOCK\n8:0\n2:" + name + "\n");
        std::string names;
        if (at == std::string::npos) return std::string("none");
        // If ENDBLK were missing, npos + 1 would wrap to 0 and the loop below would not run at
        // all. An npos from the search for the next entity ends the loop too, as it is not less
        // than end.
        size_t end = out.find("0:ENDBLK", at) + 1;
        for (size_t p = out.find("\n0:", at + 1); p < end; p = out.find("\n0:", p + 1))
            names += out.substr(p + 3, out.find('\n', p + 1) - p - 3) + " ";
        return names;
    };
    EXPECT_EQ(block("S1"), "INSERT ENDBLK ") << out;
    EXPECT_EQ(block("S2"), "POINT ENDBLK ") << out;
    EXPECT_EQ(block("S3"), "POINT ENDBLK ") << out;
    EXPECT_EQ(block("S4"), "INSERT ENDBLK ") << out;
    // S1 and S4 both reach the cycle through S2, yet there is one report for each INSERT left out,
    // not one for each way to it.
    ASSERT_EQ(exp_test.reports.size(), 2u);
    EXPECT_EQ(exp_test.reports[0].level, 0);
    // In block order (S1, S3, S4, S2), naming the symbol that would contain itself.
    EXPECT_EQ(exp_test.reports[0].text, "message 76|S3");
    EXPECT_EQ(exp_test.reports[1].text, "message 76|S1");
}
