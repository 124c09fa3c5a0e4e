// The shared record buffer: little-endian payload fields, texts, and the table of record kinds.
#include "data/elem.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {
bool elem_in_payload(int off, int n) { return off >= 0 && n >= 0 && off + n <= elem_payload_max; }

// The longest text a text record's kind holds, so a stored text without a terminator is
// cut where its kind ends and never runs on into the rest of the buffer.
int elem_text_field(char kind) {
    switch (kind) {
    case 'D': return elem_text_max_D;
    case 'd': return elem_text_max_d;
    default: return elem_text_field_c;
    }
}
}  // namespace

double elem_record::get_double(int off) const {
    if (!elem_in_payload(off, 8)) return 0.0;
    const uint8_t* p = payload() + off;
    uint64_t u = 0;
    // On a little-endian host the stored bytes are the value's own: one load, no byte loop
    // (the compiler keeps the loop as eight loads, and records are built per group).
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(&u, p, 8);
    else
        for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
    return std::bit_cast<double>(u);
}

void elem_record::put_double(int off, double v) {
    if (!elem_in_payload(off, 8)) return;
    uint64_t u = std::bit_cast<uint64_t>(v);
    uint8_t* p = payload() + off;
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(p, &u, 8);
    else
        for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int16_t elem_record::get_int16(int off) const {
    if (!elem_in_payload(off, 2)) return 0;
    const uint8_t* p = payload() + off;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

void elem_record::put_int16(int off, int16_t v) {
    if (!elem_in_payload(off, 2)) return;
    uint16_t u = static_cast<uint16_t>(v);
    uint8_t* p = payload() + off;
    p[0] = static_cast<uint8_t>(u & 0xFF);
    p[1] = static_cast<uint8_t>(u >> 8);
}

uint8_t elem_record::get_byte(int off) const {
    return elem_in_payload(off, 1) ? payload()[off] : 0;
}

void elem_record::put_byte(int off, uint8_t v) {
    if (elem_in_payload(off, 1)) payload()[off] = v;
}

std::string elem_record::get_text(int off, int field) const {
    if (off < 0 || off >= elem_payload_max || field <= 0) return {};
    if (off + field > elem_payload_max) field = elem_payload_max - off;
    const char* p = reinterpret_cast<const char*>(payload() + off);
    size_t n = 0;
    while (n < static_cast<size_t>(field) && p[n] != '\0') ++n;
    return std::string(p, n);
}

void elem_record::put_text(int off, std::string_view text, int field) {
    if (off < 0 || off >= elem_payload_max || field <= 0) return;
    if (off + field > elem_payload_max) field = elem_payload_max - off;
    uint8_t* p = payload() + off;
    size_t n =
        text.size() < static_cast<size_t>(field - 1) ? text.size() : static_cast<size_t>(field - 1);
    std::memcpy(p, text.data(), n);
    std::memset(p + n, 0, static_cast<size_t>(field) - n);
}

std::string elem_record::text() const {
    return get_text(elem_text_offset, elem_text_field(type()));
}

void elem_record::set_text(std::string_view t) {
    int field = type() == 'C' ? elem_text_field_c : elem_payload_max - elem_text_offset;
    put_text(elem_text_offset, t, field);
}

int16_t pic_elem_size(int16_t letter) {
    switch (letter) {
    case 'V': return 25;
    case 'Q':
    case 'X':
    case 'O': return 32;
    case 'E': return 16;
    case 'L':
    case 'K':
    case 'm':
    case 'M': return 64;
    case 'k': return 76;
    case 'N': return 48;
    case 'C': return 82;
    case 'D': return 130;
    case 'd':
    case 'z': return 66;
    case 'A': return 78;
    default: return 0;
    }
}

int elem_stored_length(const elem_record& r) {
    switch (r.type()) {
    case 'V': return 9;
    case 'Q':
    case 'X':
    case 'O': return 16;
    case 'L': return 36;
    case 'K': return 44;
    case 'k': return 60;
    case 'm':
    case 'M': return 48;
    case 'N': return 32;
    case 'C': return 66;
    case 'D':
    case 'd': {
        const uint8_t* p = r.payload() + elem_text_offset;
        int n = 0;
        while (n < elem_payload_max - elem_text_offset && p[n] != 0) ++n;
        return n + 33;
    }
    case 'A': return r.get_byte(elem_insert_long_marker) == 'K' ? 62 : 51;
    case 'E': return 0;
    default: return -1;
    }
}

bool elem_finite(const elem_record& r) {
    // Number of doubles from +0 of each kind (text records: point and size; 'k' up to its
    // rotation at +52; 'K' its radius at +36 after the two int16 fields).
    int count = 0;
    switch (r.type()) {
    case 'Q':
    case 'X':
    case 'O': count = 2; break;
    case 'L':
    case 'N': count = 4; break;
    case 'C':
    case 'D':
    case 'd': count = 3; break;
    case 'A': count = 5; break;
    case 'm':
    case 'M': count = 6; break;
    case 'K':
        return std::isfinite(r.get_double(0)) && std::isfinite(r.get_double(8)) &&
               std::isfinite(r.get_double(16)) && std::isfinite(r.get_double(24)) &&
               std::isfinite(r.get_double(36));
    case 'k':
        for (int off : {0, 8, 16, 24, 36, 44, 52})
            if (!std::isfinite(r.get_double(off))) return false;
        return true;
    default: break;
    }
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(r.get_double(8 * i))) return false;
    return true;
}
