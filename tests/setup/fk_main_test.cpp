// The function-key editor run whole inside the test: its exit statuses, the Ctrl-Break flag
// given back on every way out, the command-line file, and the editor's questions and dialogs
// driven by key scripts on the memory screen.
#include <algorithm>

#include "tests/setup/fk_run_fixture.h"

namespace {

namespace fs = std::filesystem;

using FkMain = fk_run_test;

TEST_F(FkMain, ExitStatusTable) {
    struct row {
        const char* what;
        std::function<void(temp_drive&)> arrange;
        const char* self;
        int status;
    };
    const std::vector<row> rows = {
        {"program directory not found: PATH too long",
         [](temp_drive&) {
             std::string p;
             for (int i = 0; i < 120; ++i) p += "/tmp:";
             setenv("PATH", p.c_str(), 1);
         },
         "PVFKEY", 1},
        {"name table missing", [](temp_drive& d) { fs::remove(d.host_path("PROD/POMVEL.BIN")); },
         nullptr, 2},
        {"general message file missing",
         [](temp_drive& d) { fs::remove(d.host_path("PROD/PVMESGEN.BIN")); }, nullptr, 2},
        {"short-text file missing",
         [](temp_drive& d) { fs::remove(d.host_path("PROD/PVSHORT.BIN")); }, nullptr, 2},
        {"answer letters outside the short texts",
         [](temp_drive& d) {
             d.write("PROD/PVSHORT.BIN", std::string("\x01\x00", 2) + std::string(13, '\0'));
         },
         nullptr, 4},
        {"no drivers: the driver's line, status 1", [](temp_drive&) { pf_devtab_reset(); }, nullptr,
         1001},
        {"normal end", [](temp_drive&) {}, nullptr, 0},
        {"the start directory is gone at the end",
         [](temp_drive& d) { fs::remove_all(d.host_path("WORK")); }, nullptr, 1},
    };
    for (const row& r : rows) {
        SetUp();
        r.arrange(*t);
        EXPECT_EQ(run("Esc n Enter", {}, r.self ? r.self : "T:\\PROD\\PVFKEY"), r.status) << r.what;
        EXPECT_TRUE(dos_get_break()) << r.what;
        TearDown();
    }
}

TEST_F(FkMain, CtrlBreakIsOffForTheRunAndGivenBackOnEveryWayOutWithTheHandlerInstalled) {
    struct way {
        const char* what;
        const char* keys;
        int status;
    };
    for (bool at_start : {true, false})
        for (const way& w :
             {way{"leave without saving", "Esc n Enter", 0}, way{"quit", "End Up Enter Enter", 0},
              way{"the command-line file not found, prompt left", "Esc", 0},
              // The used-up script ends the program from inside the mask.
              way{"the program ended from inside", "", 1003},
              // The pointer cannot be read: the dialog's abort answer ends it.
              way{"the pointer-failure dialog's abort", "a Enter", 1000}}) {
            SetUp();
            std::vector<bool> break_at_wait;
            bool handler = true;
            at_wait = [&] {
                break_at_wait.push_back(dos_get_break());
                handler = handler && dos.critical == crit_dos_handler;
            };
            dos_proc.break_check = at_start;
            std::vector<std::string> args;
            if (std::string(w.what).find("command-line") != std::string::npos) args = {"NOSUCH"};
            pointer_fails = std::string(w.what).find("pointer") != std::string::npos;
            EXPECT_EQ(run(w.keys, args), w.status) << w.what;
            EXPECT_EQ(dos_get_break(), at_start) << w.what;
            ASSERT_FALSE(break_at_wait.empty()) << w.what;
            EXPECT_EQ(std::count(break_at_wait.begin(), break_at_wait.end(), true), 0) << w.what;
            // The critical-error handler answers for the whole run.
            EXPECT_TRUE(handler) << w.what;
            TearDown();
        }
}

}  // namespace
