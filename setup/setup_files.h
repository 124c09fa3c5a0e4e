// Text-file helpers of the set-up tools: whole lines in, a finished file out under a temporary name.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Reads the rest of a stream as lines without their line feeds, however long; a last line
// without a line feed counts as a line, and a NUL is kept as a byte of its line. False on a
// read error.
bool setup_read_lines(FILE* f, std::vector<std::string>& lines);
// What a line says: its bytes before the first NUL, as the configuration reader sees them.
std::string setup_line_text(const std::string& line);
// Writes the bytes to a new temporary file beside `target` (dos_open_temp with the mode "wt" or
// "wb"), then flushes and closes it, every step checked. Its name goes to `temp`. 0 written,
// 2 not created, 5 not written; on failure no temporary file is left behind.
int setup_write_temp(const std::string& target, const char* mode, const std::string& bytes,
                     std::string& temp);
// setup_write_temp, then the temporary file replaces `target` in one step (dos_replace).
// 0 committed, 2 the temporary file could not be created, 5 it could not be written or committed.
int setup_write_file(const std::string& target, const char* mode, const std::string& bytes);
