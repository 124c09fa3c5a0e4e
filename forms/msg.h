// Resource files: the product name table, numbered message files and short-text files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos_file.h"

// Sizes of the stored records.
constexpr int msg_name_size = 9;     // name table entry: 8 characters and a NUL
constexpr int msg_record_size = 41;  // message record: 40 characters and a NUL
constexpr int msg_short_size = 13;   // short text: 12 characters and a NUL
// The largest counts a whole-file load accepts: the block of (n + 1) records must fit the
// 16-bit block size of the product's layout.
constexpr uint16_t msg_max_messages = 1597;
constexpr uint16_t msg_max_names = 7280;

// Indexes into msg_state::prefix.
enum msg_prefix_index { msg_cnf_dir = 0, msg_prefix_a = 1, msg_prefix_b = 2 };

// Library state: the directory prefixes (each empty, meaning the current directory, or a
// directory text ending in a backslash) and the loaded name table.
struct msg_state {
    std::string prefix[3];
    std::vector<char> names;   // entry k at byte 9k, every entry terminated
    uint16_t names_count = 0;  // n: the highest entry number (names holds n + 1 entries)
};
extern msg_state msg;

// Result codes of the readers.
enum msg_result : int16_t { msg_ok = 0, msg_no_memory = 1, msg_not_found = 2, msg_read_error = 4 };

// Reads the name table whole into block (n + 1 entries of 9 bytes); n the highest entry.
int16_t msg_load_names(const char* name, std::vector<char>& block, uint16_t& n);
// Reads a message file whole into block (n + 1 records of 41 bytes).
int16_t msg_load_all(const char* name, std::vector<char>& block, uint16_t& n);
// Reads record index (< the count word) of a message file; out is empty on every failure.
int16_t msg_read(const char* name, uint16_t index, std::string& out);
// Reads record index (< the count word) of a short-text file; out is empty on every failure.
int16_t msg_read_short(const char* name, uint16_t index, std::string& out);

// Record i of a block loaded whole (records of size bytes, n + 1 of them); empty past n.
std::string msg_record_text(const std::vector<char>& block, uint16_t n, uint16_t i, int size);
// Entry k of the loaded name table; empty past the loaded count.
std::string msg_name(uint16_t k);
// Opens prefix A + name + ".BIN", else prefix B, for reading; an empty handle when neither opens.
dos_file msg_open(const char* name);
// "%s%s.BIN" of a prefix and a base name.
std::string msg_resource_path(const std::string& prefix, const char* name);
