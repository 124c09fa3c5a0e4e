// The dialogs' directory scan: the directory pass, then the file pass, then the totals.
#include "files/dir.h"

// Puts directories first in the array and files after them, so the file pass writes at array +
// dirs with only the remaining room: after 10 directories the files start at index 10. Mode 'd'
// makes a single pass with the pattern itself. An empty pattern gives an empty list and leaves
// free_kb untouched.
void dir_scan(dir_entry* array, fsel_record& rec) {
    if (rec.pattern.empty()) {
        rec.count = 0;
        rec.total_kb = 0.0;
        return;
    }
    const std::string directory = rec.directory != nullptr ? *rec.directory : std::string();
    int16_t dirs = 0;
    int16_t files = 0;
    if (rec.mode == 'd') {
        if (dir_read((directory + rec.pattern).c_str(), rec.search_attr, array, dir_list_max,
                     dirs) == 1)
            dir_too_many();
    } else {
        bool full = false;
        if (rec.search_attr & dos_attr_directory) {
            full = dir_read((directory + "*.*").c_str(), rec.search_attr, array, dir_list_max,
                            dirs) == 1;
            if (full) dir_too_many();
        }
        // Skipped when the directory pass has already filled the array.
        if (!full && dir_read((directory + rec.pattern).c_str(), dir_attr_files, array + dirs,
                              int16_t(dir_list_max - dirs), files) == 1)
            dir_too_many();
    }
    rec.count = int16_t(dirs + files);
    rec.total_kb = dir_total_kb(array, rec.count);
    rec.free_kb = dir_free_kb(directory.c_str());
}
