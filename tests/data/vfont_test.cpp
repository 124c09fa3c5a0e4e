// Vector font: loading the product's T1.DAT, the file's failure codes, and text measurement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <string>

#include "data/elem.h"
#include "data/vfont.h"
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"
#include "tests/support/product_drive.h"

namespace {

using bytes = std::string;

bytes sig() { return bytes(vfont_signature, 16); }
bytes end_rec() { return bytes(16, '\0'); }

// A glyph of one record whose points are moves at the x values given.
bytes glyph(unsigned char code, std::initializer_list<int> xs, int records = 1) {
    bytes g(16 * records, '\0');
    g[0] = static_cast<char>(code);
    g[1] = static_cast<char>(xs.size());
    g[2] = static_cast<char>(records);
    int i = 0;
    for (int x : xs) {
        g[3 + 3 * i] = 'm';
        g[4 + 3 * i] = static_cast<char>(x);
        g[5 + 3 * i] = 0;
        ++i;
    }
    return g;
}

class VfontTest : public ::testing::Test {
protected:
    temp_drive td{'T'};
    vfont_table table;
    void SetUp() override { test_reset_all(); }
    void TearDown() override { vfont = {}; }
    int16_t read(const bytes& content) {
        td.write("F.DAT", content);
        return vfont_read(td.dos("F.DAT").c_str(), table);
    }
};

TEST_F(VfontTest, ProductFontLoadsFromTheProgramDirectory) {
    std::string prod = test_product_drive();
    ASSERT_FALSE(prod.empty());
    if (prod.back() != '\\') prod += '\\';
    // The program directory has no font: the main directory is tried next.
    ASSERT_EQ(vfont_load("T1.DAT", table, td.root().c_str(), prod.c_str()), 0);
    for (int c = 33; c < 127; ++c)
        EXPECT_NE(table.glyph(static_cast<unsigned char>(c)), nullptr) << c;
    const vfont_glyph* w = table.glyph('W');
    const vfont_glyph* i = table.glyph('i');
    ASSERT_TRUE(w && i && table.glyph(' '));
    EXPECT_GT(w->width(), i->width());
    EXPECT_LE(w->width(), 200);
    EXPECT_GT(table.glyph(' ')->width(), 0);
    // Widths are real: "WW" is wider than "ii" with the width flag set.
    int16_t n = 0;
    double ww = vfont_measure("WW", 1.0, 100, 0, 0, 1, &n);
    EXPECT_EQ(n, 2);
    EXPECT_GT(ww, vfont_measure("ii", 1.0, 100, 0, 0, 1, &n));
    EXPECT_EQ(vfont_load("NONE.DAT", table, td.root().c_str(), prod.c_str()), 2);
}

TEST_F(VfontTest, FileFailureCodes) {
    bytes bad_sig = sig();
    bad_sig[15] = 'X';
    EXPECT_EQ(read(bad_sig + glyph('A', {0, 10}) + end_rec()), 1001);
    EXPECT_EQ(table.glyph('A'), nullptr);
    EXPECT_EQ(read(sig().substr(0, 10)), 4);
    // No end record: the glyphs read so far stay.
    EXPECT_EQ(read(sig() + glyph('A', {0, 10})), 4);
    EXPECT_NE(table.glyph('A'), nullptr);
    // Cut inside a glyph of two records: dropped.
    EXPECT_EQ(read(sig() + glyph('A', {0, 10}) + glyph('B', {1, 2, 3, 4, 5, 6}, 2).substr(0, 20)),
              4);
    EXPECT_NE(table.glyph('A'), nullptr);
    EXPECT_EQ(table.glyph('B'), nullptr);
    // A record count of 0, or points that do not fit the records: bad data.
    bytes no_records = glyph('A', {0, 10});
    no_records[2] = 0;
    EXPECT_EQ(read(sig() + no_records + end_rec()), 4);
    bytes overfull = glyph('C', {1, 2});
    overfull[1] = 5;  // 3 + 15 bytes in one 16-byte record
    EXPECT_EQ(read(sig() + overfull + end_rec()), 4);
    EXPECT_EQ(vfont_read(td.dos("MISSING.DAT").c_str(), table), 2);
}

TEST_F(VfontTest, GlyphsAndTheBuiltInBlank) {
    // The widest glyph is 150 units wide: the blank made for it is 50.
    ASSERT_EQ(read(sig() + glyph('A', {20, 170, 60}) + glyph('B', {5, 45}) + glyph(5, {0, 9}) +
                   glyph('B', {10, 30}) + end_rec()),
              0);
    ASSERT_NE(table.glyph(' '), nullptr);
    EXPECT_EQ(table.glyph(' ')->width(), 50);
    EXPECT_EQ(table.glyph('A')->min_x(), 20);
    EXPECT_EQ(table.glyph('A')->max_x(), 170);
    EXPECT_EQ(table.glyph('B')->width(), 20);  // the later glyph of a code wins
    EXPECT_EQ(table.glyph(5), nullptr);        // codes below 32 have no place
    // A font with its own blank keeps it.
    ASSERT_EQ(read(sig() + glyph(' ', {0, 7}) + end_rec()), 0);
    EXPECT_EQ(table.glyph(' ')->width(), 7);
    auto sp = vfont_default_space(-12);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->width(), 12);
    EXPECT_EQ(sp->points(), 2);
    uint16_t largest = 3;
    vfont_glyph g;
    bytes z = glyph('Z', {9, 4, 30});
    g.bytes.assign(z.begin(), z.end());
    vfont_glyph_extent(g, &largest);
    EXPECT_EQ(g.min_x(), 4);
    EXPECT_EQ(g.max_x(), 30);
    EXPECT_EQ(largest, 26);
    vfont_glyph empty;  // no record at all: nothing to set, nothing read or written
    vfont_glyph_extent(empty, &largest);
    EXPECT_TRUE(empty.bytes.empty());
    EXPECT_EQ(largest, 26);
}

TEST_F(VfontTest, Measuring) {
    ASSERT_EQ(read(sig() + glyph('A', {0, 100}) + glyph('B', {0, 100}) + glyph('C', {0, 100}) +
                   glyph('D', {0, 100}) + glyph('_', {0, 100}) + glyph('+', {0, 100}) + end_rec()),
              0);
    struct mcase {
        const char* text;
        int count;
    } cases[] = {{"A_B", 2},  {"A_", 1},          {"__A", 2},  {"AB`CD", 2},
                 {"A_`B", 1}, {"\x01\x02xyz", 0}, {"_+_G", 1}, {"", 0}};
    for (auto& c : cases) {
        int16_t n = -1;
        double w = vfont_measure(c.text, 2.0, 75, 25, 0, 1, &n);
        EXPECT_EQ(n, c.count) << c.text;
        EXPECT_DOUBLE_EQ(w, 1.25 * c.count) << c.text;
        // Without the width flag every character with a glyph advances size * w2 / 100.
        EXPECT_DOUBLE_EQ(vfont_measure(c.text, 2.0, 75, 25, 0, 0, &n), 0.5 * c.count) << c.text;
    }
    // From a text record: the width flag comes from 0x0100 of its flags.
    elem_record r;
    r.set_type('D');
    r.put_double(16, 2.0);
    r.put_int16(24, 75);
    r.put_int16(26, 25);
    r.put_int16(30, 0x0100 | 5);
    r.set_text("ABC");
    int16_t n = 0;
    EXPECT_DOUBLE_EQ(vfont_text_width(r, &n), 3.75);
    EXPECT_EQ(n, 3);
    r.put_int16(30, 0);
    EXPECT_DOUBLE_EQ(vfont_text_width(r, &n), 1.5);
}

}  // namespace

namespace {

// The smallest and largest y of a glyph's points.
std::pair<int, int> glyph_heights(const vfont_glyph& g) {
    int lo = 255, hi = 0;
    for (int i = 0; i < g.points(); ++i) {
        int y = g.bytes[static_cast<size_t>(5 + 3 * i)];
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return {lo, hi};
}

}  // namespace

TEST_F(VfontTest, ProductFontComposesTheAccentedLetters) {
    std::string prod = test_product_drive();
    ASSERT_EQ(vfont_load("T1.DAT", table, prod.c_str(), prod.c_str()), 0);
    const struct {
        unsigned char code;
        char base;
        bool below;
    } letters[] = {
        {0x80, 'C', true},  {0x81, 'u', false}, {0x82, 'e', false}, {0x84, 'a', false},
        {0x86, 'a', false}, {0x8B, 'i', false}, {0x8E, 'A', false}, {0x90, 'E', false},
        {0x94, 'o', false}, {0x99, 'O', false}, {0x9A, 'U', false}, {0xA1, 'i', false},
        {0xA4, 'n', false}, {0xA5, 'N', false},
    };
    for (const auto& l : letters) {
        SCOPED_TRACE(l.code);
        const vfont_glyph* g = table.glyph(l.code);
        const vfont_glyph* b = table.glyph(static_cast<unsigned char>(l.base));
        ASSERT_TRUE(g && b);
        // At least as wide as the letter, centred on it, and the accent above (or below) it.
        EXPECT_GE(g->width(), b->width());
        EXPECT_LE(g->min_x(), b->min_x());
        EXPECT_GE(g->max_x(), b->max_x());
        EXPECT_GT(g->points(), b->points() - (l.base == 'i' ? 6 : 0));
        auto gh = glyph_heights(*g), bh = glyph_heights(*b);
        if (l.below) {
            EXPECT_LT(gh.first, bh.first);
        } else if (l.base != 'i') {
            EXPECT_GT(gh.second, bh.second);
        }
    }
    // A right-aligned text of such letters is placed by its width: at least its letters'.
    int16_t n = 0;
    double accented = vfont_measure("\x8e\x99\x9a", 1.0, 100, 0, 0, 1, &n);
    EXPECT_EQ(n, 3);
    EXPECT_GE(accented, vfont_measure("AOU", 1.0, 100, 0, 0, 1, &n));
}
