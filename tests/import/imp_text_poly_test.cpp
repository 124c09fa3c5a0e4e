// TEXT entities and polylines.
#include <gtest/gtest.h>

#include <cmath>

#include "convert/cvm.h"
#include "imp_fixture.h"
#include "import/fnt_list.h"
#include "import/imp_read.h"

namespace {

// Builds DXF text group by group, runs it through the import in an imp_fixture and checks the
// records in the result's body(). The three helpers make one entity each; imp_entities wraps them,
// with an optional section in front, and fx.run gives back the records and the reports. Records
// are compared by type letter and by raw offset, so these tests also pin the record layout. The
// font list and cvm.program_dir are global state: a test that sets one of them also empties it
// again.
std::string text(const std::string& groups) { return G(0, "TEXT") + G(8, "0") + groups; }

// The extra groups come after layer and position, so a case can add flags, widths, a bulge or a
// colour to a single vertex.
std::string vertex(double x, double y, const std::string& extra = "") {
    return G(0, "VERTEX") + G(8, "0") + G(10, x) + G(20, y) + extra;
}
// The head groups go between the POLYLINE's own flags and the first VERTEX, so they belong to the
// polyline and act as defaults for its vertices. A SEQEND closes the sequence even when there are
// no vertices.
std::string polyline(int flags, const std::string& vertices, const std::string& head = "") {
    return G(0, "POLYLINE") + G(8, "0") + G(66, "1") + G(70, std::to_string(flags)) + head +
           vertices + G(0, "SEQEND") + G(8, "0");
}

}  // namespace

// The size is 1.6 times the height: 2.5 gives 4.0 and 1.0 gives 1.6. The two widths are 75 and 25
// times group 41, so 0.8 gives 60 and 20, and 1.64 gives 123 and 41. Rotation is in tenths of a
// degree, 45.5 becoming 455.
TEST(ImpText, FieldsFlagsAndPlacement) {
    struct {
        const char* what;
        std::string groups;
        double x, y, size;
        int w1, w2, rot;
        // Bits 0x4000 and 0x8000 hold the justification: 0x4000 right, 0x8000 centred, both for
        // fit. One leading %%u or %%o adds 0x0800 and a second adds 0x1000, even if it repeats the
        // first, as "%%u%%u" shows. Every case has 0x0100.
        uint16_t flags;
        // The text as stored, after the %% codes are replaced. A number is taken modulo 256 first
        // and then a value below 32 becomes a space: %%256 gives 0 and so a space, while %%321
        // gives 65, an 'A'. An unknown letter loses its percent signs and stays.
        std::string text;
    } cases[] = {
        // R12 order: insertion, height, text, rotation, width, oblique, style, justification, alignment.
        {"plain", G(10, 1.0) + G(20, 2.0) + G(30, 0.0) + G(40, 2.5) + G(1, "ABC"), 1, 2, 4.0, 75,
         25, 0, 0x0100, "ABC"},
        {"r12 order",
         G(10, 1.0) + G(20, 2.0) + G(40, 1.0) + G(1, "X") + G(50, 45.5) + G(41, 0.8) + G(51, 15.0) +
             G(7, "romans") + G(72, "2") + G(11, 5.0) + G(21, 6.0),
         5, 6, 1.6, 60, 20, 455, 0x4301, "X"},
        {"fit", G(10, 0.0) + G(20, 0.0) + G(11, 10.0) + G(21, 0.0) + G(72, "5") + G(1, "F"), 5, 0,
         0, 75, 25, 0, 0xC100, "F"},
        {"centre without alignment point", G(10, 3.0) + G(20, 4.0) + G(72, "1") + G(1, "C"), 3, 4,
         0, 75, 25, 0, 0x8100, "C"},
        {"justification cleared", G(72, "2") + G(72, "0") + G(1, "J"), 0, 0, 0, 75, 25, 0, 0x0100,
         "J"},
        {"style not listed", G(7, "ITALIC") + G(1, "S"), 0, 0, 0, 75, 25, 0, 0x0100, "S"},
        {"underline", G(1, "%%uTitle"), 0, 0, 0, 75, 25, 0, 0x0900, "Title"},
        {"over and under", G(1, "%%o%%uX"), 0, 0, 0, 75, 25, 0, 0x1900, "X"},
        {"two underlines, empty", G(1, "%%u%%u"), 0, 0, 0, 75, 25, 0, 0x1900, ""},
        {"degree", G(1, "45%%d"), 0, 0, 0, 75, 25, 0, 0x0100, "45_G"},
        {"codes", G(1, "%%c%%p%%065BC"), 0, 0, 0, 75, 25, 0, 0x0100, "_D_+ABC"},
        {"upper-case codes", G(1, "X 90%%D %%C5 %%P1 a%%Ub%%Oc"), 0, 0, 0, 75, 25, 0, 0x0100,
         "X 90_G _D5 _+1 abc"},
        {"upper-case leading codes", G(1, "%%UElevation"), 0, 0, 0, 75, 25, 0, 0x0900, "Elevation"},
        {"upper and lower case leading", G(1, "%%O%%uX"), 0, 0, 0, 75, 25, 0, 0x1900, "X"},
        {"another letter stays as it is", G(1, "%%Q%%q"), 0, 0, 0, 75, 25, 0, 0x0100, "Qq"},
        {"below 32", G(1, "%%010"), 0, 0, 0, 75, 25, 0, 0x0100, " "},
        {"modulo first", G(1, "a%%256b%%321c"), 0, 0, 0, 75, 25, 0, 0x0100,
         "a b"
         "A"
         "c"},
        {"percent", G(1, "100%%%"), 0, 0, 0, 75, 25, 0, 0x0100, "100%"},
        {"percent at end", G(1, "x%%"), 0, 0, 0, 75, 25, 0, 0x0100, "x"},
        {"width factor 1.64", G(41, 1.64) + G(1, "W"), 0, 0, 0, 123, 41, 0, 0x0100, "W"},
        {"rotation saturates", G(50, 1e6) + G(1, "R"), 0, 0, 0, 75, 25, 32767, 0x0100, "R"},
    };
    // Placement depends on the justification: "r12 order" moves to its alignment point (5, 6),
    // "fit" to the middle of both points, (0 + 10) / 2 = 5, and a centred text without an
    // alignment point stays at its insertion point. The huge rotation is clamped, not reduced to a
    // full turn first: 1e6 degrees would be 1e7 tenths.
    for (auto& c : cases) {
        imp_fixture fx;
        // The styles are listed before the import runs, since group 7 is looked up in this list.
        // "romans" finds ROMANS although the case differs; ITALIC is not there and leaves the
        // flags as they are for a text without a style.
        fnt_list_add(0, "STANDARD");
        fnt_list_add(1, "ROMANS");
        auto r = fx.run(imp_entities(text(c.groups)));
        auto b = r.body();
        // An assertion, not an expectation: b[0] below must exist.
        ASSERT_EQ(b.size(), 1u) << c.what;
        const imp_rec& t = b[0];
        EXPECT_EQ(t.type, 'D') << c.what;
        EXPECT_DOUBLE_EQ(t.x(), c.x) << c.what;
        EXPECT_DOUBLE_EQ(t.y(), c.y) << c.what;
        EXPECT_DOUBLE_EQ(t.d(16), c.size) << c.what;
        EXPECT_EQ(t.i16(24), c.w1) << c.what;
        EXPECT_EQ(t.i16(26), c.w2) << c.what;
        EXPECT_EQ(t.i16(28), c.rot) << c.what;
        // i16 is read as unsigned here because flags from 0x8000 up, such as 0x8100 or 0xC100, are
        // negative as a signed 16-bit number.
        EXPECT_EQ(static_cast<uint16_t>(t.i16(30)), c.flags) << c.what;
        EXPECT_EQ(t.text(), c.text) << c.what;
    }
    // Empties the global font list so that the two styles do not reach later tests.
    fnt = {};
}

// With height 10 the shift is 5 for middle, 10 for top, and 3.5 upwards for bottom. The whole text
// spans -3.5 to 10, so its middle lies 3.25 above the base line and 30 becomes 26.75. The shift
// turns with the text: at 90 degrees, 5 down becomes 5 to the right, x = 25. Fit ignores group 73
// and takes the midpoint of (1, 2) and (20, 30).
TEST(ImpText, VerticalAlignmentMovesThePointToTheBaseLine) {
    // Height 10, insertion point (1, 2), alignment point (20, 30). The descenders of the
    // drawings' font reach 0.35 of the height below the base line.
    const struct {
        const char* what;
        std::string groups;
        double x, y;
        // A vertical alignment alone is enough to select the alignment point, but it leaves no
        // trace in the flags: "middle, left" keeps 0x0100.
        uint16_t flags;
    } cases[] = {
        {"middle, left: by the alignment point", G(73, "2"), 20, 25, 0x0100},
        {"top, centre", G(72, "1") + G(73, "3"), 20, 20, 0x8100},
        {"bottom, right", G(72, "2") + G(73, "1"), 20, 33.5, 0x4100},
        {"baseline", G(72, "2") + G(73, "0"), 20, 30, 0x4100},
        {"middle of the whole text", G(72, "4"), 20, 26.75, 0x8100},
        {"middle turned by 90", G(73, "2") + G(50, 90.0), 25, 30, 0x0100},
        {"fit takes no vertical alignment", G(72, "5") + G(73, "3"), 10.5, 16, 0xC100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        imp_fixture fx;
        // The case's groups come last, after both points, so the shift can't be worked out before
        // the whole entity has been read.
        auto r = fx.run(imp_entities(text(G(10, 1.0) + G(20, 2.0) + G(40, 10.0) + G(1, "Tg") +
                                          G(11, 20.0) + G(21, 30.0) + c.groups)));
        auto b = r.body();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_NEAR(b[0].x(), c.x, 1e-9);
        EXPECT_NEAR(b[0].y(), c.y, 1e-9);
        EXPECT_EQ(static_cast<uint16_t>(b[0].i16(30)), c.flags);
    }
}

// A text longer than 79 characters becomes several records, each a full text with the same size
// and rotation. No font is set up here, so a character advances 1 unit at height 2.5 and the
// second part starts 79 units further on.
TEST(ImpText, LongTextsAreCutIntoParts) {
    std::string hundred(100, 'x');
    struct {
        const char* what;
        double rot;
        // Distance between the points of the two parts. It follows the writing direction, so at 90
        // degrees it is all in y.
        double dx, dy;
    } cases[] = {
        {"rotation 0", 0, 79, 0},
        {"rotation 90", 90, 0, 79},
    };
    for (auto& c : cases) {
        imp_fixture fx;
        auto r = fx.run(imp_entities(
            text(G(10, 1.0) + G(20, 1.0) + G(40, 2.5) + G(50, c.rot) + G(1, hundred))));
        auto b = r.body();
        ASSERT_EQ(b.size(), 2u) << c.what;
        EXPECT_EQ(b[0].text().size(), 79u);
        EXPECT_EQ(b[1].text().size(), 21u);
        EXPECT_NEAR(b[1].x() - b[0].x(), c.dx, 1e-9) << c.what;
        EXPECT_NEAR(b[1].y() - b[0].y(), c.dy, 1e-9) << c.what;
        EXPECT_EQ(b[1].i16(28), b[0].i16(28));
        EXPECT_EQ(b[1].d(16), 4.0);
    }
    // A two-character code at the 79th place makes a part of 80; a 511-character text fits.
    imp_fixture fx;
    // The degree code is stored as the two characters "_G". After 78 letters its underscore would
    // be the 79th character and the G would open the next part, so the cut moves one place on.
    auto r = fx.run(imp_entities(text(G(1, std::string(78, 'y') + "%%dZ"))));
    ASSERT_EQ(r.body().size(), 2u);
    EXPECT_EQ(r.body()[0].text().size(), 80u);
    EXPECT_EQ(r.body()[1].text(), "Z");
    r = fx.run(imp_entities(text(G(1, std::string(511, 'q')))));
    // 6 parts of 79 make 474 characters and the seventh takes the other 37. The fixture is used a
    // second time, and body() holds just the records of the latest run.
    EXPECT_EQ(r.body().size(), 7u);
}

// With the export's font at hand, each part starts where the one before ends as the export
// measures it, and a justified text's parts together keep its end or middle on its point.
TEST(ImpText, PartsFollowEachOtherByTheFontsWidths) {
    // One glyph 100 units wide: at height 2.5 (size 4.0, w1 75, w2 25) each 'x' is 1 + 1.5.
    std::string glyph(16, '\0');
    glyph[0] = 'x';
    glyph[1] = 2;
    glyph[2] = 1;
    glyph[3] = 'm';
    glyph[6] = 'd';
    glyph[7] = 100;
    const std::string font = std::string("Tarvo KX - 3.01 ") + glyph + std::string(16, '\0');
    const double part1 = 79 * 2.5, part2 = 21 * 2.5;
    struct {
        const char* what;
        std::string justification;
        // Centred, the whole text runs from -125 to 125. The first part's middle is then 98.75 -
        // 125 = -26.25 and the second's 197.5 + 26.25 - 125 = 98.75. Right-justified, the first
        // part ends where the second begins, at -52.5.
        double rot, first, second;  // distance of each part's point from the text's, along rot
    } cases[] = {
        {"left", "", 0, 0, part1},
        {"left, turned", "", 30, 0, part1},
        {"right: the last part ends on the point", G(72, "2"), 0, -part2, 0},
        {"centred on the point", G(72, "1"), 0, part1 / 2 - (part1 + part2) / 2,
         part1 + part2 / 2 - (part1 + part2) / 2},
        {"centred, turned", G(72, "1"), 90, part1 / 2 - (part1 + part2) / 2,
         part1 + part2 / 2 - (part1 + part2) / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        imp_fixture fx;
        fx.drive.write("T1.DAT", font);
        // The import finds T1.DAT through the program directory, so this must be set before the
        // run.
        cvm.program_dir = fx.drive.dos("");
        // Insertion and alignment point are the same, (5, 6), so left and justified cases can be
        // measured from one origin.
        auto r = fx.run(
            imp_entities(text(G(10, 5.0) + G(20, 6.0) + G(11, 5.0) + G(21, 6.0) + G(40, 2.5) +
                              G(50, c.rot) + G(1, std::string(100, 'x')) + c.justification)));
        // Cleared before the first assertion: a failing ASSERT leaves the test at once and would
        // otherwise leave the path set for later tests.
        cvm.program_dir.clear();
        auto b = r.body();
        ASSERT_EQ(b.size(), 2u);
        // Degrees to radians. The expected distances lie along the writing direction, so cosine
        // and sine split them into x and y.
        const double a = c.rot * M_PI / 180.0;
        EXPECT_NEAR(b[0].x(), 5 + c.first * std::cos(a), 1e-9);
        EXPECT_NEAR(b[0].y(), 6 + c.first * std::sin(a), 1e-9);
        EXPECT_NEAR(b[1].x(), 5 + c.second * std::cos(a), 1e-9);
        EXPECT_NEAR(b[1].y(), 6 + c.second * std::sin(a), 1e-9);
    }
}

// The POINT after the text shows that the dropped text does not disturb the reading of the next
// entity: the single record is the point's.
TEST(ImpText, TextWithoutGroupOneWritesNothing) {
    imp_fixture fx;
    auto r = fx.run(imp_entities(text(G(10, 1.0) + G(20, 1.0) + G(40, 2.5)) + G(0, "POINT") +
                                 G(8, "0") + G(10, 3.0) + G(20, 3.0)));
    auto b = r.body();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].type, 'O');
}

// n vertices give n - 1 segments, and a closed polyline one more, but fewer than two vertices give
// none even when closed. Closed with two vertices gives the way there and the way back.
TEST(ImpPoly, VertexCountsOpenAndClosed) {
    // Each list extends the one before it, so v3 is (0, 0), (10, 0), (10, 10).
    std::string v0, v1 = vertex(0, 0), v2 = v1 + vertex(10, 0), v3 = v2 + vertex(10, 10);
    struct {
        const char* what;
        int flags;
        std::string verts;
        // The chain value marks a segment's place: 7 for the first, 8 for those between, 9 for the
        // last. A polyline of one segment has just the 9, so the end mark wins over the start
        // mark.
        std::vector<int> chains;
    } cases[] = {
        {"open 0", 0, v0, {}},     {"closed 0", 1, v0, {}},        {"open 1", 0, v1, {}},
        {"closed 1", 1, v1, {}},   {"open 2", 0, v2, {9}},         {"closed 2", 1, v2, {7, 9}},
        {"open 3", 0, v3, {7, 9}}, {"closed 3", 1, v3, {7, 8, 9}},
    };
    for (auto& c : cases) {
        imp_fixture fx;
        auto r = fx.run(imp_entities(polyline(c.flags, c.verts)));
        ASSERT_TRUE(r.ended) << c.what;
        auto b = r.body();
        ASSERT_EQ(b.size(), c.chains.size()) << c.what;
        for (size_t i = 0; i < b.size(); ++i) {
            EXPECT_EQ(b[i].type, 'L') << c.what;
            EXPECT_EQ(b[i].chain, c.chains[i]) << c.what << " " << i;
        }
        // Only "closed 3" has three segments. Its last one must run from the last vertex back to
        // the first; x and y take the offset of the end they read, 0 for the start and 16 for the
        // end.
        if (c.chains.size() == 3) {
            EXPECT_DOUBLE_EQ(b[2].x(0), 10);
            EXPECT_DOUBLE_EQ(b[2].y(0), 10);
            EXPECT_DOUBLE_EQ(b[2].x(16), 0);
            EXPECT_DOUBLE_EQ(b[2].y(16), 0);
        }
    }
}

// A bulge is the tangent of a quarter of the arc's angle: 1 is a half circle, 0.414213562 is tan
// 22.5 and so a quarter circle. For that one the chord of 10 gives the radius 10 / (2 sin 45) =
// 7.071 and the centre lies 5 above the chord.
TEST(ImpPoly, BulgesGiveArcs) {
    struct {
        double bulge;
        // Angles run counter-clockwise from start to end. A negative bulge goes clockwise from (0,
        // 0) to (10, 0), so its ends are exchanged: 0 to 180 over the top instead of 180 to 360
        // below.
        double cx, cy, r, start, end;
    } cases[] = {
        {1.0, 5, 0, 5, 180, 360},
        {-1.0, 5, 0, 5, 0, 180},
        {0.414213562, 5, 5, 7.0710678, 225, 315},
    };
    for (auto& c : cases) {
        imp_fixture fx;
        auto r = fx.run(imp_entities(polyline(0, vertex(0, 0, G(42, c.bulge)) + vertex(10, 0))));
        auto b = r.body();
        ASSERT_EQ(b.size(), 1u) << c.bulge;
        EXPECT_EQ(b[0].type, 'K');
        EXPECT_NEAR(b[0].x(), c.cx, 1e-6) << c.bulge;
        EXPECT_NEAR(b[0].y(), c.cy, 1e-6) << c.bulge;
        EXPECT_NEAR(b[0].d(36), c.r, 1e-6) << c.bulge;
        // The end angle is stored before the start angle: offset 16 against 24.
        EXPECT_NEAR(b[0].d(24), c.start, 1e-6) << c.bulge;
        EXPECT_NEAR(b[0].d(16), c.end, 1e-6) << c.bulge;
        EXPECT_EQ(b[0].chain, 9);
    }
}

// The expected 1000 is the mean of start and end width in thousandths. The first segment takes the
// polyline's defaults, (0.5 + 1.5) / 2 = 1; the second takes its start vertex's own, (2.0 + 0.0) /
// 2 = 1.
TEST(ImpPoly, WidthsLayersAndSkippedVertices) {
    // Group 70 with value 1 freezes layer F. Layers 0 and B have different colours, 7 and 4, so
    // the colour of a segment tells which vertex it came from.
    std::string layers =
        imp_section("TABLES", G(0, "TABLE") + G(2, "LAYER") + G(0, "LAYER") + G(2, "0") +
                                  G(62, "7") + G(0, "LAYER") + G(2, "F") + G(70, "1") + G(62, "2") +
                                  G(0, "LAYER") + G(2, "B") + G(62, "4") + G(0, "ENDTAB"));
    std::string head = G(40, 0.5) + G(41, 1.5);
    imp_fixture fx;
    auto r = fx.run(imp_entities(
        polyline(0, vertex(0, 0) + vertex(1, 0, G(40, 2.0) + G(41, 0.0)) + vertex(2, 0), head) +
            // a vertex on a frozen layer, a spline frame point and a face record are left out
            polyline(0, vertex(0, 5) + G(0, "VERTEX") + G(8, "F") + G(10, 99.0) + G(20, 99.0) +
                            vertex(50, 50, G(70, "16")) + vertex(60, 60, G(70, "128")) +
                            G(0, "VERTEX") + G(8, "B") + G(10, 3.0) + G(20, 5.0) + G(42, 0.0)),
        layers));
    auto b = r.body();
    // Two segments from the first polyline and one from the second, where the skipped vertices
    // leave a straight line from (0, 5) to (3, 5).
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].i16(34), 1000);
    EXPECT_EQ(b[1].i16(34), 1000);
    EXPECT_DOUBLE_EQ(b[2].x(0), 0);
    EXPECT_DOUBLE_EQ(b[2].x(16), 3);
    EXPECT_EQ(b[2].type, 'L');
    EXPECT_EQ(b[2].colour, 7);  // the start vertex's colour and layer
}

// SEQEND ends both a polyline's vertices and an insert's attributes. The second one here must not
// be taken as the end of the polyline again, which would write another segment.
TEST(ImpPoly, SeqendAfterInsertAttributesWritesNothing) {
    imp_fixture fx;
    auto r =
        fx.run(imp_entities(polyline(0, vertex(0, 0) + vertex(1, 1)) + G(0, "INSERT") + G(8, "0") +
                            G(66, "1") + G(2, "B") + G(10, 0.0) + G(20, 0.0) + G(0, "ATTRIB") +
                            G(8, "0") + G(1, "v") + G(0, "SEQEND") + G(8, "0")));
    auto b = r.body();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].type, 'L');
    EXPECT_EQ(b[1].type, 'A');
    // A SEQEND on a frozen layer ends its polyline too, without its last segment.
    std::string frozen = imp_section(
        "TABLES", G(0, "TABLE") + G(2, "LAYER") + G(0, "LAYER") + G(2, "0") + G(62, "7") +
                      G(0, "LAYER") + G(2, "F") + G(70, "1") + G(62, "2") + G(0, "ENDTAB"));
    r = fx.run(imp_entities(G(0, "POLYLINE") + G(8, "0") + G(66, "1") + vertex(0, 0) +
                                vertex(1, 1) + vertex(2, 0) + G(0, "SEQEND") + G(8, "F") +
                                G(0, "INSERT") + G(8, "0") + G(66, "1") + G(2, "B") + G(10, 0.0) +
                                G(20, 0.0) + G(0, "ATTRIB") + G(8, "0") + G(1, "v") +
                                G(0, "SEQEND") + G(8, "0"),
                            frozen));
    b = r.body();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].type, 'L');
    // Still the mark of a first segment: (0, 0) to (1, 1) was written when a further vertex
    // followed. The segment to (2, 0) is dropped and must not come out at the insert's SEQEND
    // either.
    EXPECT_EQ(b[0].chain, 7);
    EXPECT_EQ(b[1].type, 'A');
}

// Text ends up in DOS code page bytes: the degree sign is 0xF8 and A with diaeresis 0x8E,
// whichever encoding they arrive in. From AC1021 on, the text is UTF-8 even if $DWGCODEPAGE names
// another page.
TEST(ImpText, TextsAreDecodedIntoTheDrawingsCodePage) {
    // An empty argument leaves its variable out, so a case can have just one of the two or, by
    // joining two headers, give the code page before the version.
    auto header = [](const std::string& ver, const std::string& cp) {
        std::string h;
        if (!ver.empty()) h += G(9, "$ACADVER") + G(1, ver);
        if (!cp.empty()) h += G(9, "$DWGCODEPAGE") + G(3, cp);
        return imp_section("HEADER", h);
    };
    const struct {
        const char* what;
        // A character without a counterpart becomes one '?', so the three UTF-8 bytes of the euro
        // sign give a single one. Some literals are split before an 'e' because a hex escape would
        // otherwise take it as another digit.
        std::string head, value, want;
    } cases[] = {
        {"no header: Windows-1252", "", "15\xb0 \xc4", "15\xf8 \x8e"},
        {"R12 of ANSI_1252", header("AC1009", "ANSI_1252"), "\xc4\xd6\xfc\xb0\xb1",
         "\x8e\x99\x81\xf8\xf1"},
        {"escapes of what Windows-1252 lacks", header("AC1009", "ANSI_1252"), "\\U+2500\\U+03B1",
         "\xc4\xe0"},
        {"AC1021 and later: UTF-8", header("AC1021", "ANSI_1252"), "15\xc2\xb0", "15\xf8"},
        {"a character the code page lacks", header("AC1027", ""), "\xe2\x82\xac 5", "? 5"},
        {"a DOS code page's own bytes", header("AC1009", "DOS437"), "\xf8\xc4", "\xf8\xc4"},
        {"control codes after decoding", header("AC1021", ""), "\xc2\xb0%%d", "\xf8_G"},
        {"DOS850", header("AC1009", "DOS850"),
         "Gr\x81\xe1"
         "e",
         "Gr\x81\xe1"
         "e"},
        {"ANSI_1251 before the version", header("", "ANSI_1251") + header("AC1015", ""),
         "\xcf \xb0", "? \xf8"},
        {"a code page not known", header("AC1009", "ANSI_4711"),
         "Gr\xfc\xdf"
         "e",
         "Gr??e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        imp_fixture fx;
        // Two texts: the warning of an unknown code page comes once per file.
        auto r = fx.run(imp_entities(text(G(1, c.value)) + text(G(1, c.value)), c.head));
        auto b = r.body();
        ASSERT_EQ(b.size(), 2u);
        EXPECT_EQ(b[0].text(), c.want);
        EXPECT_EQ(b[1].text(), c.want);
        bool unknown = c.head.find("4711") != std::string::npos;
        // The known code pages must stay silent, also where characters were replaced by '?'.
        ASSERT_EQ(r.reports.size(), unknown ? 1u : 0u);
        if (unknown) {
            EXPECT_EQ(r.reports[0].level, 0);
            EXPECT_EQ(r.reports[0].text2, "ANSI_4711");
        }
    }
}

// Programs put a polyline's colour on its POLYLINE and leave it off the vertices, as DXF
// readers draw it: a vertex without a colour of its own takes the polyline's.
TEST(ImpPoly, VerticesWithoutAColourTakeThePolylines) {
    struct Case {
        const char* what;
        int flags;
        std::string head, vertices;
        std::vector<int> colours;
    };
    const std::string square = vertex(0, 0) + vertex(1, 0) + vertex(1, 1);
    // A mesh of 2 by 2 vertices, which gives four edges.
    const std::string grid = vertex(0, 0, G(70, "64")) + vertex(1, 0, G(70, "64")) +
                             vertex(0, 1, G(70, "64")) + vertex(1, 1, G(70, "64"));
    // Three corner points and then one face record that joins them by their numbers, 1, 2 and 3.
    // The polyface gives the three edges of this face.
    const std::string triangle = vertex(0, 0, G(70, "192")) + vertex(1, 0, G(70, "192")) +
                                 vertex(1, 1, G(70, "192")) +
                                 vertex(0, 0, G(70, "128") + G(71, "1") + G(72, "2") + G(73, "3"));
    const Case cases[] = {
        {"polyline", 0, G(62, "2"), square, {2, 2}},
        {"no colour anywhere: the layer's", 0, "", square, {7, 7}},
        {"BYLAYER on the polyline", 0, G(62, "256"), square, {7, 7}},
        {"a vertex's own colour",
         0,
         G(62, "2"),
         vertex(0, 0, G(62, "5")) + vertex(1, 0) + vertex(1, 1),
         {5, 2}},
        {"polygon mesh", 16, G(71, "2") + G(72, "2") + G(62, "3"), grid, {3, 3, 3, 3}},
        {"polyface", 64, G(71, "3") + G(72, "1") + G(62, "4"), triangle, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        imp_fixture fx;
        auto b = fx.run(imp_entities(polyline(c.flags, c.vertices, c.head))).body();
        std::vector<int> got;
        for (const auto& r : b) got.push_back(r.colour);
        // Comparing whole vectors checks the number of records along with their colours.
        EXPECT_EQ(got, c.colours);
    }
}

// An aligned or fitted text runs from its insertion point to its alignment point: its
// direction is theirs, whatever group 50 says (many programs leave it out).
TEST(ImpText, AlignedAndFittedTextsRunAlongTheirPoints) {
    const std::string diagonal = G(11, 11.0) + G(21, 11.0);
    const struct {
        const char* what;
        std::string groups;
        int rotation;
    } cases[] = {
        {"fit, no group 50", G(72, "5") + diagonal, 450},
        {"aligned, group 50 that disagrees", G(72, "3") + G(50, 10.0) + diagonal, 450},
        {"fit at one point keeps group 50", G(72, "5") + G(50, 30.0) + G(11, 1.0) + G(21, 1.0),
         300},
        {"centred keeps group 50", G(72, "1") + G(50, 10.0) + diagonal, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        imp_fixture fx;
        auto b =
            fx.run(imp_entities(text(G(10, 1.0) + G(20, 1.0) + G(40, 2.0) + G(1, "Tg") + c.groups)))
                .body();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].i16(28), c.rotation);
    }
}
