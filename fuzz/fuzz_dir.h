// What the file-reading fuzz targets share: a work directory of their own, mapped as a drive,
// where each input is written under the name the reader opens.
#pragma once
#include <string>
#include <string_view>

struct fuzz_dir_state {
    std::string host_dir;  // ends in '/'
    std::string dos_dir;   // ends in '\'
};
extern fuzz_dir_state fuzz_dir;

// Makes the work directory (removed again at exit) under TMPDIR, else /dev/shm, else /tmp,
// and maps it as drive Z:, so that paths resolve from it and not through the parent's
// listing, where another directory differing only in case could be taken. Sets the memory
// presenter for targets that reach the screen.
void fuzz_dir_init(const char* prefix);
// Writes bytes as the file name (relative to the work directory); aborts when it cannot.
void fuzz_dir_write(const std::string& name, std::string_view bytes);
// The product directory (its data files) as a DOS directory ending in '\'.
std::string fuzz_product_dir();
