// KBD files: the 40 function-key names read from and written to their text lines.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "drivers/ui.h"
#include "platform/dos_file.h"
#include "setup/fk.h"
#include "setup/setup_files.h"

// Turns KBD text into the key table and back. Reading collects the lines, parses them one at a
// time into a local table and replaces the caller's only once a key has been found; writing builds
// the whole text before any file is touched. Both set fk.last_name only on success.
fk_state fk;

namespace {
bool fk_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

int fk_parse_line(const std::string& bytes, char name[fk_name_max + 1]) {
    // A line ends at a NUL, as it does for the configuration reader.
    const std::string line = setup_line_text(bytes);
    size_t i = 0;
    while (i < line.size() && fk_blank(line[i])) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    long key = 0;
    size_t digits = 0;
    // The guard also prevents overflow: for "4000000" key goes 4, 40, 400 and stays there.
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i, ++digits)
        if (key <= 40) key = key * 10 + (line[i] - '0');  // past 40 it ends the reading anyway
    if (digits == 0 || negative || key < 1 || key > fk_keys) return 0;
    while (i < line.size() && fk_blank(line[i])) ++i;
    std::string rest = line.substr(i);
    for (char& c : rest)
        if (fk_blank(c)) c = ' ';
    // Cut first, then trimmed: "ABCDEFGH XY" becomes "ABCDEFGH " and then "ABCDEFGH".
    if (rest.size() > size_t(fk_name_max)) rest.resize(size_t(fk_name_max));
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    for (char& c : rest)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    std::memset(name, 0, fk_name_max + 1);
    std::memcpy(name, rest.data(), rest.size());
    return int(key);
}

int16_t fk_read_kbd(const char* name, fk_table** table) {
    std::vector<std::string> lines;
    {
        dos_file in(dos_fopen(name, "rt"));
        if (!in) return 2;
        bool ok = setup_read_lines(in.get(), lines);
        if (in.close() != 0 || !ok) return 4;
    }
    fk_table read{};
    int keys_read = 0;
    for (const std::string& line : lines) {
        char slot[fk_name_max + 1];
        int key = fk_parse_line(line, slot);
        if (key == 0) break;
        // Lines may come in any order; a key given twice keeps the later name, a missing one stays
        // empty.
        std::memcpy(read.name[key - 1], slot, sizeof slot);
        ++keys_read;
    }
    // A file that names no key at all is no KBD file: the table in use is kept.
    if (keys_read == 0) return 4;
    if (!*table) {
        *table = static_cast<fk_table*>(mem_alloc(sizeof(fk_table)));
        if (!*table) return 1;
    }
    // Copied in place, because the mask's fields point into this table.
    std::memcpy(*table, &read, sizeof read);
    fk.last_name = name;
    return 0;
}

int16_t fk_write_kbd(const char* name, const fk_table* table) {
    std::string text;
    for (int k = 0; k < fk_keys; ++k) {
        char slot[fk_name_max + 1] = {};
        // The tenth byte stays NUL, so the print ends even if the table's slot is unterminated.
        std::memcpy(slot, table->name[k], fk_name_max);
        char line[32];
        // An empty slot still gets its number, which reads back as a valid line and does not end
        // the reading.
        std::snprintf(line, sizeof line, "%2d %-10s\n", k + 1, slot);
        text += line;
    }
    if (int r = setup_write_file(name, "wt", text)) return int16_t(r);
    fk.last_name = name;
    return 0;
}
