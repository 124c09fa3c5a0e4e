// HEADER section: the drawing limits (origin and size record) and the fill mode.
#include <cctype>
#include <cmath>
#include <cstring>

#include "data/dat_hooks.h"
#include "import/imp_read.h"

bool imp_target_is_symbol() {
    // The extension decides, not letters anywhere in the name (PASSYBLE.PIC is a drawing).
    if (imp.output_ext.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(imp.output_ext[i])) != "SYB"[i]) return false;
    return true;
}

// The value of the next group as a real; a group of another kind gives 0. A code-0 group
// (a header cut short) is pushed back and ends the variable.
static bool hdr_next_real(double& v) {
    dxf_group g;
    dxf_read_group(g, imp_input());
    if (g.code == 0) {
        urcgval(g);
        return false;
    }
    v = (g.code >= 10 && g.code < 60 && std::isfinite(g.real)) ? g.real : 0.0;
    return true;
}

// Rewrites the drawing's first two records in place: 'V' and 'Q' (or 'X' for a symbol)
// have fixed lengths, so nothing behind them moves; writing then goes on at the end.
static void hdr_rewrite_size(double width, double height) {
    // The records written so far go to the file first (a failure closes it, and the drawing
    // then fails at its end record).
    FILE* f = elem.pic_write_handle;
    if (!f || elem_flush() != 0 || std::fseek(f, 0, SEEK_SET) != 0) return;
    pic_write_version();
    if (imp_target_is_symbol())
        pic_write_base(0.0, 0.0);
    else
        pic_write_size(width, height);
    // They go to the file's start before writing goes on at its end.
    if (elem.pic_write_handle && elem_flush() == 0) std::fseek(elem.pic_write_handle, 0, SEEK_END);
}

// The string value of the variable's next group of the given code (a code-0 group is pushed
// back and leaves the text as it was).
static void hdr_next_text(int16_t code, std::string& out) {
    dxf_group g;
    dxf_read_group(g, imp_input());
    if (g.code == 0)
        urcgval(g);
    else if (g.code == code)
        out = g.value;
}

int16_t hdr_read_header() {
    dxf_group g;
    for (;;) {
        int16_t r = dxf_read_group(g, imp_input());
        if (r == dxf_res_endsec) {
            // A code page this program cannot decode is said once; its letters become '?'.
            if (imp.text_decoder.coding == dxf_text_coding::unknown)
                dat_rep_report(0, dat_prog_msg(80).c_str(), imp.code_page.c_str());
            return -3;
        }
        if (g.code != 9) continue;
        if (std::strcmp(g.value, "$LIMMIN") == 0) {
            double x = 0.0, y = 0.0;
            if (hdr_next_real(x) && hdr_next_real(y)) {
                imp.origin_x = x;
                imp.origin_y = y;
            }
        } else if (std::strcmp(g.value, "$LIMMAX") == 0) {
            double x = 0.0, y = 0.0;
            if (hdr_next_real(x) && hdr_next_real(y))
                hdr_rewrite_size(x - imp.origin_x, y - imp.origin_y);
        } else if (std::strcmp(g.value, "$ACADVER") == 0) {
            hdr_next_text(1, imp.acadver);
            imp.text_decoder = dxf_text_decoder_of(imp.acadver, imp.code_page);
        } else if (std::strcmp(g.value, "$DWGCODEPAGE") == 0) {
            hdr_next_text(3, imp.code_page);
            imp.text_decoder = dxf_text_decoder_of(imp.acadver, imp.code_page);
        } else if (std::strcmp(g.value, "$FILLMODE") == 0) {
            dxf_read_group(g, imp_input());
            if (g.code == 0)
                urcgval(g);
            else if (g.code >= 60)
                imp.fill_mode = g.integer;
        }
    }
}
