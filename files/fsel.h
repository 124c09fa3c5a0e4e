// The file selector: a full-screen dialog over the directory list that picks one file (or,
// in mode 'd', a directory).
#pragma once
#include <cstdint>
#include <string>

// 0 confirmed (directory absolute with a trailing backslash, name the chosen name), 7
// cancelled, 1 the mask has not its 10 fields, 2 mask missing, 10 bad mode letter or a
// directory and pattern too long together.
int16_t fsel_run(const char* title, const char* pattern, std::string& directory, std::string& name,
                 const char* ext, char mode, int16_t long_view, int16_t sort_order);
