// Pre-scan of a drawing and the symbol files it uses: layer votes, drawing size, symbol list.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/elem.h"

constexpr int scan_layer_count = 128;
constexpr int scan_ltype_count = 6;
constexpr int scan_colour_count = 255;  // the DXF colours 1 to 255

// One export layer: entry k is drawing layer k + 1, DXF layer "k".
struct scan_layer {
    int16_t used = 0;                       // 1 when a drawing record lies on the layer
    int16_t colour = 0;                     // 1 to 255 after the drawing's pass; 0 before
    const char* ltype_name = "CONTINUOUS";  // one of the line-type names below
    // Most of the layer's records have a negative colour: the layer is switched off.
    bool off = false;
};

// One symbol of the drawing: a copy of the first 'A' record that named it (the record's
// copy size of kind 'A'; the rest of the buffer zero).
struct scan_symbol {
    elem_record record;
    std::string name() const { return record.insert_name(); }
    // Symbols (list indexes) whose INSERT inside this symbol's file would make a block reach
    // itself: those INSERTs are left out of its block.
    std::vector<int32_t> cycle_closing;
};

struct scan_state {
    scan_layer layers[scan_layer_count];
    // Symbols in order of first reference; it grows while it is walked (nested symbols),
    // so walkers go by index.
    std::vector<scan_symbol> scan_symbol_list;
    // List index of each symbol by its name in upper case: symbol names are DOS file names,
    // so names that differ only in case are one symbol.
    std::unordered_map<std::string, int32_t> symbol_index;
    // The symbols each symbol file inserts (list indexes, in file order, each once).
    std::vector<std::vector<int32_t>> symbol_uses;
    int32_t symbol_count =
        0;             // symbols found in the current file (a drawing may name more than 32767)
    int16_t pass = 0;  // 0 the drawing, 1 its symbol files
    int32_t current_symbol = -1;  // list index of the symbol file being read in pass 1
};
extern scan_state scan;

// The colour of a layer's table entry: negative for a switched-off layer.
inline int16_t scan_layer_colour(const scan_layer& l) {
    return static_cast<int16_t>(l.off ? -l.colour : l.colour);
}

// Line-type names by elem_line_type.
extern const char* const scan_ltype_names[scan_ltype_count];
// Line-type name of elem_line_type; "CONTINUOUS" outside 0 to 5.
const char* scan_ltype_name(int16_t type);
// Pre-scan of the open drawing and its symbols: 1 done, -2 the symbol list cannot be made.
int16_t scan_all();
// One pass over the open drawing or symbol file (dir and name only make the report path).
void scan_file(const char* dir, const char* name);
// Adds the symbol of the 'A' record in the buffer to the list when it is new (names compared
// ignoring case); in pass 1 it also notes that the current symbol file inserts it.
void scan_symbol_ref();
// List index of a symbol name (ignoring case), -1 when the list lacks it.
int32_t scan_symbol_find(const std::string& name);
// Marks, for every symbol, the INSERTs that would close a cycle of symbols inserting each
// other (a depth-first walk in list order; an INSERT of a symbol still being walked closes one).
void scan_find_cycles();
// True when the INSERT of symbol `inserted` inside the file of symbol `owner` closes a cycle.
bool scan_closes_cycle(int32_t owner, int32_t inserted);
// Progress line for a symbol (program message 14 with number and name) in window 2.
void scan_show_symbol(const char* name, int32_t number);
// Per-file start: layer entries cleared, symbol list emptied, counter 0.
void scan_reset();
// File name "%s.SYB" of a symbol, or empty when the name could leave the symbol directory
// (it holds a backslash, a slash or a colon) or names a device (NUL, CON, COM1, ...).
std::string scan_symbol_file(const std::string& name);
