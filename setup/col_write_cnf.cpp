// The rewrite of the configuration file's colour lines, with the previous file kept as ".old".
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "forms/cnf.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "setup/col.h"
#include "setup/setup_files.h"

namespace {

std::string col_upper(const std::string& s) {
    std::string u = s;
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

// The whole file as it lies on disk, for the ".old" copy.
bool col_read_bytes(const std::string& path, std::string& bytes) {
    dos_file in(dos_fopen(path.c_str(), "rb"));
    if (!in) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) bytes.append(buf, n);
    bool ok = !std::ferror(in.get());
    return in.close() == 0 && ok;
}

}  // namespace

bool col_cnf_keeps(const std::string& line) {
    // Decided on what the configuration reader sees of the line; a kept line keeps its bytes.
    const std::string u = col_upper(setup_line_text(line));
    size_t a = u.find_first_not_of(" \t\r\f\v");
    if (a != std::string::npos) {
        size_t b = u.find_first_of(" \t\r\f\v", a);
        const std::string first = u.substr(a, b == std::string::npos ? std::string::npos : b - a);
        // Lines the reader acts on and the rewrite does not write again: a comment on them that
        // names a colour keyword must not cost the setting.
        for (const char* k : {"ALFA", "GRAFIC", "DIGITIZER", "PRINTER", "RCB", "EDIT"})
            if (first == k) return true;
    }
    for (const char* k : {"MSK", "ERR", "HELP", "CMD", "STAT"})
        if (u.find(k) != std::string::npos) return false;
    return true;
}

std::vector<std::string> col_cnf_colour_lines() {
    const cnf_colour_store& c = cnf.colours;
    auto line = [](const char* keyword, const int16_t* w) {
        // Colour words are 16-bit: a word read as 0xffff is written as 0xffff again.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%-5s0x%02x 0x%02x 0x%02x\n", keyword,
                      unsigned(uint16_t(w[0])), unsigned(uint16_t(w[1])), unsigned(uint16_t(w[2])));
        return std::string(buf);
    };
    std::vector<std::string> out;
    for (int s = 0; s < cnf_set_count; ++s) out.push_back(line("MSK", c.mask_set[s]));
    out.push_back(line("ERR", c.err_row));
    out.push_back(line("HELP", c.help_row));
    out.push_back(line("CMD", c.cmd_row));
    out.push_back(line("STAT", c.stat_row));
    return out;
}

int16_t col_write_cnf() {
    // The file edited is the current directory's; without one there, the product directory's,
    // the one the colours were read from.
    const std::string base = msg_name(0);
    std::string dir;
    if (dos_access((base + ".cnf").c_str(), 0) != 0 && dos_last_error() == dos_err_file_not_found)
        dir = msg.prefix[msg_prefix_b];
    const std::string cnf_name = dir + base + ".cnf", old_name = dir + base + ".old";

    // The old file, read whole first: a file that exists but cannot be read is left alone.
    std::vector<std::string> lines;
    bool have_old = false;
    {
        dos_file in(dos_fopen(cnf_name.c_str(), "rt"));
        if (in) {
            have_old = true;
            if (!setup_read_lines(in.get(), lines)) return 4;
            if (in.close() != 0) return 4;
        } else if (dos_last_error() != dos_err_file_not_found) {
            return 4;
        }
    }

    std::string text;
    for (const std::string& l : lines)
        if (col_cnf_keeps(l)) text += l + "\n";
    // The mask lines are written with each set current in turn; set 0 is current afterwards.
    for (const std::string& l : col_cnf_colour_lines()) text += l;
    cnf.set_current = 0;

    std::string temp_cnf, temp_old;
    if (setup_write_temp(cnf_name, "wt", text, temp_cnf) != 0) return 5;
    // ".old" keeps the file as it was before the session's first save: a later save of the
    // same session would otherwise put the session's own output there and lose it.
    if (have_old && !col.saved) {
        // The previous file as it lies on disk goes to ".old", committed like the new one, so
        // that the configuration file itself is never missing.
        std::string bytes;
        const int16_t failed = !col_read_bytes(cnf_name, bytes)                         ? 4
                               : setup_write_temp(old_name, "wb", bytes, temp_old) != 0 ? 5
                                                                                        : 0;
        if (failed) {
            dos_delete(temp_cnf.c_str());
            return failed;
        }
        int16_t del = dos_delete(old_name.c_str());
        if ((del != 0 && del != dos_err_file_not_found) ||
            dos_replace(temp_old.c_str(), old_name.c_str()) != 0) {
            dos_delete(temp_old.c_str());
            dos_delete(temp_cnf.c_str());
            return 5;
        }
    }
    if (dos_replace(temp_cnf.c_str(), cnf_name.c_str()) != 0) {
        dos_delete(temp_cnf.c_str());
        return 5;
    }
    col.changed = 0;
    col.saved = true;
    return 0;
}
