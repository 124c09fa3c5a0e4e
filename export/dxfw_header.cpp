// HEADER section: the header template copied with the four drawing-size variables replaced.
#include <cstring>

#include "data/dat_hooks.h"
#include "data/dxf_text.h"
#include "export/dxfw.h"
#include "export/exp_env.h"
#include "platform/dos_file.h"

// Shared by the header and table writers. The sizes set by dxfw_set_size stay here until they are
// set again or the state is reset, so they must be in place before dxfw_header runs.
dxfw_state dxfw;

namespace {

dxf_group dxfw_real(int16_t code, double v) {
    dxf_group g;
    g.code = code;
    g.real = v;
    return g;
}

dxfw_header_var dxfw_var(const char* name, dxf_group a) {
    dxfw_header_var v;
    // The name array starts out zeroed and its last byte is not copied to, so the name stays
    // terminated.
    std::strncpy(v.name, name, sizeof v.name - 1);
    v.count = 1;
    v.groups[0] = a;
    return v;
}

dxfw_header_var dxfw_var(const char* name, dxf_group a, dxf_group b) {
    dxfw_header_var v = dxfw_var(name, a);
    v.count = 2;
    v.groups[1] = b;
    return v;
}

// The code page of the texts, whatever the template says: the writer converts every text to
// it. With a template, the template's own value groups of the variable are dropped.
void dxfw_code_page(FILE* tmpl) {
    FILE* out = dxfw_out();
    dxf_write_string("$DWGCODEPAGE", 9, out);
    dxf_write_string(dxf_export_code_page, 3, out);
    if (!tmpl) return;
    dxf_group g;
    for (;;) {
        dxf_read_group(g, tmpl);
        if (g.code == 9 || g.code == 0) break;
    }
    // The group that ended the search belongs to the next variable or to the section end, so it is
    // pushed back for the loop in dxfw_header.
    urcgval(g);
}

}  // namespace

std::array<dxfw_header_var, 4> dxfw_initial_header_vars() {
    return {
        dxfw_var("$EXTMAX", dxfw_real(10, 0.0), dxfw_real(20, 0.0)),
        dxfw_var("$LIMMAX", dxfw_real(10, 12.0), dxfw_real(20, 9.0)),
        dxfw_var("$VIEWCTR", dxfw_real(10, 7.118652), dxfw_real(20, 5.498943)),
        dxfw_var("$VIEWSIZE", dxfw_real(40, 10.997886)),
    };
}

// The extent is taken to start at the origin, so the view centre is half of it. A drawing of 24 by
// 18 gives the maxima (24,18), the centre (12,9) and the view height 18.
void dxfw_set_size(double x, double y) {
    auto& v = dxfw.dxfw_header_vars;
    v[dxfw_var_extmax].groups[0].real = x;
    v[dxfw_var_extmax].groups[1].real = y;
    v[dxfw_var_limmax].groups[0].real = x;
    v[dxfw_var_limmax].groups[1].real = y;
    v[dxfw_var_viewctr].groups[0].real = x / 2.0;
    v[dxfw_var_viewctr].groups[1].real = y / 2.0;
    v[dxfw_var_viewsize].groups[0].real = y;
}

int16_t dxfw_header_var_index(const char* value) {
    auto& vars = dxfw.dxfw_header_vars;
    for (int i = 0; i < static_cast<int>(vars.size()); ++i) {
        // A variable is replaced once per file; if its name comes up again, that group and its
        // values are copied from the template unchanged.
        if (vars[i].done) continue;
        if (std::strstr(value, vars[i].name)) {
            vars[i].done = 1;
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

void dxfw_header_var_write(FILE* tmpl, const dxf_group& read, int16_t index, int16_t* remaining) {
    // Once all four are written the count is 0, and dxfw_header stops searching for names.
    --*remaining;
    FILE* out = dxfw_out();
    dxf_write_group(read, out);
    const dxfw_header_var& v = dxfw.dxfw_header_vars[index];
    for (int i = 0; i < v.count; ++i) dxf_write_group(v.groups[i], out);
    // The template's own value groups of this variable are dropped.
    dxf_group g;
    // Skipping by group code rather than by a fixed count copes with however many values the
    // template has for the variable.
    for (;;) {
        dxf_read_group(g, tmpl);
        if (g.code == 9 || g.code == 0) break;
    }
    urcgval(g);
}

int16_t dxfw_header() {
    // The handle closes the template on every way out, a level-2 report inside included.
    dos_file tmpl(dxf_open_text(exp_program_dir(), "PVDXF.HDR", "rt"));
    if (!tmpl) return 1;
    int16_t remaining = 4;
    // The marks are left from the previous file; without this a second export would keep the
    // template's own sizes.
    for (auto& v : dxfw.dxfw_header_vars) v.done = 0;
    dxf_reset_reader();
    FILE* out = dxfw_out();
    dxf_group g;
    bool code_page_done = false;
    for (;;) {
        int16_t r = dxf_read_group(g, tmpl.get());
        if (r == dxf_res_endsec) break;
        if (g.code == 9 && !code_page_done && std::strcmp(g.value, "$DWGCODEPAGE") == 0) {
            dxfw_code_page(tmpl.get());
            code_page_done = true;
            // The new code page is already written and the group behind it pushed back, so g must
            // not be copied as well.
            continue;
        }
        int16_t index = -1;
        if (remaining > 0 && g.code == 9) index = dxfw_header_var_index(g.value);
        if (index >= 0)
            dxfw_header_var_write(tmpl.get(), g, index, &remaining);
        else
            dxf_write_group(g, out);
    }
    // A template without the variable gets it at the end of the section, before the section is
    // closed; the end group itself is not written here.
    if (!code_page_done) dxfw_code_page(nullptr);
    tmpl.close();
    return 0;
}
