// BLOCKS section: one symbol file per block, the block map and its DOS-safe names, INSERT.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "convert/cvm.h"
#include "data/dat_hooks.h"
#include "data/elem_fields.h"
#include "data/math.h"
#include "import/imp_read.h"
#include "import/imp_ui.h"
#include "platform/dos_file.h"

namespace {

constexpr size_t ent_stem_max = 8;

// Characters that DOS allows in a file name: letters and digits, the code page's letters
// and signs (80h and above), and a few signs.
bool ent_dos_char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80 ||
           std::strchr("_-$#&@!%(){}^~'`", c) != nullptr;
}

// Upper case, characters DOS does not allow (dots, slashes, blanks, '*', control codes)
// become '_', cut to max.
std::string ent_dos_safe(const std::string& s, size_t max) {
    std::string out;
    for (unsigned char c : s) {
        if (out.size() >= max) break;
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
        out.push_back(ent_dos_char(c) && c != 0 ? static_cast<char>(c) : '_');
    }
    return out;
}

std::string ent_upper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return u;
}

// A symbol file of a device name would write to the device instead of a file.
bool ent_is_device_stem(const std::string& stem) { return dos_is_device((stem + ".SYB").c_str()); }

// True when the symbol file of the stem is the drawing this run writes (a symbol target in the
// symbol directory): a block must never replace it.
bool ent_is_target(const std::string& stem) {
    if (cvm.current_target.empty()) return false;
    // Most candidates differ from the drawing's name in the last part of the path: that part,
    // as the full path gives it, is compared first.
    if (ent.target_of != cvm.current_target) {
        const std::string& t = cvm.current_target;
        size_t end = t.find_last_not_of('.');
        ent.target_last = t.find_first_of("\\/:") == std::string::npos && end != std::string::npos
                              ? ent_upper(t.substr(0, end + 1))
                              : std::string();
        ent.target_of = t;
    }
    bool plain = !ent.target_last.empty();
    for (char c : stem)
        if (c == '\\' || c == '/' || c == ':' || c == '.') plain = false;
    if (plain && (ent.target_last.size() != stem.size() + 4 ||
                  ent.target_last.compare(stem.size(), 4, ".SYB") != 0 ||
                  ent.target_last.compare(0, stem.size(), ent_upper(stem)) != 0))
        return false;
    std::string sym, target;
    if (dos_full_path((cvm.symbol_dir + stem + ".SYB").c_str(), sym) != 0) return false;
    if (dos_full_path((cvm.target_dir + cvm.current_target).c_str(), target) != 0) return false;
    return sym == target;
}

bool ent_anonymous(const std::string& block) { return block.empty() || block[0] == '*'; }

// The stem cut so that the decimal number fits behind it within eight characters.
std::string ent_numbered(const std::string& stem, int64_t n, int min_digits) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%0*lld", min_digits, static_cast<long long>(n));
    size_t d = std::strlen(digits);
    std::string s = stem.substr(0, d < ent_stem_max ? ent_stem_max - d : 0);
    return s + digits;
}

// A candidate is free when no entry has it, or it is this very block's; and no other block
// of an earlier drawing of the run has it.
bool ent_try_candidate(std::string& out, const std::string& block, const std::string& cand) {
    // Every candidate, the lettered and numbered forms too ("CO" + 'N', "COM" + 1), must
    // name a file, and not the drawing being written.
    if (ent_is_device_stem(cand) || ent_is_target(cand)) return false;
    // Blocks without a name are not the same block: each keeps a file of its own.
    bool unnamed = block.empty();
    auto owner = ent_run.symbol_owner.find(ent_upper(cand));
    if (owner != ent_run.symbol_owner.end() && (unnamed || owner->second != block)) return false;
    const ent_block_node* n = ent_block_map_find_file(cand);
    if (!n) {
        ent_block_map_add(block.c_str(), cand.c_str());
        out = cand;
        return true;
    }
    if (!unnamed && n->block == block) {
        out = cand;
        return true;
    }
    return false;
}

}  // namespace

void ent_block_map_add(const char* block, const char* file) {
    if (!block && !file) {
        ent_block_map_free();
        ent.map_can_grow = true;
        return;
    }
    if (!ent.map_can_grow) return;
    size_t at = ent.block_map.size();
    ent.block_map.push_back({block ? block : "", file ? file : ""});
    // The indexes keep the first entry of a name, as a walk from the first entry finds it.
    ent.map_by_block.emplace(ent.block_map.back().block, at);
    ent.map_by_file.emplace(ent_upper(ent.block_map.back().file), at);
    ent_run.symbol_owner.emplace(ent_upper(ent.block_map.back().file), ent.block_map.back().block);
}

const ent_block_node* ent_block_map_find_block(const std::string& block) {
    auto it = ent.map_by_block.find(block);
    return it == ent.map_by_block.end() ? nullptr : &ent.block_map[it->second];
}

const ent_block_node* ent_block_map_find_file(const std::string& file) {
    auto it = ent.map_by_file.find(ent_upper(file));
    return it == ent.map_by_file.end() ? nullptr : &ent.block_map[it->second];
}

void ent_block_map_free() {
    ent.block_map = {};
    ent.map_by_block = {};
    ent.map_by_file = {};
    ent.map_next_number = {};
    ent.map_can_grow = false;
}

std::string ent_symbol_stem(const std::string& block) {
    std::string stem;
    if (ent_anonymous(block)) {
        std::string base = ent_dos_safe(imp.output_base, 5);
        stem = ent_numbered(base, ent_run.anon_count, 3);
        if (ent_run.anon_count < INT32_MAX) ++ent_run.anon_count;
    } else {
        // The name's characters in the drawings' code page: "TÜR" of a UTF-8 file is the
        // symbol file TÜR.SYB, as the export of that symbol writes its block name.
        stem = ent_dos_safe(imp_text(block.c_str()), ent_stem_max);
    }
    // A device name would send the symbol to a device instead of a file.
    if (ent_is_device_stem(stem)) stem += '_';
    return stem;
}

void ent_symbol_name(std::string& out, const std::string& block) {
    // A block without a name is no earlier block's, and no INSERT names it.
    const ent_block_node* known = block.empty() ? nullptr : ent_block_map_find_block(block);
    if (known) {
        out = known->file;
        return;
    }
    std::string cand = ent_symbol_stem(block);
    if (ent_try_candidate(out, block, cand)) return;
    std::string head = cand.substr(0, 7);
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (ent_try_candidate(out, block, head + letter)) return;
    // All lettered forms taken: a number behind a shorter stem, counting on from where the
    // last block of this stem stopped.
    int64_t& n = ent.map_next_number[cand];
    for (n = n < 1 ? 1 : n; n <= INT32_MAX; ++n)
        if (ent_try_candidate(out, block, ent_numbered(cand, n, 1))) return;
    out = cand;
}

void ent_block_progress(const std::string& name) {
    if (ent.block_count < INT32_MAX) ++ent.block_count;
    imp_ui_block_line(name);
}

void ent_open_symbol_file(std::string& name) {
    std::string base;
    ent_symbol_name(base, name);
    std::string file = base + ".SYB";
    const std::string& dir = cvm.symbol_dir;
    std::string final_path = dir + file;
    // Written under a temporary name beside it (its own stem, so no longer than the final
    // name) and put in its place at ENDBLK, so that a block abandoned halfway leaves the
    // earlier symbol of that name as it was. Created exclusively, never through a link.
    std::string temp;
    FILE* f = dos_open_temp(final_path.c_str(), "wb", temp);
    elem.elem_old_format = false;
    elem.pic_read_handle = f;
    if (!f) {
        const int16_t e = dat_open_error();
        dat_rep_error(0, e, final_path.c_str());
        dat_rep_error(2, e, final_path.c_str());
    }
    elem.pic_write_handle = f;
    ent.symbol_open = true;
    ent.symbol_file = f;
    ent.symbol_temp = temp;
    ent.symbol_final = final_path;
    name = file;
}

void ent_close_symbol() {
    if (!ent.symbol_open) return;
    ent.symbol_open = false;
    // Closed by the record module, which forgets it and what it staged for it; the unfinished
    // symbol is deleted below, so the close's result does not matter.
    if (ent.symbol_file && elem.pic_write_handle == ent.symbol_file)
        (void)elem_close_file(ent.symbol_file);
    ent.symbol_file = nullptr;
    if (!ent.symbol_temp.empty()) dos_delete(ent.symbol_temp.c_str());
    elem.pic_write_handle = ent.saved_write_handle;
    ent.saved_write_handle = nullptr;
}

// The symbol file is complete: it takes its name, replacing an earlier one.
static void ent_commit_symbol() {
    ent.symbol_open = false;
    ent.symbol_file = nullptr;
    // One step: a failing commit leaves the earlier symbol file as it was.
    if (dos_replace(ent.symbol_temp.c_str(), ent.symbol_final.c_str()) != 0) {
        dos_delete(ent.symbol_temp.c_str());
        elem.pic_write_handle = ent.saved_write_handle;
        dat_rep_error(2, 5, ent.symbol_final.c_str());
    }
}

int16_t ent_read_block() {
    std::string name;
    double bx = 0.0, by = 0.0;
    for (;;) {
        dxf_read_group(ent.group, imp_input());
        if (ent.group.code == 0) break;
        if (ent.group.code == 2)
            name = ent.group.value;
        else if (ent.group.code == 10)
            bx = ent.group.real - imp.origin_x;
        else if (ent.group.code == 20)
            by = ent.group.real - imp.origin_y;
    }
    urcgval(ent.group);
    if (!ent.map_can_grow) {
        ent_block_progress(name);
        return 0;
    }
    ent.saved_write_handle = elem.pic_write_handle;
    std::string file = name;
    ent_open_symbol_file(file);
    ent_block_progress(file);
    imp_ui_progress_reset(2);
    int16_t e = pic_write_version();
    if (e == 0) e = pic_write_base(bx, by);
    if (e != 0) dat_rep_error(2, e, ent.symbol_final.c_str());
    int16_t r = ent_read_entities();
    if (r == dxf_res_endsec) dat_rep_report(0, dat_prog_msg(73).c_str(), name.c_str());
    e = pic_write_end();
    if (e != 0) dat_rep_error(2, e, ent.symbol_final.c_str());
    ent_commit_symbol();
    imp_ui_progress_done();
    elem.pic_write_handle = ent.saved_write_handle;
    ent.saved_write_handle = nullptr;
    return r == dxf_res_endsec ? -3 : 0;
}

int16_t ent_read_blocks() {
    double ox = imp.origin_x, oy = imp.origin_y;
    imp.origin_x = imp.origin_y = 0.0;
    ent.in_blocks = 1;
    ent.block_count = 0;
    ent_block_map_add(nullptr, nullptr);
    for (;;) {
        int16_t r = dxf_read_group(ent.group, imp_input());
        if (r == dxf_res_endsec) break;
        if (ent.group.code == 0 && std::strcmp(ent.group.value, "BLOCK") == 0)
            if (ent_read_block() == -3) break;  // a block without ENDBLK ended with its section
    }
    imp.origin_x = ox;
    imp.origin_y = oy;
    ent.in_blocks = 0;
    return -3;
}

void ent_insert() {
    ent_begin_record('A');
    elem_record& s0 = ent_slot();
    s0.put_double(elem_insert_scale_x, 1.0);
    s0.put_double(elem_insert_scale_y, 1.0);
    s0.put_double(elem_insert_rotation, 0.0);
    s0.put_byte(elem_insert_long_marker, 0);
    std::string name;
    double x = 0, y = 0, sx = 1.0, sy = 1.0, rot = 0.0;
    for (int16_t code; (code = ent_next_group()) != 0;) {
        const dxf_group& g = ent.group;
        switch (code) {
        case 2: name = g.value; break;
        case 10: x = g.real; break;
        case 20: y = g.real; break;
        case 41: sx = g.real; break;
        case 42: sy = g.real; break;
        case 50: rot = g.real; break;
        case 44: ent.array.col_spacing = g.real; break;
        case 45: ent.array.row_spacing = g.real; break;
        case 70: ent.array.columns = g.integer; break;
        case 71: ent.array.rows = g.integer; break;
        default: break;
        }
    }
    urcgval(ent.group);
    if (ent.no_record) {
        ent.array = {};
        return;
    }
    std::string file;
    ent_symbol_name(file, name);
    elem_record& s = ent_slot();
    s.put_point(elem_insert_at, x - imp.origin_x, y - imp.origin_y);
    s.put_double(elem_insert_rotation, rot);
    // The rows and columns of a rotated insert turn with it (rows along its y axis).
    if (std::isfinite(rot) && (ent.array.columns > 1 || ent.array.rows > 1))
        math_sincos_deg(rot, &ent.array.sin_r, &ent.array.cos_r);
    s.put_double(elem_insert_scale_y, sy);
    s.put_double(elem_insert_scale_x, sx);
    s.set_insert_name(file);
    ++ent.slot_index;
}
