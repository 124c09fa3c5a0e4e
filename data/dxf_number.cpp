// Number conversions of DXF value lines: locale-free parsing and "%.6lf"-exact formatting.
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "data/dxf.h"
#include "data/dxf_bytes.h"

namespace {
bool dxf_is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The rare forms that std::from_chars does not take as the C library does (hexadecimal,
// out of range): parsed by strtod under the C locale, whatever the process's locale is.
double dxf_parse_c_locale(const char* s) {
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (!c) return 0.0;
    double v = strtod_l(s, nullptr, c);
    freelocale(c);
    return v;
}
}  // namespace

int16_t dxf_parse_int16_n(const char* s, size_t n) {
    if (!s) return 0;
    const char* e = s + n;
    while (s < e && dxf_is_blank(*s)) ++s;
    bool neg = false;
    if (s < e && (*s == '+' || *s == '-')) {
        neg = *s == '-';
        ++s;
    }
    long v = 0;
    while (s < e && *s >= '0' && *s <= '9') {
        if (v < 100000) v = v * 10 + (*s - '0');
        ++s;
    }
    if (neg) v = -v;
    if (v > 32767) return 32767;
    if (v < -32768) return -32768;
    return static_cast<int16_t>(v);
}

int16_t dxf_parse_int16(const char* s) { return s ? dxf_parse_int16_n(s, std::strlen(s)) : 0; }

namespace {
constexpr bool dxf_little = std::endian::native == std::endian::little;
constexpr uint64_t dxf_pow10_int[] = {1,      10,      100,      1000,     10000,
                                      100000, 1000000, 10000000, 100000000};
}  // namespace

int16_t dxf_parse_int16_padded(const char* s, size_t n) {
    if constexpr (dxf_little) {
        // The group codes as DXF writers put them, "%3d".
        if (int16_t code; n == 3 && dxf_code3(s, code)) return code;
        const char* p = s;
        const char* e = s + n;
        // Code lines lead with up to two spaces ("%3d"): counted in one step, not one by one.
        uint64_t other = ~dxf_zero_bytes(dxf_load8(p) ^ 0x2020202020202020ULL) & dxf_bytes_highs;
        size_t spaces = other != 0 ? static_cast<size_t>(__builtin_ctzll(other) >> 3) : 8;
        p += spaces < n ? spaces : n;
        while (p < e && dxf_is_blank(*p)) ++p;
        bool neg = false;
        if (p < e && (*p == '+' || *p == '-')) {
            neg = *p == '-';
            ++p;
        }
        uint64_t a = dxf_load_digits(p);
        int k = dxf_digit_run(a, static_cast<size_t>(e - p));
        // Up to five digits the byte loop keeps every one; longer numbers go to it.
        if (k <= 5) {
            long v = k > 0 ? static_cast<long>(dxf_digits_value(a, k)) : 0;
            if (neg) v = -v;
            if (v > 32767) return 32767;
            if (v < -32768) return -32768;
            return static_cast<int16_t>(v);
        }
    }
    return dxf_parse_int16_n(s, n);
}

namespace {
// Exact powers of ten: a whole number below 2^53 divided by one of them is the correctly
// rounded value of the decimal, as from_chars gives it.
constexpr double dxf_pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The plain decimals that nearly every DXF number line holds ("12.500000", "-3", ".5"):
// false when the text needs the full conversion (an exponent, too many digits, no digit).
bool dxf_plain_decimal(const char* p, const char* e, double& out) {
    uint64_t m = 0;
    int digits = 0, frac = 0;
    while (p < e && *p >= '0' && *p <= '9') {
        m = m * 10 + static_cast<uint64_t>(*p++ - '0');
        ++digits;
    }
    if (p < e && *p == '.') {
        ++p;
        while (p < e && *p >= '0' && *p <= '9') {
            m = m * 10 + static_cast<uint64_t>(*p++ - '0');
            ++digits;
            ++frac;
        }
    }
    if (digits == 0 || digits > 19 || frac > 22) return false;
    if (p < e && (*p == 'e' || *p == 'E')) return false;
    if (m > (uint64_t(1) << 53)) return false;
    out = static_cast<double>(m) / dxf_pow10[frac];
    return true;
}

// dxf_plain_decimal for a text followed by at least eight readable bytes: the whole part and
// the fraction are read eight digits at a time. The same checks decide, on the same number.
bool dxf_plain_decimal_padded(const char* p, const char* e, double& out) {
    if constexpr (!dxf_little) return dxf_plain_decimal(p, e, out);
    // The shape DXF writers give coordinates ("%.6f"), both parts read at once (p follows
    // the sign, and a second sign was refused before).
    if (dxf_fixed6(p, static_cast<size_t>(e - p), out)) return true;
    uint64_t a = dxf_load_digits(p);
    int whole = dxf_digit_run(a, static_cast<size_t>(e - p));
    if (whole == 8) return dxf_plain_decimal(p, e, out);
    uint64_t m = whole > 0 ? dxf_digits_value(a, whole) : 0;
    const char* q = p + whole;
    int frac = 0;
    if (q < e && *q == '.') {
        ++q;
        uint64_t b = dxf_load_digits(q);
        frac = dxf_digit_run(b, static_cast<size_t>(e - q));
        if (frac == 8) return dxf_plain_decimal(p, e, out);
        if (frac > 0) m = m * dxf_pow10_int[frac] + dxf_digits_value(b, frac);
        q += frac;
    }
    if (whole + frac == 0) return false;
    if (q < e && (*q == 'e' || *q == 'E')) return false;
    out = static_cast<double>(m) / dxf_pow10[frac];
    return true;
}

// The number of a line of n bytes (not terminated; a zero byte ends it); padded: eight bytes
// after the line can be read.
template <bool padded>
double dxf_parse_number(const char* s, size_t n) {
    if (!s) return 0.0;
    // A zero byte ends the text; the short path stops at it by itself (it is no digit, sign,
    // point or blank), the full conversion gets the text up to it.
    const char* end = s + n;
    const char* p = s;
    while (p < end && dxf_is_blank(*p)) ++p;
    bool neg = false;
    if (p < end && (*p == '+' || *p == '-')) {
        neg = *p == '-';
        ++p;
    }
    if (p < end && (*p == '+' || *p == '-')) return 0.0;
    bool hex = end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    double v = 0.0;
    if constexpr (padded) {
        if (!hex && dxf_plain_decimal_padded(p, end, v)) return neg ? -v : v;
    } else {
        if (!hex && dxf_plain_decimal(p, end, v)) return neg ? -v : v;
    }
    if (const void* z = std::memchr(s, 0, n)) {
        n = static_cast<size_t>(static_cast<const char*>(z) - s);
        end = s + n;
        if (p > end) p = end;
    }
    // The rare forms go through the C library's rules on a terminated copy.
    char copy[dxf_double_buf];
    size_t k = n < sizeof copy - 1 ? n : sizeof copy - 1;
    std::memcpy(copy, s, k);
    copy[k] = '\0';
    if (hex) return dxf_parse_c_locale(copy);
    auto r = std::from_chars(p, end, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) return dxf_parse_c_locale(copy);
    if (r.ec != std::errc()) return 0.0;
    return neg ? -v : v;
}
}  // namespace

double dxf_parse_double_n(const char* s, size_t n) {
    double v = dxf_parse_number<false>(s, n);
    // "1e999", "inf" and "nan" are no numbers a drawing can hold: they count as none.
    return std::isfinite(v) ? v : 0.0;
}

double dxf_parse_double_padded(const char* s, size_t n) {
    double v = dxf_parse_number<true>(s, n);
    return std::isfinite(v) ? v : 0.0;
}

double dxf_parse_double(const char* s) { return s ? dxf_parse_double_n(s, std::strlen(s)) : 0.0; }

namespace {
__extension__ typedef unsigned __int128 dxf_u128;

constexpr char dxf_digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Drawing coordinates: below 10^12 in size, the six-decimal rounding is done exactly on the
// double's own binary value (mantissa times a power of two, times 10^6, halves to even), which
// is what "%.6lf" prints; the rest goes to the general conversion.
constexpr double dxf_fast_limit = 1e12;

// v * 10^6 rounded to a whole number as "%.6lf" rounds; false outside the fast range.
bool dxf_scaled_micro(double v, uint64_t& q) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int exp = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mant = bits & ((uint64_t(1) << 52) - 1);
    if (exp == 0x7FF) return false;  // NaN, infinity
    if (exp == 0) {                  // zero and the subnormals: far below 0.5e-6
        q = 0;
        return true;
    }
    if (!(v < dxf_fast_limit && v > -dxf_fast_limit)) return false;
    mant |= uint64_t(1) << 52;
    int k = 1075 - exp;  // v = mant / 2^k, k >= 13 here
    if (k > 100) {       // below 2^-47: rounds to 0
        q = 0;
        return true;
    }
    dxf_u128 p = static_cast<dxf_u128>(mant) * 1000000u;
    dxf_u128 whole = p >> k;
    dxf_u128 rest = p - (whole << k);
    dxf_u128 half = static_cast<dxf_u128>(1) << (k - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    q = static_cast<uint64_t>(whole);
    return true;
}
}  // namespace

int dxf_format_double(double v, char* buf) {
    uint64_t q;
    if (dxf_scaled_micro(v, q)) {
        char* p = buf;
        if (std::signbit(v)) *p++ = '-';
        p = std::to_chars(p, p + 24, q / 1000000).ptr;
        *p++ = '.';
        uint32_t f = static_cast<uint32_t>(q % 1000000);
        std::memcpy(p, dxf_digit_pairs + 2 * (f / 10000), 2);
        std::memcpy(p + 2, dxf_digit_pairs + 2 * (f / 100 % 100), 2);
        std::memcpy(p + 4, dxf_digit_pairs + 2 * (f % 100), 2);
        p += 6;
        *p = '\0';
        return static_cast<int>(p - buf);
    }
    auto r = std::to_chars(buf, buf + dxf_double_buf - 1, v, std::chars_format::fixed, 6);
    if (r.ec != std::errc()) {
        std::memcpy(buf, "0.000000", 8);
        r.ptr = buf + 8;
    }
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - buf);
}
