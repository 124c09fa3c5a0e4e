// Test fixture for the main control's pieces: the converter fixture (drive T:, the product's
// messages, recording fake drivers) with T:\ as the program directory and PVDXF's description
// with the export's font slots.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "control/cvm_control.h"
#include "export/sty.h"
#include "files/path.h"
#include "forms/box.h"
#include "platform/exits.h"
#include "tests/convert/cvm_fixture.h"

inline int16_t ctl_test_font_add(int16_t number, const char* name) {
    std::string n = name;
    return sty_set(static_cast<int16_t>(number - 1), n.data());
}

inline const cvm_program ctl_test_pvdxf = {
    "PVDXF.SYS", "PVDXF.PRO",   "PVDXF.EXE",       2,         "PIC", "DXF", 32, 29, 3, 2, true,
    nullptr,     sty_load_font, ctl_test_font_add, sty_write,
};

class ctl_test : public cvm_test {
protected:
    void SetUp() override {
        cvm_test::SetUp();
        cvm_ctl = cvm_control_state{};
        cvm_ctl.prog = &ctl_test_pvdxf;
        cvm.program_dir = "T:\\";
        cvm.main_dir = cvm.cnf_dir = test_product_drive();
        // The start-up's defaults: every directory is the start directory.
        path_lib.start_dir = cvm.symbol_dir = cvm.source_dir = cvm.target_dir = "T:\\";
        msg.prefix[msg_prefix_a] = cvm.main_dir;
        box_set_answer_letters(cvm_message(36).c_str());
        // Reports before the screen is up do not wait for a key.
        cvm.alpha_status = 1;
    }
    void TearDown() override {
        cvm_ctl = cvm_control_state{};
        cvm_test::TearDown();
    }
    // Runs f; the exit status when it ended the program, else -1; console output into out.
    template <class F>
    int run(F f, std::string& out) {
        int status = -1;
        testing::internal::CaptureStdout();
        try {
            f();
        } catch (const program_exit& e) {
            status = e.status;
        }
        out = testing::internal::GetCapturedStdout();
        return status;
    }
    // Reads the settings file T:\PVDXF.SYS in its two steps; the exit status or -1.
    int load(std::string& out) {
        return run(
            [] {
                FILE* f = set_open_read("PVDXF.SYS");
                ASSERT_NE(f, nullptr);
                set_read_rest(f);
            },
            out);
    }
    std::string sys(const std::string& rest) { return "PVDXF.SYS Version 5.00\n" + rest; }
};
