// Sorting directory lists: the four comparators, the stable sort, the stamp texts.
#include "files/dir.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Directories sort before everything else.
int dir_cmp_kind(const dir_entry& a, const dir_entry& b) {
    const bool da = (a.attribute & dos_attr_directory) != 0;
    const bool db = (b.attribute & dos_attr_directory) != 0;
    if (da == db) return 0;
    return da ? -1 : 1;
}

int dir_cmp_text(const char* a, const char* b) {
    const int r = std::strcmp(a, b);  // strcmp compares as unsigned bytes
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Name, then extension: the tie-break of every order.
int dir_cmp_names(const dir_entry& a, const dir_entry& b) {
    const int r = dir_cmp_text(a.name, b.name);
    return r != 0 ? r : dir_cmp_text(a.ext, b.ext);
}

using dir_cmp_fn = int (*)(const dir_entry&, const dir_entry&);

}  // namespace

// The date fills the high word and the time the low word, so one unsigned comparison orders by
// date first. The cast keeps the shift out of signed int.
uint32_t dir_entry_stamp(const dir_entry& e) { return uint32_t(e.date) << 16 | e.time; }

// Unpacks the DOS bit fields: day, month and years since 1980 from the high word; hour, minute and
// halved seconds from the low word. A time of 0x6DAF splits into 13, 45 and 15 and shows as
// 13:45:30.
void dir_stamp(uint32_t stamp, std::string& date, std::string& time) {
    const unsigned d = stamp >> 16;
    const unsigned t = stamp & 0xFFFFu;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%4d", int(d & 0x1F), int((d >> 5) & 0x0F),
                  int(1980 + (d >> 9)));
    date = buf;
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(t >> 11), int((t >> 5) & 0x3F),
                  int(2 * (t & 0x1F)));
    time = buf;
}

int dir_cmp_name(const dir_entry& a, const dir_entry& b) {
    const int k = dir_cmp_kind(a, b);
    return k != 0 ? k : dir_cmp_names(a, b);
}

// Once the extensions are equal only the name can still differ, so it alone breaks the tie.
int dir_cmp_ext(const dir_entry& a, const dir_entry& b) {
    int r = dir_cmp_kind(a, b);
    if (r == 0) r = dir_cmp_text(a.ext, b.ext);
    return r != 0 ? r : dir_cmp_text(a.name, b.name);
}

// Smallest first. The sizes are compared, not subtracted, so no difference can overflow.
int dir_cmp_size(const dir_entry& a, const dir_entry& b) {
    int r = dir_cmp_kind(a, b);
    if (r == 0 && a.size != b.size) r = a.size < b.size ? -1 : 1;
    return r != 0 ? r : dir_cmp_names(a, b);
}

int dir_cmp_date(const dir_entry& a, const dir_entry& b) {
    int r = dir_cmp_kind(a, b);
    const uint32_t sa = dir_entry_stamp(a);
    const uint32_t sb = dir_entry_stamp(b);
    if (r == 0 && sa != sb) r = sa > sb ? -1 : 1;  // newest first
    return r != 0 ? r : dir_cmp_names(a, b);
}

// Sorts in place. The order is an index into the table: 0 name, 1 extension, 2 size, 3 date; any
// other value leaves the list as it is.
void dir_sort(dir_entry* array, int16_t count, int16_t order) {
    const dir_cmp_fn cmps[4] = {dir_cmp_name, dir_cmp_ext, dir_cmp_size, dir_cmp_date};
    if (order < 0 || order > 3 || count < 2) return;
    const dir_cmp_fn cmp = cmps[order];
    // Entries that compare equal in everything keep the order of the scan.
    std::stable_sort(array, array + count,
                     [cmp](const dir_entry& a, const dir_entry& b) { return cmp(a, b) < 0; });
}
