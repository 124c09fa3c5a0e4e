// Eight bytes at a time: the loads and byte masks of the DXF reader and its number parsers.
// A mask has the top bit of each byte it marks; the first byte of a text is the lowest.
#pragma once
#include <cstdint>
#include <cstring>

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
