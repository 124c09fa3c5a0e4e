// Pre-scan: which layers a drawing uses and how, its size, and the symbol files it needs.
#include "export/scan.h"

#include <algorithm>
#include <memory>
#include <new>

#include "convert/cvw.h"
#include "data/dat_hooks.h"
#include "data/elem_fields.h"
#include "data/fmt_checked.h"
#include "drivers/win.h"
#include "export/dxfw.h"
#include "export/exp_env.h"
#include "platform/dos_file.h"

scan_state scan;

const char* const scan_ltype_names[scan_ltype_count] = {
    "CONTINUOUS", "DOT", "HIDDEN", "DASHED", "DASHDOT", "DIVIDE",
};

namespace {

// Votes of one pass over the drawing, counted in 32 bits: a layer may hold far more than
// 32767 records.
struct scan_votes {
    int32_t ltype[scan_layer_count][scan_ltype_count];
    int32_t colour[scan_layer_count][scan_colour_count];
    // Records of a switched-off layer (negative colour) against the others.
    int32_t off[scan_layer_count], on[scan_layer_count];
};

// Index of the largest vote; the first of equal largest wins.
template <size_t N>
int scan_index_of_max(const int32_t (&v)[N]) {
    int best = 0;
    for (size_t i = 1; i < N; ++i)
        if (v[i] > v[best]) best = static_cast<int>(i);
    return best;
}

void scan_record_votes(scan_votes& votes, const elem_record& r) {
    int16_t layer = r.layer();
    // Only layers 1 to 128 have a table entry; records elsewhere keep their own groups.
    if (layer < 1 || layer > scan_layer_count) return;
    int k = layer - 1;
    int colour = r.colour();
    if (colour == 0) colour = 3;
    // A negative colour is the colour of a record on a switched-off layer.
    bool off = colour < 0;
    if (off) colour = -colour;
    if (colour >= 1 && colour <= scan_colour_count) {
        ++votes.colour[k][colour - 1];
        ++(off ? votes.off : votes.on)[k];
    }
    scan.layers[k].used = 1;
    char kind = r.type();
    if (kind == 'K' || kind == 'L' || kind == 'k') {
        int16_t lt = r.get_int16(elem_line_ltype);
        if (lt >= 0 && lt < scan_ltype_count) ++votes.ltype[k][lt];
    }
}

void scan_apply_votes(const scan_votes& votes) {
    for (int k = 0; k < scan_layer_count; ++k) {
        scan.layers[k].ltype_name = scan_ltype_names[scan_index_of_max(votes.ltype[k])];
        scan.layers[k].colour = static_cast<int16_t>(1 + scan_index_of_max(votes.colour[k]));
        scan.layers[k].off = votes.off[k] > votes.on[k];
    }
}

}  // namespace

const char* scan_ltype_name(int16_t type) {
    if (type < 0 || type >= scan_ltype_count) return scan_ltype_names[0];
    return scan_ltype_names[type];
}

namespace {

std::string scan_upper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return u;
}

void scan_clear_symbols() {
    scan.scan_symbol_list.clear();
    scan.scan_symbol_list.shrink_to_fit();
    scan.symbol_index = {};
    scan.symbol_uses = {};
    scan.current_symbol = -1;
}

}  // namespace

void scan_reset() {
    for (auto& l : scan.layers) l = scan_layer{};
    scan_clear_symbols();
    scan.symbol_count = 0;
    scan.pass = 0;
}

std::string scan_symbol_file(const std::string& name) {
    // A symbol name comes from the drawing: it must name a file inside the symbol directory,
    // and a device name would read from a device instead.
    if (name.find_first_of("\\/:") != std::string::npos) return {};
    std::string file = name + ".SYB";
    if (dos_is_device(file.c_str())) return {};
    return file;
}

int32_t scan_symbol_find(const std::string& name) {
    auto it = scan.symbol_index.find(scan_upper(name));
    return it == scan.symbol_index.end() ? -1 : it->second;
}

void scan_find_cycles() {
    size_t n = scan.scan_symbol_list.size();
    scan.symbol_uses.resize(n);
    for (auto& s : scan.scan_symbol_list) s.cycle_closing.clear();
    // 0 not yet walked, 1 on the walk's path, 2 done.
    std::vector<uint8_t> state(n, 0);
    struct frame {
        int32_t node;
        size_t next;
    };
    std::vector<frame> path;
    for (size_t root = 0; root < n; ++root) {
        if (state[root] != 0) continue;
        state[root] = 1;
        path.push_back({static_cast<int32_t>(root), 0});
        while (!path.empty()) {
            frame& f = path.back();
            const std::vector<int32_t>& uses = scan.symbol_uses[static_cast<size_t>(f.node)];
            if (f.next >= uses.size()) {
                state[static_cast<size_t>(f.node)] = 2;
                path.pop_back();
                continue;
            }
            int32_t w = uses[f.next++];
            if (state[static_cast<size_t>(w)] == 1) {
                scan.scan_symbol_list[static_cast<size_t>(f.node)].cycle_closing.push_back(w);
            } else if (state[static_cast<size_t>(w)] == 0) {
                state[static_cast<size_t>(w)] = 1;
                path.push_back({w, 0});
            }
        }
    }
    for (auto& s : scan.scan_symbol_list) {
        std::sort(s.cycle_closing.begin(), s.cycle_closing.end());
        s.cycle_closing.erase(std::unique(s.cycle_closing.begin(), s.cycle_closing.end()),
                              s.cycle_closing.end());
    }
}

bool scan_closes_cycle(int32_t owner, int32_t inserted) {
    if (owner < 0 || static_cast<size_t>(owner) >= scan.scan_symbol_list.size()) return false;
    const auto& c = scan.scan_symbol_list[static_cast<size_t>(owner)].cycle_closing;
    return std::binary_search(c.begin(), c.end(), inserted);
}

void scan_show_symbol(const char* name, int32_t number) {
    cvw_progress_show();
    win_raise(win_id_progress);
    int16_t row = 1, col = 1;
    win_where(&row, &col);
    win_goto(row, 10);
    std::string msg = exp_msg(14);
    std::string line = fmt_checked(msg.c_str(), "is", static_cast<int>(number), name);
    win_putln(exp_field_colour(), line.c_str());
}

void scan_symbol_ref() {
    const elem_record& r = elem.rec;
    std::string n = r.insert_name();
    int32_t index = scan_symbol_find(n);
    bool is_new = index < 0;
    try {
        if (is_new) {
            scan_symbol s;
            int size = pic_elem_size('A');
            std::copy(r.bytes, r.bytes + size, s.record.bytes);
            index = static_cast<int32_t>(scan.scan_symbol_list.size());
            scan.scan_symbol_list.push_back(s);
            scan.symbol_index.emplace(scan_upper(n), index);
        }
        if (scan.pass == 1 && scan.current_symbol >= 0) {
            if (scan.symbol_uses.size() <= static_cast<size_t>(scan.current_symbol))
                scan.symbol_uses.resize(static_cast<size_t>(scan.current_symbol) + 1);
            auto& uses = scan.symbol_uses[static_cast<size_t>(scan.current_symbol)];
            if (uses.empty() || uses.back() != index) uses.push_back(index);
        }
    } catch (const std::bad_alloc&) {
        std::string msg = exp_msg(28);
        dat_rep_error(2, 1, msg.c_str());
        return;
    }
    if (!is_new) return;
    ++scan.symbol_count;
    scan_show_symbol(n.c_str(), scan.symbol_count);
}

void scan_file(const char* dir, const char* name) {
    std::string path = std::string(dir) + name;
    // The vote tables are big for the stack of a small program; the drawing's pass owns them
    // (symbol files do not vote, and a drawing may use thousands).
    bool drawing = scan.pass == 0;
    std::unique_ptr<scan_votes> votes(drawing ? new scan_votes{} : nullptr);

    int16_t err = elem_read();
    if (err != 0 || elem.rec.type() != 'V') {
        if (err != 0)
            dat_rep_error(0, err, path.c_str());
        else
            dat_rep_error(0, 36, path.c_str());
        // The layer table still gets sound entries (colour 1, CONTINUOUS), never colour 0.
        if (drawing) scan_apply_votes(*votes);
        pic_close();  // a file that is no drawing is not left open
        return;
    }
    for (;;) {
        err = elem_read();
        if (err != 0) {
            dat_rep_error(0, err, path.c_str());
            break;
        }
        const elem_record& r = elem.rec;
        char kind = r.type();
        if (!elem_finite(r)) {
            // A damaged record is left out of the DXF file: it neither votes nor sets the
            // header's size, which would be written as "nan".
            dat_rep_error(0, 13, path.c_str());
            continue;
        }
        // The end record is one of the records read: it votes like any other.
        if (drawing) scan_record_votes(*votes, r);
        if (kind == 'E') break;
        if (kind == 'A') {
            scan_symbol_ref();
        } else if (kind == 'Q') {
            dxfw_set_size(r.get_x(elem_point_at), r.get_y(elem_point_at));
        }
    }
    if (drawing) scan_apply_votes(*votes);
}

int16_t scan_all() {
    cvm_show_scan_status();
    scan.symbol_count = 0;
    scan_clear_symbols();
    scan.pass = 0;
    scan_file(exp_source_dir(), exp_current_source());
    scan.pass = 1;
    // The list grows while it is walked: symbols used inside symbol files are appended.
    for (size_t i = 0; i < scan.scan_symbol_list.size(); ++i) {
        std::string n = scan.scan_symbol_list[i].name();
        std::string file = scan_symbol_file(n);
        if (file.empty() || pic_open(exp_symbol_dir(), file.c_str(), "rb") != 0) {
            if (file.empty()) file = n + ".SYB";
            dat_rep_error(2, 17, file.c_str());
            return 1;  // not reached: a level-2 report abandons the file
        }
        scan.current_symbol = static_cast<int32_t>(i);
        scan_file(exp_symbol_dir(), file.c_str());
        pic_close();
    }
    scan.current_symbol = -1;
    scan_find_cycles();
    return 1;
}
