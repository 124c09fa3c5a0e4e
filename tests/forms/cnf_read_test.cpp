// The configuration file reader: the colour store, carried values, driver and printer lines,
// and the mask colour-set stack.
#include <gtest/gtest.h>

#include <vector>

#include "drivers/drv.h"
#include "drivers/ui.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "platform/pf_devtab.h"
#include "tests/forms/res_fixture.h"

namespace {

class cnf_test : public res_test {
protected:
    // Shared by the three recorders, so the entries keep the order of the calls across drivers.
    std::vector<pf_rec_line> log;
    pf_recorder rec[3];

    void SetUp() override {
        res_test::SetUp();
        // These are globals that outlive a test, so values stored by an earlier test would
        // otherwise pass for defaults here.
        cnf = {};
        msg = {};
        ui = {};
        drv = {};
        // Fake alpha, graphics and digitizer drivers that only record their calls.
        static const char* const names[3] = {"AD", "GD", "DG"};
        for (int i = 0; i < 3; ++i) {
            rec[i].name = names[i];
            rec[i].log = &log;
            drv.slots[i].call = pf_recording(rec[i]);
        }
        // A name table whose entry 0 names the configuration file.
        msg.names.assign(9, '\0');
        // copy writes no terminator. The nine zero bytes assigned before it supply one after the
        // five letters.
        std::string("SETUP").copy(msg.names.data(), 5);
        msg.names_count = 0;
        msg.prefix[msg_cnf_dir] = "T:\\CNF\\";
        msg.prefix[msg_prefix_a] = "T:\\A\\";
        msg.prefix[msg_prefix_b] = "T:\\B\\";
    }
    void TearDown() override {
        // Must come before the fixture dies: the recorders log through a pointer to its log
        // member, which would dangle if a slot were called later.
        drv = {};
        res_test::TearDown();
    }
    // (driver, function, word 0, word 1) of every logged call.
    std::vector<std::vector<int>> calls() {
        std::vector<std::vector<int>> r;
        for (auto& l : log)
            r.push_back({l.driver == "AD"   ? 0
                         : l.driver == "GD" ? 1
                                            : 2,
                         l.in.fn, l.in.w[0], l.in.w[1]});
        return r;
    }
};

// Widens the 16-bit values to int so that rows compare directly with the brace lists of the tests.
// The array must hold at least n elements.
std::vector<int> row(const int16_t* v, int n) { return std::vector<int>(v, v + n); }

TEST_F(cnf_test, lines_and_their_stores) {
    struct c {
        const char* what;
        const char* text;
        std::vector<int> err_row, help_row, cmd_row, set0, set1, set2, msk;
    };
    // Untouched rows are compared with a default-constructed store, so a changed default needs no
    // edit in the table below.
    const cnf_colour_store d;  // the defaults
    // Values keep their low 16 bits, read as signed: 70000 - 65536 = 4464, and -32769 wraps to
    // 32767. A short line takes its missing values from the line before, so MSK 0x1F after HELP 7
    // 2 15 15 stores 0x1F 2 15 15.
    const c cases[] = {
        {"defaults without lines", "", row(d.err_row, 4), row(d.help_row, 4), row(d.cmd_row, 4),
         row(d.mask_set[0], 4), row(d.mask_set[1], 4), row(d.mask_set[2], 4), row(d.msk, 3)},
        {"missing values carried from the line before",
         "HELP 7 2 15 15\nMSK 0x1F\n",
         row(d.err_row, 4),
         {7, 2, 15, 15},
         row(d.cmd_row, 4),
         {0x1F, 2, 15, 15},
         row(d.mask_set[1], 4),
         row(d.mask_set[2], 4),
         {0x1F, 2, 15}},
        {"first line short: missing values are 0",
         "ERR 0x4E\n",
         {0x4E, 0, 0, 0},
         row(d.help_row, 4),
         row(d.cmd_row, 4),
         row(d.mask_set[0], 4),
         row(d.mask_set[1], 4),
         row(d.mask_set[2], 4),
         row(d.msk, 3)},
        {"octal, hex, signs and lower case",
         "cmd 010 0x2a -1 +7\n",
         row(d.err_row, 4),
         row(d.help_row, 4),
         {8, 42, -1, 7},
         row(d.mask_set[0], 4),
         row(d.mask_set[1], 4),
         row(d.mask_set[2], 4),
         row(d.msk, 3)},
        {"four MSK lines: the fourth is ignored",
         "MSK 1 2 3 4\nMSK 5 6 7 8\nMsk 9 10 11 12\nMSK 13 14 15 16\n",
         row(d.err_row, 4),
         row(d.help_row, 4),
         row(d.cmd_row, 4),
         {1, 2, 3, 4},
         {5, 6, 7, 8},
         {9, 10, 11, 12},
         {1, 2, 3}},
        {"keyword alone, unknown keyword, junk", "ERR\nCOLOUR 1 2 3 4\n\n   \n12 13\n",
         row(d.err_row, 4), row(d.help_row, 4), row(d.cmd_row, 4), row(d.mask_set[0], 4),
         row(d.mask_set[1], 4), row(d.mask_set[2], 4), row(d.msk, 3)},
        {"values cut to 16 bits",
         "ERR 0x12345 65536 -32769 70000\n",
         {0x2345, 0, 32767, 4464},
         row(d.help_row, 4),
         row(d.cmd_row, 4),
         row(d.mask_set[0], 4),
         row(d.mask_set[1], 4),
         row(d.mask_set[2], 4),
         row(d.msk, 3)},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        // Every case needs a fresh store, since its expectations for rows without a line are the
        // defaults.
        cnf = {};
        write("CNF/SETUP.CNF", x.text);
        cnf_read();
        const cnf_colour_store& s = cnf.colours;
        EXPECT_EQ(row(s.err_row, 4), x.err_row);
        // err repeats the first three values of the ERR row and must stay in step with it, also
        // when no ERR line is read.
        EXPECT_EQ(row(s.err, 3), std::vector<int>(x.err_row.begin(), x.err_row.begin() + 3));
        EXPECT_EQ(row(s.help_row, 4), x.help_row);
        EXPECT_EQ(row(s.cmd_row, 4), x.cmd_row);
        EXPECT_EQ(row(s.mask_set[0], 4), x.set0);
        EXPECT_EQ(row(s.mask_set[1], 4), x.set1);
        EXPECT_EQ(row(s.mask_set[2], 4), x.set2);
        // msk follows the first MSK line only: with three sets filled it still holds 1 2 3, the
        // start of set 0.
        EXPECT_EQ(row(s.msk, 3), x.msk);
    }
}

TEST_F(cnf_test, other_keywords) {
    write("CNF/SETUP.CNF", "STAT 1 2 3 4\nEDIT 5 6 7 8\nRCB 9 10\nPRINTER 1 40\n");
    cnf_read();
    EXPECT_EQ(row(cnf.colours.stat_row, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(row(cnf.colours.stat, 3), (std::vector<int>{1, 2, 3}));
    // EDIT stores three values; the 8 in the file is dropped and the fourth element stays 0.
    EXPECT_EQ(row(cnf.colours.edit_row, 4), (std::vector<int>{5, 6, 7, 0}));
    EXPECT_EQ(row(cnf.colours.rcb, 2), (std::vector<int>{9, 10}));
    // The line count is the second value of PRINTER, not the first.
    EXPECT_EQ(ui.prn_lines, 40);
}

TEST_F(cnf_test, first_msk_line_colours_the_confirmation_line) {
    cnf_read();  // no file: the line keeps its own default
    EXPECT_EQ(ui.confirm_colour, 0x30);
    write("CNF/SETUP.CNF", "MSK 0x17 0x1E 0x4F 0x17\nMSK 1 2 3 4\n");
    cnf_read();
    // The colour is the third value of the first MSK line. Had the second line counted, this would
    // be 3.
    EXPECT_EQ(ui.confirm_colour, 0x4F);
}

TEST_F(cnf_test, driver_lines_reach_the_drivers_in_file_order) {
    write("CNF/SETUP.CNF", "ALFA 7 1\nGRAFIC 223 2\nDIGITIZER 12 0x10\nALFA 7 1\n");
    cnf_read();
    // The second ALFA line repeats the first and must still be sent: equal settings are not
    // merged.
    const std::vector<std::vector<int>> want = {
        {0, 0x12, 7, 1}, {1, 0x1E, 223, 2}, {2, 5, 12, 16}, {0, 0x12, 7, 1}};
    auto got = calls();
    // The digitizer may forward its parameter to the graphics driver; keep the direct calls.
    std::vector<std::vector<int>> direct;
    for (auto& c : got)
        if (!(c[0] == 1 && c[1] != 0x1E)) direct.push_back(c);
    EXPECT_EQ(direct, want);
}

TEST_F(cnf_test, long_line_read_in_pieces) {
    // 119 characters fill the first piece; the rest is parsed as a line of its own.
    std::string line = "HELP 1 2 3 4" + std::string(107, ' ');
    // 12 characters of text and 107 blanks. The split has to fall exactly before ERR, or the
    // keyword would not start a piece.
    ASSERT_EQ(line.size(), 119u);
    // No newline stands between the two parts, so only the split at 119 characters makes ERR a
    // line.
    write("CNF/SETUP.CNF", line + "ERR 5 6 7 8\n");
    cnf_read();
    EXPECT_EQ(row(cnf.colours.help_row, 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(row(cnf.colours.err_row, 4), (std::vector<int>{5, 6, 7, 8}));
}

TEST_F(cnf_test, directory_order) {
    write("A/SETUP.CNF", "ERR 1 1 1 1\n");
    write("B/SETUP.CNF", "ERR 2 2 2 2\n");
    // The CNF directory has no file yet, which is what lets the search go on to the two prefixes.
    cnf_read();
    EXPECT_EQ(cnf.colours.err_row[0], 1);  // prefix A before prefix B
    write("CNF/SETUP.CNF", "ERR 3 3 3 3\n");
    cnf = {};
    cnf_read();
    EXPECT_EQ(cnf.colours.err_row[0], 3);  // the configuration directory only
    // All three places must be emptied, as a file left in any of them would be found and hide the
    // defaults.
    std::filesystem::remove_all(tmp / "CNF");
    std::filesystem::remove_all(tmp / "A");
    std::filesystem::remove_all(tmp / "B");
    cnf = {};
    cnf_read();
    EXPECT_EQ(cnf.colours.err_row[0], 0x40);  // none: defaults, nothing sent
    // The log has been collecting since SetUp, so this covers all three reads of the test.
    EXPECT_TRUE(log.empty());
}

TEST_F(cnf_test, colour_set_stack) {
    cnf_set_pop();  // unbalanced pop at depth 0
    EXPECT_EQ(cnf.set_depth, 0);
    EXPECT_EQ(cnf.set_current, 0);
    cnf_set_push(1);
    cnf_set_push(2);
    EXPECT_EQ(cnf.set_current, 2);
    cnf_set_pop();
    // Each pop brings back the set that was current before the matching push: 2 gives way to 1,
    // then to the initial 0.
    EXPECT_EQ(cnf.set_current, 1);
    cnf_set_pop();
    EXPECT_EQ(cnf.set_current, 0);
    // Beyond ten nested pushes only the depth counts.
    for (int i = 0; i < 12; ++i) cnf_set_push(int16_t(i % 3));
    EXPECT_EQ(cnf.set_depth, 12);
    // With depth 12, the next two pops only undo the two uncounted pushes, to 11 and then 10, and
    // must leave this set in place.
    const int16_t at_ten = cnf.set_current;
    cnf_set_pop();
    cnf_set_pop();
    EXPECT_EQ(cnf.set_current, at_ten);
    cnf_set_pop();
    // The pop from depth 10 to 9 is the first to restore a set, taken from slot 9, the last of the
    // ten.
    EXPECT_EQ(cnf.set_current, cnf.set_stack[9]);
    // A set number past the last set reads the last set.
    cnf = {};
    // Colour numbers start at 1 while the array starts at 0, so colour 2 of the last set is
    // element [2][1].
    cnf.colours.mask_set[2][1] = 0x5A;
    EXPECT_EQ(cnf_set_colour(3, 2), 0x5A);
    EXPECT_EQ(cnf_set_colour(500, 2), 0x5A);
    // A negative set number is held at the first set, just as a large one is held at the last.
    EXPECT_EQ(cnf_set_colour(-1, 1), cnf.colours.mask_set[0][0]);
    cnf_set_push(7);
    // The same limit applies to a set number that arrives through a push: 7 reads the last set.
    EXPECT_EQ(cnf_current_colour(2), 0x5A);
}

}  // namespace
