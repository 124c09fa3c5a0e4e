// The help viewer: finds an entry of a help file and pages through its lines.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "drivers/drv.h"
#include "drivers/win.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/msg.h"
#include "platform/key_codes.h"

namespace {

bool help_read_bytes(FILE* f, unsigned char* out, size_t n) {
    return std::fread(out, 1, n, f) == n;
}

uint32_t help_u32(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Reads count lines from the file's position, each cut at 98 characters; false when the file
// ends before the last line's terminator.
bool help_read_lines(FILE* f, uint16_t count, std::vector<std::string>& out) {
    out.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string line;
        int ch;
        while ((ch = std::fgetc(f)) != EOF && ch != 0)
            if (line.size() < size_t(help_line_max)) line += char(ch);
        if (ch == EOF) return false;
        out.push_back(std::move(line));
    }
    return true;
}

}  // namespace

void help_locate(FILE* f, int16_t topic, int16_t entry, int32_t* offset, uint16_t* count) {
    *offset = 0;
    *count = 0;
    if (topic < 0 || topic >= help_topics || entry < 0 || entry >= help_entries) return;
    unsigned char b[help_directory_size];
    if (std::fseek(f, 4L * topic, SEEK_SET) != 0 || !help_read_bytes(f, b, 4)) return;
    const uint32_t dir = help_u32(b);
    if (dir > 0x7FFFFFFFu || std::fseek(f, long(dir), SEEK_SET) != 0) return;
    // A directory cut short by the end of the file holds nothing.
    if (!help_read_bytes(f, b, sizeof b)) return;
    const uint32_t at = help_u32(b + 4 * entry);
    if (at > 0x7FFFFFFFu) return;
    *offset = int32_t(at);
    *count = uint16_t(b[120 + 2 * entry] | b[121 + 2 * entry] << 8);
}

void help_view(FILE* f, int32_t offset, uint16_t count) {
    const int total = count;
    const int page = std::clamp(total, 5, win_last_row - 3);
    if (offset < 0 || std::fseek(f, offset, SEEK_SET) != 0) return;
    // The whole entry is read before anything shows: an entry cut short shows as empty.
    std::vector<std::string> lines;
    if (!help_read_lines(f, count, lines) || lines.empty()) return;
    const cnf_colour_store& c = cnf.colours;
    const uint8_t text_colour = uint8_t(c.help_row[0]);
    const uint8_t mark_colour = uint8_t(c.help_row[1]);
    if (win_open(win_id_mask, "", text_colour, 1, text_colour, text_colour, 1, 1, int16_t(page + 3),
                 win_last_col) != 0)
        return;
    // A line shows from its tab to the window's edge (not onto the next row).
    const int16_t cols = int16_t(win_query(9) - 2);
    int shown = 0;
    int16_t k = 0;
    int marks[help_marks_max] = {};  // the first lines of the pages and half pages shown
    int n_marks = 0;
    auto remember = [&](int line) {
        if (n_marks < help_marks_max) marks[n_marks++] = line;  // full: no further places
    };
    for (;;) {
        const bool top_mark = total > page && n_marks >= 2;
        const bool full_page = shown == 0 || k == key::up || k == key::pgup || k == key::pgdn;
        const int pass = full_page ? page : page / 2;
        if (shown < total) remember(shown);
        for (int i = 0; i < pass && shown < total; ++i) {
            if (i == page / 2) remember(shown);
            std::string raw = "\t" + lines[size_t(shown)];
            char expanded[help_line_max + 16];
            string_expand_tabs(expanded, std::min(sizeof expanded, size_t(cols)), raw.c_str());
            win_putln(text_colour, expanded);
            ++shown;
        }
        if (top_mark) win_putc_at(1, 2, mark_colour, char(24));
        if (shown < total) win_putc_at(int16_t(page + 1), 2, mark_colour, char(25));
        k = dg_get_key();
        win_putc_at(1, 2, text_colour, ' ');
        win_putc_at(int16_t(page + 1), 2, text_colour, ' ');
        win_goto(int16_t(page + 1), 1);
        if (k == key::home) {
            n_marks = 0;
            shown = marks[0];
            win_clear(win_id_mask);
        } else if (k == key::up || k == key::pgup) {
            n_marks = std::max(0, n_marks - (k == key::up ? 3 : 4));
            shown = marks[n_marks];
            win_clear(win_id_mask);
        } else if (k == key::pgdn) {
            if (shown < total) win_clear(win_id_mask);
        } else if (k == key::esc) {
            win_close(win_id_mask);
            return;
        }
    }
}

int16_t help_show(const char* file, int16_t topic, int16_t entry) {
    if (topic < 0 || topic >= help_topics || entry < 0 || entry >= help_entries) return 16;
    dos_file f = msg_open(file);
    if (!f) return 2;
    int32_t offset = 0;
    uint16_t count = 0;
    help_locate(f.get(), topic, entry, &offset, &count);
    if (count != 0) help_view(f.get(), offset, count);
    f.close();
    return 0;
}
