// The settings file: reading in two steps, defaults, refused values, font lines, saving.
#include <string>
#include <vector>

#include "convert/cvm_run.h"
#include "drivers/crit.h"
#include "tests/control/ctl_fixture.h"

using set_file_test = ctl_test;

// The expected text fixes the layout of the file: version line, main directory, symbols, sources,
// targets, printer, the protocol switch as a letter, then the fonts. A change in that order breaks
// reading and saving alike.
TEST_F(set_file_test, saved_settings_read_back_the_same) {
    cvm.main_dir = test_product_drive();
    cvm.symbol_dir = "T:\\SYM\\";
    cvm.source_dir = "T:\\DWG\\";
    cvm.target_dir = "T:\\OUT\\";
    ui.printer = "LPT2";
    cvm_set_protocol_switch(1);
    char roman[] = "ROMAN", italic[] = "ITALIC";
    // Slots count from 0 but the file numbers them from 1, so slot 0 is saved as "1" and slot 7 as
    // "8". The empty slots between them get no line.
    sty_set(0, roman);
    sty_set(7, italic);
    set_save("PVDXF.SYS");
    EXPECT_EQ(cvm.run_state, cvm_run_ok);
    EXPECT_EQ(
        read("PVDXF.SYS"),
        "PVDXF.SYS Version 5.00\r\nP:\\\r\nT:\\SYM\\\r\nT:\\DWG\\\r\nT:\\OUT\\\r\nLPT2\r\ny\r\n"
        "1\tROMAN\r\n8\tITALIC\r\n");

    // The values are overwritten first, so that the checks after the load can pass only if these
    // settings really came from the file.
    cvm.symbol_dir = cvm.source_dir = cvm.target_dir = "";
    ui.printer = "PRN";
    cvm_set_protocol_switch(0);
    sty = {};
    std::string out;
    // A load gives -1 when the start-up may go on and 1 when it has to end.
    EXPECT_EQ(load(out), -1) << out;
    EXPECT_EQ(cvm.main_dir, "P:\\");
    EXPECT_EQ(cvm.symbol_dir, "T:\\SYM\\");
    EXPECT_EQ(cvm.source_dir, "T:\\DWG\\");
    EXPECT_EQ(cvm.target_dir, "T:\\OUT\\");
    EXPECT_EQ(ui.printer, "LPT2");
    EXPECT_EQ(cvm_protocol_switch(), 1);
    EXPECT_EQ(sty_get(0), "ROMAN");
    EXPECT_EQ(sty_get(7), "ITALIC");
    EXPECT_EQ(sty_count(), 2);
}

TEST_F(set_file_test, dxfpv_keeps_the_drawing_directory_on_line_4) {
    const cvm_program dxfpv = {"DXFPV.SYS", "DXFPV.PRO", "DXFPV.EXE", 0,       "DXF",
                               "PIC",       18,          23,          2,       3,
                               false,       nullptr,     nullptr,     nullptr, nullptr};
    cvm_ctl.prog = &dxfpv;
    cvm.source_dir = "T:\\DXF\\";
    cvm.target_dir = "T:\\DWG\\";
    set_save("DXFPV.SYS");
    // Only the first five lines are compared; the printer and what follows are left out.
    const std::string head = "DXFPV.SYS Version 5.00\r\nP:\\\r\nT:\\\r\nT:\\DWG\\\r\nT:\\DXF\\\r\n";
    EXPECT_EQ(read("DXFPV.SYS").substr(0, head.size()), head);
}

// The three directories fall back to T:\, while the switch set to 1 beforehand is still 1
// afterwards: a line that is not there leaves the switch alone.
TEST_F(set_file_test, a_file_ending_after_line_2_keeps_the_defaults) {
    write("PVDXF.SYS", sys("P:\\\n"));
    cvm_set_protocol_switch(1);
    std::string out;
    EXPECT_EQ(load(out), -1) << out;
    EXPECT_EQ(cvm.symbol_dir, "T:\\");
    EXPECT_EQ(cvm.source_dir, "T:\\");
    EXPECT_EQ(cvm.target_dir, "T:\\");
    EXPECT_EQ(ui.printer, "PRN");
    EXPECT_EQ(cvm_protocol_switch(), 1);
    EXPECT_EQ(cvm.run_state, cvm_run_ok);
}

TEST_F(set_file_test, version_line) {
    struct row {
        const char* line;
        bool accepted;
    } rows[] = {
        {"pvdxf.sys version 5.0", true},
        {"PVDXF.SYS Version 5.00", true},
        {"PVDXF.SYS Version 4.9", false},
        {"PVDXF.SYS 5.00", false},
        {"", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        // The rows share one fixture, so the state a refused row may leave is reset by hand.
        cvm.run_state = cvm_run_ok;
        write("PVDXF.SYS", std::string(r.line) + "\nP:\\\n");
        std::string out;
        EXPECT_EQ(load(out), r.accepted ? -1 : 1);
        // Comparing two truth values checks both directions: the message shows for a refused line
        // and stays away for an accepted one.
        EXPECT_EQ(out.find(cvm_message(40)) != std::string::npos, !r.accepted) << out;
    }
}

TEST_F(set_file_test, a_missing_file_ends_the_start_up) {
    std::string out;
    EXPECT_EQ(load(out), 1);
    EXPECT_NE(out.find("T:\\PVDXF.SYS\n  " + cvm_message(37)), std::string::npos) << out;
}

TEST_F(set_file_test, an_overlong_line_does_not_shift_the_next_values) {
    write("PVDXF.SYS", sys("P:\\\n" + std::string(200, 'A') + "\nT:\\DWG\\\nT:\\OUT\\\nLPT1\n"));
    std::string out;
    EXPECT_EQ(load(out), -1);
    EXPECT_EQ(cvm.symbol_dir, "T:\\");  // refused: the default stands
    EXPECT_EQ(cvm.source_dir, "T:\\DWG\\");
    EXPECT_EQ(cvm.target_dir, "T:\\OUT\\");
    EXPECT_EQ(ui.printer, "LPT1");
    // The number in brackets is the line in the file, with the version line counted as 1.
    EXPECT_NE(out.find("T:\\PVDXF.SYS (3)\n  " + cvm_message(46)), std::string::npos) << out;
}

TEST_F(set_file_test, values_too_long_for_their_fields_are_refused_whole) {
    const std::string dir65 = "T:\\" + std::string(61, 'D') + "\\";  // 65 characters: fits
    // 3 + 62 + 1 = 66 characters, one more than fits.
    const std::string dir66 = "T:\\" + std::string(62, 'D') + "\\";
    write("PVDXF.SYS", sys("P:\\\nT:\\SYM\\\n" + dir66 + "\n" + dir65 + "\nPRINTER10\n"));
    std::string out;
    EXPECT_EQ(load(out), -1);
    EXPECT_EQ(cvm.source_dir, "T:\\");
    EXPECT_EQ(cvm.target_dir, dir65);
    EXPECT_EQ(ui.printer, "PRINTER10");

    write("PVDXF.SYS", sys("P:\\\nT:\\SYM\\\nT:\\\nT:\\\nPRINTER10X\n"));
    EXPECT_EQ(load(out), -1);
    EXPECT_EQ(ui.printer, "PRINTER10");  // kept as it was
    EXPECT_NE(out.find("(6)\n  " + cvm_message(46)), std::string::npos) << out;
}

// A font line is a number from 1 to 8 and a name, which is upper-cased and ends at the next blank:
// " 2  roman  more" puts ROMAN into slot 1. Unlike a value that is too long, a bad number ends the
// start-up.
TEST_F(set_file_test, font_lines) {
    struct row {
        const char* line;
        int status;  // -1 read on, 1 the start-up ends
        int slot;
        const char* name;
    } rows[] = {
        {" 2  roman  more", -1, 1, "ROMAN"},
        {"3\tSTANDARD", -1, 2, "STANDARD"},
        {"4", -1, 3, ""},  // only a number: the slot's name stays empty
        {"9 ROMAN", 1, 0, ""},
        {"0 ROMAN", 1, 0, ""},
        {"ROMAN", 1, 0, ""},
        {"99999999999 ROMAN", 1, 0, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        // Cleared for each row, or a name from an earlier row could satisfy the checks.
        sty = {};
        write("PVDXF.SYS", sys("P:\\\n\n\n\n\n\n\n" + std::string(r.line) + "\n\n1 FIRST\n"));
        std::string out;
        EXPECT_EQ(load(out), r.status);
        if (r.status == -1) {
            EXPECT_EQ(sty_get(static_cast<int16_t>(r.slot)), r.name);
            EXPECT_EQ(sty_get(0), "FIRST");  // empty lines skipped, the reading goes on
        } else {
            std::string e37;
            msg_read("MESERROR", 37, e37);
            EXPECT_NE(out.find(cvm_message(38) + "\n  " + e37), std::string::npos) << out;
        }
    }
}

TEST_F(set_file_test, a_failed_save_leaves_the_old_file) {
    write("PVDXF.SYS", "old settings\n");
    ::dos.failing[20] = true;
    // Index 20 is drive T: with A: counted as 1, so the save meets a failing drive.
    set_save("PVDXF.SYS");
    ::dos.failing[20] = false;
    EXPECT_EQ(read("PVDXF.SYS"), "old settings\n");
    EXPECT_EQ(cvm.run_state, cvm_run_reported);
    EXPECT_TRUE(shown("T:\\PVDXF.SYS"));
    // The listing must hold the old file alone; a partly written or temporary file left by the
    // failed save would show up here.
    std::vector<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(tmp)) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"PVDXF.SYS"});
}

TEST_F(set_file_test, the_protocol_switch_reads_its_answer_letters_in_either_case) {
    for (const char* letter : {"Y", "y", "N", "n"}) {
        SCOPED_TRACE(letter);
        const bool yes = letter[0] == 'Y' || letter[0] == 'y';
        // The switch starts at the opposite value, so a letter that was ignored would fail the
        // check.
        cvm_set_protocol_switch(yes ? 0 : 1);
        write("PVDXF.SYS", sys("P:\\\n\n\n\n\n" + std::string(letter) + "\n"));
        std::string out;
        EXPECT_EQ(load(out), -1) << out;
        EXPECT_EQ(cvm_protocol_switch(), yes ? 1 : 0);
    }
}

TEST_F(set_file_test, values_keep_every_character_through_a_save_and_a_start) {
    // '#' is a DOS name character, the fields take blanks, a directory field holds 64.
    const std::string dir64 = "T:\\" + std::string(60, 'D') + "\\";
    // 3 + 60 + 1 = 64. The case is worth nothing at another length, hence the assertion.
    ASSERT_EQ(dir64.size(), 64u);
    cvm.symbol_dir = "T:\\SYM#1\\";
    cvm.source_dir = "T:\\MY DRAWINGS\\#OLD\\";
    cvm.target_dir = dir64;
    ui.printer = "P #2";
    set_save("PVDXF.SYS");
    ASSERT_EQ(cvm.run_state, cvm_run_ok);

    cvm.symbol_dir = cvm.source_dir = cvm.target_dir = "";
    ui.printer = "PRN";
    std::string out;
    EXPECT_EQ(load(out), -1) << out;
    EXPECT_EQ(cvm.symbol_dir, "T:\\SYM#1\\");
    EXPECT_EQ(cvm.source_dir, "T:\\MY DRAWINGS\\#OLD\\");
    EXPECT_EQ(cvm.target_dir, dir64);
    EXPECT_EQ(ui.printer, "P #2");
    EXPECT_EQ(cvm.run_state, cvm_run_ok);

    // Lines that start with '#' are the shipped files' comments: the defaults stand.
    write("PVDXF.SYS", sys("P:\\\n# symbols\n  # drawings\nT:\\A#B\\\n#\n"));
    // The load before left "P #2" here, and a comment line keeps the printer in effect instead of
    // resetting it.
    ui.printer = "PRN";
    EXPECT_EQ(load(out), -1) << out;
    EXPECT_EQ(cvm.symbol_dir, "T:\\");
    EXPECT_EQ(cvm.source_dir, "T:\\");
    EXPECT_EQ(cvm.target_dir, "T:\\A#B\\");
    EXPECT_EQ(ui.printer, "PRN");
}

TEST_F(set_file_test, a_value_ends_at_its_first_nul_on_reading_as_on_saving) {
    // The length 22 is given because a string built from the bare literal would stop at the first
    // NUL, right after T:\S\.
    write("PVDXF.SYS", sys(std::string("P:\\\nT:\\S\\\0X\n\n\nPR\x0f\0\0\0N\n", 22)));
    std::string out;
    EXPECT_EQ(load(out), -1) << out;
    EXPECT_EQ(cvm.symbol_dir, "T:\\S\\");
    EXPECT_EQ(ui.printer, "PR\x0f");
    set_save("PVDXF.SYS");
    ui.printer = "PRN";
    EXPECT_EQ(load(out), -1) << out;
    EXPECT_EQ(ui.printer, "PR\x0f");

    // A printer line of one NUL byte is no printer: the one in effect stays.
    write("PVDXF.SYS", sys(std::string("P:\\\n\n\n\n\0\n", 9)));
    // LPT1 differs from the default PRN, so the check tells a kept printer from a reset one.
    ui.printer = "LPT1";
    EXPECT_EQ(load(out), -1) << out;
    EXPECT_EQ(ui.printer, "LPT1");
}

TEST_F(set_file_test, a_write_given_up_in_the_critical_error_box_reports_the_error_it_met) {
    // Drive T: is not ready; the critical-error box is answered "0" (the key input is used
    // up): the settings and a run's target report "Drive not ready", not "File not found".
    std::string not_ready, not_found;
    msg_read("MESERROR", 21, not_ready);
    msg_read("MESERROR", 2, not_found);
    // The handler goes in before the drive fails, so that both writes below pass through the box.
    crit_install();
    ::dos.failing[20] = true;
    set_save("PVDXF.SYS");
    cvm_out_file out;
    out.final_path = "T:\\A.DXF";
    EXPECT_EQ(cvm_out_open(out, "wt"), nullptr);
    ::dos.failing[20] = false;
    // Taken out again so that later tests do not run with this handler.
    dos_set_critical_handler(nullptr);
    EXPECT_EQ(crit_failed, 1);
    EXPECT_TRUE(shown(not_ready));
    EXPECT_FALSE(shown(not_found));
    EXPECT_TRUE(shown("T:\\PVDXF.SYS"));
    EXPECT_TRUE(shown("T:\\A.DXF"));
}
