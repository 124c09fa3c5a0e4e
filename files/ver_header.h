// The version line that heads a settings file.
#pragma once
#include <cstdint>
#include <cstdio>

// Writes "%s.%s Version %s\n" with the path's file name (up to 8 characters), its extension
// (up to 3) and ver_text; 0, or 5 (the error indicator cleared) when the write fails.
int16_t ver_write_header(FILE* f, const char* path);
