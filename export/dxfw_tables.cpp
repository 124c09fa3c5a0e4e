// TABLES section: the built-in LTYPE, LAYER, STYLE and VIEW templates, completed per drawing.
#include <cstring>
#include <string>

#include "export/dxfw.h"
#include "export/scan.h"
#include "export/sty.h"

namespace {

// Builds the fixed table templates and writes the TABLES section from them. The builder appends
// groups in order to a template, and dxfw_initial_templates returns the four results by position.
// dxfw_tables then patches the layer and style templates with the drawing's data and writes each
// table as head, template entries, added entries and ENDTAB. It reads the layer results of the
// pre-scan and the font slots, so both must be set before it runs.
struct dxfw_template_builder {
    dxfw_table_template t;

    dxfw_template_builder(const char* name, int16_t count) {
        std::strncpy(t.name, name, sizeof t.name - 1);
        t.count = count;
    }
    // Resets the slot before use, so a group carries nothing over but its code and the one value
    // the caller then sets.
    dxf_group& next(int16_t code) {
        dxf_group& g = t.groups[t.group_count++];
        g = dxf_group{};
        g.code = code;
        return g;
    }
    void str(int16_t code, const std::string& v) {
        dxf_group& g = next(code);
        std::strncpy(g.value, v.c_str(), sizeof g.value - 1);
    }
    void real(int16_t code, double v) { next(code).real = v; }
    void integer(int16_t code, int16_t v) { next(code).integer = v; }
};

// The tail closes the pattern without a trailing blank: "__ " 14 times plus "__" gives 44
// characters.
std::string dxfw_repeat(const char* piece, int n, const char* tail) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s + tail;
}

// Group 2 has to come first, because dxfw_tables starts a new table entry at each group 2. The
// length is the sum of the dash sizes without their signs: for DASHDOT 0.5 + 0.25 + 0 + 0.25 =
// 1.0. Positive values are strokes, negative ones gaps and zero a dot.
void dxfw_ltype(dxfw_template_builder& b, const char* name, int16_t flags, const std::string& desc,
                double length, std::initializer_list<double> dashes) {
    b.str(2, name);
    b.integer(70, flags);
    b.str(3, desc);
    b.integer(72, 65);
    b.integer(73, static_cast<int16_t>(dashes.size()));
    b.real(40, length);
    for (double d : dashes) b.real(49, d);
}

// Writes a template group, or the group with a replaced string value.
void dxfw_put(const dxf_group& g, FILE* out, const char* value = nullptr) {
    if (value)
        dxf_write_string(value, g.code, out);
    else
        dxf_write_group(g, out);
}

}  // namespace

std::array<dxfw_table_template, 4> dxfw_initial_templates() {
    dxfw_template_builder lt("LTYPE", 1);
    dxfw_ltype(lt, "CONTINUOUS", 64, "Solid Line", 0.0, {});
    dxfw_ltype(lt, "DOT", 64, dxfw_repeat(". ", 22, ""), 0.25, {0.0, -0.25});
    dxfw_ltype(lt, "HIDDEN", 0, dxfw_repeat("_ ", 22, "_"), 0.375, {0.25, -0.125});
    dxfw_ltype(lt, "DASHDOT", 0, dxfw_repeat("__ . ", 9, "__"), 1.0, {0.5, -0.25, 0.0, -0.25});
    dxfw_ltype(lt, "DIVIDE", 0, dxfw_repeat("__ . . ", 6, "__"), 1.25,
               {0.5, -0.25, 0.0, -0.25, 0.0, -0.25});
    dxfw_ltype(lt, "DASHED", 0, dxfw_repeat("__ ", 14, "__"), 0.75, {0.5, -0.25});

    dxfw_template_builder la("LAYER", 1);
    la.str(2, "0");
    la.integer(70, 64);
    la.integer(62, 3);
    la.str(6, "CONTINUOUS");

    dxfw_template_builder st("STYLE", 1);
    st.str(2, "STANDARD");
    st.integer(70, 64);
    st.real(40, 0.0);
    st.real(41, 1.0);
    st.real(50, 0.0);
    st.integer(71, 0);
    st.real(42, 0.2);
    st.str(3, "TXT");

    dxfw_template_builder vw("VIEW", 0);
    // The order is a rule: dxfw_tables picks the layer and style templates by index and writes the
    // tables in this order.
    return {lt.t, la.t, st.t, vw.t};
}

void dxfw_table_head(const char* name, int16_t count) {
    FILE* out = dxfw_out();
    dxf_write_string("TABLE", 0, out);
    dxf_write_string(name, 2, out);
    dxf_write_int(count, 70, out);
}

void dxfw_tables() {
    FILE* out = dxfw_out();
    auto& tpl = dxfw.dxfw_templates;

    // Layer 1 of the drawing is the template's layer "0"; every other used layer adds one.
    int16_t layers = 1;
    // With drawing layers 1, 3 and 5 used, the count is 3. The test must match the one in the
    // writing loop below, or the head's count would differ from the entries.
    for (int k = 1; k < scan_layer_count; ++k)
        if (scan.layers[k].used) ++layers;
    dxfw_table_template& la = tpl[dxfw_tpl_layer];
    la.count = layers;
    for (int i = 0; i < la.group_count; ++i) {
        dxf_group& g = la.groups[i];
        // Negative when layer 1 is switched off.
        if (g.code == 62) g.integer = scan_layer_colour(scan.layers[0]);
        if (g.code == 6) {
            std::strncpy(g.value, scan.layers[0].ltype_name, sizeof g.value - 1);
            g.value[sizeof g.value - 1] = 0;
        }
    }
    // The 1 stands for STANDARD; empty slots are not counted, just as the loop below skips them.
    tpl[dxfw_tpl_style].count = static_cast<int16_t>(1 + sty_count());

    dxf_write_string("TABLES", 2, out);
    for (int t = 0; t < static_cast<int>(tpl.size()); ++t) {
        const dxfw_table_template& tt = tpl[t];
        dxfw_table_head(tt.name, tt.count);
        for (int i = 0; i < tt.group_count; ++i) {
            // Opens an entry at each name group, which is how one LTYPE template yields six
            // entries.
            if (tt.groups[i].code == 2) dxf_write_string(tt.name, 0, out);
            dxf_write_group(tt.groups[i], out);
        }
        if (t == dxfw_tpl_style) {
            for (int16_t k = 0; k < sty_slot_count; ++k) {
                const std::string& font = sty_get(k);
                if (font.empty()) continue;
                // The style name is the font number, not a running count: slots 0 and 2 set give
                // styles "1" and "3".
                std::string number = std::to_string(k + 1);
                dxf_write_string("STYLE", 0, out);
                for (int i = 0; i < tt.group_count; ++i) {
                    const dxf_group& g = tt.groups[i];
                    if (g.code == 2)
                        dxfw_put(g, out, number.c_str());
                    else if (g.code == 3)
                        dxfw_string(font, g.code);
                    else
                        dxfw_put(g, out);
                }
            }
        }
        if (t == dxfw_tpl_layer) {
            for (int k = 1; k < scan_layer_count; ++k) {
                const scan_layer& l = scan.layers[k];
                if (!l.used) continue;
                dxf_write_string("LAYER", 0, out);
                // Index k is drawing layer k + 1, so drawing layer 3 is written as "2".
                dxf_write_string(std::to_string(k).c_str(), 2, out);
                dxf_write_int(64, 70, out);
                dxf_write_int(scan_layer_colour(l), 62, out);
                dxf_write_string(l.ltype_name, 6, out);
            }
        }
        dxf_write_string("ENDTAB", 0, out);
    }
}
