// Directory reading and sorting: lists of directory entries from find first / find next, the
// four sort orders, the totals the file dialogs show, and the dialogs' shared record.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dos_file.h"

// A list holds at most this many entries.
constexpr int16_t dir_list_max = 300;
// Search attributes: the directory pass, and the file pass (ordinary, read-only and archived
// files; no hidden or system files, no directories).
constexpr int16_t dir_attr_dirs = 0x10;
constexpr int16_t dir_attr_files = 0x21;

// One directory entry.
struct dir_entry {
    char name[9] = {};       // base name, at most 8 characters; "." and ".." stored whole
    char ext[4] = {};        // extension without the dot; empty when the name has none
    uint8_t mark = 0;        // 1 = marked in the pick dialog; 0 whenever the entry is filled
    uint16_t attribute = 0;  // DOS attribute byte; 0x10 = directory
    int32_t size = 0;        // bytes
    uint16_t time = 0;       // DOS time word
    uint16_t date = 0;       // DOS date word
};

// Sort orders: 0 name, 1 extension, 2 size ascending, 3 date and time newest first;
// directories come first in every order.
enum dir_sort_order : int16_t { dir_by_name = 0, dir_by_ext = 1, dir_by_size = 2, dir_by_date = 3 };

// The record that the file selector, the pick dialog and the file list share.
struct fsel_record {
    int16_t count = 0;        // valid entries of the dialog's list
    int16_t search_attr = 0;  // 16 in the selector (directories listed), 0 in the pick dialog
    double total_kb = 0.0;    // summed size of the listed entries / 1024
    double free_kb = 0.0;     // free space of the directory's drive / 1024
    std::string pattern;      // file pattern, at most 19 characters
    std::string* directory = nullptr;  // the caller's directory: absolute, trailing backslash
    std::string* file_name = nullptr;  // the caller's file name (selector only)
    char mode = 0;                     // lower-case file-mode letter (selector only)
    const char* sort_names[4] = {};    // display names of the four sort orders
    int16_t sort_order = 0;
    int16_t marked_count = 0;  // pick dialog
    double marked_kb = 0.0;    // pick dialog
};

// Module state: the find buffer of the directory reads. A program may hand over the transfer
// area current at start (dir_get_dta); otherwise the first read takes the library's own.
struct dir_state {
    dos_find* find_buffer = nullptr;
    dos_find process_dta;             // the transfer area the process starts with
    dos_find own_buffer;              // the library's own buffer, taken when none was handed over
    dos_find* current_dta = nullptr;  // the transfer area now; null: the process's own
    // The message file of the overflow notice by its base name; empty: the name table's
    // error-message file (the set-up tools name it directly).
    std::string notice_file;
};
extern dir_state dir;

// Find first / find next into one slot. A non-zero DOS result is returned unchanged. In
// directory mode (attrib bit 0x10) an entry that is no directory is skipped: nothing stored,
// the count unchanged, 0 returned. Otherwise the slot is filled and the count incremented.
int16_t dir_first(dos_find& buffer, const char* pattern, int16_t attrib, dir_entry& slot,
                  int16_t& count);
int16_t dir_next(dos_find& buffer, int16_t attrib, dir_entry& slot, int16_t& count);
// Reads every match into array[0..capacity-1] and sets count. 1 when the list is full and a
// further match exists (the overflow case), else 0; nothing is ever stored past capacity.
// A capacity of 0 stores nothing and only tells whether any match exists.
int16_t dir_read(const char* pattern, int16_t attrib, dir_entry* array, int16_t capacity,
                 int16_t& count);
// Fills one entry from a find record: name split at its last '.', mark cleared.
void dir_fill_entry(const dos_find_entry& found, dir_entry& entry);
// The transfer area current now, and making a slot the transfer area (the library's own
// buffer goes into an empty slot first).
dos_find* dir_get_dta();
void dir_set_dta(dos_find*& slot);

// An entry's time (low word) and date (high word) as one stamp.
uint32_t dir_entry_stamp(const dir_entry& e);
// Date "DD.MM.YYYY" and time "HH:MM:SS" of a stamp.
void dir_stamp(uint32_t stamp, std::string& date, std::string& time);
// Summed size of entries 0..count-1 (in 64 bits) / 1024.
double dir_total_kb(const dir_entry* array, int16_t count);
// Free space of the path's drive (its "X:", else the current drive) / 1024; 0 for a drive
// that is refused.
double dir_free_kb(const char* path);

// The comparators: directories first, then the order's key, ties by name and extension; 0
// only for entries equal in all of these.
int dir_cmp_name(const dir_entry& a, const dir_entry& b);
int dir_cmp_ext(const dir_entry& a, const dir_entry& b);
int dir_cmp_size(const dir_entry& a, const dir_entry& b);
int dir_cmp_date(const dir_entry& a, const dir_entry& b);
// Sorts entries 0..count-1 in place, stable; an order outside 0..3 leaves the list as it is.
void dir_sort(dir_entry* array, int16_t count, int16_t order);

// Fills the dialog's list (room for dir_list_max entries) from the record's directory,
// pattern, mode and search attribute; stores count, total and free space in the record.
void dir_scan(dir_entry* array, fsel_record& rec);
// The overflow notice: the list holds only the first dir_list_max entries.
void dir_too_many();
