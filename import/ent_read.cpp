// Entity reading: the entity table, the common groups, the slot store, its flush and REPEAT.
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "data/dat_hooks.h"
#include "data/dxf_bytes.h"
#include "data/elem_fields.h"
#include "data/fmt_checked.h"
#include "data/math.h"
#include "import/imp_read.h"
#include "import/imp_ui.h"

static void ent_skip_counted();

namespace {

struct ent_table_entry {
    const char* name;
    void (*handler)();
};

// The entities the import converts, found by the name's length and letters.
constexpr ent_table_entry ent_entity_table[] = {
    {"POLYLINE", pl_polyline},    {"LINE", ent_line},           {"POINT", ent_point},
    {"CIRCLE", ent_circle_arc},   {"ARC", ent_circle_arc},      {"TRACE", ent_trace},
    {"SOLID", ent_solid},         {"REPEAT", ent_repeat},       {"ENDREP", ent_endrep},
    {"TEXT", ent_text},           {"SHAPE", ent_skip_counted},  {"INSERT", ent_insert},
    {"ATTDEF", ent_skip_counted}, {"ATTRIB", ent_skip_counted}, {"VERTEX", pl_vertex},
    {"SEQEND", pl_seqend},        {"3DFACE", ent_3dface},       {"3DLINE", ent_line},
};

// The first eight bytes of each name, the first one lowest, zeros after its end.
constexpr size_t ent_entity_count = sizeof ent_entity_table / sizeof ent_entity_table[0];
constexpr std::array<uint64_t, ent_entity_count> ent_entity_keys = [] {
    std::array<uint64_t, ent_entity_count> keys{};
    for (size_t e = 0; e < ent_entity_count; ++e)
        for (int i = 0; i < 8 && ent_entity_table[e].name[i] != '\0'; ++i)
            keys[e] |= static_cast<uint64_t>(static_cast<uint8_t>(ent_entity_table[e].name[i]))
                       << (8 * i);
    return keys;
}();

// The table entry of the entity name of a group (its value and length), null for a name the
// import does not convert: one comparison after a switch on the length and the first letter.
const ent_table_entry* ent_find_entity(const dxf_group& g) {
    const char* name = g.value;
    size_t n = g.length;
    int i = -1;
    switch (n) {
    case 3: i = 4; break;                       // ARC
    case 4: i = name[0] == 'L' ? 1 : 9; break;  // LINE, TEXT
    case 5:
        switch (name[0]) {
        case 'P': i = 2; break;                        // POINT
        case 'T': i = 5; break;                        // TRACE
        case 'S': i = name[1] == 'O' ? 6 : 10; break;  // SOLID, SHAPE
        default: break;
        }
        break;
    case 6:
        switch (name[0]) {
        case 'C': i = 3; break;                         // CIRCLE
        case 'R': i = 7; break;                         // REPEAT
        case 'E': i = 8; break;                         // ENDREP
        case 'I': i = 11; break;                        // INSERT
        case 'A': i = name[4] == 'E' ? 12 : 13; break;  // ATTDEF, ATTRIB
        case 'V': i = 14; break;                        // VERTEX
        case 'S': i = 15; break;                        // SEQEND
        case '3': i = name[2] == 'F' ? 16 : 17; break;  // 3DFACE, 3DLINE
        default: break;
        }
        break;
    case 8: i = 0; break;  // POLYLINE
    default: break;
    }
    if (i < 0) return nullptr;
    const ent_table_entry& e = ent_entity_table[i];
    if constexpr (std::endian::native == std::endian::little) {
        // The value field is far longer than eight bytes; those after the name are masked off.
        uint64_t w;
        std::memcpy(&w, name, 8);
        if (n < 8) w &= (uint64_t(1) << (8 * n)) - 1;
        if (w != ent_entity_keys[static_cast<size_t>(i)]) return nullptr;
    } else if (std::memcmp(name, e.name, n) != 0) {
        return nullptr;
    }
    return &e;
}

// The first eight bytes of a layer name of n bytes at p, zeros after its end; eight bytes at
// p can be read.
uint64_t ent_layer_key(const char* p, size_t n) {
    uint64_t w = dxf_load8(p);
    if (n >= 8) return w;
    if constexpr (std::endian::native == std::endian::little)
        return w & ((uint64_t(1) << (8 * n)) - 1);
    w = 0;
    std::memcpy(&w, p, n);
    return w;
}

// The hash slot a layer name starts its probe at.
size_t ent_layer_hash(uint64_t key, size_t n) {
    static_assert(tbl_layer_hash_slots == 256);
    return static_cast<size_t>(((key ^ n) * 0x9E3779B97F4A7C15ULL) >> 56);
}

// The bytes after the first eight of a name of n bytes at p are those of the slot's name
// (apart: names that long are rare, and the call would make every look-up save registers).
[[gnu::noinline]] bool ent_layer_tail_is(const tbl_layer_slot& s, const char* p, size_t n) {
    return std::memcmp(tbl.layers[s.index].name.data() + 8, p + 8, n - 8) == 0;
}

// The slot s holds the name of n bytes at p whose key is given.
bool ent_layer_slot_is(const tbl_layer_slot& s, uint64_t key, const char* p, size_t n) {
    if (s.key != key || s.length != n) return false;
    return n <= 8 || ent_layer_tail_is(s, p, n);
}

// The hash of the layer names: each name's first entry.
[[gnu::noinline, gnu::cold]] void ent_layer_hash_build() {
    std::memset(static_cast<void*>(tbl.layer_of), 0, sizeof tbl.layer_of);
    for (int16_t k = 1; k <= tbl.layer_count; ++k) {
        const std::string& l = tbl.layers[k].name;
        char head[8] = {};
        std::memcpy(head, l.data(), l.size() < 8 ? l.size() : 8);
        uint64_t key = ent_layer_key(head, l.size());
        size_t i = ent_layer_hash(key, l.size());
        while (tbl.layer_of[i].index != 0 &&
               !ent_layer_slot_is(tbl.layer_of[i], key, l.data(), l.size()))
            i = (i + 1) & (tbl_layer_hash_slots - 1);
        if (tbl.layer_of[i].index == 0) tbl.layer_of[i] = {key, static_cast<uint32_t>(l.size()), k};
    }
    tbl.layer_of_ready = true;
}

// ent_layer_entry's probe from slot i on.
[[gnu::noinline]] int16_t ent_layer_probe(uint64_t key, const char* name, size_t n, size_t i) {
    for (;; i = (i + 1) & (tbl_layer_hash_slots - 1)) {
        const tbl_layer_slot& s = tbl.layer_of[i];
        if (s.index == 0) return 0;
        if (ent_layer_slot_is(s, key, name, n)) return s.index;
    }
}

// The first entry of a layer name (eight bytes at name can be read), or 0 for a name the
// table lacks. A name of eight bytes or less in its first slot is found here, the others by
// the probe (a free slot, key 0 and length 0, is met by the empty name only, and gives 0).
int16_t ent_layer_entry(const char* name, size_t n) {
    if (!tbl.layer_of_ready) ent_layer_hash_build();
    uint64_t key = ent_layer_key(name, n);
    size_t i = ent_layer_hash(key, n);
    const tbl_layer_slot& s = tbl.layer_of[i];
    if (n <= 8 && s.key == key && s.length == n) return s.index;
    return ent_layer_probe(key, name, n, i);
}

// Layer entry of a name: its first entry, 1 for a name the table lacks, -2 for a frozen layer.
int16_t ent_layer_find(const char* name, size_t n) {
    int16_t k = ent_layer_entry(name, n);
    if (k == 0) return 1;
    return tbl.layers[k].frozen ? -2 : k;
}

}  // namespace

elem_record& ent_slot_grow(int32_t i) {
    ent.slots.resize(static_cast<size_t>(i) + 16);
    return ent.slots[static_cast<size_t>(i)];
}

void ent_begin_record(char type) {
    elem_record& s = ent_slot();
    int16_t chain = s.chain(), colour = s.colour(), layer = s.layer();
    s.clear();
    s.set_chain(chain);
    s.set_colour(colour);
    s.set_layer(layer);
    s.set_type(type);
}

int16_t ent_layer_ltype(int16_t layer) {
    if (layer < 1 || layer >= tbl_layer_slots) return 0;
    return tbl.layers[layer].line_type;
}

int16_t ent_set_layer(const char* name, size_t n) {
    int16_t k = ent_layer_find(name, n);
    if (k == -2) return 1;
    elem_record& s = ent_slot();
    s.set_layer(k);
    s.set_colour(tbl.layers[k].colour);
    s.set_chain(0);
    // A colour given before the layer is the entity's all the same.
    if (ent.colour_seen) ent_set_colour(ent.colour_given);
    return 0;
}

void ent_set_colour(int16_t colour) {
    elem_record& s = ent_slot();
    int16_t layer = s.layer();
    int16_t own = layer >= 1 && layer < tbl_layer_slots ? tbl.layers[layer].colour : 7;
    // BYLAYER is the layer's colour, as if the entity gave none; so is BYBLOCK outside a
    // block, where no INSERT lends it a colour. Inside a block, 0 stays BYBLOCK.
    if (colour == 256 || (colour == 0 && !ent.in_blocks))
        colour = own;
    else if (colour > 0 && own < 0)
        colour = static_cast<int16_t>(-colour);  // on a switched-off layer: kept switched off
    s.set_colour(colour);
}

void ent_elevation(double) {}

int16_t ent_saturate16(double v) {
    if (std::isnan(v)) return 0;
    // A product that lies a rounding error below a whole number is that number: 1.001 read
    // from a DXF file and times 1000 gives 1000.9999999999999, which is 1001 thousandths.
    double r = std::round(v);
    double t = std::fabs(v - r) < ent_whole_tolerance ? r : std::trunc(v);
    if (t > 32767.0) return 32767;
    if (t < -32768.0) return -32768;
    return static_cast<int16_t>(t);
}

int16_t ent_to_thousandths(double v) {
    // A width is never negative; NaN and negatives give a thin line.
    int16_t w = ent_saturate16(v * 1000.0);
    return w < 0 ? 0 : w;
}

// The fresh state of the slot an entity writes first: no stale fields, and the layer an
// entity without group 8 lies on ("0", as DXF has it).
static void ent_begin_entity(const char* name) {
    ent.no_record = 0;
    ent.dropped = false;
    ent.layer_seen = false;
    ent.colour_seen = false;
    ent.entity_name = name;
    elem_record& s = ent_slot();
    s.clear();
    if (tbl.zero_index == 0) {
        static const char zero[8] = "0";
        int16_t k = ent_layer_entry(zero, 1);
        tbl.zero_index = k == 0 ? 1 : k;
        tbl.zero_frozen = k != 0 && tbl.layers[k].frozen;
    }
    int16_t k = tbl.zero_index;
    ent.default_frozen = tbl.zero_frozen;
    s.set_layer(k);
    s.set_colour(tbl.layers[k].colour);
}

// Reads the rest of an entity on a frozen layer; the code-0 group that ends it stays in
// ent_group for its handler to push back (once).
static void ent_drop_rest() {
    ent.dropped = true;
    ent.no_record = 1;
    while (dxf_read_group(ent.group, imp_input()), ent.group.code != 0) {}
}

// Group 8: the entity's layer; true when the layer is frozen and the entity was read over.
[[gnu::noinline]] static bool ent_common_layer() {
    ent.layer_seen = true;
    if (ent_set_layer(ent.group.value, ent.group.length) == 1) {
        ent_drop_rest();
        return true;
    }
    return false;
}

// Group 6: the entity's own line type.
[[gnu::noinline]] static bool ent_common_ltype() {
    ent.entity_ltype = ent_ltype_find(ent.group.value);
    return false;
}

// Each group is handed on as the last step of its case, so that the common ones need no
// saved registers here.
[[gnu::noinline]] bool ent_common_group() {
    switch (ent.group.code) {
    case 0:
        if (!ent.layer_seen && ent.default_frozen && !ent.dropped) {
            ent.dropped = true;
            ent.no_record = 1;
        }
        return true;
    case 8: return ent_common_layer();
    case 6: return ent_common_ltype();
    case 38: ent_elevation(ent.group.real); return false;
    case 62:
        ent.colour_seen = true;
        ent.colour_given = ent.group.integer;
        ent_set_colour(ent.group.integer);
        return false;
    default: return false;
    }
}

void ent_skip() {
    while (ent_next_group() != 0) {}
    urcgval(ent.group);
    ent.no_record = 1;
}

void ent_offset(elem_record& r, double dx, double dy) {
    // A value the sum leaves as it was is not stored again: records without an array are
    // written right after this, and a store that changes nothing only delays reading them.
    auto shift = [&](int off, double d) {
        double v = r.get_double(off), w = v + d;
        if (std::bit_cast<uint64_t>(w) != std::bit_cast<uint64_t>(v)) r.put_double(off, w);
    };
    auto move = [&](int off) {
        shift(off, dy);
        shift(off + 8, dx);
    };
    switch (r.type()) {
    case 'A': move(elem_insert_at); break;
    case 'D': move(elem_text_at); break;
    case 'K': move(elem_arc_centre); break;
    case 'O': move(elem_point_at); break;
    case 'L':
        move(elem_line_from);
        move(elem_line_to);
        break;
    case 'm':
        move(elem_fill_p0);
        move(elem_fill_p1);
        move(elem_fill_p2);
        break;
    default: break;
    }
}

void ent_flush() {
    int32_t n = ent.slot_index;
    int32_t cols = ent.array.columns < 1 ? 1 : ent.array.columns;
    int32_t rows = ent.array.rows < 1 ? 1 : ent.array.rows;
    int64_t total = static_cast<int64_t>(cols) * rows * n;
    bool array = static_cast<int64_t>(cols) * rows > 1;
    // An array of this size would write gigabytes, and so would many arrays of one file: the
    // records are written once.
    int16_t why = 0;
    if (total > ent_flush_limit)
        why = 70;
    else if (array && imp.array_records + total > ent_run.file_array_limit)
        why = 77;
    if (why != 0) {
        dat_rep_report(0,
                       fmt_checked(dat_prog_msg(71).c_str(), "ii", static_cast<int>(cols),
                                   static_cast<int>(rows))
                           .c_str(),
                       dat_prog_msg(why).c_str());
        cols = rows = 1;
    } else if (array) {
        imp.array_records += total;
    }
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            for (int32_t i = 0; i < n; ++i) {
                elem.rec = ent.slots[static_cast<size_t>(i)];
                if (ent.in_blocks) elem.rec.set_layer(0);
                double dx = c * ent.array.col_spacing, dy = r * ent.array.row_spacing;
                if (ent.array.sin_r != 0.0) math_rotate(ent.array.cos_r, ent.array.sin_r, &dx, &dy);
                ent_offset(elem.rec, dx, dy);
                int16_t e = elem_write();
                if (e != 0) dat_rep_error(2, e, ent.group.value);
                imp_ui_tick();
            }
    ent.array = {};
    ent.slot_index = 0;
}

void ent_repeat() {
    ent.collecting = 1;
    ent.array = {};
    ent.no_record = 1;
}

void ent_endrep() {
    ent.collecting = 0;
    // A REPEAT group is laid out along the drawing's axes, whatever an INSERT in it said.
    ent.array.sin_r = 0.0;
    ent.array.cos_r = 1.0;
    for (int16_t c; (c = ent_next_group()) != 0;) {
        switch (c) {
        case 40: ent.array.col_spacing = ent.group.real; break;
        case 41: ent.array.row_spacing = ent.group.real; break;
        case 70: ent.array.columns = ent.group.integer; break;
        case 71: ent.array.rows = ent.group.integer; break;
        default: break;
        }
    }
    urcgval(ent.group);
    if (ent.dropped) {
        // An ENDREP on a frozen layer still closes its group; the records go out once.
        ent.array = {};
        ent.no_record = 0;
    }
}

// A REPEAT left open when its section or block ends, or one that collects more than the
// store should hold: what was collected is written once.
static void ent_close_repeat(int16_t message) {
    if (!ent.collecting) return;
    ent.collecting = 0;
    dat_rep_report(0, dat_prog_msg(message).c_str(), dat_prog_msg(70).c_str());
    ent.array = {};
    if (ent.slot_index > 0) ent_flush();
}

// One more entity of a name the import does not convert, counted by its kind.
[[gnu::noinline]] static void ent_count_unknown(const dxf_group& g) {
    std::string_view name(g.value, g.length);
    auto& kinds = ent.unknown_kinds;
    if (kinds.size() >= ent_unknown_kinds_max) name = "...";
    for (auto& k : kinds)
        if (k.name == name) {
            ++k.count;
            return;
        }
    kinds.push_back({std::string(name), 1});
}

// Shapes and attributes have no record in a drawing: they are read over and named in the
// file's protocol line with the kinds the import does not know.
static void ent_skip_counted() {
    ent_count_unknown(ent.group);
    ent_skip();
}

int16_t ent_read_entities() {
    for (;;) {
        int16_t r = dxf_read_group(ent.group, imp_input());
        if (r == dxf_res_endsec || r == dxf_res_endblk) {
            ent_close_repeat(72);
            return r;
        }
        if (ent.group.code != 0) continue;
        const ent_table_entry* found = ent_find_entity(ent.group);
        ent_begin_entity(found ? found->name : "");
        if (found) {
            found->handler();
        } else {
            if (ent_run.unknown_count == 0) imp_ui_unknown_entity(ent.group.value);
            if (ent_run.unknown_count < std::numeric_limits<int32_t>::max())
                ++ent_run.unknown_count;
            ent_count_unknown(ent.group);
            ent_skip();
        }
        if (!ent.no_record && !ent.collecting)
            ent_flush();
        else if (ent.collecting && ent.slot_index >= ent_collect_limit)
            ent_close_repeat(75);
    }
}
