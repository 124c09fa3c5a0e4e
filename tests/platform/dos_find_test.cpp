// Directory search: DOS patterns, what a listing shows, its order, attributes and stamps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <ctime>
#include <string>
#include <vector>
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

// Checks the DOS view of host directories: pattern matching, valid names, packed stamps, and
// searches over real files on a temporary drive. The first three tests call pure helpers. The
// DosFind tests write files to the host, then walk them with dos_find_first and dos_find_next on
// one dos_find object, which carries the search from call to call and is filled with each entry. A
// search goes on as long as the calls return 0.
TEST(DosMatch, PatternsMatchTheDosWay) {
    struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "A.PIC", true},
        {"*.*", "README", true},
        {"*.*", "..", true},
        {"*", "README", true},
        {"*", "A.PIC", false},  // no dot: empty extension
        {"*.", "README", true},
        {"*.", "A.PIC", false},
        {"A?.PIC", "A.PIC", true},
        {"A?.PIC", "AB.PIC", true},
        {"A?.PIC", "ABC.PIC", false},
        {"A*B.PIC", "AXYZ.PIC", true},  // '*' fills the field: B is ignored
        {"A*B.PIC", "B.PIC", false},
        {"*.P*", "X.PIC", true},
        {"*.P?", "X.PIC", false},
        {"draw?.pic", "DRAW1.PIC", true},  // case does not count
        {"????????.???", "ABCDEFGH.IJK", true},
        {"*.DXF", "A.DX", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dos_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    // Matching works on 11 places, 8 for the name and 3 for the extension, padded with blanks. '*'
    // fills the rest of its field with '?', and '?' also matches a blank. So A?.PIC matches A.PIC,
    // while *.P? has a blank in the last place and fails on the C of X.PIC.
    EXPECT_EQ(dos_template("A*.P"), "A???????P  ");
}

// The literal with 0x81 is split because B and E are hex digits and would be read as part of the
// escape.
TEST(DosMatch, ValidNames) {
    // Names in their DOS spelling: code-page letters (0x81 is u with diaeresis) are letters.
    for (const char* ok : {"A", "DRAW1.PIC", "abcdefgh.ijk", "A-B_C.$$$", "X.1",
                           "\x81"
                           "BER.PIC"})
        EXPECT_TRUE(dos_valid_83(ok)) << ok;
    // In turn: empty, nine letters, a four-letter extension, a blank, two dots, nothing before the
    // dot, nothing after it, and a character DOS does not allow.
    for (const char* bad : {"", "abcdefghi", "A.PICT", "a b.pic", "A.B.C", ".hidden", "A.", "a+b"})
        EXPECT_FALSE(dos_valid_83(bad)) << bad;
}

// The date word is (year - 1980) << 9 | month << 5 | day: 1993 gives 13 << 9 = 0x1A00, and January
// 1st adds 0x21. The time word is hours << 11 | minutes << 5 | seconds / 2, so 12:00 is 0x6000 and
// 59 seconds are stored as 29.
TEST(DosStamp, DateAndTimeWords) {
    struct tm tm {};
    tm.tm_year = 93;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    // -1 lets mktime decide about daylight saving time itself, so the hour holds in the time zone
    // of the machine.
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    EXPECT_EQ(dos_date_word(t), 0x1A21);
    EXPECT_EQ(dos_time_word(t), 0x6000);
    EXPECT_EQ(dos_time_word(t + 59), 0x6000 | (0 << 5) | 29);
    EXPECT_EQ(dos_date_word(0), (1 << 5) | 1);  // before 1980: the first DOS day
}

class DosFind : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so this clears the global state before the
    // temporary drive is set up. Declared after t, it would wipe what the drive had put into dos.
    struct reset {
        reset() {
            test_reset_all();
            dos = {};
        }
    } reset_first;
    temp_drive t;

    // Returns the names in the order the search gives them. An error ends the loop just like the
    // end of the listing does, so an empty result does not tell a missing directory from one
    // without a match.
    std::vector<std::string> list(const std::string& pattern, uint8_t attr) {
        std::vector<std::string> names;
        dos_find f;
        for (int16_t r = dos_find_first(t.dos(pattern).c_str(), attr, f); r == 0;
             r = dos_find_next(f))
            names.push_back(f.name);
        return names;
    }
};

TEST_F(DosFind, ListsDosNamesSortedByName) {
    t.write("zeta.pic", "12345");
    t.write("Alpha.PIC", "1");
    t.write("b.dxf", "");
    t.write("LongFileName.pic", "");  // no 8.3 name
    t.write(".hidden", "");
    t.write("two.dots.pic", "");
    t.write("nul.pic", "");  // opens as the device, so it is not listed
    t.write("Con", "");
    t.mkdir("SUBDIR");
    t.mkdir("sub.d");
    ASSERT_EQ(symlink("zeta.pic", t.host_path("link.pic").c_str()), 0);
    // A link to a file is listed like a file; one that leads nowhere and the FIFO below are left
    // out.
    ASSERT_EQ(symlink("missing", t.host_path("broken.pic").c_str()), 0);
    ASSERT_EQ(mkfifo(t.host_path("fifo.pic").c_str(), 0644), 0);
    // Names that are no DOS names are listed by their aliases.
    EXPECT_EQ(list("*.*", 0x21),
              (std::vector<std::string>{"ALPHA.PIC", "B.DXF", "HIDDEN~1", "LINK.PIC",
                                        "LONGFI~1.PIC", "TWODOT~1.PIC", "ZETA.PIC"}));
    // 0x10 adds directories to the files and does not replace them. SUB.D comes before SUBDIR
    // because '.' sorts before letters.
    EXPECT_EQ(list("*.*", 0x10),
              (std::vector<std::string>{"ALPHA.PIC", "B.DXF", "HIDDEN~1", "LINK.PIC",
                                        "LONGFI~1.PIC", "SUB.D", "SUBDIR", "TWODOT~1.PIC",
                                        "ZETA.PIC"}));
    EXPECT_EQ(list("*.PIC", 0), (std::vector<std::string>{"ALPHA.PIC", "LINK.PIC", "LONGFI~1.PIC",
                                                          "TWODOT~1.PIC", "ZETA.PIC"}));
    // Without a dot the extension must be blank, so SUB.D drops out, and of the files just the
    // alias of .hidden is left.
    EXPECT_EQ(list("*", 0x10), (std::vector<std::string>{"HIDDEN~1", "SUBDIR"}));
    EXPECT_EQ(list("NONE.*", 0), std::vector<std::string>{});
    // A subdirectory lists "." and ".." when directories are asked for; the root has neither.
    t.write("SUBDIR/in.pic", "");
    EXPECT_EQ(list("SUBDIR\\*.*", 0x10), (std::vector<std::string>{".", "..", "IN.PIC"}));
    // A slash and lower case work in the path too, and without the directory bit the dot entries
    // are gone.
    EXPECT_EQ(list("subdir/*.*", 0x21), (std::vector<std::string>{"IN.PIC"}));
    dos_find f;
    // A missing directory and a pattern without a match have different errors. Going on after a
    // failed first search gives the end-of-listing error again.
    EXPECT_EQ(dos_find_first(t.dos("NODIR\\*.*").c_str(), 0, f), dos_err_path_not_found);
    EXPECT_EQ(dos_find_first(t.dos("*.XYZ").c_str(), 0, f), dos_err_no_more_files);
    EXPECT_EQ(dos_find_next(f), dos_err_no_more_files);
}

// The four contents differ in length, so the size shows which host file stands behind each name:
// A.PIC with 6 bytes is the upper-case one, A~1.PIC with 5 the lower-case one.
TEST_F(DosFind, CaseVariantsAreListedEachUnderItsOwnName) {
    t.write("a.pic", "lower");
    t.write("A.PIC", "UPPER!");
    t.write("b.pic", "1");
    t.write("B.pic", "22");
    // The spelling the path resolution opens by the DOS name has it; the other is listed
    // under an alias, never hidden, so a pattern reaches every file.
    struct {
        const char* name;
        int32_t size;
    } want[] = {{"A.PIC", 6}, {"A~1.PIC", 5}, {"B.PIC", 2}, {"B~1.PIC", 1}};
    dos_find f;
    int16_t r = dos_find_first(t.dos("*.PIC").c_str(), 0, f);
    for (const auto& w : want) {
        ASSERT_EQ(r, 0) << w.name;
        EXPECT_STREQ(f.name, w.name);
        EXPECT_EQ(f.size, w.size) << w.name;
        r = dos_find_next(f);
    }
    EXPECT_EQ(r, dos_err_no_more_files);
}

// The attributes are compared for equality, so a read-only file must not have the archive bit as
// well. It is found although the search asked just for directories.
TEST_F(DosFind, AttributesSizesAndStamps) {
    t.write("RO.PIC", "abc");
    t.write("RW.PIC", "abcdef");
    t.mkdir("DIR");
    chmod(t.host_path("RO.PIC").c_str(), 0444);
    struct tm tm {};
    tm.tm_year = 99;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    // An even second, since the stamp keeps seconds in steps of two: 58 is stored as 29.
    tm.tm_sec = 58;
    tm.tm_isdst = -1;
    struct utimbuf ut {
        mktime(&tm), mktime(&tm)
    };
    ASSERT_EQ(utime(t.host_path("RW.PIC").c_str(), &ut), 0);
    dos_find f;
    ASSERT_EQ(dos_find_first(t.dos("*.*").c_str(), 0x10, f), 0);
    EXPECT_STREQ(f.name, "DIR");
    EXPECT_EQ(f.attrib, dos_attr_directory);
    ASSERT_EQ(dos_find_next(f), 0);
    EXPECT_STREQ(f.name, "RO.PIC");
    EXPECT_EQ(f.attrib, dos_attr_readonly);
    EXPECT_EQ(f.size, 3);
    ASSERT_EQ(dos_find_next(f), 0);
    EXPECT_STREQ(f.name, "RW.PIC");
    EXPECT_EQ(f.attrib, dos_attr_archive);
    EXPECT_EQ(f.size, 6);
    EXPECT_EQ(f.date, (19 << 9) | (12 << 5) | 31);
    EXPECT_EQ(f.time, (23 << 11) | (59 << 5) | 29);
}

// A pattern with a drive letter but no backslash after the colon starts at that drive's current
// directory. X.PIC lies in CAD and not in the root, so finding it proves that dos_chdir took
// effect.
TEST_F(DosFind, CurrentDirectoryOfTheDrive) {
    t.write("CAD/X.PIC", "");
    ASSERT_EQ(dos_chdir(t.dos("CAD").c_str()), 0);
    dos_find f;
    std::string pat = std::string(1, t.letter()) + ":*.PIC";
    ASSERT_EQ(dos_find_first(pat.c_str(), 0, f), 0);
    EXPECT_STREQ(f.name, "X.PIC");
}

}  // namespace
