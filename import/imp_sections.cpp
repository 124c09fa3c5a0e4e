// One DXF file's sections: the dispatch on section names to the section readers.
#include <cctype>
#include <cstring>

#include "data/dat_hooks.h"
#include "import/imp_read.h"
#include "import/imp_ui.h"

bool imp_is_binary_dxf(const char* first_line) {
    size_t n = std::strlen(first_line);
    while (n > 0 && (first_line[n - 1] == '\n' || first_line[n - 1] == '\r')) --n;
    static const char tail[] = "Binary DXF";
    size_t t = sizeof tail - 1;
    return n >= t && std::memcmp(first_line + n - t, tail, t) == 0;
}

// A binary DXF file starts with a sentinel line of letters, where a DXF text file has a
// group code. The line is only looked at: the reader gives it again as the first code line.
static void imp_refuse_binary(FILE* in) {
    char line[64];
    if (!dxf_peek_line(in, line, sizeof line)) return;
    if (!std::isalpha(static_cast<unsigned char>(line[0]))) return;
    if (imp_is_binary_dxf(line)) dat_rep_error(2, 4, dat_prog_msg(74).c_str());
}

void imp_read_sections() {
    FILE* in = imp_input();
    imp_refuse_binary(in);
    dxf_group g;
    int16_t previous = 0;
    bool after_section = false;
    bool section_ended = false;
    for (;;) {
        // A program that stopped writing after a complete section left every group of the
        // file readable: it is converted, and the missing end mark is a warning.
        if (section_ended && dxf_rest_is_blank(in)) {
            dat_rep_report(0, dat_prog_msg(90).c_str(), dat_prog_msg(91).c_str());
            return;
        }
        int16_t r = dxf_read_group(g, in);
        if (r == dxf_res_eof) return;
        section_ended = r == dxf_res_endsec;
        // Only the name right after (0, SECTION) starts a section.
        if (after_section && g.code == 2) {
            // Each reader returns at its section's ENDSEC; another name starts a section that
            // is read over here up to its own.
            section_ended = true;
            if (std::strcmp(g.value, "HEADER") == 0) {
                imp_ui_label(0, 0);
                hdr_read_header();
            } else if (std::strcmp(g.value, "TABLES") == 0) {
                imp_ui_label(1, previous);
                previous = 1;
                tbl_read_tables();
            } else if (std::strcmp(g.value, "BLOCKS") == 0) {
                imp_ui_label(2, previous);
                previous = 2;
                ent_read_blocks();
            } else if (std::strcmp(g.value, "ENTITIES") == 0) {
                imp_ui_label(3, previous);
                previous = 3;
                imp_ui_progress_reset(1);
                // A stray ENDBLK among the entities must not end the section.
                while (ent_read_entities() == dxf_res_endblk) {}
                imp_ui_progress_done();
            } else {
                section_ended = false;
            }
            after_section = false;
            continue;
        }
        after_section = g.code == 0 && std::strcmp(g.value, "SECTION") == 0;
    }
}
