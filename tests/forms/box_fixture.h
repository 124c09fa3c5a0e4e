// Test fixture for the dialogs and the help viewer: the memory screen and the scripted
// digitizer of the window tests, a temporary current drive for resource files
// compiled by the product's resource compiler, and recording screen hooks.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "tests/drivers/win_fixture.h"
#include "tests/support/temp_drive.h"

// What the screen hooks were asked, in order: "on", "off", "clear", "puts TEXT".
struct box_hook_log {
    std::vector<std::string> calls;
};
extern box_hook_log box_hooks;

class box_test : public win_screen_test {
protected:
    temp_drive drive{'T', true};

    void SetUp() override {
        win_screen_test::SetUp();
        box = {};
        cnf = {};
        msg = {};
        inp = {};
        box_hooks = {};
        ui_screen.text_mode = 1;
    }
    void record_hooks() {
        ui_hook.text_screen_on = [] {
            box_hooks.calls.push_back("on");
            return int16_t(0);
        };
        ui_hook.text_screen_off = [](int16_t) {
            box_hooks.calls.push_back("off");
            return int16_t(0);
        };
        ui_hook.clear_line = [](int16_t, int16_t) {
            box_hooks.calls.push_back("clear");
            return int16_t(0);
        };
        ui_hook.puts_at = [](int16_t, int16_t, int16_t, const char* t) {
            box_hooks.calls.push_back(std::string("puts ") + t);
            return int16_t(0);
        };
    }
    // Compiles a resource source with rescomp (KIND names, messages, short or help) into the
    // current drive's root as NAME.BIN; the exit status.
    int compile(const std::string& kind, const std::string& source, const std::string& name) {
        drive.write(name + ".src", source);
        std::string cmd = std::string(PV_BINARY_DIR) + "/tools/rescomp " + kind + " '" +
                          drive.host_path(name + ".src") + "' '" + drive.host_path(name + ".BIN") +
                          "' 2>/dev/null";
        return WEXITSTATUS(std::system(cmd.c_str()));
    }
    // The cells of a screen row as text.
    static std::string screen_row(int row) { return pf_alpha_row_text(row); }
};
