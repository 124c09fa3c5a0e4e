// Entity reading: common groups, frozen layers, unknown entities, REPEAT, the area entities.
#include <gtest/gtest.h>

#include "imp_fixture.h"
#include "import/imp_read.h"

namespace {

// LTYPE is written before LAYER, so a line type is defined before a layer names it in group 6. An
// empty ltypes leaves that table out altogether.
std::string tables_with(const std::string& layers, const std::string& ltypes = "") {
    std::string t;
    if (!ltypes.empty()) t += G(0, "TABLE") + G(2, "LTYPE") + ltypes + G(0, "ENDTAB");
    t += G(0, "TABLE") + G(2, "LAYER") + layers + G(0, "ENDTAB");
    return imp_section("TABLES", t);
}
// A negative colour makes a layer switched off, and flags 1 makes it frozen. An empty lt leaves
// group 6 out, so the layer names no line type.
std::string lay(const std::string& name, int colour, int flags = 0, const std::string& lt = "") {
    return G(0, "LAYER") + G(2, name) + G(70, std::to_string(flags)) +
           G(62, std::to_string(colour)) + (lt.empty() ? "" : G(6, lt));
}
std::string pt(const std::string& layer, double x, double y) {
    return G(0, "POINT") + G(8, layer) + G(10, x) + G(20, y);
}
// Corner i goes into groups 10+i and 20+i, so xy must hold 2n numbers. With n = 3 groups 13 and 23
// are absent, which is how the cases below leave out the fourth corner.
std::string corners(int n, const double* xy) {
    std::string s;
    for (int i = 0; i < n; ++i) s += G(10 + i, xy[2 * i]) + G(20 + i, xy[2 * i + 1]);
    return s;
}
// Mode 1 asks for filled solids and traces, mode 0 for their outlines.
std::string fill(int mode) {
    return imp_section("HEADER", G(9, "$FILLMODE") + G(70, std::to_string(mode)));
}

struct pt2 {
    double x, y;
};
// A line record holds its start point at payload offset 0 and its end point at offset 16. Chain is
// 0 for a line of its own; the edges of an outline carry 7 for the first, 8 for those between and
// 9 for the last.
void expect_line(const imp_rec& r, pt2 a, pt2 b, int chain, const char* what) {
    EXPECT_EQ(r.type, 'L') << what;
    EXPECT_DOUBLE_EQ(r.x(0), a.x) << what;
    EXPECT_DOUBLE_EQ(r.y(0), a.y) << what;
    EXPECT_DOUBLE_EQ(r.x(16), b.x) << what;
    EXPECT_DOUBLE_EQ(r.y(16), b.y) << what;
    EXPECT_EQ(r.chain, chain) << what;
}

}  // namespace

// Checks the coordinate shift, the line type and the record kinds of the plain entities, all in
// one run.
TEST(ImpEntities, LinePointCircleArc) {
    std::string lt = G(0, "LTYPE") + G(2, "DASHED") + G(70, "0") + G(3, "__ __");
    // The drawing's lower left limit is not zero, so each coordinate must come out with (100, 50)
    // taken off: the circle's centre x of 105 becomes 5.
    std::string head = imp_section("HEADER", G(9, "$LIMMIN") + G(10, 100.0) + G(20, 50.0)) +
                       tables_with(lay("0", 7) + lay("D", 2, 0, "DASHED"), lt);
    // Some groups are there only to be ignored: the height 9 in group 30 and the huge thickness in
    // group 39 must not disturb the points or the radius. The second line has no group 6 and must
    // take DASHED from layer D.
    std::string body = G(0, "LINE") + G(8, "0") + G(6, "DASHED") + G(10, 100.0) + G(20, 50.0) +
                       G(30, 9.0) + G(11, 110.0) + G(21, 60.0) + G(0, "LINE") + G(8, "D") +
                       G(10, 100.0) + G(20, 50.0) + G(11, 101.0) + G(21, 50.0) + G(0, "3DLINE") +
                       G(8, "0") + G(10, 100.0) + G(20, 50.0) + G(11, 101.0) + G(21, 50.0) +
                       pt("0", 100, 50) + G(0, "CIRCLE") + G(8, "0") + G(39, 1e10) + G(10, 105.0) +
                       G(20, 55.0) + G(40, 5.0) + G(0, "ARC") + G(8, "0") + G(10, 100.0) +
                       G(20, 50.0) + G(40, 2.0) + G(50, 350.0) + G(51, 10.0);
    imp_fixture fx;
    auto r = fx.run(imp_entities(body, head));
    ASSERT_TRUE(r.ended);
    auto b = r.body();
    // The 3DLINE counts as a line, so six entities give three 'L', one 'O' and two 'K'.
    ASSERT_EQ(b.size(), 6u);
    expect_line(b[0], {0, 0}, {10, 10}, 0, "line with group 6");
    // The same number is expected whether DASHED is named by the entity or comes from its layer,
    // as b[1] checks.
    EXPECT_EQ(b[0].i16(32), 3);
    EXPECT_EQ(b[0].i16(34), 0);
    EXPECT_EQ(b[1].i16(32), 3);  // the layer's line type
    EXPECT_EQ(b[2].type, 'L');
    EXPECT_EQ(b[3].type, 'O');
    EXPECT_DOUBLE_EQ(b[3].x(), 0);
    EXPECT_DOUBLE_EQ(b[3].y(), 0);
    EXPECT_EQ(b[4].type, 'K');
    EXPECT_DOUBLE_EQ(b[4].x(), 5);
    // A circle is an arc record that runs from 0 to 360 degrees. The end angle lies before the
    // start angle in the payload, at 16 and 24.
    EXPECT_DOUBLE_EQ(b[4].d(24), 0.0);    // start
    EXPECT_DOUBLE_EQ(b[4].d(16), 360.0);  // end
    EXPECT_DOUBLE_EQ(b[4].d(36), 5.0);
    // An arc across zero keeps 350 and 10; the end is not raised to 370 to make it larger than the
    // start.
    EXPECT_DOUBLE_EQ(b[5].d(24), 350.0);  // as given
    EXPECT_DOUBLE_EQ(b[5].d(16), 10.0);
}

// The frozen part is followed by one more point on layer A. It shows that skipping a polyline also
// takes its VERTEX and SEQEND entities, and stops before the next entity.
TEST(ImpEntities, CommonGroupsAndFrozenLayers) {
    std::string head = tables_with(lay("0", 7) + lay("A", 3) + lay("F", 5, 1));
    std::string body = G(0, "POINT") + G(62, "4") + G(8, "A") + G(10, 1.0) +
                       G(20, 1.0) +  // colour before the layer: kept
                       G(0, "POINT") + G(8, "A") + G(62, "256") + G(10, 2.0) + G(20, 2.0) +
                       G(0, "POINT") + G(8, "A") + G(62, "0") + G(10, 3.0) + G(20, 3.0) +
                       pt("F", 9, 9) +  // frozen: skipped, once pushed back
                       G(0, "LINE") + G(8, "F") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) +
                       G(21, 1.0) + G(0, "TEXT") + G(8, "F") + G(1, "X") + G(0, "POLYLINE") +
                       G(8, "F") + G(66, "1") + G(0, "VERTEX") + G(8, "F") + G(10, 0.0) +
                       G(20, 0.0) + G(0, "VERTEX") + G(8, "F") + G(10, 5.0) + G(20, 0.0) +
                       G(0, "SEQEND") + G(8, "F") + pt("A", 4, 4);
    imp_fixture fx;
    auto r = fx.run(imp_entities(body, head));
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(r.abandoned);
    auto b = r.body();
    // Three points before the frozen ones and one after them remain.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].colour, 4);
    EXPECT_EQ(b[1].colour, 3);  // BYLAYER
    EXPECT_EQ(b[2].colour, 3);  // BYBLOCK outside a block: no INSERT lends a colour
    EXPECT_DOUBLE_EQ(b[3].x(), 4);
    // Leaving an entity out because its layer is frozen does not make it an unknown one.
    EXPECT_EQ(ent_run.unknown_count, 0);
}

// The record's colour is the one the entity is drawn in: BYLAYER and BYBLOCK resolved where
// DXF resolves them, a switched-off layer's state kept in the sign.
TEST(ImpEntities, ColoursAsDrawn) {
    // The same point is expected in two colours: drawing when it lies among the entities, symbol
    // when it lies in a block. They differ only for BYBLOCK, which stays 0 in the symbol file.
    struct Case {
        const char* what;
        const char* layer;
        const char* colour;  // group 62, or null for none
        int drawing, symbol;
    };
    // On a switched-off layer the number and the sign come from different places: colour 2 on a
    // layer of colour -5 gives -2, with the 2 from the entity and the minus from the layer.
    const Case cases[] = {
        {"none: the layer's", "A", nullptr, 3, 3},
        {"BYLAYER", "A", "256", 3, 3},
        {"BYBLOCK: the layer's in the drawing, kept in a block", "A", "0", 3, 0},
        {"its own", "A", "200", 200, 200},
        {"a layer without colour is DXF's default", "NC", nullptr, 7, 7},
        {"BYLAYER of a switched-off layer", "OFF", "256", -5, -5},
        {"its own colour on a switched-off layer stays off", "OFF", "2", -2, -2},
        {"BYBLOCK on a switched-off layer", "OFF", "0", -5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One text serves both places, so a single run compares the drawing with the symbol file
        // for exactly the same groups.
        std::string point = G(0, "POINT") + G(8, c.layer) + (c.colour ? G(62, c.colour) : "") +
                            G(10, 1.0) + G(20, 1.0);
        // Layer NC is written by hand because lay() would give it a group 62. Block B holds the
        // point, and no INSERT is needed for its symbol file to be written.
        std::string head = tables_with(lay("0", 7) + lay("A", 3) + lay("OFF", -5) +
                                       G(0, "LAYER") + G(2, "NC") + G(70, "0")) +
                           imp_section("BLOCKS", G(0, "BLOCK") + G(8, "0") + G(2, "B") +
                                                     G(70, "0") + G(10, 0.0) + G(20, 0.0) +
                                                     point + G(0, "ENDBLK") + G(8, "0"));
        imp_fixture fx;
        auto r = fx.run(imp_entities(point, head));
        auto b = r.body();
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].colour, c.drawing);
        auto s = fx.symbol("B.SYB");
        ASSERT_EQ(s.recs.size(), 3u);  // 'V', the base point, the point
        EXPECT_EQ(s.recs[2].colour, c.symbol);
    }
}

// Some programs write an entity's colour before its layer: the colour is the entity's all the
// same, and resolves by the layer that follows.
TEST(ImpEntities, ColourBeforeLayer) {
    const std::string head = tables_with(lay("0", 7) + lay("A", 3) + lay("OFF", -5));
    // Group 62 comes before group 8 here. Resolving 256 or the off state as soon as the colour is
    // read would use a layer that is not yet known.
    auto point = [](const std::string& colour, const char* layer) {
        return G(0, "POINT") + G(62, colour) + G(8, layer) + G(10, 1.0) + G(20, 1.0);
    };
    imp_fixture fx;
    auto b = fx.run(imp_entities(point("1", "A") + point("256", "A") + point("2", "OFF"), head))
                 .body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].colour, 1);
    EXPECT_EQ(b[1].colour, 3);
    EXPECT_EQ(b[2].colour, -2);
}

// Every name the import converts is found, and no name that only looks like one: a table of
// the names and their near misses (one letter more, less or changed, another case).
TEST(ImpEntities, EntityNamesAreFoundExactly) {
    // Some of these, such as VERTEX, SEQEND and ENDREP, stand alone here without the entity they
    // belong to. They must still count as known, whatever they draw.
    const char* known[] = {"POLYLINE", "LINE",   "POINT",  "CIRCLE", "ARC",    "TRACE",
                           "SOLID",    "REPEAT", "ENDREP", "TEXT",   "SHAPE",  "INSERT",
                           "ATTDEF",   "ATTRIB", "VERTEX", "SEQEND", "3DFACE", "3DLINE"};
    const char* unknown[] = {"LINEX",  "LIN",    "line",    "POLYLINES", "POLYLINX", "ARCS",
                             "AR",     "TEXX",   "LEXT",    "SOLIX",     "SHAPX",    "SOLIDS",
                             "POINX",  "PRACE",  "CIRCLX",  "REPEAX",    "ENDREX",   "INSERX",
                             "ATTDEX", "ATTRIX", "ATXDEF",  "VERTEX ",   "SEQENX",   "3DFACX",
                             "3DLINX", "3XFACE", "ELLIPSE", "",          "L",        "XXXXXXXXX"};
    for (const char* name : known) {
        imp_fixture fx;
        fx.run(imp_entities(G(0, name) + G(8, "0")));
        EXPECT_EQ(ent_run.unknown_count, 0) << name;
    }
    for (const char* name : unknown) {
        // A new fixture for each name starts the count at zero again. With a shared one the count
        // would grow from name to name and the expected 1 would hold only once.
        imp_fixture fx;
        fx.run(imp_entities(G(0, name) + G(8, "0")));
        EXPECT_EQ(ent_run.unknown_count, 1) << '"' << name << '"';
    }
}

// Being known and giving a record are two things. SHAPE, ATTDEF and ATTRIB without their contents
// are not counted, yet give no record; only ELLIPSE and LWPOLYLINE count, and the point is the one
// record.
TEST(ImpEntities, UnknownEntitiesAreCountedAndSkipped) {
    imp_fixture fx;
    auto r = fx.run(imp_entities(G(0, "ELLIPSE") + G(8, "0") + G(10, 1.0) + G(0, "SHAPE") +
                                 G(8, "0") + G(0, "ATTDEF") + G(0, "ATTRIB") + G(0, "LWPOLYLINE") +
                                 G(90, "2") + pt("0", 1, 2)));
    ASSERT_TRUE(r.ended);
    ASSERT_EQ(r.body().size(), 1u);
    EXPECT_EQ(ent_run.unknown_count, 2);
    // The count lives for the run: a second file adds to it.
    fx.run(imp_entities(G(0, "HATCH") + G(8, "0")));
    // Same fixture, second run: the 2 from before plus HATCH.
    EXPECT_EQ(ent_run.unknown_count, 3);
}

TEST(ImpEntities, MissingGroupsDoNotReuseStaleValues) {
    // The second LINE gives no end point and no layer: (0, 0) on layer "0", not the first's.
    std::string head = tables_with(lay("0", 7) + lay("A", 3));
    imp_fixture fx;
    auto r = fx.run(imp_entities(G(0, "LINE") + G(8, "A") + G(10, 5.0) + G(20, 6.0) + G(11, 7.0) +
                                     G(21, 8.0) + G(0, "LINE") + G(10, 1.0) + G(20, 1.0),
                                 head));
    auto b = r.body();
    ASSERT_EQ(b.size(), 2u);
    expect_line(b[1], {1, 1}, {0, 0}, 0, "missing end");
    // Layer "0" comes first in the table and has number 1 and colour 7. A layer left over from the
    // first line would show as colour 3.
    EXPECT_EQ(b[1].layer, 1);
    EXPECT_EQ(b[1].colour, 7);
}

TEST(ImpEntities, RepeatArrays) {
    const std::string line =
        G(0, "LINE") + G(8, "0") + G(10, 0.0) + G(20, 0.0) + G(11, 1.0) + G(21, 0.0);
    // Groups 70 and 71 give the columns and rows, 40 and 41 the distances between them. They come
    // with ENDREP, so the group has to be collected before its copies can be placed.
    const std::string endrep = G(0, "ENDREP") + G(70, "3") + G(71, "2") + G(40, 10.0) + G(41, 5.0);
    // Where no array can be made the group is still written once: counts of 0 and -4 act as 1, and
    // 32000 by 32000 would be about a thousand million copies. In the last case the line after
    // ENDREP adds one to the six, so the repeat does not reach past its end.
    struct {
        const char* what;
        std::string body;
        size_t count;
    } cases[] = {
        {"3 x 2", G(0, "REPEAT") + line + endrep, 6},
        {"empty group", G(0, "REPEAT") + endrep, 0},
        {"counts below 1", G(0, "REPEAT") + line + G(0, "ENDREP") + G(70, "0") + G(71, "-4"), 1},
        {"no ENDREP: written once", G(0, "REPEAT") + line + line, 2},
        {"too large: written once",
         G(0, "REPEAT") + line + G(0, "ENDREP") + G(70, "32000") + G(71, "32000"), 1},
        {"next entity once", G(0, "REPEAT") + line + endrep + line, 7},
    };
    for (auto& c : cases) {
        imp_fixture fx;
        auto r = fx.run(imp_entities(c.body));
        ASSERT_TRUE(r.ended) << c.what;
        auto b = r.body();
        ASSERT_EQ(b.size(), c.count) << c.what;
        if (c.count == 6)
            for (int i = 0; i < 6; ++i) {
                // Columns run fastest: copy 4 has 4 % 3 = 1 and 4 / 3 = 1, so it starts at (10,
                // 5).
                EXPECT_DOUBLE_EQ(b[i].x(0), (i % 3) * 10.0) << i;
                EXPECT_DOUBLE_EQ(b[i].y(0), (i / 3) * 5.0) << i;
            }
    }
}

// Copies follow each other as whole groups: record 299 is the last point of the first copy, and
// record 300 is the first point again, moved by 1000.
TEST(ImpEntities, RepeatGroupLargerThanTheOldStore) {
    std::string body = G(0, "REPEAT");
    for (int i = 0; i < 300; ++i) body += pt("0", i, 0);
    body += G(0, "ENDREP") + G(70, "2") + G(71, "1") + G(40, 1000.0);
    imp_fixture fx;
    auto r = fx.run(imp_entities(body));
    auto b = r.body();
    ASSERT_EQ(b.size(), 600u);
    EXPECT_DOUBLE_EQ(b[299].x(), 299);
    EXPECT_DOUBLE_EQ(b[300].x(), 1000);
}

// Five points more than may be collected, then an ENDREP that asks for three columns. Points past
// the limit must not be lost, and no part of the group may be repeated.
TEST(ImpEntities, RepeatCollectingWithoutEndIsBounded) {
    std::string body = G(0, "REPEAT");
    for (int i = 0; i < ent_collect_limit + 5; ++i) body += G(0, "POINT") + G(10, 1.0);
    body += G(0, "ENDREP") + G(70, "3");
    imp_fixture fx;
    auto r = fx.run(imp_entities(body));
    ASSERT_TRUE(r.ended);
    // Each point appears once; the three columns are given up and the report M75 tells of it.
    EXPECT_EQ(r.body().size(), static_cast<size_t>(ent_collect_limit + 5));
    ASSERT_FALSE(r.reports.empty());
    EXPECT_EQ(r.reports[0].text1, "M75");
}

TEST(ImpEntities, SolidTraceFace) {
    // Corners 3 and 4 are the same point, which is how DXF writes a triangle with four corners.
    const double tri[] = {0, 0, 10, 0, 0, 10, 0, 10};
    // DXF gives the corners of a solid in zigzag order: the third lies above the first and the
    // fourth above the second. Walking round the outline therefore takes 3 before 4 from corner 1.
    const double quad[] = {0, 0, 10, 0, 0, 10, 10, 10};
    // Corners 1 and 2 form one end and 3 and 4 the other, so this trace is 10 long and 1 wide.
    const double trace[] = {0, 0, 0, 1, 10, 0, 10, 1};
    auto solid = [](const double* c, int n) { return G(0, "SOLID") + G(8, "0") + corners(n, c); };
    // The trace names a line type on purpose: its records must come out with line type 0 all the
    // same.
    auto trace_e = [](const double* c) {
        return G(0, "TRACE") + G(8, "0") + G(6, "DASHED") + corners(4, c);
    };
    auto face = [](const double* c, int n) { return G(0, "3DFACE") + G(8, "0") + corners(n, c); };
    // Fill mode changes solids and traces only; a 3DFACE gives edges even in mode 1. A lone
    // triangle has chain 0, while the two of a four-corner solid carry 131 and 133. In the last
    // case only group 13 is given, so corner 4 is (5, 0), which differs from corner 3 and makes a
    // fourth edge.
    struct {
        const char* what;
        std::string body;
        int mode;
        std::vector<char> kinds;
        std::vector<int> chains;
    } cases[] = {
        {"solid 3 filled", solid(tri, 4), 1, {'m'}, {0}},
        {"solid 4 filled", solid(quad, 4), 1, {'m', 'm'}, {131, 133}},
        {"solid 3 outline", solid(tri, 4), 0, {'L', 'L', 'L'}, {7, 8, 9}},
        {"solid 4 outline", solid(quad, 4), 0, {'L', 'L', 'L', 'L'}, {7, 8, 8, 9}},
        {"solid without corner 4", solid(tri, 3), 0, {'L', 'L', 'L'}, {7, 8, 9}},
        {"trace filled", trace_e(trace), 1, {'L'}, {0}},
        {"trace outline", trace_e(trace), 0, {'L', 'L', 'L', 'L'}, {7, 8, 8, 9}},
        {"face 3", face(tri, 4), 1, {'L', 'L', 'L'}, {7, 8, 9}},
        {"face 3 without corner 4", face(tri, 3), 0, {'L', 'L', 'L'}, {7, 8, 9}},
        {"face 4", face(quad, 4), 0, {'L', 'L', 'L', 'L'}, {7, 8, 8, 9}},
        {"face 4 by x only",
         G(0, "3DFACE") + G(8, "0") + corners(3, tri) + G(13, 5.0),
         0,
         {'L', 'L', 'L', 'L'},
         {7, 8, 8, 9}},
    };
    for (auto& c : cases) {
        imp_fixture fx;
        // DASHED is defined here, so a line type of 0 in the records cannot come from an unknown
        // name.
        std::string lt =
            G(0, "TABLE") + G(2, "LTYPE") + G(0, "LTYPE") + G(2, "DASHED") + G(0, "ENDTAB");
        auto r = fx.run(imp_entities(c.body, fill(c.mode) + imp_section("TABLES", lt)));
        auto b = r.body();
        ASSERT_EQ(b.size(), c.kinds.size()) << c.what;
        for (size_t i = 0; i < b.size(); ++i) {
            EXPECT_EQ(b[i].type, c.kinds[i]) << c.what << " " << i;
            EXPECT_EQ(b[i].chain, c.chains[i]) << c.what << " " << i;
            if (b[i].type == 'L') {
                EXPECT_EQ(b[i].i16(32), 0) << c.what;
            }
        }
    }
    // The geometry of the cases the drawing format spells out.
    imp_fixture fx;
    auto r = fx.run(imp_entities(solid(quad, 4) + trace_e(trace), fill(1)));
    auto b = r.body();
    ASSERT_EQ(b.size(), 3u);
    // The first triangle takes corners 2, 1, 3. The second starts with corner 4 and then corner 2.
    EXPECT_DOUBLE_EQ(b[0].x(0), 10);
    EXPECT_DOUBLE_EQ(b[0].y(0), 0);
    EXPECT_DOUBLE_EQ(b[0].x(16), 0);
    EXPECT_DOUBLE_EQ(b[0].y(16), 0);
    EXPECT_DOUBLE_EQ(b[0].x(32), 0);
    EXPECT_DOUBLE_EQ(b[0].y(32), 10);
    EXPECT_DOUBLE_EQ(b[1].x(0), 10);
    EXPECT_DOUBLE_EQ(b[1].y(0), 10);
    EXPECT_DOUBLE_EQ(b[1].x(16), 10);
    EXPECT_DOUBLE_EQ(b[1].y(16), 0);
    // A filled trace becomes one wide line between the middles of its ends: (0, 0) and (0, 1) give
    // (0, 0.5). Its width of 1 is stored in thousandths, as 1000.
    expect_line(b[2], {0, 0.5}, {10, 0.5}, 0, "filled trace");
    EXPECT_EQ(b[2].i16(34), 1000);
    // A trace 40 units wide saturates its width.
    const double wide[] = {0, 0, 0, 40, 10, 0, 10, 40};
    r = fx.run(imp_entities(trace_e(wide), fill(1)));
    ASSERT_EQ(r.body().size(), 1u);
    // 40 units would be 40000 thousandths, more than an int16_t holds; a plain cast would not keep
    // the width.
    EXPECT_EQ(r.body()[0].i16(34), 32767);
    // Outline edges of a four-corner solid: 2-1, 1-3, 3-4, 4-2.
    r = fx.run(imp_entities(solid(quad, 4), fill(0)));
    b = r.body();
    ASSERT_EQ(b.size(), 4u);
    expect_line(b[0], {10, 0}, {0, 0}, 7, "edge 1");
    expect_line(b[1], {0, 0}, {0, 10}, 8, "edge 2");
    expect_line(b[2], {0, 10}, {10, 10}, 8, "edge 3");
    expect_line(b[3], {10, 10}, {10, 0}, 9, "edge 4");
}

// Two rows 7 apart give two pairs of triangles. Each pair stays together, so the second starts at
// record 2, and its corners at y = 10 move to 17.
TEST(ImpEntities, SolidInRepeatGivesBothTrianglesPerCopy) {
    const double quad[] = {0, 0, 10, 0, 0, 10, 10, 10};
    imp_fixture fx;
    auto r = fx.run(imp_entities(G(0, "REPEAT") + G(0, "SOLID") + G(8, "0") + corners(4, quad) +
                                     G(0, "ENDREP") + G(70, "1") + G(71, "2") + G(41, 7.0),
                                 fill(1)));
    auto b = r.body();
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].chain, 131);
    EXPECT_EQ(b[1].chain, 133);
    EXPECT_DOUBLE_EQ(b[2].y(32), 17);
    EXPECT_DOUBLE_EQ(b[3].y(0), 17);
}

// Thousandths are cut off, not rounded: 0.0015 gives 1.5 and so 1. The last three cases bound the
// tolerance: a product just below 1001 counts as 1001, while 1000.9994 stays 1000. Negative widths
// and NaN give 0.
TEST(ImpEntities, ThousandthsAndSaturation) {
    struct {
        double v;
        int16_t want;
    } cases[] = {
        {1.0, 1000},
        {0.0015, 1},
        {32.767, 32767},
        {40.0, 32767},
        {-2.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, 32767},
        // a rounding error below a whole number is not a thousandth less
        {1.001, 1001},
        {2.002, 2002},
        {1.0009994, 1000},
    };
    for (auto& c : cases) EXPECT_EQ(ent_to_thousandths(c.v), c.want) << c.v;
    // Unlike the thousandths, this one keeps negative values. It cuts towards zero, so -2.9 gives
    // -2, and stops at the ends of the int16_t range.
    EXPECT_EQ(ent_saturate16(-1e9), -32768);
    EXPECT_EQ(ent_saturate16(-2.9), -2);
    EXPECT_EQ(ent_saturate16(std::numeric_limits<double>::infinity()), 32767);
}

TEST(ImpEntities, EndOfFileInsideAnEntityAbandons) {
    imp_fixture fx;
    // The text stops after the group code 10, before its value line.
    auto r = fx.run(G(0, "SECTION") + G(2, "ENTITIES") + G(0, "LINE") + G(8, "0") + "10\n");
    EXPECT_TRUE(r.abandoned);
    EXPECT_FALSE(r.ended);
    // (0, EOF) inside a section is no end: reading it over runs into the end of the file.
    r = fx.run(G(0, "SECTION") + G(2, "ENTITIES") + pt("0", 1, 1) + G(0, "EOF"));
    EXPECT_TRUE(r.abandoned);
}

TEST(ImpEntities, BinaryDxfIsRefusedAtOnce) {
    // The lengths are spelled out because the text contains zero bytes; built from a plain
    // literal, each string would end at the first of them.
    std::string sentinel = std::string("Some Binary DXF\r\n\x1a", 18) + std::string(1, '\0') +
                           std::string("\0SECTION\0\2HEADER\0", 17);
    imp_fixture fx;
    auto r = fx.run(sentinel);
    EXPECT_TRUE(r.abandoned);
    // Exactly one report means that reading stopped there, with no further complaints about binary
    // bytes taken as groups.
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(r.reports[0].number, 4);
    EXPECT_EQ(r.reports[0].level, 2);
    EXPECT_EQ(r.reports[0].text1, "M74");
    // A text file whose first line is letters is read as groups, as it stands.
    r = fx.run("Created by hand\nSECTION\n" + imp_section("ENTITIES", G(0, "POINT") + G(8, "0")) +
               G(0, "EOF"));
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.body().size(), 1u);
    // The first word of the line does not matter: X passes just as Some does above.
    EXPECT_TRUE(imp_is_binary_dxf("X Binary DXF\r\n"));
    EXPECT_FALSE(imp_is_binary_dxf("999"));
}

// A bad number spoils only its own group: the line loses its start x but keeps its start y of 2.
// The entity is still written, and so are those after it.
TEST(ImpEntities, NonFiniteNumbersCountAsNone) {
    const char* texts[] = {"1e999", "-1e999", "nan", "inf", "-infinity"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        imp_fixture fx;
        auto r = fx.run(imp_entities(G(0, "LINE") + G(8, "0") + G(10, t) + G(20, 2.0) + G(11, 3.0) +
                                     G(21, t) + G(0, "CIRCLE") + G(8, "0") + G(10, 1.0) +
                                     G(20, 1.0) + G(40, t) + G(0, "INSERT") + G(8, "0") +
                                     G(2, "B") + G(10, 1.0) + G(20, 1.0) + G(41, t)));
        auto b = r.body();
        ASSERT_EQ(b.size(), 3u);
        EXPECT_EQ(b[0].x(0), 0.0);
        EXPECT_EQ(b[0].y(0), 2.0);
        EXPECT_EQ(b[0].y(16), 0.0);
        EXPECT_EQ(b[1].d(36), 0.0);
        EXPECT_EQ(b[2].d(32), 0.0);
    }
}

TEST(ImpEntities, ArrayRecordsAreBoundedPerFile) {
    EXPECT_EQ(ent_file_array_limit, 10000000);
    imp_fixture fx;
    // Set after the fixture is built, because its constructor resets the state, and before the run
    // that reads it.
    ent_run.file_array_limit = 1000;  // the same rule, reached with small arrays
    std::string body;
    // Each INSERT asks for 10 by 10 copies, so 100 records; ten of them reach the bound of 1000
    // exactly. Block B is not defined, and the inserts are written nonetheless.
    for (int i = 0; i < 20; ++i)
        body += G(0, "INSERT") + G(8, "0") + G(2, "B") + G(10, 0.0) + G(20, 0.0) + G(70, "10") +
                G(71, "10") + G(44, 1.0) + G(45, 1.0);
    body += pt("0", 1, 1);
    auto r = fx.run(imp_entities(body));
    ASSERT_TRUE(r.ended);
    // Ten arrays fill the bound; each of the ten after it is written once, with a warning.
    EXPECT_EQ(r.body().size(), 10u * 100 + 10 + 1);
    int warnings = 0;
    for (const auto& rep : r.reports)
        if (rep.level == 0 && rep.text2 == "M77") ++warnings;
    // One warning for each array cut down, at level 0, so the import goes on to the point at the
    // end.
    EXPECT_EQ(warnings, 10);
}
