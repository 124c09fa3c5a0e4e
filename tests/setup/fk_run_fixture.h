// Test fixture of pvFKEY run whole inside the test: the in-process drivers, a digitizer spy in
// front of the real one, the product's files in T:\PROD (the program's directory) and the run
// started in T:\WORK.
#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "drivers/crit.h"
#include "drivers/keys.h"
#include "drivers/win.h"
#include "files/dir.h"
#include "files/fname.h"
#include "files/path.h"
#include "forms/box.h"
#include "forms/inp.h"
#include "forms/msk.h"
#include "platform/drv_functions.h"
#include "platform/exits.h"
#include "platform/pf_alpha.h"
#include "platform/pf_dig.h"
#include "platform/process.h"
#include "tests/setup/fk_kbd_text.h"
#include "tests/setup/setup_fixture.h"

class fk_run_test : public setup_test {
protected:
    // Called whenever the program waits for a key or asks whether one is waiting, before the
    // real digitizer answers.
    static inline std::function<void()> at_wait;
    // Set: every reading of the pointer fails.
    static inline bool pointer_fails = false;
    static int16_t spy(void*, drv_call& c) {
        if ((c.fn == dg_fn::get_key || c.fn == dg_fn::key_ready) && at_wait) at_wait();
        if (c.fn == dg_fn::read && pointer_fails) return 1;
        return pf_dig_entry(nullptr, c);
    }
    std::string saved_path;

    void SetUp() override {
        // Also called again inside a test after a run ended from inside: its windows go first.
        while (win.count > 0) win_close(win_query(1));
        setup_test::SetUp();
        pf_dev_register("DG_C_LIB", drv_entry{spy, nullptr});
        at_wait = nullptr;
        pointer_fails = false;
        msg = {};  // the program loads its own name table
        const char* p = std::getenv("PATH");
        saved_path = p ? p : "";
        std::filesystem::create_directories(std::filesystem::path(t->host()) / "PROD");
        for (const char* f : {"POMVEL.BIN", "PVMESGEN.BIN", "PVSHORT.BIN", "PVMSKFKY.BIN",
                              "MESERROR.BIN", "PVMESCRT.BIN", "PVMSKSEL.BIN", "POMVEL.CNF"})
            std::filesystem::copy_file(std::filesystem::path(PV_PRODUCT_DIR) / f,
                                       std::filesystem::path(t->host()) / "PROD" / f);
        t->mkdir("WORK");
        ASSERT_EQ(dos_chdir("T:\\WORK"), 0);
    }
    void TearDown() override {
        at_wait = nullptr;
        // A run ended from inside leaves its windows open: they are given back here.
        while (win.count > 0) win_close(win_query(1));
        setenv("PATH", saved_path.c_str(), 1);
        setup_test::TearDown();
    }
    // Runs the program with the key script and arguments; the exit status, 1000 + the status
    // of an end thrown out of the program.
    int run(const std::string& keys, std::vector<std::string> args = {},
            const char* self = "T:\\PROD\\PVFKEY") {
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
    // A file of the work directory, "(none)" when there is none.
    std::string work(const std::string& name) const {
        return t->exists("WORK/" + name) ? t->read("WORK/" + name) : "(none)";
    }
};
