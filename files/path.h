// Path routines: canonical directory texts, the program directory, changing and testing
// directories, splitting a path, filling a wildcard pattern. All texts are DOS paths; the
// directory texts handed between routines are absolute and end in a backslash.
#pragma once
#include <cstdint>
#include <string>

// Work-area limits: the absolute text of path_canonical (81 characters), the copy made by
// path_chdir (79), PATH as path_find_dir copies it (512), and a saved current directory (64).
constexpr size_t path_canonical_max = 81;
constexpr size_t path_chdir_max = 79;
constexpr size_t path_list_max = 512;
constexpr size_t path_saved_dir_max = 64;

struct path_state {
    // The start directory: absolute, with a trailing backslash; set by the program's start-up.
    std::string start_dir;
};
extern path_state path_lib;

// Makes the text absolute and canonical ("." and ".." removed, trailing backslash); 0 ok,
// 1 (text unchanged) when it is empty, a drive's current directory cannot be read, or the
// result would not fit the work area.
int16_t path_canonical(std::string& path);
// The directory that holds the program file: from the given own path when it names a drive,
// else the start directory when the file is in the current directory, else the first PATH
// entry that holds it, else empty. 0, or 1 (dir untouched) when PATH is over 512 characters.
int16_t path_find_dir(std::string& dir, const char* file, const char* given);
// Cuts the text at its first ';' (the ';' becomes the terminator); 1 when one was found.
int16_t path_cut_entry(char* list);
// Changes the current directory (and the current drive when the text names one); 0 ok, 1 refused.
int16_t path_chdir(const char* dir);
// Canonicalises dir in place and tests that it can be entered; 0 yes, 1 no. The current
// directory of the current drive is the same afterwards.
int16_t path_check_dir(std::string& dir);
// Splits into drive ("C:"), directory ("\SUB\"), name (cut to 8) and extension (cut to 3);
// non-zero when the name part holds a '.'.
int16_t path_split(const char* path, std::string& drive, std::string& dir, std::string& name,
                   std::string& ext);
// Fills the pattern's '*' and '?' from the name.
void path_apply_wildcard(std::string& pattern, const char* name);
