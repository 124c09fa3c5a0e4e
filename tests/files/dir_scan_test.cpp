// The dialogs' directory scan on a temporary drive: directories first, the boundaries of
// the 300-entry list and when the overflow notice shows, the totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/dir.h"
#include "tests/files/files_fixture.h"

namespace {

class dir_scan_test : public files_test {
protected:
    std::vector<dir_entry> list = std::vector<dir_entry>(dir_list_max);
    std::string directory = "T:\\";
    fsel_record rec;

    void SetUp() override {
        files_test::SetUp();
        rec.directory = &directory;
        rec.pattern = "*.*";
        rec.search_attr = 16;
        rec.mode = 'r';
    }
    void dirs(int n) {
        for (int i = 0; i < n; ++i) t.mkdir("D" + std::to_string(i));
    }
    void files(int n, const char* ext = "DAT") {
        for (int i = 0; i < n; ++i) t.write("F" + std::to_string(i) + "." + ext, "0123456789");
    }
    int notices() const { return shown("More than 300 files"); }
    int16_t dir_count() const {
        int16_t n = 0;
        for (int16_t i = 0; i < rec.count; ++i) n += (list[size_t(i)].attribute & 0x10) ? 1 : 0;
        return n;
    }
};

TEST_F(dir_scan_test, directories_then_matching_files) {
    t.mkdir("SUB.PIC");
    t.mkdir("ZDIR");
    files(2, "PIC");
    files(1, "TXT");
    rec.pattern = "*.PIC";
    dir_scan(list.data(), rec);
    ASSERT_EQ(rec.count, 4);
    // Every directory is listed whatever the pattern, before the files.
    EXPECT_STREQ(list[0].name, "SUB");
    EXPECT_STREQ(list[1].name, "ZDIR");
    EXPECT_STREQ(list[2].ext, "PIC");
    EXPECT_STREQ(list[3].ext, "PIC");
    EXPECT_DOUBLE_EQ(rec.total_kb, dir_total_kb(list.data(), 4));
    EXPECT_GT(rec.free_kb, 0.0);
    EXPECT_EQ(notices(), 0);

    rec.search_attr = 0;  // the pick dialog: files only
    dir_scan(list.data(), rec);
    EXPECT_EQ(rec.count, 2);
    EXPECT_DOUBLE_EQ(rec.total_kb, 20.0 / 1024.0);

    rec.mode = 'd';  // choose a directory: one pass over the pattern with the record's attribute
    rec.search_attr = 16;
    dir_scan(list.data(), rec);
    ASSERT_EQ(rec.count, 1);
    EXPECT_STREQ(list[0].name, "SUB");

    rec.pattern.clear();
    rec.free_kb = 12.5;
    dir_scan(list.data(), rec);
    EXPECT_EQ(rec.count, 0);
    EXPECT_DOUBLE_EQ(rec.total_kb, 0.0);
    EXPECT_DOUBLE_EQ(rec.free_kb, 12.5);
}

TEST_F(dir_scan_test, unreadable_directory_is_an_empty_list) {
    directory = "T:\\NOSUCH\\";
    dir_scan(list.data(), rec);
    EXPECT_EQ(rec.count, 0);
    directory = "Q:\\";
    rec.free_kb = 9.0;
    dir_scan(list.data(), rec);
    EXPECT_EQ(rec.count, 0);
    EXPECT_DOUBLE_EQ(rec.free_kb, 0.0);
}

// The notice comes only when an entry is left out; the list never holds more than 300.
TEST_F(dir_scan_test, boundaries_of_the_list) {
    struct c {
        int dirs, files;
        int16_t count, dir_count;
        int notices;
    };
    const c cases[] = {
        {0, 300, 300, 0, 0},    // exactly full with files
        {299, 1, 300, 299, 0},  // exactly full, directories and one file
        {299, 2, 300, 299, 1},  // one file left out
        {300, 0, 300, 300, 0},  // exactly full with directories
        {300, 1, 300, 300, 1},  // full of directories, a file left out
        {301, 3, 300, 300, 1},  // directories left out: no file pass, one notice
        {0, 301, 300, 0, 1},
    };
    for (const c& k : cases) {
        temp_drive fresh{'T', true};  // replaces T: for this case
        log.clear();
        for (int i = 0; i < k.dirs; ++i) fresh.mkdir("D" + std::to_string(i));
        for (int i = 0; i < k.files; ++i) fresh.write("F" + std::to_string(i) + ".DAT", "");
        dir_scan(list.data(), rec);
        EXPECT_EQ(rec.count, k.count) << k.dirs << "+" << k.files;
        EXPECT_EQ(dir_count(), k.dir_count) << k.dirs << "+" << k.files;
        EXPECT_EQ(notices(), k.notices) << k.dirs << "+" << k.files;
    }
}

}  // namespace

namespace {

TEST_F(dir_scan_test, notice_without_its_messages_shows_the_error_box) {
    msg.prefix[msg_prefix_b] = "T:\\NORES\\";
    files(301);
    rec.search_attr = 0;
    dir_scan(list.data(), rec);
    EXPECT_EQ(rec.count, 300);
    EXPECT_EQ(notices(), 0);
    EXPECT_EQ(shown("MESERROR"), 1);
}

}  // namespace
