// Directory reading: find first / find next into entry lists, the totals, the free space.
#include "files/dir.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "drivers/ui.h"

dir_state dir;

void dir_fill_entry(const dos_find_entry& found, dir_entry& entry) {
    entry.attribute = found.attrib;
    entry.time = found.time;
    entry.date = found.date;
    entry.size = found.size;
    entry.mark = 0;
    // The find record's name is at most 12 characters and terminated; the split keeps "."
    // and ".." whole because their last '.' is their last character.
    const size_t len = strnlen(found.name, sizeof found.name);
    const char* dot = nullptr;
    for (size_t i = 0; i < len; ++i)
        if (found.name[i] == '.') dot = found.name + i;
    size_t name_len = len;
    size_t ext_len = 0;
    if (dot != nullptr && dot != found.name + len - 1) {
        name_len = size_t(dot - found.name);
        ext_len = len - name_len - 1;
    }
    name_len = std::min(name_len, sizeof entry.name - 1);
    ext_len = std::min(ext_len, sizeof entry.ext - 1);
    std::memcpy(entry.name, found.name, name_len);
    entry.name[name_len] = '\0';
    if (ext_len > 0) std::memcpy(entry.ext, dot + 1, ext_len);
    entry.ext[ext_len] = '\0';
}

namespace {

// Stores the last match unless directory mode skips it.
int16_t dir_take(const dos_find& buffer, int16_t attrib, dir_entry& slot, int16_t& count) {
    if ((attrib & dos_attr_directory) && !(buffer.attrib & dos_attr_directory)) return 0;
    dir_fill_entry(buffer, slot);
    ++count;
    return 0;
}

}  // namespace

int16_t dir_first(dos_find& buffer, const char* pattern, int16_t attrib, dir_entry& slot,
                  int16_t& count) {
    const int16_t r = dos_find_first(pattern, uint8_t(attrib), buffer);
    if (r != 0) return r;
    return dir_take(buffer, attrib, slot, count);
}

int16_t dir_next(dos_find& buffer, int16_t attrib, dir_entry& slot, int16_t& count) {
    const int16_t r = dos_find_next(buffer);
    if (r != 0) return r;
    return dir_take(buffer, attrib, slot, count);
}

dos_find* dir_get_dta() { return dir.current_dta != nullptr ? dir.current_dta : &dir.process_dta; }

void dir_set_dta(dos_find*& slot) {
    if (slot == nullptr) slot = &dir.own_buffer;
    dir.current_dta = slot;
}

int16_t dir_read(const char* pattern, int16_t attrib, dir_entry* array, int16_t capacity,
                 int16_t& count) {
    count = 0;
    if (capacity < 0) capacity = 0;
    dir_set_dta(dir.find_buffer);
    dos_find& buffer = *dir.find_buffer;
    // A full list is an overflow only when one more entry exists: that entry goes into a
    // scratch slot and is dropped again, so the caller's array is never written past capacity.
    dir_entry probe;
    auto slot = [&]() -> dir_entry& { return count < capacity ? array[count] : probe; };
    int16_t r = dir_first(buffer, pattern, attrib, slot(), count);
    while (r == 0) {
        if (count > capacity) {
            count = capacity;
            return 1;
        }
        r = dir_next(buffer, attrib, slot(), count);
    }
    return 0;
}

double dir_total_kb(const dir_entry* array, int16_t count) {
    int64_t sum = 0;
    for (int16_t i = 0; i < count; ++i) sum += array[i].size;
    return double(sum) / 1024.0;
}

double dir_free_kb(const char* path) {
    int16_t drive = 0;
    if (path[0] != '\0' && path[1] == ':')
        drive = int16_t(std::toupper((unsigned char)path[0]) - 64);
    int64_t bytes = 0;
    // A drive the system refuses has no free space to offer.
    if (drive < 0 || drive_free_bytes(drive, &bytes) != 0) return 0.0;
    return double(bytes) / 1024.0;
}
