// DXF group reader: whole lines, one push-back, a running line counter; opening and closing DXF files.
#include <bit>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <climits>
#include <cstddef>
#include <cstring>
#include <string>

#include "data/dat_hooks.h"
#include "data/dxf_bytes.h"
#include "data/dxf.h"
#include "data/fmt_checked.h"
#include "platform/dos_file.h"

dxf_state dxf;

namespace {
constexpr int dxf_max_path = dos_max_path;
constexpr int dxf_number_keep = 127;  // characters of a code or number line that are parsed
constexpr char dxf_ctrl_z = 26;

// The first line feed in [p, end), or null. Lines of DXF files are mostly a few bytes long:
// eight bytes are looked at in one step, where a library call per line would cost more than
// the line. (The lowest byte that matches is the first one on a little-endian machine.)
[[gnu::always_inline]] inline const char* dxf_find_lf(const char* p, const char* end) {
    constexpr uint64_t lfs = dxf_bytes_ones * '\n';
    while (std::endian::native == std::endian::little && p + 8 <= end) {
        uint64_t t = dxf_first_zero_byte(dxf_load8(p) ^ lfs);
        if (t != 0) return p + (__builtin_ctzll(t) >> 3);
        p += 8;
    }
    while (p < end) {
        if (*p == '\n') return p;
        ++p;
    }
    return nullptr;
}

// The line feeds of the 64 bytes at p as bits (bit i for p[i]).
[[gnu::always_inline]] inline uint64_t dxf_lf_bits(const char* p) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    auto part = [&](int i) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        return static_cast<uint64_t>(
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf))));
    };
    return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
#else
    uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= static_cast<uint64_t>(p[i] == '\n') << i;
    return bits;
#endif
}

// Forgets the line feeds found ahead (after pos or the bytes moved).
inline void dxf_input_resync(dxf_input& d) {
    d.scan = d.pos;
    d.lf_mask = 0;
}

// Binds the input buffer to the stream asked for. A stream that is not the one buffered, or a
// stream closed and another opened at the same address, starts afresh.
void dxf_input_rebind(FILE* in);
[[gnu::always_inline]] inline void dxf_input_bind(FILE* in) {
    if (in != dxf.input.stream || dos_stream_closes() != dxf.input.closes) dxf_input_rebind(in);
}

[[gnu::noinline]] void dxf_input_rebind(FILE* in) {
    dxf_input& d = dxf.input;
    uint64_t closes = dos_stream_closes();
    dos_stream_info info = dos_stream_query(in);
    d.closes = closes;
    if (in == d.stream && info.serial == d.serial) return;
    d.stream = in;
    d.serial = info.serial;
    d.text = info.serial != 0 && info.text;
    d.end = false;
    d.pos = d.len = 0;
    dxf_input_resync(d);
    if (d.buf.size() != dxf_input_block + dxf_parse_slack)
        d.buf.assign(dxf_input_block + dxf_parse_slack, '\0');
}

// Reads the next block after the unread bytes (moved to the front). A DOS stream is read
// raw, and for a text stream a Ctrl-Z ends the input where it stands, as text mode reads it;
// another stream is read through stdio as it is. False when nothing more came.
bool dxf_input_fill() {
    dxf_input& d = dxf.input;
    if (d.end) return false;
    if (d.pos > 0) {
        std::memmove(d.buf.data(), d.buf.data() + d.pos, d.len - d.pos);
        d.len -= d.pos;
        d.pos = 0;
    }
    dxf_input_resync(d);
    size_t room = dxf_input_block - d.len;
    if (room == 0) return false;
    char* at = d.buf.data() + d.len;
    long got;
    if (d.serial != 0) {
        got = static_cast<long>(dos_read_raw(d.stream, at, room));
    } else {
        got = static_cast<long>(fread_unlocked(at, 1, room, d.stream));
    }
    if (got <= 0) {
        d.end = true;
        return false;
    }
    size_t n = static_cast<size_t>(got);
    if (d.text) {
        if (const void* z = std::memchr(at, dxf_ctrl_z, n)) {
            n = static_cast<size_t>(static_cast<const char*>(z) - at);
            d.end = true;
        }
    }
    d.len += n;
    return n > 0;
}

// One line of the input: its first bytes (up to keep of them, valid until the next read) and
// its whole length. The line end is not part of the line, nor the carriage return before it:
// a DOS text stream's CR LF is its new-line and a CR left right before it counts as the line's
// own DOS end (so CR CR LF reads as a bare line), while a last line without a line feed
// loses one trailing CR.
struct dxf_line {
    const char* text = nullptr;
    size_t kept = 0;
    long length = 0;
};

// A line longer than the buffer: its first keep bytes are copied, the rest dropped. It is far
// longer than any kept part, so its CRs change nothing of what is kept or reported.
bool dxf_read_long_line(dxf_line& line, size_t keep) {
    dxf_input& d = dxf.input;
    size_t kept = 0;
    long n = 0;
    for (;;) {
        if (d.pos == d.len && !dxf_input_fill()) break;
        const char* p = d.buf.data() + d.pos;
        size_t avail = d.len - d.pos;
        const char* lf = dxf_find_lf(p, p + avail);
        size_t span = lf ? static_cast<size_t>(lf - p) : avail;
        if (kept < keep) {
            size_t k = span < keep - kept ? span : keep - kept;
            std::memcpy(d.long_line + kept, p, k);
            kept += k;
        }
        n += static_cast<long>(span);
        d.pos += span;
        if (lf) {
            ++d.pos;
            break;
        }
    }
    line.text = d.long_line;
    line.kept = kept;
    line.length = n;
    return true;
}

// The length of the line of n bytes at t without its CR: a DOS text stream's CR LF is its
// new-line and a CR left right before it counts as the line's own DOS end.
[[gnu::always_inline]] inline size_t dxf_line_length(const dxf_input& d, const char* t, size_t n) {
    if (n > 0 && t[n - 1] == '\r') {
        --n;
        if (d.text && n > 0 && t[n - 1] == '\r') --n;
    }
    return n;
}

// Takes the line that ends at the line feed lf.
[[gnu::always_inline]] inline void dxf_take_line(dxf_line& line, size_t keep, const char* lf) {
    dxf_input& d = dxf.input;
    const char* t = d.buf.data() + d.pos;
    size_t n = static_cast<size_t>(lf - t);
    d.pos += n + 1;
    n = dxf_line_length(d, t, n);
    line.text = t;
    line.length = static_cast<long>(n);
    line.kept = n < keep ? n : keep;
}

// A line not whole in the buffer: the next block read, a line longer than the buffer, or the
// last line without a line feed. False at the end of the input before any byte.
bool dxf_next_line_slow(dxf_line& line, size_t keep) {
    dxf_input& d = dxf.input;
    for (;;) {
        if (d.pos == 0 && d.len == dxf_input_block) return dxf_read_long_line(line, keep);
        if (!dxf_input_fill()) {
            if (d.len == d.pos) return false;
            // The last line, without a line feed.
            const char* t = d.buf.data() + d.pos;
            size_t n = d.len - d.pos;
            if (t[n - 1] == '\r') --n;
            line.text = t;
            line.length = static_cast<long>(n);
            line.kept = n < keep ? n : keep;
            d.pos = d.len;
            return true;
        }
        const char* lf = dxf_find_lf(d.buf.data() + d.pos, d.buf.data() + d.len);
        if (lf) {
            dxf_take_line(line, keep, lf);
            return true;
        }
    }
}

// The next line; false at the end of the input before any byte. The line feeds are found 64
// bytes at a time, ahead of the lines; the last bytes of the buffer are looked at one by one.
[[gnu::always_inline]] inline bool dxf_next_line(dxf_line& line, size_t keep) {
    dxf_input& d = dxf.input;
    const char* base = d.buf.data();
    while (d.lf_mask == 0 && d.len - d.scan >= 64) {
        d.lf_mask = dxf_lf_bits(base + d.scan);
        d.scan += 64;
    }
    if (d.lf_mask != 0) {
        const char* lf = base + d.scan - 64 + __builtin_ctzll(d.lf_mask);
        d.lf_mask &= d.lf_mask - 1;
        dxf_take_line(line, keep, lf);
        return true;
    }
    const char* lf = dxf_find_lf(base + d.scan, base + d.len);
    bool got = lf ? (dxf_take_line(line, keep, lf), true) : dxf_next_line_slow(line, keep);
    dxf_input_resync(d);
    return got;
}

// End of the input inside a group: the current file is abandoned by the level-2 report.
int16_t dxf_unexpected_end(dxf_group& g) {
    // The bare number would say nothing to whoever reads the report: it names the line.
    std::string line =
        "File ends inside a group, line " + std::to_string(static_cast<long>(dxf.line_count));
    dat_rep_error(2, 4, line.c_str());
    // A reporter that returns after all gets an end-of-file group, so no caller loops on.
    g.code = 0;
    std::strcpy(g.value, "EOF");
    return dxf_res_eof;
}

// Copies n bytes of a string value into a value field. Names and short texts move in one
// fixed step of 16 bytes (the field is far longer and the source has the parse slack after
// it, or is a value field too); longer ones go to the library, as a copy whose length the
// compiler cannot bound, which it would otherwise do with a string instruction slow to start.
[[gnu::always_inline]] inline void dxf_copy_value(char* to, const char* from, size_t n) {
    static_assert(dxf_parse_slack >= 16 && dxf_value_size > 16);
    if (n < 16) {
        std::memcpy(to, from, 16);
        return;
    }
    asm("" : "+r"(n));
    std::memcpy(to, from, n);
}

// The first zero byte of p[0, n), or n; p is followed by the parse slack (eight bytes are
// looked at in one step, and the lowest byte flagged is always a zero one).
[[gnu::always_inline]] inline size_t dxf_zero_at(const char* p, size_t n) {
    for (size_t i = 0; i < n; i += 8) {
        if (uint64_t z = dxf_first_zero_byte(dxf_load8(p + i)); z != 0) {
            size_t k = i + static_cast<size_t>(__builtin_ctzll(z) >> 3);
            return k < n ? k : n;
        }
    }
    return n;
}

// A value of n (below 16) bytes and its terminator, stored in one step of 16 bytes (zeros
// after the text): whoever reads the first bytes of the value next, the layer and entity
// name look-ups, gets them from that one store, where a load across the copy and a separate
// terminator byte would wait until both are written. The value's length (up to its first
// zero byte) comes from the same sixteen bytes.
[[gnu::always_inline]] inline size_t dxf_put_short_value(char* to, const char* from, size_t n) {
#if defined(__SSE2__)
    const __m128i index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i keep = _mm_cmplt_epi8(index, _mm_set1_epi8(static_cast<char>(n)));
    __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_and_si128(text, keep));
    __m128i zeros = _mm_and_si128(_mm_cmpeq_epi8(text, _mm_setzero_si128()), keep);
    auto at = static_cast<uint32_t>(_mm_movemask_epi8(zeros)) | (1u << n);
    return static_cast<size_t>(__builtin_ctz(at));
#else
    dxf_copy_value(to, from, n);
    to[n] = '\0';
    return dxf_zero_at(from, n);
#endif
}

// A group's copy for the push-back when its value is a name or short text whose length is
// right: the code, the length and the first 28 bytes of the value, its terminator among them,
// move in two wide steps. False, with nothing copied, for any other group.
[[gnu::always_inline]] inline bool dxf_copy_short_group(dxf_group& to, const dxf_group& from) {
    static_assert(offsetof(dxf_group, value) == 4 && dxf_value_size > 28);
    size_t k = from.length;
    if (k >= 28 || from.value[k] != '\0' || &to == &from) return false;
    std::memcpy(static_cast<void*>(&to), &from, 32);
    to.real = from.real;
    to.integer = from.integer;
    return true;
}

// A group's copy for the push-back: what a read gives of it, the value up to its terminator.
[[gnu::noinline]] void dxf_copy_group(dxf_group& to, const dxf_group& from) {
    to.code = from.code;
    to.real = from.real;
    to.integer = from.integer;
    // The length a read gave is the terminator's place; a value written otherwise is measured
    // (one whose stale length still meets a zero byte copies the same text).
    size_t n = from.length;
    if (n >= dxf_value_size || from.value[n] != '\0') n = strnlen(from.value, dxf_value_size - 1);
    if (n < 16) {
        (void)dxf_put_short_value(to.value, from.value, n);
    } else {
        if (&to != &from) dxf_copy_value(to.value, from.value, n);
        to.value[n] = '\0';
    }
    to.length = static_cast<uint16_t>(n);
}

int16_t dxf_result(const dxf_group& g) {
    // Only a code-0 group marks an end: a layer or a text may well be named "ENDSEC".
    if (g.code != 0) return g.code;
    const char* v = g.value;
    if (v[0] != 'E') return 0;
    if (v[1] == 'O' && v[2] == 'F') return dxf_res_eof;
    if (std::strcmp(v, "ENDSEC") == 0) return dxf_res_endsec;
    if (std::strcmp(v, "ENDTAB") == 0) return dxf_res_endtab;
    if (std::strcmp(v, "ENDBLK") == 0) return dxf_res_endblk;
    return 0;
}

void dxf_report_long_line() {
    std::string m33 = fmt_checked(dat_prog_msg(33).c_str(), "l", static_cast<long>(dxf.line_count));
    std::string m34 = fmt_checked(dat_prog_msg(34).c_str(), "i", dxf.value_max);
    dat_rep_report(0, m33.c_str(), m34.c_str());
}
}  // namespace

FILE* dxf_open_text(const char* dir, const char* name, const char* mode) {
    std::string path = std::string(dir ? dir : "") + (name ? name : "");
    FILE* f = nullptr;
    const bool fits = path.size() <= static_cast<size_t>(dxf_max_path);
    if (fits) f = dos_fopen(path.c_str(), mode);
    if (!f) dat_rep_error(0, fits ? dat_open_error() : int16_t(2), path.c_str());
    return f;
}

void dxf_close_file() {
    FILE* f = dxf.main_file;
    dxf.main_file = nullptr;
    if (f == dxf.input.stream) {
        dxf.input.stream = nullptr;
        dxf.input.pos = dxf.input.len = 0;
        dxf_input_resync(dxf.input);
    }
    if (f) dos_fclose(f);
}

void dxf_reset_reader() {
    dxf.pushed = false;
    dxf.line_count = 0;
    // A new input: nothing buffered of an earlier one may be read as its bytes.
    dxf.input.stream = nullptr;
    dxf.input.pos = dxf.input.len = 0;
    dxf.input.end = false;
    dxf_input_resync(dxf.input);
}

namespace {
// The bytes of a value line kept for a group of this code: strings up to the value limit,
// numbers as far as they are parsed.
size_t dxf_value_keep(int16_t code) {
    if (code >= 10) return dxf_number_keep;
    return static_cast<size_t>(dxf.value_max < dxf_value_size ? dxf.value_max : dxf_value_size - 1);
}

// The value of a group whose code is read, from its line read with keep: a string (a line
// as long as the kept part is reported), a double or an int16, as the code says.
void dxf_set_value(dxf_group& g, const dxf_line& line, size_t keep) {
    if (g.code < 10) {
        dxf_copy_value(g.value, line.text, line.kept);
        g.value[line.kept] = '\0';
        g.length = static_cast<uint16_t>(dxf_zero_at(line.text, line.kept));
        if (line.length >= static_cast<long>(keep)) dxf_report_long_line();
    } else if (g.code < 60) {
        g.real = dxf_parse_double_padded(line.text, line.kept);
    } else {
        g.integer = dxf_parse_int16_padded(line.text, line.kept);
    }
}

// The pushed-back group (apart, so that the short path below needs no saved registers).
[[gnu::noinline]] int16_t dxf_read_pushed(dxf_group& g) {
    dxf.pushed = false;
    if (!dxf_copy_short_group(g, dxf.saved)) dxf_copy_group(g, dxf.saved);
    return dxf_result(g);
}

// Any group but the pushed-back one: another stream, lines at the buffer's end or past it.
[[gnu::noinline]] int16_t dxf_read_group_general(dxf_group& g, FILE* in) {
    ++dxf.line_count;
    if (!in) return dxf_unexpected_end(g);
    dxf_input_bind(in);
    dxf_line line;
    if (!dxf_next_line(line, dxf_number_keep)) return dxf_unexpected_end(g);
    g.code = dxf_parse_int16_padded(line.text, line.kept);
    ++dxf.line_count;
    size_t keep = dxf_value_keep(g.code);
    if (!dxf_next_line(line, keep)) return dxf_unexpected_end(g);
    dxf_set_value(g, line, keep);
    return dxf_result(g);
}

// The value of a group taken by the short path that the short path does not convert itself:
// the line of n bytes at v (whole in the buffer) kept and converted as the general path does.
[[gnu::noinline]] int16_t dxf_read_value(dxf_group& g, const char* v, size_t n) {
    size_t keep = dxf_value_keep(g.code);
    dxf_line line{v, n < keep ? n : keep, static_cast<long>(n)};
    dxf_set_value(g, line, keep);
    return dxf_result(g);
}

// The code lines taken so far, by a hash of their three bytes: a file uses a few dozen codes,
// and a line met again is known by one comparison. A slot holds the bytes of a "%3d" line and
// its code (no three bytes are all ones: an empty slot matches nothing).
struct dxf_code_seen {
    uint32_t line = 0xFFFFFFFFu;
    int16_t code = 0;
};
constexpr int dxf_code_seen_bits = 9;
dxf_code_seen dxf_codes_seen[1 << dxf_code_seen_bits];

// dxf_code3 for the three bytes at s (eight can be read), through the lines taken before.
[[gnu::always_inline]] inline bool dxf_code_line(const char* s, int16_t& code) {
    uint32_t w = static_cast<uint32_t>(dxf_load8(s)) & 0xFFFFFFu;
    dxf_code_seen& seen = dxf_codes_seen[(w * 0x9E3779B1u) >> (32 - dxf_code_seen_bits)];
    if (seen.line == w) {
        code = seen.code;
        return true;
    }
    if (!dxf_code3(s, code)) return false;
    seen = {w, code};
    return true;
}

// The next of the line feeds found ahead (window: the address of the 64 bytes that mask holds
// the line feeds of), the next 64 bytes looked at when none is left; false when fewer remain.
[[gnu::always_inline]] inline bool dxf_next_lf(const dxf_input& d, uintptr_t& window,
                                               uint64_t& mask, const char*& lf) {
    while (mask == 0) {
        const char* at = reinterpret_cast<const char*>(window + 64);
        if (d.buf.data() + d.len - at < 64) return false;
        mask = dxf_lf_bits(at);
        window += 64;
    }
    lf = reinterpret_cast<const char*>(window + static_cast<unsigned>(__builtin_ctzll(mask)));
    mask &= mask - 1;
    return true;
}
}  // namespace

int16_t dxf_read_group(dxf_group& g, FILE* in) {
    if (dxf.pushed) return dxf_read_pushed(g);
    dxf_input& d = dxf.input;
    // A stream other than the buffered one, or one closed since, goes the general way (after
    // a reset or a close no bytes are buffered, so a null stream never gets here either).
    if (std::endian::native != std::endian::little || in != d.stream ||
        dos_stream_closes() != d.closes)
        return dxf_read_group_general(g, in);
    // The short path, for the group as nearly every DXF line pair holds it: both line feeds
    // among those found ahead and a "%3d" code. Until the group is taken here nothing of the
    // input is changed, and any other group goes the general way. Its value is converted
    // here when it is a string of 15 bytes or less or a "%.6f" number, by dxf_read_value
    // else; every call on the way out is the last thing done, so that the way through needs
    // no saved registers.
    uintptr_t window = reinterpret_cast<uintptr_t>(d.buf.data()) + d.scan - 64;
    uint64_t mask = d.lf_mask;
    const char* t = d.buf.data() + d.pos;
    const char* lf1;
    if (!dxf_next_lf(d, window, mask, lf1)) return dxf_read_group_general(g, in);
    // The code line: three bytes, or four with the CR of CR LF (a CR before that one is no
    // digit, so such a line is left to the general path).
    size_t n1 = static_cast<size_t>(lf1 - t);
    int16_t code;
    if (!(n1 == 3 || (n1 == 4 && t[3] == '\r')) || !dxf_code_line(t, code))
        return dxf_read_group_general(g, in);
    const char* lf2;
    if (!dxf_next_lf(d, window, mask, lf2)) return dxf_read_group_general(g, in);
    // The group is taken: the input moves on past it.
    const char* base = d.buf.data();
    d.pos = static_cast<size_t>(lf2 + 1 - base);
    d.scan = window + 64 - reinterpret_cast<uintptr_t>(base);
    d.lf_mask = mask;
    dxf.line_count += 2;
    g.code = code;
    const char* v = lf1 + 1;
    size_t n = dxf_line_length(d, v, static_cast<size_t>(lf2 - v));
    if (code < 10) {
        if (n >= 16 || n >= static_cast<size_t>(dxf.value_max)) return dxf_read_value(g, v, n);
        g.length = static_cast<uint16_t>(dxf_put_short_value(g.value, v, n));
        // Only a code-0 group marks an end, and only a value starting with 'E'.
        if (code != 0) return code;
        return g.value[0] == 'E' ? dxf_result(g) : 0;
    }
    if (code < 60 && dxf_fixed6(v, n, g.real)) return code;
    return dxf_read_value(g, v, n);
}

bool dxf_peek_line(FILE* in, char* dst, int size) {
    if (!in || size <= 0) return false;
    dxf_input_bind(in);
    dxf_input& d = dxf.input;
    size_t want = static_cast<size_t>(size - 1);
    // Enough bytes for the look: the whole line or want of them.
    while (d.len - d.pos < want && !std::memchr(d.buf.data() + d.pos, '\n', d.len - d.pos) &&
           dxf_input_fill()) {}
    if (d.len == d.pos) return false;
    const char* p = d.buf.data() + d.pos;
    size_t avail = d.len - d.pos;
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', avail));
    size_t n = lf ? static_cast<size_t>(lf - p) + 1 : avail;
    if (n > want) n = want;
    std::memcpy(dst, p, n);
    dst[n] = '\0';
    return true;
}

bool dxf_rest_is_blank(FILE* in) {
    if (dxf.pushed || !in) return false;
    dxf_input_bind(in);
    dxf_input& d = dxf.input;
    for (size_t i = d.pos;; ++i) {
        if (i == d.len) {
            // The blanks seen stay unread; a buffer full of them is more than a file's end.
            size_t seen = i - d.pos;
            if (!dxf_input_fill()) return d.end;
            i = d.pos + seen;
        }
        char c = d.buf[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
}

void urcgval(const dxf_group& g) {
    if (dxf.pushed) {
        std::string m13 = dat_prog_msg(13);
        dat_rep_report(2, "urcgval", m13.c_str());
        return;
    }
    dxf.pushed = true;
    if (!dxf_copy_short_group(dxf.saved, g)) dxf_copy_group(dxf.saved, g);
}
