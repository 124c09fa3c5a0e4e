// HEADER and TABLES readers: limits and size record, fill mode, line types, layers.
#include <gtest/gtest.h>

#include "imp_fixture.h"
#include "import/imp_read.h"

namespace {

std::string header(const std::string& body) { return imp_section("HEADER", body); }
std::string limits(double x0, double y0, double x1, double y1) {
    return G(9, "$LIMMIN") + G(10, x0) + G(20, y0) + G(9, "$LIMMAX") + G(10, x1) + G(20, y1);
}
std::string table(const std::string& name, const std::string& entries) {
    return G(0, "TABLE") + G(2, name) + G(70, "1") + entries + G(0, "ENDTAB");
}
std::string ltype(const std::string& name, const std::string& desc, int flags = 0) {
    return G(0, "LTYPE") + G(2, name) + G(70, std::to_string(flags)) + G(3, desc) + G(72, "65");
}
std::string layer(const std::string& name, int colour, const std::string& lt = "", int flags = 0) {
    std::string s =
        G(0, "LAYER") + G(2, name) + G(70, std::to_string(flags)) + G(62, std::to_string(colour));
    if (!lt.empty()) s += G(6, lt);
    return s;
}
std::string line(const std::string& lay, double x1, double y1, double x2, double y2,
                 const std::string& extra = "") {
    return G(0, "LINE") + G(8, lay) + extra + G(10, x1) + G(20, y1) + G(11, x2) + G(21, y2);
}

}  // namespace

TEST(ImpHeader, LimitsGiveOriginAndSize) {
    imp_fixture fx;
    auto r = fx.run(imp_entities(line("0", 10, 20, 30, 40), header(limits(10, 20, 110, 70))));
    ASSERT_TRUE(r.ended);
    ASSERT_EQ(r.recs.size(), 3u);
    EXPECT_EQ(r.recs[0].type, 'V');
    EXPECT_EQ(r.recs[1].type, 'Q');
    EXPECT_DOUBLE_EQ(r.recs[1].x(), 100);  // width
    EXPECT_DOUBLE_EQ(r.recs[1].y(), 50);   // height
    EXPECT_DOUBLE_EQ(r.recs[2].x(0), 0);
    EXPECT_DOUBLE_EQ(r.recs[2].y(0), 0);
    EXPECT_DOUBLE_EQ(r.recs[2].x(16), 20);
}

TEST(ImpHeader, SizeRecordCases) {
    struct {
        std::string out, head;
        char kind;
        double w, h;
    } cases[] = {
        {"OUT.PIC", "", 'Q', 1216, 1000},                                      // no HEADER
        {"OUT.PIC", header(G(9, "$FILLMODE") + G(70, "1")), 'Q', 1216, 1000},  // no $LIMMAX
        {"PART.SYB", header(limits(0, 0, 50, 60)), 'X', 0, 0},
        {"PART.SYB", header(G(9, "$FILLMODE") + G(70, "0")), 'Q', 1216, 1000},
        // "SYB" inside the name does not make a symbol: the extension decides.
        {"PASSYBLE.PIC", header(limits(0, 0, 50, 60)), 'Q', 50, 60},
        // $LIMMAX before $LIMMIN takes the origin as it stood.
        {"OUT.PIC",
         header(G(9, "$LIMMAX") + G(10, 50.0) + G(20, 60.0) + G(9, "$LIMMIN") + G(10, 5.0) +
                G(20, 5.0)),
         'Q', 50, 60},
    };
    for (auto& c : cases) {
        imp_fixture fx;
        auto r = fx.run(imp_entities(G(0, "POINT") + G(8, "0") + G(10, 7.0) + G(20, 8.0), c.head),
                        c.out);
        ASSERT_TRUE(r.ended) << c.out;
        ASSERT_EQ(r.recs.size(), 3u) << c.out;
        EXPECT_EQ(r.recs[1].type, c.kind) << c.out;
        EXPECT_DOUBLE_EQ(r.recs[1].x(), c.w) << c.out;
        EXPECT_DOUBLE_EQ(r.recs[1].y(), c.h) << c.out;
        EXPECT_EQ(r.recs[2].type, 'O');
    }
}

TEST(ImpHeader, HeaderAfterEntitiesRewritesInPlaceAndAppends) {
    imp_fixture fx;
    std::string dxf = imp_section("ENTITIES", line("0", 0, 0, 1, 1)) +
                      header(limits(0, 0, 40, 30)) +
                      imp_section("ENTITIES", line("0", 2, 2, 3, 3)) + G(0, "EOF");
    auto r = fx.run(dxf);
    ASSERT_TRUE(r.ended);
    ASSERT_EQ(r.recs.size(), 4u);
    EXPECT_DOUBLE_EQ(r.recs[1].x(), 40);
    EXPECT_DOUBLE_EQ(r.recs[2].x(16), 1);  // the first line kept
    EXPECT_DOUBLE_EQ(r.recs[3].x(0), 2);   // the second line behind it, not over it
}

TEST(ImpTables, LineTypeClassification) {
    struct {
        const char* name;
        const char* desc;
        int16_t want;
    } cases[] = {
        {"DOT", "Solid line", 1},    {"HIDDEN", "", 2},
        {"DASHED", "", 3},           {"DASHDOT", "", 4},
        {"DIVIDE", "", 5},           {"CONTINUOUS", "Solid line", 0},
        {"CONTINUOUS", "", -1},      {"A1", ". . . . . .", 1},
        {"A2", "_ _ _ _ _", 2},      {"A3", "__ __ __ __", 3},
        {"A4", "__ . __ . __ .", 5}, {"A5", ". _ . _ . _", 4},
        {"A6", "_ x _", 0},          {"A7", "", -1},
    };
    for (auto& c : cases)
        if (*c.desc && c.name[0] == 'A') {
            EXPECT_EQ(tbl_classify_pattern(c.desc), c.want) << c.desc;
        }
    std::string entries;
    for (auto& c : cases) entries += ltype(c.name, c.desc);
    imp_fixture fx;
    fx.run(imp_entities("", imp_section("TABLES", table("LTYPE", entries))));
    ASSERT_EQ(tbl.ltype_last, 13);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(tbl.ltypes[i].name, cases[i].name);
        EXPECT_EQ(tbl.ltypes[i].line_type, cases[i].want) << cases[i].name;
    }
    // An unclassified line type draws continuous; a name the table lacks means the layer's.
    EXPECT_EQ(ent_ltype_find("A7"), 0);
    EXPECT_EQ(ent_ltype_find("A3"), 3);
    EXPECT_EQ(ent_ltype_find("BYLAYER"), -2);
}

TEST(ImpTables, DroppedAndSurplusLineTypes) {
    std::string entries = ltype("GONE", "", 1) + ltype("DOT", "");
    for (int i = 0; i < 16; ++i) entries += ltype("T" + std::to_string(i), "__ __");
    imp_fixture fx;
    fx.run(imp_entities("", imp_section("TABLES", table("LTYPE", entries))));
    EXPECT_EQ(tbl.ltypes[0].name, "DOT");   // the dropped entry's place is taken
    EXPECT_EQ(tbl.ltypes[14].name, "T13");  // fifteen kept
    EXPECT_EQ(ent_ltype_find("T13"), 3);
    EXPECT_EQ(ent_ltype_find("T14"), -2);
}

TEST(ImpTables, LayersColoursFrozenAndLineTypes) {
    std::string tables =
        table("LTYPE", ltype("DASHED", "__ __")) +
        table("LAYER", layer("0", 7) + layer("WALLS", 1, "DASHED") + layer("FROZEN", 7, "", 1) +
                           layer("OFF", -3) + layer("MINUS1", -1) +
                           // the frozen flag after the colour still freezes (order does not matter)
                           G(0, "LAYER") + G(2, "LATE") + G(62, "5") + G(70, "1"));
    imp_fixture fx;
    auto r = fx.run(imp_entities(line("WALLS", 0, 0, 1, 0) + line("FROZEN", 0, 0, 1, 0) +
                                     line("OFF", 0, 0, 1, 0) + line("MINUS1", 0, 0, 1, 0) +
                                     line("LATE", 0, 0, 1, 0) + line("NOSUCH", 0, 0, 1, 0) +
                                     line("WALLS", 0, 0, 1, 0, G(62, "256")),
                                 imp_section("TABLES", tables)));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(tbl.layer_count, 6);
    EXPECT_EQ(tbl.layers[3].colour, 7);  // frozen is its own flag, the colour stays
    EXPECT_TRUE(tbl.layers[3].frozen);
    EXPECT_FALSE(tbl.layers[4].frozen);
    EXPECT_FALSE(tbl.layers[5].frozen);  // colour -1 is colour 1 switched off, not frozen
    EXPECT_TRUE(tbl.layers[6].frozen);
    auto b = r.body();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].layer, 2);
    EXPECT_EQ(b[0].colour, 1);
    EXPECT_EQ(b[0].i16(32), 3);  // the layer's line type
    EXPECT_EQ(b[1].layer, 4);
    EXPECT_EQ(b[1].colour, -3);  // switched off, passed on
    EXPECT_EQ(b[2].layer, 5);
    EXPECT_EQ(b[2].colour, -1);  // likewise
    EXPECT_EQ(b[3].layer, 1);    // unknown name: layer 1 with its colour
    EXPECT_EQ(b[3].colour, 7);
    EXPECT_EQ(b[4].colour, 1);  // BYLAYER: the layer's colour
}

TEST(ImpTables, ManyLayersEndInTheLastEntry) {
    std::string entries;
    for (int i = 1; i <= 130; ++i) entries += layer("L" + std::to_string(i), i % 200);
    imp_fixture fx;
    fx.run(imp_entities("", imp_section("TABLES", table("LAYER", entries))));
    EXPECT_EQ(tbl.layer_count, 127);
    EXPECT_EQ(tbl.layers[126].name, "L126");
    EXPECT_EQ(tbl.layers[127].name, "L130");
    EXPECT_EQ(tbl.layers[127].colour, 130);
}

TEST(ImpTables, OnlyTheNameAfterTableStartsATable) {
    // An APPID and a BLOCK_RECORD entry named LAYER must not restart the layer table.
    std::string tables = table("LAYER", layer("0", 7) + layer("A", 3)) +
                         table("APPID", G(0, "APPID") + G(2, "LAYER") + G(70, "0")) +
                         table("BLOCK_RECORD", G(0, "BLOCK_RECORD") + G(2, "LAYER") +
                                                   G(0, "BLOCK_RECORD") + G(2, "LTYPE"));
    imp_fixture fx;
    auto r = fx.run(imp_entities(line("A", 0, 0, 1, 1), imp_section("TABLES", tables)));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(tbl.layer_count, 2);
    EXPECT_EQ(tbl.layers[2].name, "A");
    ASSERT_EQ(r.body().size(), 1u);
    EXPECT_EQ(r.body()[0].colour, 3);
}

TEST(ImpTables, LongNamesAreComparedWhole) {
    std::string a(40, 'N'), b = std::string(40, 'N') + "X";
    std::string tables = table("LAYER", layer(a, 1) + layer(b, 2));
    imp_fixture fx;
    auto r = fx.run(
        imp_entities(line(b, 0, 0, 1, 1) + line(a, 0, 0, 1, 1), imp_section("TABLES", tables)));
    auto body = r.body();
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0].layer, 2);
    EXPECT_EQ(body[1].layer, 1);
}

// Names that are prefixes of each other, around the eight bytes compared at once, each found
// as itself; a repeated name keeps its first entry, and a name the table lacks gives entry 1.
TEST(ImpTables, NamesThatArePrefixesOfEachOtherStayApart) {
    const std::string full = "ABCDEFGHIJ";
    std::string entries, lines;
    for (size_t n = 1; n <= full.size(); ++n)
        entries += layer(full.substr(0, n), static_cast<int>(n));
    entries += layer("ABC", 99);
    for (size_t n = full.size(); n >= 1; --n) lines += line(full.substr(0, n), 0, 0, 1, 1);
    // Names the table lacks, the empty one among them (it meets the free slots).
    lines += line("ABCDEFGHIJK", 0, 0, 1, 1) + line("abc", 0, 0, 1, 1) + line("", 0, 0, 1, 1);
    imp_fixture fx;
    auto body = fx.run(imp_entities(lines, imp_section("TABLES", table("LAYER", entries)))).body();
    ASSERT_EQ(body.size(), full.size() + 3);
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(body[i].layer, static_cast<int>(full.size() - i));
        EXPECT_EQ(body[i].colour, static_cast<int>(full.size() - i));
    }
    EXPECT_EQ(body[full.size()].layer, 1);
    EXPECT_EQ(body[full.size() + 1].layer, 1);
    EXPECT_EQ(body[full.size() + 2].layer, 1);
}

TEST(ImpTables, TableWithoutEndtabEndsWithItsSection) {
    std::string tables = G(0, "TABLE") + G(2, "LAYER") + layer("0", 7) + layer("B", 4);
    imp_fixture fx;
    auto r = fx.run(imp_entities(line("B", 0, 0, 1, 1), imp_section("TABLES", tables)));
    ASSERT_TRUE(r.ended);
    ASSERT_EQ(r.body().size(), 1u);
    EXPECT_EQ(r.body()[0].colour, 4);
}

TEST(ImpTables, ASwitchedOffRedLayerKeepsItsEntities) {
    // As a drawing program writes it: the fasteners' layer has colour 1 switched off (62 -1),
    // the notes' layer is frozen by its flag.
    imp_fixture fx;
    auto r = fx.run_file(std::string(PV_SOURCE_DIR) +
                         "/tests/import/fixtures/switched_off_red_layer.dxf");
    ASSERT_TRUE(r.ended);
    EXPECT_TRUE(r.reports.empty());
    auto b = r.body();
    ASSERT_EQ(b.size(), 4u);
    const char kinds[] = {'K', 'L', 'D', 'L'};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i].type, kinds[i]);
        EXPECT_EQ(b[i].layer, 2);
        EXPECT_EQ(b[i].colour, -1);  // passed on as other switched-off colours are
    }
    EXPECT_EQ(b[2].text(), "M8");
    EXPECT_EQ(b[3].layer, 1);
    EXPECT_EQ(b[3].colour, 7);
}
