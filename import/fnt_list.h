// Text-font list of the import: which drawing font number each DXF text style gets.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One (font number, style name) pair as the settings file gives it.
struct fnt_node {
    int16_t font = 0;   // 0 to 7 (shown as 1 to 8 in the settings file)
    std::string style;  // at most 31 characters
};

// The pairs in the order they were added; lives for the whole program.
struct fnt_state {
    std::vector<fnt_node> list;
};
extern fnt_state fnt;

constexpr size_t fnt_style_max = 31;

int16_t fnt_list_init(std::string& name_out);  // font step of the settings reader: nothing, 0
int16_t fnt_list_add(int16_t font, const char* style);  // 37 for a number outside 0-7, else 0
int16_t fnt_list_find(const char* style);  // font of the first match ignoring A-Z case, else 0
int16_t fnt_list_write(FILE* f);           // "%d\t%s\n" per pair; 5 at a failed write
