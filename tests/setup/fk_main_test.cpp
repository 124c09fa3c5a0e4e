// The function-key editor run whole inside the test: its exit statuses, the Ctrl-Break flag
// given back on every way out, the command-line file, and the editor's questions and dialogs
// driven by key scripts on the memory screen.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>

#include "drivers/crit.h"
#include "drivers/keys.h"
#include "drivers/win.h"
#include "files/dir.h"
#include "files/fname.h"
#include "files/path.h"
#include "forms/box.h"
#include "forms/inp.h"
#include "forms/msk.h"
#include "platform/exits.h"
#include "platform/pf_alpha.h"
#include "platform/pf_dig.h"
#include "platform/process.h"
#include "tests/setup/setup_fixture.h"

namespace {

namespace fs = std::filesystem;

// The digitizer in front of the real one: notes the Ctrl-Break flag at every wait for a key.
std::vector<bool> break_at_wait;
int16_t break_spy(void*, drv_call& c) {
    if (c.fn == 6) break_at_wait.push_back(dos_get_break());
    return pf_dig_entry(nullptr, c);
}

struct FkMain : setup_test {
    std::string saved_path;
    void SetUp() override {
        setup_test::SetUp();
        pf_devtab_reset();
        pf_register_drivers();
        win = {};
        inp = {};
        dig = {};
        box = {};
        crit = {};
        path_lib = {};
        fname = {};
        dir = {};
        msk = {};
        msg = {};
        dos_proc.break_check = true;
        const char* p = std::getenv("PATH");
        saved_path = p ? p : "";
        // The product's files in T:\PROD, the program's directory; the run starts in T:\WORK.
        for (const char* f : {"POMVEL.BIN", "PVMESGEN.BIN", "PVSHORT.BIN", "PVMSKFKY.BIN", "MESERROR.BIN",
                              "PVMESCRT.BIN", "PVMSKSEL.BIN", "POMVEL.CNF"})
            fs::copy_file(fs::path(PV_PRODUCT_DIR) / f, fs::path(t->host()) / "PROD" / f,
                          (fs::create_directories(fs::path(t->host()) / "PROD"), fs::copy_options::overwrite_existing));
        t->mkdir("WORK");
        ASSERT_EQ(dos_chdir("T:\\WORK"), 0);
    }
    void TearDown() override {
        setenv("PATH", saved_path.c_str(), 1);
        dos_set_critical_handler(nullptr);
        if (t) chmod(t->host_path("WORK").c_str(), 0755);
        setup_test::TearDown();
    }
    // Runs the program with the key script; the exit status (a thrown end's too).
    int run(const std::string& keys, std::vector<std::string> args = {}, const char* self = "T:\\PROD\\PVFKEY") {
        std::string error;
        EXPECT_TRUE(pf_dig_set_script(keys, error)) << error;
        args.insert(args.begin(), self);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        try {
            return fk_main(int(argv.size()), argv.data());
        } catch (const program_exit& e) {
            return 1000 + e.status;
        }
    }
    std::string screen() const {
        std::string s;
        for (int r = 1; r <= 25; ++r) s += pf_alpha_row_text(r) + "\n";
        return s;
    }
    // A KBD file of the work directory as written: 40 lines of 13 characters and CR LF.
    static std::string kbd(std::initializer_list<std::pair<int, const char*>> names) {
        std::string out;
        for (int k = 1; k <= 40; ++k) {
            const char* n = "";
            for (const auto& p : names)
                if (p.first == k) n = p.second;
            char line[32];
            std::snprintf(line, sizeof line, "%2d %-10s\r\n", k, n);
            out += line;
        }
        return out;
    }
};

TEST_F(FkMain, ExitStatusTable) {
    struct row {
        const char* what;
        std::function<void(temp_drive&)> arrange;
        const char* self;
        int status;
    };
    const std::vector<row> rows = {
        {"program directory not found: PATH too long", [](temp_drive&) {
             std::string p;
             for (int i = 0; i < 120; ++i) p += "/tmp:";
             setenv("PATH", p.c_str(), 1);
         }, "PVFKEY", 1},
        {"name table missing", [](temp_drive& d) { fs::remove(d.host_path("PROD/POMVEL.BIN")); }, nullptr, 2},
        {"general message file missing", [](temp_drive& d) { fs::remove(d.host_path("PROD/PVMESGEN.BIN")); }, nullptr, 2},
        {"short-text file missing", [](temp_drive& d) { fs::remove(d.host_path("PROD/PVSHORT.BIN")); }, nullptr, 2},
        {"answer letters outside the short texts", [](temp_drive& d) {
             d.write("PROD/PVSHORT.BIN", std::string("\x01\x00", 2) + std::string(13, '\0'));
         }, nullptr, 4},
        {"no drivers: the driver's line, status 1", [](temp_drive&) { pf_devtab_reset(); }, nullptr, 1001},
        {"normal end", [](temp_drive&) {}, nullptr, 0},
        {"the start directory is gone at the end", [](temp_drive& d) { fs::remove_all(d.host_path("WORK")); }, nullptr, 1},
    };
    for (const row& r : rows) {
        SetUp();
        r.arrange(*t);
        EXPECT_EQ(run("Esc n Enter", {}, r.self ? r.self : "T:\\PROD\\PVFKEY"), r.status) << r.what;
        EXPECT_TRUE(dos_get_break()) << r.what;
        TearDown();
    }
}

TEST_F(FkMain, CtrlBreakIsOffForTheRunAndGivenBackOnEveryWayOut) {
    struct way {
        const char* what;
        const char* keys;
        int status;
    };
    for (bool at_start : {true, false})
        for (const way& w : {way{"leave without saving", "Esc n Enter", 0},
                             way{"quit", "End Up Enter Enter", 0},
                             way{"the command-line file not found, prompt left", "Esc", 0},
                             // The used-up script ends the program from inside the mask.
                             way{"the program ended from inside", "", 1003}}) {
            SetUp();
            pf_dev_register("DG_C_LIB", drv_entry{break_spy, nullptr});
            break_at_wait.clear();
            dos_proc.break_check = at_start;
            std::vector<std::string> args;
            if (std::string(w.what).find("command-line") != std::string::npos) args = {"NOSUCH"};
            EXPECT_EQ(run(w.keys, args), w.status) << w.what;
            EXPECT_EQ(dos_get_break(), at_start) << w.what;
            ASSERT_FALSE(break_at_wait.empty()) << w.what;
            EXPECT_EQ(std::count(break_at_wait.begin(), break_at_wait.end(), true), 0) << w.what;
            TearDown();
        }
}

}  // namespace
