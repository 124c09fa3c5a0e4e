// TABLES section: line types classified into the drawing's six, layers with colour and state.
#include <cstring>

#include "import/imp_read.h"

void tbl_skip_to_entry() {
    dxf_group g;
    for (;;) {
        dxf_read_group(g, imp_input());
        if (g.code == 0) break;
    }
    urcgval(g);
}

void tbl_ltype_by_name(const char* name) {
    static constexpr struct {
        const char* name;
        int16_t type;
    } known[] = {
        {"DOT", 1}, {"HIDDEN", 2}, {"DASHED", 3}, {"DASHDOT", 4}, {"DIVIDE", 5},
    };
    int16_t t = -1;
    for (const auto& k : known)
        if (std::strcmp(name, k.name) == 0) t = k.type;
    tbl.ltypes[tbl.ltype_last].line_type = t;
}

int16_t tbl_classify_pattern(const char* desc) {
    bool s = false, drep = false, dsolo = false, urep = false, usolo = false, r = false;
    bool other = false;
    char prev = 0;
    for (const char* p = desc; *p; ++p) {
        // A doubled character marks the rest of the pattern as repeated strokes.
        if (p != desc && *p == prev) r = true;
        switch (*p) {
        case ' ': s = true; break;
        case '.': (r ? drep : dsolo) = true; break;
        case '_': (r ? urep : usolo) = true; break;
        default: other = true; break;
        }
        prev = *p;
    }
    if (other) return 0;
    if (drep && usolo) return 5;
    if (dsolo && usolo) return 4;
    if (urep && s) return 3;
    if (usolo && s) return 2;
    if (dsolo) return 1;
    return 0;
}

void tbl_ltype_by_pattern(const char* desc) {
    tbl_ltype& e = tbl.ltypes[tbl.ltype_last];
    if (*desc == 0 || e.line_type != -1) return;
    e.line_type = tbl_classify_pattern(desc);
}

// Reads one group of a table; false at the table's end (ENDTAB consumed) or at the end of
// the section, which is pushed back so that a table without ENDTAB ends with its section.
static bool tbl_next(dxf_group& g) {
    int16_t r = dxf_read_group(g, imp_input());
    if (r == dxf_res_endtab) return false;
    if (r == dxf_res_endsec) {
        urcgval(g);
        return false;
    }
    return true;
}

void tbl_read_ltype() {
    dxf_group g;
    tbl.ltype_last = -1;
    tbl_skip_to_entry();
    while (tbl_next(g)) {
        if (tbl.ltype_last >= tbl_ltype_slots - 1)
            continue;  // entries after the fifteenth are ignored
        if (g.code == 0) {
            ++tbl.ltype_last;
            tbl.ltypes[tbl.ltype_last] = {};
        } else if (tbl.ltype_last < 0) {
            continue;
        } else if (g.code == 2) {
            tbl.ltypes[tbl.ltype_last].name = g.value;
            tbl_ltype_by_name(g.value);
        } else if (g.code == 3) {
            tbl_ltype_by_pattern(g.value);
        } else if (g.code == 70 && (g.integer & 1)) {
            --tbl.ltype_last;
            tbl_skip_to_entry();
        }
    }
}

void tbl_read_layer() {
    dxf_group g;
    tbl.layer_count = 0;
    tbl.zero_index = 0;
    tbl.layer_of_ready = false;
    tbl_skip_to_entry();
    while (tbl_next(g)) {
        tbl.zero_index = 0;
        tbl.layer_of_ready = false;
        if (g.code == 0) {
            if (tbl.layer_count < tbl_layer_slots - 1) ++tbl.layer_count;
            // A 128th and later layer reuse entry 127, starting it afresh.
            tbl.layers[tbl.layer_count] = {};
            continue;
        }
        if (tbl.layer_count == 0) continue;
        tbl_layer& e = tbl.layers[tbl.layer_count];
        if (g.code == 2) {
            e.name = g.value;
        } else if (g.code == 6) {
            int16_t t = ent_ltype_find(g.value);
            e.line_type = t < 0 ? 0 : t;
        } else if (g.code == 62) {
            // A negative colour is a layer switched off (-1: colour 1 switched off), whose
            // entities are kept; only the flag freezes a layer.
            e.colour = g.integer;
        } else if (g.code == 70 && (g.integer & 1)) {
            e.frozen = true;
        }
    }
}

static void tbl_skip_table() {
    dxf_group g;
    while (tbl_next(g)) {}
}

void tbl_skip_style() { tbl_skip_table(); }
void tbl_skip_view() { tbl_skip_table(); }

int16_t tbl_read_tables() {
    dxf_group g;
    bool after_table = false;
    for (;;) {
        int16_t r = dxf_read_group(g, imp_input());
        if (r == dxf_res_endsec) return -3;
        // Only the name right after (0, TABLE) starts a table: an entry of another table
        // that happens to be called LAYER must not restart the layers.
        if (after_table && g.code == 2) {
            if (std::strcmp(g.value, "LTYPE") == 0)
                tbl_read_ltype();
            else if (std::strcmp(g.value, "LAYER") == 0)
                tbl_read_layer();
            else if (std::strcmp(g.value, "STYLE") == 0)
                tbl_skip_style();
            else if (std::strcmp(g.value, "VIEW") == 0)
                tbl_skip_view();
        }
        after_table = g.code == 0 && std::strcmp(g.value, "TABLE") == 0;
    }
}

int16_t ent_ltype_find(const char* name) {
    int16_t found = -2;
    for (int i = 0; i <= tbl.ltype_last && i < tbl_ltype_slots; ++i)
        if (tbl.ltypes[i].name == name) found = tbl.ltypes[i].line_type;
    // A line type that no rule classified is drawn continuous: the drawing knows no other.
    if (found == -1) found = 0;
    return found;
}
