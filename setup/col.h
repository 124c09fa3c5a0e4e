// The colour set-up tool: its state and the rewrite of the configuration file's colour lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct col_state {
    int16_t changed = 0;   // 1 while colours were edited and not yet saved
};
extern col_state col;

// Rewrites the configuration file of the current directory (name-table entry 0 + ".cnf"): every
// line but the colour lines kept, then the seven colour lines; the previous file kept under
// ".old". Written under a temporary name and committed in one step, so that on any failure
// the configuration file is as it was. 0 (changed := 0), 4 the old file cannot be read,
// 5 a new file cannot be written or committed.
int16_t col_write_cnf();

// The rewrite's parts, for its callers and tests.
// True when a line of the old file is copied: a line whose first word is a keyword the reader
// acts on besides the colour lines, or a line that holds no colour keyword anywhere.
bool col_cnf_keeps(const std::string& line);
// The seven colour lines from the colour store, each ending in "\n".
std::vector<std::string> col_cnf_colour_lines();
