// Test fixture for the file dialogs: the file routines' drives and messages, the in-process
// digitizer run by a key script, and screen shots taken where the script says F10 (a key the
// dialogs ignore; a box that waits for any key is closed by it). Every host entry of T: gets one fixed time, read in UTC, so that the long
// view's dates and times are the same on every machine.
#pragma once
#include <gtest/gtest.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/keys.h"
#include "files/fsel.h"
#include "forms/box.h"
#include "platform/drv_functions.h"
#include "platform/key_codes.h"
#include "platform/pf_alpha.h"
#include "platform/pf_dig.h"
#include "platform/pf_drivers.h"
#include "tests/files/files_fixture.h"
#include "tests/support/golden.h"

class dialog_test : public files_test {
protected:
    std::vector<std::string> shots;  // the screen at each F10 of the script, in order
    std::string saved_tz;
    bool had_tz = false;

    static int16_t shot_dg(void* self, drv_call& c) {
        const int16_t r = pf_dig_entry(nullptr, c);
        if (c.fn == dg_fn::get_key && r == key::f10)
            static_cast<dialog_test*>(self)->shots.push_back(screen());
        return r;
    }

    void SetUp() override {
        files_test::SetUp();
        if (const char* tz = std::getenv("TZ")) {
            had_tz = true;
            saved_tz = tz;
        }
        setenv("TZ", "UTC", 1);
        tzset();
        pf_drivers_reset();
        drv.slots[drv_dg].call = {shot_dg, this};
        dig = {};
        dig.x_max = dg_pointer_max(6);
        dig.y_max = dg_pointer_max(7);
        fsel = {};
        fpick = {};
        box = {};
        box_answer_letters[0] = 'n';
        box_answer_letters[1] = 'y';
        script("");
        // The free space shown is the same on every machine; a test may set another.
        dos_fix_free_bytes(t.drive(), int64_t(54321) * 1024);
    }
    void TearDown() override {
        dos_fix_free_bytes(t.drive(), -1);
        if (had_tz)
            setenv("TZ", saved_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        files_test::TearDown();
    }
    void script(const std::string& text) {
        std::string err;
        ASSERT_TRUE(pf_dig_set_script(text, err)) << err;
    }
    static std::string screen() { return pf_alpha_dump_text() + "\n" + pf_alpha_dump_attrs(); }
    // Shot i against a golden file of tests/files/golden.
    void expect_shot(size_t i, const std::string& name) {
        ASSERT_LT(i, shots.size()) << "the script took " << shots.size() << " shots";
        expect_golden("tests/files/golden", name, shots[i]);
    }
    // 17 May 2024, 10:30:00 on every file and directory of T: (the drive's root too).
    void stamp_all() {
        const time_t when = 1715941800;
        const utimbuf times{when, when};
        namespace fs = std::filesystem;
        for (const auto& e : fs::recursive_directory_iterator(t.host()))
            utime(e.path().c_str(), &times);
        utime(t.host().c_str(), &times);
    }
    // A file of the given size that takes no room on the disk.
    void sparse(const std::string& rel, uintmax_t size) {
        t.write(rel, "");
        std::filesystem::resize_file(t.host_path(rel), size);
    }
    // Whether a screen shot shows a text.
    static bool shows(const std::string& shot, const std::string& text) {
        return shot.find(text) != std::string::npos;
    }
};
