// DXF number conversions: the fast formatter against "%.6lf", the parsers against the C library.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <cstring>
#include <string>
#include <vector>

#include "data/dxf.h"

namespace {

std::string printf_6lf(double v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.6lf", v);
    return buf;
}

std::string fast_6lf(double v) {
    char buf[dxf_double_buf];
    int n = dxf_format_double(v, buf);
    EXPECT_EQ(n, static_cast<int>(std::string(buf).size()));
    return buf;
}

TEST(DxfNumber, FormatterMatchesPrintfOnEdgeValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double edge[] = {0.0,
                           -0.0,
                           1.5,
                           -1.5,
                           0.0000005,
                           0.0000015,
                           0.0000025,
                           -0.0000005,
                           1e-7,
                           -1e-7,
                           2.5e-7,
                           1.0000005,
                           123456.7890125,
                           0.125,
                           1e15,
                           1e16 + 2,
                           1e22,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           inf,
                           -inf,
                           std::nan(""),
                           -std::nan(""),
                           32767.0,
                           -32768.0,
                           0.1,
                           0.7,
                           1.0 / 3.0};
    for (double v : edge) EXPECT_EQ(fast_6lf(v), printf_6lf(v)) << v;
}

TEST(DxfNumber, FormatterMatchesPrintfOnRandomValues) {
    std::mt19937_64 rng(20261227);
    std::uniform_real_distribution<double> small(-1e6, 1e6);
    std::uniform_int_distribution<int> exp10(-12, 40);
    int mismatches = 0;
    for (int i = 0; i < 200000; ++i) {
        double v;
        switch (i % 4) {
        case 0: v = small(rng); break;
        case 1: v = small(rng) * std::pow(10.0, exp10(rng)) / 1e6; break;
        case 2: v = std::bit_cast<double>(rng()); break;  // any bit pattern, NaNs included
        default: v = std::round(small(rng) * 1e6) / 1e6 + 5e-7; break;  // near rounding ties
        }
        if (std::isnan(v))
            continue;  // the writer never gets one; printf's NaN spelling varies by sign
        if (fast_6lf(v) != printf_6lf(v) && ++mismatches < 10) ADD_FAILURE() << printf_6lf(v);
    }
    EXPECT_EQ(mismatches, 0);
}

// The exact path's own edges: binary fractions that are exact halves of 10^-6 (ties, which
// round to even), values a unit in the last place either side of every tie and of the range's
// end, whole numbers, and the tiny and signed zeros.
TEST(DxfNumber, FormatterMatchesPrintfOnTiesAndRangeEdges) {
    std::vector<double> values;
    for (int p = 1; p <= 40; ++p)
        for (int j = -300; j <= 300; ++j)
            values.push_back(std::ldexp(static_cast<double>(j) * 2 + 1, -p));
    std::mt19937_64 rng(99);
    for (int i = 0; i < 100000; ++i) {
        // k + 0.5 millionths, as close as a double gets, and its neighbours.
        double t =
            (static_cast<double>(static_cast<int64_t>(rng() % 2000000000001ULL) - 1000000000000LL) +
             0.5) /
            1e6;
        values.push_back(t);
        values.push_back(std::nextafter(t, 1e300));
        values.push_back(std::nextafter(t, -1e300));
    }
    for (double edge :
         {1e12, -1e12, 9007199254740992.0, 4503599627370496.0, 1e6, 5e-7, -5e-7, 2.5e-6, 1e-300}) {
        double v = edge;
        for (int k = 0; k < 4; ++k) v = std::nextafter(v, 0.0);
        for (int k = 0; k < 8; ++k, v = std::nextafter(v, 1e300 * edge)) values.push_back(v);
    }
    for (int i = -100000; i <= 100000; i += 7) values.push_back(static_cast<double>(i));
    int mismatches = 0;
    for (double v : values)
        if (fast_6lf(v) != printf_6lf(v) && ++mismatches < 10)
            ADD_FAILURE() << printf_6lf(v) << " " << fast_6lf(v);
    EXPECT_EQ(mismatches, 0);
    // NaN keeps the spelling the general conversion gives it.
    char buf[dxf_double_buf];
    dxf_format_double(std::nan(""), buf);
    EXPECT_STREQ(buf, "nan");
}

// What the C library reads, where a NaN or an infinity counts as no number: no drawing may
// hold one.
double c_library_number(const char* t) {
    double v = std::strtod(t, nullptr);
    return std::isfinite(v) ? v : 0.0;
}

// The padded parsers read eight bytes past the text: digits there must change nothing.
double padded_double(const char* t) {
    std::string b = std::string(t) + "98765432";
    return dxf_parse_double_padded(b.data(), std::strlen(t));
}
int16_t padded_int16(const char* t) {
    std::string b = std::string(t) + "98765432";
    return dxf_parse_int16_padded(b.data(), std::strlen(t));
}

TEST(DxfNumber, ParsersAcceptWhatTheCLibraryAccepts) {
    const char* texts[] = {"0",      "1.5",        "  -2.5e3", "+.5",       "\t7",   "1e-5",
                           "-0",     "12abc",      "abc",      "",          " + 1",  "--1",
                           "+-1",    "1,5",        ".",        "-.",        "1e",    "1e+",
                           "5.",     "0x1A",       "inf",      "-infinity", "1e400", "-1e400",
                           "1e-400", "00012.5000", " 3 4",     "nan",       "-NaN",  "1e999"};
    for (const char* t : texts) {
        double want = c_library_number(t);
        EXPECT_EQ(dxf_parse_double(t), want) << '"' << t << '"';
        long li = std::strtol(t, nullptr, 10);
        int16_t wi = static_cast<int16_t>(li > 32767 ? 32767 : (li < -32768 ? -32768 : li));
        EXPECT_EQ(dxf_parse_int16(t), wi) << '"' << t << '"';
        EXPECT_EQ(padded_double(t), want) << '"' << t << '"';
        EXPECT_EQ(padded_int16(t), wi) << '"' << t << '"';
    }
    for (const char* t :
         {"  0",    " 10",      "100",       "1001",  "-5",  "32767", "32768", "99999", "100000",
          "-32769", "12345678", "123456789", "  +7x", "\t8", "-10",   " -1",   " 1 ",   "   ",
          "1 2",    "+10",      "  +",       "\t10",  "999", "0 0",   "/00",   ":00"})
        EXPECT_EQ(padded_int16(t), dxf_parse_int16(t)) << '"' << t << '"';
    // Every three-byte code line of bytes that look alike in their low four bits: only the
    // lines "%3d" gives are read at once, and the others must read as the byte loop reads them.
    const char look_alike[] = {' ',  '0', '1', '5',    '9', '+', '-',
                               '\t', 'P', '@', '\xb0', '/', ':', '\0'};
    for (char a : look_alike)
        for (char b : look_alike)
            for (char c : look_alike) {
                char line[3 + 8] = {a, b, c, '9', '8', '7', '6', '5', '4', '3', '2'};
                EXPECT_EQ(dxf_parse_int16_padded(line, 3), dxf_parse_int16_n(line, 3))
                    << '"' << std::string(line, 3) << '"';
            }
    std::mt19937_64 ints(11);
    for (int i = 0; i < 50000; ++i) {
        char buf[64];
        long v = static_cast<long>(ints() >> (ints() % 64)) * (i % 2 ? 1 : -1);
        std::snprintf(buf, sizeof buf, "%*ld", static_cast<int>(ints() % 8), v);
        EXPECT_EQ(padded_int16(buf), dxf_parse_int16(buf)) << buf;
    }
    EXPECT_EQ(dxf_parse_int16("999999999999999999999"), 32767);
    EXPECT_EQ(dxf_parse_int16("-999999999999999999999"), -32768);
    EXPECT_EQ(dxf_parse_int16(nullptr), 0);

    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        double v = std::bit_cast<double>(rng());
        if (std::isnan(v)) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, i % 2 ? "%.17g" : "  %.6e", v);
        EXPECT_EQ(dxf_parse_double(buf), c_library_number(buf)) << buf;
        EXPECT_EQ(padded_double(buf), c_library_number(buf)) << buf;
    }
    // Plain decimals of every length, which take the parser's short path.
    for (int i = 0; i < 200000; ++i) {
        double v = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 64));
        char buf[400];
        std::snprintf(buf, sizeof buf, "%s%.*f", i % 3 ? "" : "-", static_cast<int>(rng() % 25), v);
        EXPECT_EQ(dxf_parse_double(buf), c_library_number(buf)) << buf;
        EXPECT_EQ(dxf_parse_double_n(buf, std::strlen(buf)), c_library_number(buf)) << buf;
        EXPECT_EQ(padded_double(buf), c_library_number(buf)) << buf;
    }
}

}  // namespace
