// Code page 437 to Unicode and back, and the UTF-8 coding used at the terminal and in dumps.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "platform/pf_cp437.h"

namespace {

TEST(PfCp437, EveryByteHasItsOwnGlyphAndComesBack) {
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) {
        char32_t u = pf_cp437_to_unicode(uint8_t(b));
        EXPECT_TRUE(seen.insert(u).second) << "byte " << b << " shares its glyph";
        EXPECT_EQ(pf_unicode_to_cp437(u), b) << "byte " << b;
    }
    EXPECT_EQ(pf_cp437_to_unicode(0), U' ');  // NUL shows as a blank
}

TEST(PfCp437, LandmarksOfTheTable) {
    struct {
        uint8_t b;
        char32_t u;
    } cases[] = {
        {0x01, U'\u263A'}, {0x0F, U'\u263C'}, {0x14, U'\u00B6'}, {0x15, U'\u00A7'},
        {0x1F, U'\u25BC'}, {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},
        {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0x9F, U'\u0192'},
        {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'},
        {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'}, {0xE0, U'\u03B1'},
        {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
        {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) EXPECT_EQ(pf_cp437_to_unicode(c.b), c.u) << int(c.b);
}

TEST(PfCp437, KeyboardFormsAndCharactersWithoutAByte) {
    struct {
        char32_t u;
        uint8_t b;
    } cases[] = {
        {U'\u03BC', 0xE6},                     // Greek mu, as keyboards send it for the micro sign
        {U'\u00B5', 0xE6}, {U'\u03B2', 0xE1},  // Greek beta for the sharp s
        {U'\x1B', 0x1B},                       // control codes stay themselves
        {U'\u20AC', 0},                        // euro sign
        {U'\u00E9', 0x82}, {U'\U0001F600', 0},
    };
    for (const auto& c : cases) EXPECT_EQ(pf_unicode_to_cp437(c.u), c.b) << uint32_t(c.u);
}

TEST(PfCp437, Utf8CodingRoundTripsAndRefusesMalformedBytes) {
    for (char32_t u : {U'A', U'\u00FC', U'\u2554', U'\U0001F600'}) {
        std::string s;
        pf_utf8_append(s, u);
        size_t i = 0;
        EXPECT_EQ(pf_utf8_next(s, i), u);
        EXPECT_EQ(i, s.size());
    }
    struct {
        std::string bytes;
        size_t used;
    } bad[] = {
        {"\x80", 1}, {"\xC3", 1}, {"\xE2\x95", 2}, {"\xE2(x", 1}, {"\xF8\x80\x80\x80", 1},
    };
    for (const auto& b : bad) {
        size_t i = 0;
        EXPECT_EQ(pf_utf8_next(b.bytes, i), U'\uFFFD');
        EXPECT_EQ(i, b.used);
    }
}

}  // namespace
