// Reading text files into the editor's text and writing them back: line ends, tabs, long
// lines, insertion at the cursor, empty texts, failing drives and devices.
#include <sys/stat.h>

#include <cstdlib>

#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/viewer/txt_fixture.h"

namespace {

using lines = std::vector<std::string>;

class txt_file_test : public txt_test {
protected:
    temp_drive t{'T'};
    std::string path(const char* rel) { return t.dos(rel); }
};

struct load_case {
    const char* name;
    std::string bytes;
    lines text;
};

TEST_F(txt_file_test, LoadTable) {
    const std::string l499(499, 'q');
    const load_case cases[] = {
        {"empty file gives one empty line", "", {""}},
        {"CR LF lines and an empty last line", "ab\r\ncd\r\n", {"ab", "cd", ""}},
        {"no newline at the end", "ab\ncd", {"ab", "cd"}},
        {"tab at column 5", "abcde\tX", {"abcde   X"}},
        {"leading tab", "\tX", {"        X"}},
        {"300 characters wrap",
         std::string(300, 'a'),
         {std::string(128, 'a'), std::string(128, 'a'), std::string(44, 'a')}},
        {"499 characters are one line",
         l499 + "\r\nz",
         {l499.substr(0, 128), l499.substr(0, 128), l499.substr(0, 128), l499.substr(0, 115), "z"}},
        {"998 characters are one line",
         l499 + l499 + "\nz",
         {std::string(128, 'q'), std::string(128, 'q'), std::string(128, 'q'),
          std::string(128, 'q'), std::string(128, 'q'), std::string(128, 'q'),
          std::string(128, 'q'), std::string(102, 'q'), "z"}},
        {"Ctrl-Z ends the text", "ab\r\n\x1Azz", {"ab", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        txt_free_lines(&ed);
        t.write("IN.TXT", c.bytes);
        EXPECT_EQ(txt_load(&ed, 0, 0, path("IN.TXT").c_str()), 0);
        EXPECT_EQ(text(), c.text);
    }
}

// Tabs expand without a fixed limit: a line of 100 tabs is 800 blanks, wrapped.
TEST_F(txt_file_test, ManyTabsExpandWithoutLimit) {
    t.write("TABS.TXT", std::string(100, '\t') + "E");
    ASSERT_EQ(txt_load(&ed, 0, 0, path("TABS.TXT").c_str()), 0);
    std::string all;
    for (const auto& l : text()) all += l;
    EXPECT_EQ(all, std::string(800, ' ') + "E");
    EXPECT_EQ(ed.count, 7);
}

TEST_F(txt_file_test, RoundTripByteForByte) {
    const std::string bytes = "first line\r\n\r\nthird  line\r\nlast\r\n";
    t.write("DOS.TXT", bytes);
    ASSERT_EQ(txt_load(&ed, 0, 0, path("DOS.TXT").c_str()), 0);
    ASSERT_EQ(txt_save(&ed, 0, 0, 0, 0, path("OUT.TXT").c_str()), 0);
    EXPECT_EQ(t.read("OUT.TXT"), bytes);
    // Over the file itself, too; no temporary file stays behind.
    ASSERT_EQ(txt_save(&ed, 0, 0, 0, 0, path("DOS.TXT").c_str()), 0);
    EXPECT_EQ(t.read("DOS.TXT"), bytes);
    EXPECT_FALSE(t.exists("DOS.$$$"));
}

TEST_F(txt_file_test, LoadIntoTheMiddle) {
    set_text({"abcdef"});
    t.write("A.TXT", "X\r\nY\r\nZ");
    ASSERT_EQ(txt_load(&ed, 1, 3, path("A.TXT").c_str()), 0);
    EXPECT_EQ(text(), (lines{"abcX", "Y", "Zdef"}));
    // A file that ends with a newline leaves the rest of the line on a line of its own.
    set_text({"abcdef"});
    t.write("B.TXT", "X\r\nY\r\n");
    ASSERT_EQ(txt_load(&ed, 1, 3, path("B.TXT").c_str()), 0);
    EXPECT_EQ(text(), (lines{"abcX", "Y", "def"}));
}

TEST_F(txt_file_test, LoadFailures) {
    EXPECT_EQ(txt_load(&ed, 0, 0, path("NONE.TXT").c_str()), 2);
    EXPECT_EQ(ed.count, 0);
    // A full table stops the load; the lines read before stay.
    ed.max_lines = 2;
    t.write("C.TXT", "a\nb\nc\n");
    EXPECT_EQ(txt_load(&ed, 0, 0, path("C.TXT").c_str()), 16);
    EXPECT_EQ(text(), (lines{"a", "b"}));
}

struct range_case {
    const char* name;
    int16_t l1, c1, l2, c2;
    std::string bytes;
};

TEST_F(txt_file_test, SaveRangeTable) {
    set_text({"line1", "line2", "0123456789", "abcd"});
    const range_case cases[] = {
        {"within one line", 3, 5, 3, 9, "5678"},
        {"over two lines", 3, 5, 4, 2, "56789\r\nab"},
        {"start at a line's end", 2, 5, 3, 2, "\r\n01"},
        {"clamped to the last line's end", 4, 9, 9, 99, ""},
        {"clamped columns", 4, -3, 4, 2, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(txt_save(&ed, c.l1, c.c1, c.l2, c.c2, path("R.TXT").c_str()), 0);
        EXPECT_EQ(t.read("R.TXT"), c.bytes);
    }
}

// An emptied text is saved: the file becomes empty instead of keeping the old text.
TEST_F(txt_file_test, EmptiedTextCreatesFile) {
    t.write("E.TXT", "old text\r\n");
    set_text({""});
    ASSERT_EQ(txt_save(&ed, 0, 0, 0, 0, path("E.TXT").c_str()), 0);
    EXPECT_EQ(t.read("E.TXT"), "");
    ASSERT_EQ(txt_save(&ed, 0, 0, 0, 0, path("NEW.TXT").c_str()), 0);
    EXPECT_TRUE(t.exists("NEW.TXT"));
}

TEST_F(txt_file_test, SaveFailuresLeaveOldFile) {
    t.write("KEEP.TXT", "old\r\n");
    set_text({"new"});
    dos_fail_drive(t.drive(), true);
    EXPECT_EQ(txt_save(&ed, 0, 0, 0, 0, path("KEEP.TXT").c_str()), 2);
    dos_fail_drive(t.drive(), false);
    EXPECT_EQ(t.read("KEEP.TXT"), "old\r\n");
    EXPECT_EQ(txt_save(&ed, 0, 0, 0, 0, path("NODIR\\X.TXT").c_str()), 2);
    // A file the user cannot write keeps its text, and no temporary file stays behind.
    chmod(t.host_path("KEEP.TXT").c_str(), 0444);
    EXPECT_EQ(txt_save(&ed, 0, 0, 0, 0, path("KEEP.TXT").c_str()), 2);
    EXPECT_EQ(t.read("KEEP.TXT"), "old\r\n");
    EXPECT_FALSE(t.exists("KEEP.$$$"));
    // A device is written directly; a write that fails there is reported.
    setenv("PV_PRINTER", "/dev/full", 1);
    EXPECT_EQ(txt_save(&ed, 0, 0, 0, 0, "PRN"), 5);
    t.write("printer.out", "");
    setenv("PV_PRINTER", t.host_path("printer.out").c_str(), 1);
    EXPECT_EQ(txt_save(&ed, 0, 0, 0, 0, "PRN"), 0);
    EXPECT_EQ(t.read("printer.out"), "new");
    unsetenv("PV_PRINTER");
}

}  // namespace
