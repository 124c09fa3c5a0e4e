// The configuration file reader and the mask colour-set stack.
#include "forms/cnf.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "drivers/drv.h"
#include "drivers/ui.h"
#include "forms/msg.h"

cnf_state cnf;

namespace {

// One line as "%s %i %i %i %i" reads it: the keyword, then up to four integers (optional sign,
// 0x hexadecimal, leading 0 octal); returns the number of items converted. Values the line
// does not give are left as they are.
int cnf_scan(const char* line, std::string& keyword, int16_t values[4]) {
    const char* p = line;
    while (*p && std::isspace((unsigned char)*p)) ++p;
    if (!*p) return 0;
    const char* start = p;
    while (*p && !std::isspace((unsigned char)*p)) ++p;
    keyword.assign(start, size_t(p - start));
    int items = 1;
    for (int k = 0; k < 4; ++k) {
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p, &end, 0);
        if (end == p) break;
        // Stored or sent as it comes, cut to 16 bits.
        values[k] = int16_t(uint16_t(static_cast<unsigned long>(v) & 0xFFFFu));
        p = end;
        ++items;
    }
    return items;
}

void cnf_copy(int16_t* to, const int16_t* from, int n) {
    for (int k = 0; k < n; ++k) to[k] = from[k];
}

}  // namespace

dos_file cnf_open(const char* directory) {
    std::string path = std::string(directory ? directory : "") + msg_name(0) + ".CNF";
    return dos_file(dos_fopen(path.c_str(), "rt"));
}

void cnf_read() {
    dos_file f;
    for (int p : {msg_cnf_dir, msg_prefix_a, msg_prefix_b}) {
        f = cnf_open(msg.prefix[p].c_str());
        if (f) break;
    }
    if (!f) return;
    cnf_colour_store& c = cnf.colours;
    int msk_lines = 0;
    // Carried from line to line; a value no line has given yet is 0.
    int16_t v[4] = {0, 0, 0, 0};
    char line[120];
    std::string keyword;
    while (std::fgets(line, sizeof line, f.get())) {
        if (cnf_scan(line, keyword, v) < 2) continue;
        for (char& ch : keyword) ch = char(std::toupper((unsigned char)ch));
        if (keyword == "CMD") {
            cnf_copy(c.cmd, v, 3);
            cnf_copy(c.cmd_row, v, 4);
        } else if (keyword == "STAT") {
            cnf_copy(c.stat, v, 3);
            cnf_copy(c.stat_row, v, 4);
        } else if (keyword == "MSK") {
            if (msk_lines < cnf_set_count) {
                cnf_copy(c.mask_set[msk_lines], v, 4);
                if (msk_lines == 0) {
                    cnf_copy(c.msk, v, 3);
                    // The confirmation line lives below the configuration store, in the
                    // screen services: hand it its colour (the third working MSK colour).
                    ui.confirm_colour = static_cast<uint8_t>(c.msk[2]);
                }
                ++msk_lines;
            }
        } else if (keyword == "ERR") {
            cnf_copy(c.err, v, 3);
            cnf_copy(c.err_row, v, 4);
        } else if (keyword == "HELP") {
            cnf_copy(c.help, v, 3);
            cnf_copy(c.help_row, v, 4);
        } else if (keyword == "EDIT") {
            cnf_copy(c.edit_row, v, 3);
        } else if (keyword == "ALFA") {
            ad_set_param(v[0], v[1]);
        } else if (keyword == "GRAFIC") {
            gd_set_param(v[0], v[1]);
        } else if (keyword == "DIGITIZER") {
            dg_set_param(v[0], v[1]);
        } else if (keyword == "PRINTER") {
            prn_set(v[0], v[1]);
        } else if (keyword == "RCB") {
            c.rcb[0] = v[0];
            c.rcb[1] = v[1];
        }
    }
    f.close();
}

void cnf_set_push(int16_t set) {
    if (cnf.set_depth < cnf_set_stack_size) {
        cnf.set_stack[cnf.set_depth] = cnf.set_current;
        cnf.set_current = set;
    }
    if (cnf.set_depth < INT16_MAX) ++cnf.set_depth;
}

void cnf_set_pop() {
    // An unbalanced pop must not reach below the stack.
    if (cnf.set_depth <= 0) return;
    --cnf.set_depth;
    if (cnf.set_depth < cnf_set_stack_size) cnf.set_current = cnf.set_stack[cnf.set_depth];
}

int16_t cnf_set_colour(int16_t set, int word) {
    if (set < 0) set = 0;
    if (set >= cnf_set_count) set = cnf_set_count - 1;
    if (word < 1) word = 1;
    if (word > 4) word = 4;
    return cnf.colours.mask_set[set][word - 1];
}

int16_t cnf_current_colour(int word) { return cnf_set_colour(cnf.set_current, word); }
