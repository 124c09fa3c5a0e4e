// Directory reading and sorting on a temporary drive: patterns, the capacity boundary,
// entry splitting, the comparators with their ties, stamps and free space.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/dir.h"
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

// Checks directory reading, entry splitting, sorting, stamps and sizes by turning results into
// text. The reading tests fill a temporary drive T: and let dir_read fill an array and a count;
// the sorting tests build their entries with make(). Here an entry becomes "NAME.EXT", with a
// slash added for a directory, and list_text joins entries with blanks, so one string comparison
// covers selection, order, splitting and the directory bit.
std::string entry_text(const dir_entry& e) {
    std::string s = e.name;
    if (e.ext[0] != '\0') s += std::string(".") + e.ext;
    if (e.attribute & dos_attr_directory) s += "/";
    return s;
}

std::string list_text(const dir_entry* a, int16_t n) {
    std::string s;
    for (int16_t i = 0; i < n; ++i) s += (i ? " " : "") + entry_text(a[i]);
    return s;
}

// Over-long names are cut to the field by snprintf and stay terminated. An entry that is not a
// directory gets the archive attribute.
dir_entry make(const char* name, const char* ext, bool is_dir = false, int32_t size = 0,
               uint16_t date = 0, uint16_t time = 0) {
    dir_entry e;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    std::snprintf(e.ext, sizeof e.ext, "%s", ext);
    e.attribute = is_dir ? dos_attr_directory : dos_attr_archive;
    e.size = size;
    e.date = date;
    e.time = time;
    return e;
}

class dir_test : public ::testing::Test {
protected:
    temp_drive t{'T'};
    // One element more than the largest capacity used, so a write past the end lands in a place
    // that a test can examine.
    std::vector<dir_entry> list = std::vector<dir_entry>(dir_list_max + 1);
    // A value no listing can have, so a read that fails to set the count does not pass for an
    // empty directory by its count.
    int16_t count = -1;

    void SetUp() override { test_reset_all(); }
    // Drops the result of dir_read, which tells of an overflow; tests that care about it call
    // dir_read directly.
    std::string read(const std::string& pattern, int16_t attrib, int16_t capacity = dir_list_max) {
        dir_read(t.dos(pattern).c_str(), attrib, list.data(), capacity, count);
        return list_text(list.data(), count);
    }
};

TEST_F(dir_test, patterns_select_the_dos_way) {
    for (const char* f : {"A.PIC", "AB.PIC", "ABC.PIC", "B.TXT", "NOEXT", "README.TXT", "lower.pic",
                          "too_long_name.pic", "X.PICX"})
        t.write(f, "x");
    t.mkdir("SUB.PIC");
    struct c {
        const char* pattern;
        int16_t attrib;
        const char* want;
    };
    // A question mark also matches nothing at the end of a name, so "A?.PIC" finds A and AB but
    // not ABC. A pattern without a dot asks for an empty extension: "A*" finds nothing here, while
    // NOEXT matches itself. Names that do not fit 8.3 appear under a short alias, X.PICX as
    // X~1.PIC. File mode leaves out the directory SUB.PIC. The expected order is by name, not by
    // creation.
    const c cases[] = {
        {"*.*", 0, "A.PIC AB.PIC ABC.PIC B.TXT LOWER.PIC NOEXT README.TXT TOO_LO~1.PIC X~1.PIC"},
        {"*.PIC", 0, "A.PIC AB.PIC ABC.PIC LOWER.PIC TOO_LO~1.PIC X~1.PIC"},
        {"A?.PIC", 0, "A.PIC AB.PIC"},
        {"?.*", 0, "A.PIC B.TXT"},
        {"*.", 0, "NOEXT"},
        {"A*", 0, ""},
        {"NOEXT", 0, "NOEXT"},
        {"*.PIC", dir_attr_files, "A.PIC AB.PIC ABC.PIC LOWER.PIC TOO_LO~1.PIC X~1.PIC"},
        {"*.PIC", 0x10, "SUB.PIC/"},  // directory mode keeps directories only
        {"NOSUCH\\*.*", 0, ""},       // a path DOS cannot search
    };
    for (const c& k : cases) {
        EXPECT_EQ(read(k.pattern, k.attrib), k.want) << k.pattern;
        // Reads again for the result: 0 means no overflow, and a path that does not exist gives
        // the same 0 with an empty list.
        EXPECT_EQ(dir_read(t.dos(k.pattern).c_str(), k.attrib, list.data(), dir_list_max, count),
                  0);
    }
    EXPECT_EQ(dir.find_buffer, &dir.own_buffer);  // the library's buffer, kept for later reads
}

TEST_F(dir_test, handed_over_transfer_area_is_used) {
    t.write("A.PIC", "x");
    // Set before the read, because dir_read keeps a buffer that is already in place and falls back
    // on its own when there is none.
    dir.find_buffer = dir_get_dta();
    EXPECT_EQ(read("*.*", 0), "A.PIC");
    EXPECT_EQ(dir.find_buffer, &dir.process_dta);
    EXPECT_STREQ(dir.process_dta.name, "A.PIC");
}

TEST_F(dir_test, subdirectory_lists_dot_entries_whole) {
    t.mkdir("SUB/INNER");
    t.write("SUB/F.TXT", "x");
    // The dot entries must not be split at their dots, which would leave an empty name. F.TXT is
    // missing because directory mode skips files.
    EXPECT_EQ(read("SUB\\*.*", 0x10), "./ ../ INNER/");
    EXPECT_EQ(std::string(list[0].ext), "");
    EXPECT_EQ(std::string(list[1].name), "..");
}

// Full is an overflow only when one more entry exists; the array is never written past capacity.
TEST_F(dir_test, capacity_boundary) {
    for (int i = 0; i < 300; ++i) t.write("F" + std::to_string(i) + ".DAT", "");
    // A mark in the element just behind the capacity; it must still be there after the reads that
    // overflow.
    list[dir_list_max].size = -77;
    // Exactly 300 files for 300 places: full, but nothing is left over, so the result is 0.
    EXPECT_EQ(dir_read(t.dos("*.*").c_str(), 0, list.data(), dir_list_max, count), 0);
    EXPECT_EQ(count, 300);
    // One place fewer makes the same directory overflow: result 1 and 299 entries kept.
    EXPECT_EQ(dir_read(t.dos("*.*").c_str(), 0, list.data(), 299, count), 1);
    EXPECT_EQ(count, 299);
    // The 301st file turns the full list into an overflow, while the count stays at 300.
    t.write("F300.DAT", "");
    EXPECT_EQ(dir_read(t.dos("*.*").c_str(), 0, list.data(), dir_list_max, count), 1);
    EXPECT_EQ(count, 300);
    EXPECT_EQ(list[dir_list_max].size, -77);
    // No room at all: only whether a match exists.
    EXPECT_EQ(dir_read(t.dos("*.DAT").c_str(), 0, list.data(), 0, count), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(dir_read(t.dos("*.PIC").c_str(), 0, list.data(), 0, count), 0);
    // Directory mode: skipped files neither fill the list nor count as a further entry.
    t.mkdir("D1");
    // One directory fills the single place. The 301 files beside it are passed over and do not
    // raise the overflow result.
    EXPECT_EQ(dir_read(t.dos("*.*").c_str(), 0x10, list.data(), 1, count), 0);
    EXPECT_EQ(list_text(list.data(), count), "D1/");
}

TEST(dir_fill, splits_at_last_dot) {
    struct c {
        const char* found;
        const char* name;
        const char* ext;
    };
    // "NAME." keeps its dot in the name because no extension follows it. The last case fills both
    // fields to their full 8 and 3 characters.
    const c cases[] = {{"NAME.EXT", "NAME", "EXT"},
                       {"NAME", "NAME", ""},
                       {".", ".", ""},
                       {"..", "..", ""},
                       {"A.B", "A", "B"},
                       {"NAME.", "NAME.", ""},
                       {"12345678.123", "12345678", "123"}};
    for (const c& k : cases) {
        dos_find_entry f;
        std::snprintf(f.name, sizeof f.name, "%s", k.found);
        f.attrib = 0x21;
        f.size = 1234;
        f.time = 0x6000;
        f.date = 0x1A21;
        dir_entry e;
        // Preset so that the check below proves dir_fill_entry clears it.
        e.mark = 1;
        dir_fill_entry(f, e);
        EXPECT_STREQ(e.name, k.name) << k.found;
        EXPECT_STREQ(e.ext, k.ext) << k.found;
        EXPECT_EQ(e.mark, 0);
        EXPECT_EQ(e.attribute, 0x21);
        EXPECT_EQ(e.size, 1234);
        // The date forms the upper 16 bits and the time the lower 16, so comparing two stamps as
        // numbers compares them in time.
        EXPECT_EQ(dir_entry_stamp(e), 0x1A216000u);
    }
}

TEST(dir_stamp_text, date_and_time) {
    std::string d, t;
    // In the DOS format the date holds year - 1980, month and day in 7, 4 and 5 bits: 0x1A21 gives
    // 13, 1 and 1. The hour is the top 5 bits of the time, and 0x6000 gives 12.
    dir_stamp(0x1A216000u, d, t);
    EXPECT_EQ(d, "01.01.1993");
    EXPECT_EQ(t, "12:00:00");
    // Seconds are stored halved in 5 bits, so the largest is 31 * 2 = 62; the year reaches 1980 +
    // 127 = 2107. The fields are printed as they are, without a check for a real date.
    dir_stamp(0xFFFFFFFFu, d, t);  // every field at its largest still fits
    EXPECT_EQ(d, "31.15.2107");
    EXPECT_EQ(t, "31:63:62");
}

TEST(dir_sorting, orders_with_ties) {
    const dir_entry in[] = {
        make("B", "PIC", false, 10, 0x1A21, 0x6000), make("A", "PIC", false, 10, 0x1A21, 0x6000),
        make("Z", "BAS", false, 5, 0x1A22, 0x0000),  make("SUB", "", true, 0, 0x1000, 0),
        make("A", "BAS", false, 10, 0x1A21, 0x6001), make("..", "", true, 0, 0x2000, 0),
        make("C", "", false, -1, 0x1A21, 0x6000),
    };
    struct c {
        int16_t order;
        const char* want;
    };
    // Directories come first in the four known orders. By size, C with -1 leads because sizes
    // compare as signed, and the three files of size 10 fall back to name and then extension. By
    // date the newest comes first, so Z.BAS leads the files and A.BAS, one time step later than
    // A.PIC, precedes it. An unknown order such as 4 or -1 leaves the list as it was.
    const c cases[] = {
        {dir_by_name, "../ SUB/ A.BAS A.PIC B.PIC C Z.BAS"},
        {dir_by_ext, "../ SUB/ C A.BAS Z.BAS A.PIC B.PIC"},
        {dir_by_size, "../ SUB/ C Z.BAS A.BAS A.PIC B.PIC"},
        {dir_by_date, "../ SUB/ Z.BAS A.BAS A.PIC B.PIC C"},
        {4, "B.PIC A.PIC Z.BAS SUB/ A.BAS ../ C"},
        {-1, "B.PIC A.PIC Z.BAS SUB/ A.BAS ../ C"},
    };
    for (const c& k : cases) {
        std::vector<dir_entry> v(std::begin(in), std::end(in));
        dir_sort(v.data(), int16_t(v.size()), k.order);
        EXPECT_EQ(list_text(v.data(), int16_t(v.size())), k.want) << k.order;
    }
}

// Equal keys compare as 0 both ways, and the sort keeps such entries in their order.
TEST(dir_sorting, equal_keys_are_equal_and_stable) {
    using cmp = int (*)(const dir_entry&, const dir_entry&);
    for (cmp f : {dir_cmp_name, dir_cmp_ext, dir_cmp_size, dir_cmp_date}) {
        const dir_entry a = make("SAME", "PIC", false, 7, 0x1A21, 0x6000);
        EXPECT_EQ(f(a, a), 0);
        const dir_entry d = make("SAME", "PIC", true);
        // The directory bit outranks the sort key, whichever side the directory is on.
        EXPECT_EQ(f(d, a), -1);
        EXPECT_EQ(f(a, d), 1);
        // Differs from a in the name alone. The comparators for extension, size and date must then
        // decide by name, and swapping the arguments must flip the sign.
        const dir_entry b = make("OTHER", "PIC", false, 7, 0x1A21, 0x6000);
        EXPECT_EQ(f(a, b), -f(b, a));
        EXPECT_NE(f(a, b), 0);
    }
    for (int16_t order = 0; order < 4; ++order) {
        std::vector<dir_entry> v;
        for (uint8_t i = 0; i < 40; ++i) {
            // Two names alternate over 40 entries that share every other key, so 20 entries
            // compare equal in each group.
            v.push_back(make(i % 2 ? "ODD" : "EVEN", "X", false, 3, 0x1A21, 0x6000));
            v.back().mark = i;  // not a key: shows the original order
        }
        dir_sort(v.data(), int16_t(v.size()), order);
        for (size_t i = 1; i < v.size(); ++i) {
            // Just neighbours of the same name are compared; at the step from EVEN to ODD the
            // marks say nothing about stability.
            if (std::string(v[i].name) == v[i - 1].name) {
                EXPECT_LT(v[i - 1].mark, v[i].mark) << order;
            }
        }
        EXPECT_STREQ(v.front().name, "EVEN");
        EXPECT_STREQ(v.back().name, "ODD");
    }
}

TEST(dir_totals, total_in_64_bits_and_free_space) {
    // The sum is 300 * 2147483647 = 644245094100 bytes, far beyond 32 bits, so adding up in an
    // int32 would overflow.
    std::vector<dir_entry> v(300, make("BIG", "", false, INT32_MAX));
    EXPECT_DOUBLE_EQ(dir_total_kb(v.data(), 300), 300.0 * INT32_MAX / 1024.0);
    EXPECT_DOUBLE_EQ(dir_total_kb(v.data(), 0), 0.0);
    // Maps T: for the free-space checks that follow; the drive letter is accepted in either case.
    temp_drive t{'T'};
    EXPECT_GT(dir_free_kb("T:\\"), 0.0);
    EXPECT_GT(dir_free_kb("t:\\"), 0.0);
    EXPECT_DOUBLE_EQ(dir_free_kb("Q:\\"), 0.0);  // not mapped: no free space
    EXPECT_GT(dir_free_kb("\\"), 0.0);           // the current drive
}

}  // namespace
