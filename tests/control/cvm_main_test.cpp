// The main control's start directory and program directory, and the configuration's colours
// of the critical-error box.
#include <string>

#include "drivers/crit.h"
#include "tests/control/ctl_fixture.h"

using cvm_main_test = ctl_test;

// Checks that the start directory comes from the current directory and the program directories
// from the program's path, whatever the depth.
TEST_F(cvm_main_test, start_and_program_directories) {
    struct row {
        std::string cwd;  // below T:\ ("" the root)
        bool warned;      // too long for the directory fields: said, not cut
    } rows[] = {
        {"", false},
        {"SUB", false},
        {"AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGG",
         false},  // 65 with T:\ and '\'
        {"AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGGG", true},
    };
    // The last two rows differ by one character, 65 against 66 in all, which pins the limit from
    // both sides.
    for (const row& r : rows) {
        SCOPED_TRACE(r.cwd);
        std::string host = r.cwd;
        for (char& c : host)
            if (c == '\\') c = '/';
        if (!host.empty()) std::filesystem::create_directories(tmp / host);
        ASSERT_EQ(dos_chdir(("T:\\" + r.cwd).c_str()), 0);
        // Reset for each row, or an earlier report would count for the next one.
        cvm.run_state = cvm_run_ok;
        std::string out;
        // -1 means that the call returned without ending the program, for the overlong directory
        // too.
        EXPECT_EQ(run([] { cvm_find_dirs("T:\\PROD\\PVDXF"); }, out), -1);
        // The root already ends in a backslash: "T:\" stays, SUB becomes "T:\SUB\".
        const std::string start = "T:\\" + r.cwd + (r.cwd.empty() ? "" : "\\");
        EXPECT_EQ(path_lib.start_dir, start);
        EXPECT_EQ(cvm.symbol_dir, start);
        EXPECT_EQ(cvm.source_dir, start);
        EXPECT_EQ(cvm.target_dir, start);
        EXPECT_EQ(cvm.program_dir, "T:\\PROD\\");
        EXPECT_EQ(cvm.main_dir, "T:\\PROD\\");
        EXPECT_EQ(cvm.cnf_dir, "T:\\PROD\\");
        EXPECT_EQ(out.find(cvm_message(47)) != std::string::npos, r.warned) << out;
        EXPECT_EQ(cvm.run_state == cvm_run_reported, r.warned);
    }
}

// The critical-error box takes the error colours of the configuration file, as pvFKEY's does.
TEST_F(cvm_main_test, the_critical_error_box_takes_the_configurations_error_colours) {
    write("POMVEL.CNF", "MSK 0x1F 0x1E 0x70 0x00\nERR 0x1E 0x2C 0x07 0x40\n");
    msg.prefix[msg_cnf_dir] = "T:\\";
    std::string out;
    EXPECT_EQ(run([] { cvm_open_drivers(); }, out), -1) << out;
    EXPECT_EQ(crit.box_colour, 0x1E);
    EXPECT_EQ(crit.frame_colour, 0x2C);
}
