// Typed values of the settings files, the version line check and the version line writer.
#include <gtest/gtest.h>

#include <string>

#include "forms/box.h"
#include "forms/setf.h"
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

class setf_test : public ::testing::Test {
protected:
    temp_drive t{'T'};
    dos_file f;
    void open(const std::string& bytes) {
        t.write("S.SYS", bytes);
        f = dos_file(dos_fopen(t.dos("S.SYS").c_str(), "rt"));
        ASSERT_TRUE(f);
    }
    void SetUp() override {
        test_reset_all();
        box.answer_letters[0] = 'n';
        box.answer_letters[1] = 'y';
    }
};

struct int_case {
    const char* line;
    int16_t required, code, value;
};

TEST_F(setf_test, IntegerTable) {
    // The default is 7. A missing value stores it either way, but gives code 4 only when required
    // is 1. Numbers outside 16 bits count as missing: 32768 is one too many and is not wrapped to
    // -32768.
    const int_case cases[] = {
        {"12 # comment", 0, 0, 12}, {"# only", 0, 0, 7}, {"# only", 1, 4, 7},
        {"  -32768", 1, 0, -32768}, {"32768", 1, 4, 7},  {"99999999999999999999", 0, 0, 7},
        {"abc", 0, 0, 7},           {"", 1, 4, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        open(std::string(c.line) + "\n");
        // No row expects -1, so a call that stores nothing fails.
        int16_t v = -1;
        EXPECT_EQ(setf_read_value(f.get(), 'i', c.required, &v, 7), c.code);
        EXPECT_EQ(v, c.value);
    }
}

struct text_case {
    char type;
    std::string line;
    int16_t code;
    std::string value;
};

TEST_F(setf_test, TextTable) {
    // The size limit is 10: ten characters pass, eleven give code 10 and the default. Type 'l'
    // keeps blanks and '#', while 's' stops at the first blank after the word.
    const text_case cases[] = {
        {'s', "  C:\\DIR\\  other # c", 0, "C:\\DIR\\"},
        {'S', "c:\\dir\\", 0, "C:\\DIR\\"},
        {'l', "a # b", 0, "a # b"},
        {'l', "", 0, "DEF"},
        {'s', "# nothing", 0, "DEF"},
        // Too long for the field: refused whole, never cut.
        {'s', std::string(11, 'x'), 10, "DEF"},
        {'l', std::string(11, 'x'), 10, "DEF"},
        {'s', std::string(10, 'x'), 0, std::string(10, 'x')},
        // A value ends at its first NUL: the bytes after it neither count nor stay.
        {'S', std::string("pr\x0f\0\0\0n", 7), 0, "PR\x0f"},
        {'l', std::string("ab\0", 3) + std::string(20, 'x'), 0, "ab"},
        {'s', std::string(1, '\0'), 0, "DEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        open(c.line + "\n");
        std::string v = "old";
        EXPECT_EQ(setf_read_value(f.get(), c.type, 0, &v, "DEF", 10), c.code);
        EXPECT_EQ(v, c.value);
    }
}

struct yes_no_case {
    char type;
    const char* line;
    uint8_t value;
};

TEST_F(setf_test, YesNoTable) {
    // 'B' and 'b' store 1 or 0, 'y' stores the letter itself; an unknown letter or an empty line
    // leaves the default 9.
    const yes_no_case cases[] = {
        {'B', "y", 1},   {'b', "N # c", 0}, {'B', "  Y", 1}, {'y', "y", 'y'},
        {'y', "n", 'n'}, {'B', "x", 9},     {'y', "", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        open(std::string(c.line) + "\n");
        uint8_t v = 0;
        EXPECT_EQ(setf_read_value(f.get(), c.type, 0, &v, 9), 0);
        EXPECT_EQ(v, c.value);
    }
}

TEST_F(setf_test, EndOfFileTypeLetterAndDouble) {
    open("2.5\n");
    double d = 0;
    EXPECT_EQ(setf_read_value(f.get(), 'r', 1, &d, 1.0), 0);
    EXPECT_EQ(d, 2.5);
    // Past the last line the value is missing once, then the file is at its end.
    EXPECT_EQ(setf_read_value(f.get(), 'r', 1, &d, 1.0), 4);
    EXPECT_EQ(d, 1.0);
    // Differs from the default 1.0, to show that code 3 leaves the variable untouched.
    d = 3;
    EXPECT_EQ(setf_read_value(f.get(), 'r', 1, &d, 1.0), 3);
    EXPECT_EQ(d, 3);
    int16_t i = 0;
    // The type letter 'r' does not fit an int16_t; this is reported even though the file is at its
    // end.
    EXPECT_EQ(setf_read_value(f.get(), 'r', 0, &i, 1), 14);
}

// A line over 149 characters is read to its line feed: the next value stays on its own line.
TEST_F(setf_test, LongLineDoesNotShiftLaterValues) {
    open(std::string(200, 'x') + "\n42\nC:\\NEXT\\\n");
    std::string s;
    // The limit of 200 lets the text through, so the cut to 149 comes from reading the line.
    EXPECT_EQ(setf_read_value(f.get(), 'l', 0, &s, "", 200), 0);
    EXPECT_EQ(s, std::string(149, 'x'));
    int16_t v = 0;
    EXPECT_EQ(setf_read_value(f.get(), 'i', 1, &v, 0), 0);
    EXPECT_EQ(v, 42);
    EXPECT_EQ(setf_read_value(f.get(), 's', 1, &s, "", 64), 0);
    EXPECT_EQ(s, "C:\\NEXT\\");
}

struct version_case {
    const char* line;
    int16_t code, version;
};

TEST_F(setf_test, VersionLineTable) {
    // The version is held in hundredths, cut to a whole number: 4.1 * 100 falls just below 410 in
    // a double, hence 409. Newer versions are refused like older ones, and numbers that do not fit
    // 16 bits give 0.
    const version_case cases[] = {
        {"PVDXF.SYS Version 5.00", 0, 500},
        {"pvdxf.sys version 5.0", 0, 500},
        {"X Version 4.9", 36, 490},
        {"X Version 4.1", 36, 409},
        {"X Version 5.5", 36, 550},
        {"no word 5.00", 36, 0},
        {"X VERSION", 36, 0},
        {"X VERSION 1e10", 36, 0},
        {"X VERSION 655.36", 36, 0},
        {"X VERSION -400", 36, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = c.line;
        int16_t v = 1;
        EXPECT_EQ(ver_check(line, 500, &v), c.code);
        EXPECT_EQ(v, c.version);
    }
}

}  // namespace
