// BLOCKS: symbol files, the block map and its DOS-safe names, INSERT.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <unistd.h>

#include "convert/cvm.h"
#include "imp_fixture.h"
#include "import/imp_read.h"

namespace {

std::string block(const std::string& name, const std::string& body, double bx = 0, double by = 0,
                  bool endblk = true) {
    return G(0, "BLOCK") + G(8, "0") + G(2, name) + G(70, "0") + G(10, bx) + G(20, by) + body +
           (endblk ? G(0, "ENDBLK") + G(8, "0") : "");
}
std::string blocks(const std::string& body) { return imp_section("BLOCKS", body); }
std::string pt(double x, double y, const std::string& layer = "0") {
    return G(0, "POINT") + G(8, layer) + G(10, x) + G(20, y);
}
std::string insert(const std::string& name, double x, double y, const std::string& extra = "") {
    return G(0, "INSERT") + G(8, "0") + G(2, name) + G(10, x) + G(20, y) + extra;
}

}  // namespace

TEST(ImpBlocks, SymbolNameTable) {
    struct {
        const char* what;
        std::vector<std::string> blocks;
        std::vector<std::string> files;
        std::string out;
    } cases[] = {
        {"plain", {"DOOR", "WINDOW1"}, {"DOOR", "WINDOW1"}, "PLAN"},
        {"collision on eight", {"CABINET_LEFT", "CABINET_RIGHT"}, {"CABINET_", "CABINETA"}, "PLAN"},
        {"anonymous", {"*U1", "*U2"}, {"PLAN000", "PLAN001"}, "PLAN"},
        {"anonymous short drawing", {"*U1", "*U2"}, {"AB000", "AB001"}, "AB"},
        {"like an anonymous name", {"*U1", "PLAN000"}, {"PLAN000", "PLAN000A"}, "PLAN"},
        {"case", {"door", "DOOR", "Door"}, {"DOOR", "DOORA", "DOORB"}, "PLAN"},
        {"unsafe characters",
         {"..\\..\\X", "a/b:c*d", "TÜR", "x y.z"},
         {"______X", "A_B_C_D", "T__R", "X_Y_Z"},
         "PLAN"},
        {"device names",
         {"CON", "nul", "LPT1", "COM1X"},
         {"CON_", "NUL_", "LPT1_", "COM1X"},
         "PLAN"},
        {"same block again", {"DOOR", "DOOR"}, {"DOOR", "DOOR"}, "PLAN"},
        {"long names whole",
         {std::string(45, 'K') + "1", std::string(45, 'K') + "2"},
         {"KKKKKKKK", "KKKKKKKA"},
         "PLAN"},
    };
    for (auto& c : cases) {
        imp_fixture fx;
        imp_reset_file_state();
        imp.output_base = c.out;
        ent_block_map_add(nullptr, nullptr);
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            std::string out;
            ent_symbol_name(out, c.blocks[i]);
            EXPECT_EQ(out, c.files[i]) << c.what << " " << i;
        }
    }
}

TEST(ImpBlocks, SymbolNamesBeyondTheLetters) {
    imp_fixture fx;
    imp_reset_file_state();
    imp.output_base = "PLAN";
    ent_block_map_add(nullptr, nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) {
        std::string out;
        ent_symbol_name(out, "CABINET_" + std::to_string(i));
        names.push_back(out);
        EXPECT_LE(out.size(), 8u);
    }
    EXPECT_EQ(names[0], "CABINET_");
    EXPECT_EQ(names[26], "CABINETZ");
    EXPECT_EQ(names[27], "CABINET1");  // the 28th: a number behind a shorter stem
    EXPECT_EQ(names[29], "CABINET3");
    // Many blocks of one stem stay distinct and are named without a walk over all the others.
    std::set<std::string> seen(names.begin(), names.end());
    for (int i = 30; i < 20000; ++i) {
        std::string out;
        ent_symbol_name(out, "CABINET_" + std::to_string(i));
        EXPECT_TRUE(seen.insert(out).second) << out;
        ASSERT_LE(out.size(), 8u);
    }
    // The 1000th anonymous block and later ones keep to eight characters, all distinct.
    ent_run.anon_count = 999;
    std::string a, b, c;
    ent_symbol_name(a, "*U999");
    ent_symbol_name(b, "*U1000");
    ent_run.anon_count = 123456;
    ent_symbol_name(c, "*U123456");
    EXPECT_EQ(a, "PLAN999");
    EXPECT_EQ(b, "PLAN1000");
    EXPECT_EQ(c, "PL123456");
    // Anonymous numbers go on across the files of a run, so one drawing's symbols are never
    // replaced by the next one's.
    imp_reset_file_state();
    imp.output_base = "PLAN";
    ent_block_map_add(nullptr, nullptr);
    ent_symbol_name(a, "*U1");
    EXPECT_EQ(a, "PL123457");
}

TEST(ImpBlocks, BlocksBecomeSymbolFiles) {
    imp_fixture fx;
    std::string dxf =
        blocks(block("DOOR",
                     pt(1, 2, "WALLS") + G(0, "LINE") + G(8, "X") + G(10, 0.0) + G(20, 0.0) +
                         G(11, 1.0) + G(21, 1.0),
                     10, 20) +
               block("*U1", pt(3, 4))) +
        imp_entities(insert("DOOR", 5, 6) + insert("*U1", 7, 8) + insert("LATER", 0, 0),
                     imp_section("HEADER", G(9, "$LIMMIN") + G(10, 100.0) + G(20, 100.0)));
    auto r = fx.run(dxf, "PLAN.PIC");
    ASSERT_TRUE(r.ended);
    auto s = fx.symbol("DOOR.SYB");
    ASSERT_TRUE(s.ended);
    ASSERT_EQ(s.recs.size(), 4u);
    EXPECT_EQ(s.recs[0].type, 'V');
    EXPECT_EQ(s.recs[1].type, 'X');
    EXPECT_DOUBLE_EQ(s.recs[1].x(), 10);  // the base point, whatever $LIMMIN was
    EXPECT_DOUBLE_EQ(s.recs[1].y(), 20);
    EXPECT_EQ(s.recs[2].layer, 0);  // records of a symbol are on layer 0
    EXPECT_EQ(s.recs[3].layer, 0);
    EXPECT_DOUBLE_EQ(s.recs[2].x(), 1);  // no origin inside BLOCKS
    EXPECT_TRUE(fx.symbol_exists("PLAN000.SYB"));
    auto b = r.body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].name(), "DOOR");
    EXPECT_DOUBLE_EQ(b[0].x(), -95);
    EXPECT_DOUBLE_EQ(b[0].d(24), 1.0);  // scales and rotation default
    EXPECT_DOUBLE_EQ(b[0].d(32), 1.0);
    EXPECT_DOUBLE_EQ(b[0].d(16), 0.0);
    EXPECT_EQ(b[0].payload.size(), 51u);
    EXPECT_EQ(b[1].name(), "PLAN000");
    EXPECT_EQ(b[2].name(), "LATER");
    // No temporary file is left behind.
    EXPECT_FALSE(fx.symbol_exists("PV000000.$$$"));
    EXPECT_FALSE(fx.symbol_exists("B.$$$"));
}

TEST(ImpBlocks, InsertArraysAndScales) {
    imp_fixture fx;
    auto r = fx.run(imp_entities(
        insert("B", 1, 1,
               G(41, 2.0) + G(42, 3.0) + G(50, 0.0) + G(70, "2") + G(71, "1") + G(44, 5.0)) +
        insert("B", 0, 0)));
    auto b = r.body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_DOUBLE_EQ(b[1].x() - b[0].x(), 5.0);
    EXPECT_DOUBLE_EQ(b[0].d(32), 2.0);
    EXPECT_DOUBLE_EQ(b[0].d(24), 3.0);
    EXPECT_DOUBLE_EQ(b[2].x(), 0.0);  // the array is cleared after its flush
}

TEST(ImpBlocks, RotatedInsertArraysTurnWithTheInsert) {
    // 3 columns 4 apart by 2 rows 2 apart at 30 degrees from (10, 20): the copies lie along
    // the insert's own axes, rows outermost; scales do not stretch the spacing.
    imp_fixture fx;
    auto r = fx.run(imp_entities(
        insert("B", 10, 20,
               G(41, 2.0) + G(50, 30.0) + G(70, "3") + G(71, "2") + G(44, 4.0) + G(45, 2.0)) +
        // A REPEAT group after it is laid out along the drawing's axes again.
        G(0, "REPEAT") + insert("B", 0, 0, G(50, 90.0)) + G(0, "ENDREP") + G(70, "2") +
        G(71, "1") + G(40, 3.0)));
    auto b = r.body();
    ASSERT_EQ(b.size(), 8u);
    const double c = std::sqrt(3.0) / 2.0, s = 0.5;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const imp_rec& a = b[static_cast<size_t>(row * 3 + col)];
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << col);
            EXPECT_NEAR(a.x(), 10 + 4 * col * c - 2 * row * s, 1e-9);
            EXPECT_NEAR(a.y(), 20 + 4 * col * s + 2 * row * c, 1e-9);
            EXPECT_DOUBLE_EQ(a.d(16), 30.0);
        }
    EXPECT_DOUBLE_EQ(b[7].x(), 3.0);
    EXPECT_DOUBLE_EQ(b[7].y(), 0.0);
}

TEST(ImpBlocks, BlocksWithoutNamesKeepTheirOwnFiles) {
    imp_fixture fx;
    std::string unnamed1 = G(0, "BLOCK") + G(8, "0") + G(70, "0") + G(10, 0.0) + G(20, 0.0) +
                           pt(1, 1) + G(0, "ENDBLK") + G(8, "0");
    std::string unnamed2 = G(0, "BLOCK") + G(8, "0") + G(70, "0") + G(10, 0.0) + G(20, 0.0) +
                           pt(2, 2) + pt(3, 3) + G(0, "ENDBLK") + G(8, "0");
    // A named block and an INSERT without a name take none of their files either.
    auto r = fx.run(blocks(unnamed1 + block("*U1", pt(4, 4)) + unnamed2) +
                        imp_entities(G(0, "INSERT") + G(8, "0") + G(10, 0.0) + G(20, 0.0)),
                    "PLAN.PIC");
    ASSERT_TRUE(r.ended);
    auto a = fx.symbol("PLAN000.SYB"), u = fx.symbol("PLAN001.SYB"), c = fx.symbol("PLAN002.SYB");
    ASSERT_EQ(a.recs.size(), 3u);
    EXPECT_DOUBLE_EQ(a.recs[2].x(), 1);
    ASSERT_EQ(u.recs.size(), 3u);
    EXPECT_DOUBLE_EQ(u.recs[2].x(), 4);
    ASSERT_EQ(c.recs.size(), 4u);
    EXPECT_DOUBLE_EQ(c.recs[2].x(), 2);
    auto b = r.body();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].name(), "PLAN003");
}

TEST(ImpBlocks, SecondBlockOfTheSameNameReplacesItsFile) {
    imp_fixture fx;
    auto r =
        fx.run(blocks(block("B", pt(1, 1)) + block("B", pt(2, 2) + pt(3, 3))) + imp_entities(""));
    ASSERT_TRUE(r.ended);
    auto s = fx.symbol("B.SYB");
    ASSERT_EQ(s.recs.size(), 4u);
    EXPECT_DOUBLE_EQ(s.recs[2].x(), 2);
}

TEST(ImpBlocks, AbandonedBlockLeavesTheEarlierFile) {
    imp_fixture fx;
    fx.run(blocks(block("B", pt(1, 1))) + imp_entities(""));
    ASSERT_TRUE(fx.symbol("B.SYB").ended);
    // The same block again, cut off by the end of the file halfway.
    auto r = fx.run(G(0, "SECTION") + G(2, "BLOCKS") + G(0, "BLOCK") + G(2, "B") + G(10, 0.0) +
                    G(20, 0.0) + pt(9, 9) + G(0, "POINT") + G(8, "0") + "10\n");
    EXPECT_TRUE(r.abandoned);
    auto s = fx.symbol("B.SYB");
    ASSERT_TRUE(s.ended);
    ASSERT_EQ(s.recs.size(), 3u);
    EXPECT_DOUBLE_EQ(s.recs[2].x(), 1);
    EXPECT_FALSE(fx.symbol_exists("B.$$$"));
    EXPECT_EQ(elem.pic_write_handle, nullptr);
}

TEST(ImpBlocks, BlockWithoutEndblkEndsWithItsSection) {
    imp_fixture fx;
    auto r = fx.run(blocks(block("OPEN", pt(1, 1), 0, 0, false)) + imp_entities(pt(5, 5)));
    ASSERT_TRUE(r.ended);
    ASSERT_EQ(r.body().size(), 1u);  // the entities are not swallowed
    EXPECT_DOUBLE_EQ(r.body()[0].x(), 5);
    auto s = fx.symbol("OPEN.SYB");
    ASSERT_TRUE(s.ended);
    EXPECT_EQ(s.recs.size(), 3u);
    ASSERT_FALSE(r.reports.empty());
    EXPECT_EQ(r.reports[0].level, 0);
}

TEST(ImpBlocks, SymbolFileThatCannotBeOpenedAbandons) {
    imp_fixture fx;
    cvm.symbol_dir = fx.drive.dos("NOSUCHDIR\\");
    auto r = fx.run(blocks(block("B", pt(1, 1))) + imp_entities(""));
    EXPECT_TRUE(r.abandoned);
    ASSERT_GE(r.reports.size(), 2u);
    EXPECT_EQ(r.reports.back().level, 2);
    EXPECT_EQ(r.reports.back().number, 3);  // the error that happened: no such directory
    EXPECT_NE(r.reports.back().text1.find("B.SYB"), std::string::npos);
}

TEST(ImpBlocks, NoBlockNameWritesOutsideTheSymbolDirectory) {
    imp_fixture fx;
    auto r = fx.run(blocks(block("..\\..\\EVIL", pt(1, 1)) + block("../X/Y", pt(2, 2)) +
                           block("PRN", pt(3, 3))) +
                    imp_entities(insert("..\\..\\EVIL", 0, 0)));
    ASSERT_TRUE(r.ended);
    EXPECT_TRUE(fx.symbol_exists("______EV.SYB"));
    EXPECT_TRUE(fx.symbol_exists("___X_Y.SYB"));
    EXPECT_TRUE(fx.symbol_exists("PRN_.SYB"));
    EXPECT_FALSE(fx.drive.exists("EVIL.SYB"));
    ASSERT_EQ(r.body().size(), 1u);
    EXPECT_EQ(r.body()[0].name(), "______EV");
}

TEST(ImpBlocks, ALaterDrawingKeepsOffEarlierSymbols) {
    imp_fixture fx;
    fx.run(
        blocks(block("CABINET_LEFT", pt(1, 1)) + block("DOOR", pt(2, 2)) + block("*U1", pt(3, 3))) +
            imp_entities(""),
        "PLAN.PIC");
    auto r = fx.run(blocks(block("CABINET_RIGHT", pt(4, 4)) + block("DOOR", pt(5, 5)) +
                           block("*U1", pt(6, 6))) +
                        imp_entities(insert("CABINET_RIGHT", 0, 0) + insert("DOOR", 0, 0) +
                                     insert("*U1", 0, 0)),
                    "PLAN.PIC");
    auto b = r.body();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0].name(), "CABINETA");
    EXPECT_EQ(b[1].name(), "DOOR");  // the same block name: the symbol is brought up to date
    EXPECT_EQ(b[2].name(), "PLAN001");
    EXPECT_DOUBLE_EQ(fx.symbol("CABINET_.SYB").recs[2].x(), 1);
    EXPECT_DOUBLE_EQ(fx.symbol("CABINETA.SYB").recs[2].x(), 4);
    EXPECT_DOUBLE_EQ(fx.symbol("DOOR.SYB").recs[2].x(), 5);
    EXPECT_DOUBLE_EQ(fx.symbol("PLAN000.SYB").recs[2].x(), 3);
    EXPECT_DOUBLE_EQ(fx.symbol("PLAN001.SYB").recs[2].x(), 6);
}

TEST(ImpBlocks, NoCandidateNamesADevice) {
    // The first candidate and its lettered and numbered forms are taken by other blocks up to
    // the form that would be a device.
    struct Case {
        const char* block;
        std::vector<std::string> taken;
        const char* want;
    };
    auto letters = [](const std::string& stem, char last) {
        std::vector<std::string> v{stem};
        for (char c = 'A'; c <= last; ++c) v.push_back(stem + c);
        return v;
    };
    const Case cases[] = {
        {"co", letters("CO", 'M'), "COO"},     // the 15th: CON
        {"au", letters("AU", 'W'), "AUY"},     // AUX
        {"com", letters("COM", 'Z'), "COM5"},  // the numbered forms COM1 to COM4
        {"lpt", letters("LPT", 'Z'), "LPT4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block);
        imp_fixture fx;
        imp_reset_file_state();
        imp.output_base = "PLAN";
        ent_block_map_add(nullptr, nullptr);
        for (size_t i = 0; i < c.taken.size(); ++i)
            ent_block_map_add(("OTHER" + std::to_string(i)).c_str(), c.taken[i].c_str());
        std::string out;
        ent_symbol_name(out, c.block);
        EXPECT_EQ(out, c.want);
    }
}

TEST(ImpBlocks, ABlockNeverReplacesTheDrawingBeingWritten) {
    imp_fixture fx;
    // The target is a symbol in the symbol folder, and a block maps to its name.
    auto r = fx.run(blocks(block("PLAN", pt(1, 1))) + imp_entities(insert("PLAN", 0, 0) + pt(7, 7)),
                    "SYM\\PLAN.SYB");
    ASSERT_TRUE(r.ended);
    auto b = r.body();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].name(), "PLANA");
    EXPECT_DOUBLE_EQ(b[1].x(), 7);
    EXPECT_DOUBLE_EQ(fx.symbol("PLANA.SYB").recs[2].x(), 1);
    // A drawing elsewhere keeps the name free for its block.
    auto r2 =
        fx.run(blocks(block("PLAN", pt(2, 2))) + imp_entities(insert("PLAN", 0, 0)), "PLAN.SYB");
    ASSERT_EQ(r2.body().size(), 1u);
    EXPECT_EQ(r2.body()[0].name(), "PLAN");
}

// However the drawing's name is spelt, the block keeps off it.
TEST(ImpBlocks, TheDrawingBeingWrittenIsKnownInAnyCase) {
    for (const char* spelt : {"SYM\\plan.syb", "SYM\\Plan.Syb"}) {
        imp_fixture fx;
        auto r =
            fx.run(blocks(block("PLAN", pt(1, 1))) + imp_entities(insert("PLAN", 0, 0)), spelt);
        ASSERT_TRUE(r.ended) << spelt;
        ASSERT_EQ(r.body().size(), 1u) << spelt;
        EXPECT_EQ(r.body()[0].name(), "PLANA") << spelt;
    }
}

TEST(ImpBlocks, TheTemporarySymbolFileIsNoLongerThanItsFinalName) {
    imp_fixture fx;
    // A symbol folder spelled so long that a name of six characters just fits behind it: the
    // temporary file is the final stem with its own extension, so it fits wherever that does.
    std::string dir = fx.drive.root();
    for (int i = 0; i < 9; ++i) dir += "SYM\\..\\";
    cvm.symbol_dir = dir + "SYM\\";
    ASSERT_LE(cvm.symbol_dir.size() + 6, 79u);
    ASSERT_GT(cvm.symbol_dir.size() + 12, 79u);
    auto r = fx.run(blocks(block("AB", pt(1, 1))) + imp_entities(insert("AB", 0, 0)));
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(r.abandoned);
    EXPECT_TRUE(r.reports.empty());
    ASSERT_TRUE(fx.symbol("AB.SYB").ended);
    EXPECT_FALSE(fx.symbol_exists("AB.$$$"));
}

TEST(ImpBlocks, APlantedLinkNeverLeadsOutOfTheSymbolFolder) {
    imp_fixture fx;
    fx.drive.mkdir("OUTSIDE");
    // Dangling links where a temporary symbol file could be made.
    for (const char* name : {"B.$$$", "PV000000.$$$", "PV000001.$$$"})
        ASSERT_EQ(symlink(fx.drive.host_path("OUTSIDE/HIT").c_str(),
                          fx.drive.host_path(std::string("SYM/") + name).c_str()),
                  0);
    auto r = fx.run(blocks(block("B", pt(1, 1))) + imp_entities(""));
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(fx.drive.exists("OUTSIDE/HIT"));
    auto s = fx.symbol("B.SYB");
    ASSERT_TRUE(s.ended);
    EXPECT_DOUBLE_EQ(s.recs[2].x(), 1);
}

TEST(ImpBlocks, BlockNamesAreDecodedBeforeTheyBecomeFileNames) {
    // "TÜR" in UTF-8 and in Windows-1252: the code page's letter, one character of the file
    // name (on the host the file's name is spelt in UTF-8); a character the code page lacks
    // gives '?', which no file name holds.
    const struct {
        std::string head, block, file, host;
    } cases[] = {
        {imp_section("HEADER", G(9, "$ACADVER") + G(1, "AC1027")), "T\xc3\x9cR", "T\x9aR",
         "T\xc3\x9cR"},
        {"", "T\xdcR", "T\x9aR", "T\xc3\x9cR"},
        {imp_section("HEADER", G(9, "$ACADVER") + G(1, "AC1027")), "T\xe2\x82\xacR", "T_R", "T_R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        imp_fixture fx;
        auto r =
            fx.run(c.head + blocks(block(c.block, pt(1, 1))) + imp_entities(insert(c.block, 0, 0)));
        ASSERT_TRUE(r.ended);
        ASSERT_EQ(r.body().size(), 1u);
        EXPECT_EQ(r.body()[0].name(), c.file);
        EXPECT_TRUE(fx.symbol(c.host + ".SYB").ended);
    }
}
