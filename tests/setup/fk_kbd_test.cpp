// KBD files: reading as a table of file texts and the keys they give, writing the exact 600
// bytes, the round trip, and the failures of both.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tests/setup/setup_fixture.h"

namespace {

using FkKbd = setup_test;

// Slot k holds key k + 1, so slots 0 to 39 come out as keys 1 to 40. Empty names are left out, so
// comparing the whole map also proves that every slot not listed is empty.
std::map<int, std::string> named_keys(const fk_table& t) {
    std::map<int, std::string> m;
    for (int k = 0; k < fk_keys; ++k)
        if (t.name[k][0]) m[k + 1] = t.name[k];
    return m;
}

// Each text begins with a valid line, so the read returns 0 even where a later line ends it, and
// the keys before that line stay. With 65539 the line ends the reading; cut to 16 bits it would be
// 65539 - 65536 = 3 and Z would land on key 3.
TEST_F(FkKbd, ReadingAsATable) {
    struct {
        const char* what;
        std::string text;
        // The complete result, not a selection: a key that is read but not listed here fails the
        // row.
        std::map<int, std::string> keys;
    } cases[] = {
        {"key 41 ends", " 3 print\n41 SAVE\n 5 LOAD\n", {{3, "PRINT"}}},
        {"key 0 ends", " 1 A\n 0 B\n 2 C\n", {{1, "A"}}},
        {"a negative key ends", " 1 A\n-2 B\n 2 C\n", {{1, "A"}}},
        {"a line of letters ends", " 1 A\nNOTES\n 2 C\n", {{1, "A"}}},
        {"an empty line ends", " 1 A\n\n 2 C\n", {{1, "A"}}},
        {"a key alone empties its slot", " 7 OLD\n 7\n 8 X\n", {{8, "X"}}},
        {"3abc", "3abc\n", {{3, "ABC"}}},
        {"a huge number ends", " 1 A\n99999999999999999999 B\n 2 C\n", {{1, "A"}}},
        {"no 16-bit wrap", " 1 A\n65539 Z\n", {{1, "A"}}},
        {"tabs", "\t4\tTAB KEY\t\n", {{4, "TAB KEY"}}},
        {"a 30-character line ends nothing",
         " 5 ABCDEFGHIJKLMNOPQRSTUVWXYZA\n 6 next\n",
         {{5, "ABCDEFGHI"}, {6, "NEXT"}}},
        {"order and duplicates",
         "40 LAST\n 1 FIRST\n20 MID\n 1 AGAIN\n",
         {{1, "AGAIN"}, {20, "MID"}, {40, "LAST"}}},
        {"inner blanks kept", " 9 my key\n", {{9, "MY KEY"}}},
        {"CR LF and no final line feed", " 1 ONE\r\n 2 TWO", {{1, "ONE"}, {2, "TWO"}}},
        // A NUL ends what its line says, never the line itself.
        {"a line that begins with a NUL ends", std::string(" 1 A\n\0 3 C\n 2 B\n", 13), {{1, "A"}}},
        {"a NUL ends the name", std::string(" 1 AB\0CD\n 2 E\n", 14), {{1, "AB"}, {2, "E"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t->write("KEYS.KBD", c.text);
        // A null pointer makes the reader allocate the table; the caller then owns it and frees it
        // in each round.
        fk_table* table = nullptr;
        ASSERT_EQ(fk_read_kbd("KEYS.KBD", &table), 0);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(named_keys(*table), c.keys);
        for (int k = 0; k < fk_keys; ++k)
            EXPECT_LE(std::strlen(table->name[k]), size_t(fk_name_max));
        mem_free(table);
    }
}

TEST_F(FkKbd, AHandWrittenLongLineNeitherEndsTheReadingNorOverrunsASlot) {
    // The dashes start in the eleventh column after the number and its blank. A name is cut to
    // nine characters, here SAVE and five blanks, and the trailing blanks are dropped.
    t->write("KEYS.KBD", "12 SAVE      " + std::string(300, '-') + "\n13 LOAD\n");
    fk_table* table = nullptr;
    ASSERT_EQ(fk_read_kbd("KEYS.KBD", &table), 0);
    EXPECT_EQ(named_keys(*table), (std::map<int, std::string>{{12, "SAVE"}, {13, "LOAD"}}));
    mem_free(table);
}

TEST_F(FkKbd, ReadingIntoATableInUseClearsItFirst) {
    fk_table* table = static_cast<fk_table*>(mem_alloc(sizeof(fk_table)));
    // No slot holds a terminator now, so any slot the reader left alone would show up as a name of
    // x's.
    std::memset(table, 'x', sizeof *table);
    t->write("KEYS.KBD", " 2 TWO\n");
    ASSERT_EQ(fk_read_kbd("T:\\KEYS.KBD", &table), 0);
    EXPECT_EQ(named_keys(*table), (std::map<int, std::string>{{2, "TWO"}}));
    EXPECT_EQ(fk.last_name, "T:\\KEYS.KBD");
    mem_free(table);
}

// Three results are told apart: 2 for a missing file, 4 for no valid first line, 1 for no memory.
// In none of them is the caller's pointer given a table.
TEST_F(FkKbd, ReadFailures) {
    fk_table* table = nullptr;
    EXPECT_EQ(fk_read_kbd("NONE.KBD", &table), 2);
    EXPECT_EQ(table, nullptr);
    // A file without a valid first line is no KBD file: reported, and the table in use kept.
    fk_table* in_use = static_cast<fk_table*>(mem_alloc(sizeof(fk_table)));
    std::memset(in_use, 0, sizeof *in_use);
    std::strcpy(in_use->name[0], "KEEP");
    fk.last_name = "OLD.KBD";
    // The texts with a NUL are built with their length, since a plain literal would end at the NUL
    // and become one more empty file.
    for (const std::string& text :
         {std::string(), std::string("# my keys\n 1 A\n"), std::string("\n 1 A\n"),
          std::string("41 X\n"), std::string("\0", 1), std::string("\0 1 A\n", 6)}) {
        t->write("BAD.KBD", text);
        EXPECT_EQ(fk_read_kbd("BAD.KBD", &in_use), 4) << text;
        EXPECT_STREQ(in_use->name[0], "KEEP");
        EXPECT_EQ(fk.last_name, "OLD.KBD");
    }
    mem_free(in_use);
    t->write("KEYS.KBD", " 1 A\n");
    // Set only now, because in_use needed its own allocation above. The table pointer is still
    // null, so this read has to allocate and fails there.
    mem.fail_after = 0;
    EXPECT_EQ(fk_read_kbd("KEYS.KBD", &table), 1);
    EXPECT_EQ(table, nullptr);
}

// Each line takes 15 bytes: two for the number, a blank, ten columns for the name, CR and LF.
// Forty lines make 600.
TEST_F(FkKbd, WritingGivesTheExact600Bytes) {
    fk_table table{};
    std::strcpy(table.name[0], "PRINT");
    std::strcpy(table.name[39], "ABCDEFGHI");
    ASSERT_EQ(fk_write_kbd("OUT.KBD", &table), 0);
    std::string want;
    for (int k = 1; k <= 40; ++k) {
        char line[32];
        std::snprintf(line, sizeof line, "%2d %-10s\r\n", k,
                      k == 1    ? "PRINT"
                      : k == 40 ? "ABCDEFGHI"
                                : "");
        want += line;
    }
    const std::string got = t->read("OUT.KBD");
    EXPECT_EQ(got.size(), 600u);
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.substr(0, 15), " 1 PRINT     \r\n");
    EXPECT_EQ(got.substr(15, 15),
              " 2           \r\n");  // an empty slot: the number and eleven blanks
    // Key 40 starts at 39 * 15 = 585. Its nine letters fill the longest name and still leave one
    // blank before the CR.
    EXPECT_EQ(got.substr(585), "40 ABCDEFGHI \r\n");
    EXPECT_EQ(fk.last_name, "OUT.KBD");
    EXPECT_EQ(listing(), std::vector<std::string>{"OUT.KBD"});
}

// The padding written after each name must not come back as part of it, while blanks inside it
// must. The last name is nine characters long, so nothing of it may be cut.
TEST_F(FkKbd, TheRoundTripUpperCasesAndKeepsInnerBlanks) {
    fk_table table{};
    std::strcpy(table.name[0], "print");
    std::strcpy(table.name[4], "Zoom in");
    std::strcpy(table.name[39], "a b c d e");
    ASSERT_EQ(fk_write_kbd("RT.KBD", &table), 0);
    fk_table* back = nullptr;
    ASSERT_EQ(fk_read_kbd("RT.KBD", &back), 0);
    EXPECT_EQ(named_keys(*back),
              (std::map<int, std::string>{{1, "PRINT"}, {5, "ZOOM IN"}, {40, "A B C D E"}}));
    mem_free(back);
}

TEST_F(FkKbd, AFailedSaveLeavesTheOldFile) {
    fk_table table{};
    std::strcpy(table.name[0], "NEW");
    t->write("OLD.KBD", " 1 OLD\n");
    chmod(t->host_path("OLD.KBD").c_str(), 0444);
    fk.last_name = "BEFORE.KBD";
    EXPECT_EQ(fk_write_kbd("OLD.KBD", &table), 5);
    EXPECT_EQ(t->read("OLD.KBD"), " 1 OLD\n");
    EXPECT_EQ(listing(), std::vector<std::string>{"OLD.KBD"});  // no temporary file left
    EXPECT_EQ(fk_write_kbd("NODIR\\NEW.KBD", &table), 2);
    // Checked after both failures: neither the refused overwrite nor the missing directory may
    // change the remembered name, which only a successful read or write sets.
    EXPECT_EQ(fk.last_name, "BEFORE.KBD");
}

}  // namespace
