// Eight bytes at a time: the loads and byte masks of the DXF reader and its number parsers.
// A mask has the top bit of each byte it marks; the first byte of a text is the lowest.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr uint64_t dxf_bytes_ones = 0x0101010101010101ULL;
constexpr uint64_t dxf_bytes_highs = 0x8080808080808080ULL;
constexpr uint64_t dxf_bytes_lows = 0x7F7F7F7F7F7F7F7FULL;

// Eight bytes of a text, the first one lowest (on a little-endian machine).
inline uint64_t dxf_load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// Every zero byte of x, exactly (no sum carries into the next byte).
constexpr uint64_t dxf_zero_bytes(uint64_t x) {
    return ~(((x & dxf_bytes_lows) + dxf_bytes_lows) | x | dxf_bytes_lows);
}

// The first zero byte of x and perhaps bytes above it: the lowest byte marked always is one.
// Cheaper than dxf_zero_bytes where only the first one counts.
constexpr uint64_t dxf_first_zero_byte(uint64_t x) {
    return (x - dxf_bytes_ones) & ~x & dxf_bytes_highs;
}

// Every byte of a (a text less '0' in each byte) that is no digit, exactly.
constexpr uint64_t dxf_nondigit_bytes(uint64_t a) {
    return (((a & dxf_bytes_lows) + 0x7676767676767676ULL) | a) & dxf_bytes_highs;
}

constexpr uint64_t dxf_bytes_zeros = 0x3030303030303030ULL;  // '0' in each byte

// Eight bytes of a text less '0' each: digits become 0 to 9.
inline uint64_t dxf_load_digits(const char* p) { return dxf_load8(p) ^ dxf_bytes_zeros; }

// How many of the eight bytes of a (loaded by dxf_load_digits) lead with digits, at most limit.
inline int dxf_digit_run(uint64_t a, size_t limit) {
    // A byte above 9 gets its top bit (after a sum that cannot carry into the next byte).
    uint64_t above = dxf_nondigit_bytes(a);
    size_t k = above != 0 ? static_cast<size_t>(__builtin_ctzll(above) >> 3) : 8;
    return static_cast<int>(k < limit ? k : limit);
}

// The number the first k (1 to 8) digits of a spell: the digits move to the top bytes, the
// zeros below them lead, and pairs, fours and eights are joined by three multiplications.
inline uint64_t dxf_digits_value(uint64_t a, int k) {
    a <<= 8 * (8 - k);
    a = ((a & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8;
    a = ((a & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return ((a & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
}

// The three bytes "%3d" gives each code from 0 to 999 (the first one lowest), and none above:
// the look-up index of a code line can reach 1665.
inline constexpr std::array<uint32_t, 2048> dxf_code3_lines = [] {
    std::array<uint32_t, 2048> t{};
    for (uint32_t& line : t) line = 0xFFFFFFFFu;
    for (uint32_t c = 0; c < 1000; ++c) {
        uint32_t b0 = c >= 100 ? '0' + c / 100 : ' ';
        uint32_t b1 = c >= 10 ? '0' + c / 10 % 10 : ' ';
        uint32_t b2 = '0' + c % 10;
        t[c] = b0 | b1 << 8 | b2 << 16;
    }
    return t;
}();

// A group code as DXF writers put it, "%3d" ("  0", " 10", "100"), in the three bytes at s
// (eight can be read). The low four bits of each byte give the number a "%3d" line of those
// bytes would spell (a space counts 0), and the line is taken when it is that one. False for
// any other three bytes, even those that spell a code otherwise ("010", " +1").
inline bool dxf_code3(const char* s, int16_t& code) {
    if constexpr (std::endian::native != std::endian::little) return false;
    uint32_t w = static_cast<uint32_t>(dxf_load8(s)) & 0xFFFFFFu;
    uint32_t c = (w & 15) * 100 + (w >> 8 & 15) * 10 + (w >> 16 & 15);
    if (dxf_code3_lines[c] != w) return false;
    code = static_cast<int16_t>(c);
    return true;
}

// A number as DXF writers put coordinates, "%.6f" (a minus or not, up to eight digits, a
// point, six decimals), in the n bytes at p (eight more can be read): both parts are read at
// once and joined as the general conversion joins them. False for any other text.
inline bool dxf_fixed6(const char* p, size_t n, double& out) {
    bool neg = n > 0 && *p == '-';
    p += neg;
    n -= neg;
    if (n < 8 || n > 15 || p[n - 7] != '.') return false;
    int whole = static_cast<int>(n - 7);
    uint64_t m;
#if defined(__SSE2__) && defined(__x86_64__)
    // The whole digits moved to the top of eight bytes and the six decimals to the top of
    // eight more, zeros (digit 0) below them: sixteen bytes that must all be digits, read as
    // two numbers of eight digits by pairs, fours and eights of each.
    uint64_t a = dxf_load_digits(p) << (8 * (8 - whole));
    uint64_t b = dxf_load_digits(p + n - 6) << 16;
    __m128i x = _mm_set_epi64x(static_cast<int64_t>(b), static_cast<int64_t>(a));
    __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(9)), x);
    if (_mm_movemask_epi8(digit) != 0xFFFF) return false;
    __m128i pairs =
        _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(x, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                      _mm_srli_epi16(x, 8));
    __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(1 << 16 | 100));
    __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(1 << 16 | 10000));
    uint64_t both = static_cast<uint64_t>(_mm_cvtsi128_si64(eights));
    m = (both & 0xFFFFFFFFu) * 1000000 + (both >> 32);
#else
    uint64_t a = dxf_load_digits(p), b = dxf_load_digits(p + n - 6);
    if (dxf_digit_run(a, 8) < whole || dxf_digit_run(b, 6) != 6) return false;
    m = dxf_digits_value(a, whole) * 1000000 + dxf_digits_value(b, 6);
#endif
    double v = static_cast<double>(m) / 1e6;
    out = neg ? -v : v;
    return true;
}
