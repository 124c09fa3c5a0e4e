// Import geometry routines and the text-font list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "import/fnt_list.h"
#include "import/imp_geo.h"

// Checks the import's angle and distance helpers and the font list against fixed values. The arc
// cases show the rule: the start is brought into the range from 0 to below 360 and the end is
// raised above it, so 350 and 10 become 350 and 370. Equal angles, also those within a tiny
// tolerance, become the full circle 0 to 360. The font test works on the global fnt, so it clears
// the list before use and again afterwards.
TEST(ImpGeo, NormalizeArcTable) {
    struct {
        double s, e, want_s, want_e;
    } cases[] = {
        {370, 10, 0, 360}, {350, 10, 350, 370},        {-90, 90, 270, 450},  {90, 45, 90, 405},
        {0, 360, 0, 360},  {30, 30.000000001, 0, 360}, {180, 360, 180, 360},
    };
    for (auto& c : cases) {
        double s = c.s, e = c.e;
        math_normalize_arc(&s, &e);
        EXPECT_DOUBLE_EQ(s, c.want_s) << c.s << " " << c.e;
        EXPECT_DOUBLE_EQ(e, c.want_e) << c.s << " " << c.e;
    }
}

TEST(ImpGeo, ReduceDistanceMidpointSwap) {
    // 725 less two turns is 5. A value within rounding of a full turn must come out as 0, or one
    // direction would have two values.
    EXPECT_DOUBLE_EQ(math_reduce_deg(725, 360), 5);
    EXPECT_DOUBLE_EQ(math_reduce_deg(-30, 360), 330);
    EXPECT_DOUBLE_EQ(math_reduce_deg(359.999999999, 360), 0);
    EXPECT_DOUBLE_EQ(math_reduce_deg(-0.000000000001, 360), 0);
    EXPECT_DOUBLE_EQ(geo_distance(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(geo_distance(2, 2, 2, 2), 0);
    double x = 0, y = 0;
    geo_midpoint(&x, &y, 1, 2, 4, 8);
    EXPECT_DOUBLE_EQ(x, 2.5);
    EXPECT_DOUBLE_EQ(y, 5);
    // The outputs may be the inputs' own storage.
    double a = 1, b = 3;
    geo_midpoint(&a, &b, a, b, 5, 7);
    EXPECT_DOUBLE_EQ(a, 3);
    EXPECT_DOUBLE_EQ(b, 5);
    double v = 7;
    math_swap_d(&v, &v);
    EXPECT_DOUBLE_EQ(v, 7);
}

TEST(FntList, AddFindWrite) {
    fnt = {};
    EXPECT_EQ(fnt_list_add(0, "STANDARD"), 0);
    EXPECT_EQ(fnt_list_add(1, "ROMANS"), 0);
    EXPECT_EQ(fnt_list_add(5, "standard"), 0);  // a second pair of the same name
    EXPECT_EQ(fnt_list_add(1, "SIMPLEX"), 0);   // a second name of the same number
    EXPECT_EQ(fnt_list_add(8, "BAD"), 37);
    EXPECT_EQ(fnt_list_add(-1, "BAD"), 37);
    // STANDARD was added with 0 and again with 5: the first entry wins. A miss also gives 0.
    EXPECT_EQ(fnt_list_find("STANDARD"), 0);
    EXPECT_EQ(fnt_list_find("romans"), 1);
    EXPECT_EQ(fnt_list_find("Simplex"), 1);
    EXPECT_EQ(fnt_list_find("ITALIC"), 0);
    EXPECT_EQ(fnt_list_find("ROMAN"), 0);  // a prefix is no match
    // Only A-Z fold: code-page letters compare as bytes.
    EXPECT_EQ(fnt_list_add(3, "\x81"), 0);
    EXPECT_EQ(fnt_list_find("\x9a"), 0);
    EXPECT_EQ(fnt_list_find("\x81"), 3);
    std::string longname(40, 'Q');
    EXPECT_EQ(fnt_list_add(2, longname.c_str()), 0);
    // Names are cut to 31 characters.
    EXPECT_EQ(fnt.list.back().style.size(), 31u);

    char buf[512] = {};
    FILE* f = fmemopen(buf, sizeof buf, "w");
    ASSERT_TRUE(f);
    EXPECT_EQ(fnt_list_write(f), 0);
    std::fclose(f);
    // Numbers are written one higher than stored, 5 as 6. Just the start of the output is
    // compared.
    EXPECT_EQ(std::string(buf).rfind("1\tSTANDARD\n2\tROMANS\n6\tstandard\n2\tSIMPLEX\n", 0), 0u);
    std::string none;
    EXPECT_EQ(fnt_list_init(none), 0);
    fnt = {};
    EXPECT_EQ(fnt_list_find("STANDARD"), 0);
}
