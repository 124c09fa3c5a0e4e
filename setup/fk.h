// The function-key editor: its table of 40 key names and the KBD files it reads and writes.
#pragma once
#include <cstdint>
#include <string>

constexpr int fk_keys = 40;
constexpr int fk_name_max = 9;   // characters of a name; a slot holds them and a NUL

// Slot i holds the name of key i + 1; an empty slot an empty text.
struct fk_table {
    char name[fk_keys][fk_name_max + 1];
};
static_assert(sizeof(fk_table) == 400);

struct fk_state {
    // The name of the last KBD file read or written, offered again by the load and save commands.
    std::string last_name;
};
extern fk_state fk;

// One line of a KBD file: blanks, a key number 1 to 40, blanks, then the name: the rest of the
// line with tabs as blanks, cut to 9 characters, trailing blanks dropped, letters a to z
// upper-cased (so a name with inner blanks survives). The key number, or 0 when the line has
// no key number or one outside 1 to 40 however large: such a line ends the reading.
int fk_parse_line(const std::string& line, char name[fk_name_max + 1]);

// Reads a KBD file into *table (allocated through mem_alloc when null): every slot cleared, then
// the lines up to the first that ends the reading. The file name is remembered. 0 read, 1 no
// memory for a new table, 2 not opened, 4 a read error or no valid first line (the table and
// the remembered name as they were).
int16_t fk_read_kbd(const char* name, fk_table** table);
// Writes the 40 lines "%2d %-10s\n" under a temporary name and then gives the file its name in
// one step; the name is remembered. 0 written, 2 not created, 5 not written (the old file as it was).
int16_t fk_write_kbd(const char* name, const fk_table* table);
