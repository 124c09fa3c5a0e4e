// Test fixture for the converter state, reports and program end: a temporary drive, the
// product's own resource files, recording fake drivers (the digitizer answers Enter).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/cvm.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "platform/drv_functions.h"
#include "platform/pf_devtab.h"
#include "tests/forms/res_fixture.h"
#include "tests/support/product_drive.h"
#include "platform/key_codes.h"

// Gives converter tests a cleared program state on a temporary drive, with three recording drivers
// in place of the real ones. SetUp clears the globals, plugs the recorders into the driver slots
// and then loads the name table and messages. A test acts on that state and afterwards searches
// the shared log through calls() and shown(), or the protocol through protocol(). This function
// answers a get-key call with Enter, so code that waits for a key goes on at once.
inline int16_t cvm_fake_dg(void*, drv_call& c) {
    return c.fn == dg_fn::get_key ? key::enter : 0;  // get key: Enter
}

class cvm_test : public res_test {
protected:
    std::vector<pf_rec_line> log;
    pf_recorder rec[3];

    void SetUp() override {
        res_test::SetUp();
        cvm = {};
        msg = {};
        cnf = {};
        ui = {};
        drv = {};
        win = {};
        static const char* const names[3] = {"AD", "GD", "DG"};
        for (int i = 0; i < 3; ++i) {
            rec[i].name = names[i];
            rec[i].log = &log;
        }
        // Set before the recorders go into the slots; AD and GD get no inner driver here.
        rec[2].inner = drv_entry{cvm_fake_dg, nullptr};
        for (int i = 0; i < 3; ++i) drv.slots[i].call = pf_recording(rec[i]);
        // The product's own files: name table, program messages, error messages.
        msg.prefix[msg_prefix_b] = test_product_drive();
        ASSERT_EQ(msg_load_names("pomvel", msg.names, msg.names_count), 0);
        ASSERT_EQ(msg_load_all("PVMESDXF", cvm.messages, cvm.message_count), 0);
        cvm.alpha_status = 0;
    }
    void TearDown() override {
        if (cvm.protocol_file) dos_fclose(cvm.protocol_file);
        cvm = {};
        // The slots are emptied before the windows close, so closing them no longer reaches the
        // recorders.
        drv = {};
        while (win.count > 0) win_close(win.stack[win.count - 1]->id);
        res_test::TearDown();
    }
    int calls(const char* driver, int fn) {
        int n = 0;
        for (auto& l : log)
            if (l.driver == driver && l.in.fn == fn) ++n;
        return n;
    }
    // Searches one log line at a time, so a text split over two driver calls is not found.
    bool shown(const std::string& text) {
        for (auto& l : log)
            if (l.driver == "AD" && l.text.find(text) != std::string::npos) return true;
        return false;
    }
    void open_protocol() {
        cvm.protocol_file = dos_fopen("T:\\PVDXF.PRO", "w+t");
        ASSERT_NE(cvm.protocol_file, nullptr);
    }
    std::string protocol() {
        // Text still in the stream's buffer would be missing from the file that read() looks at.
        if (cvm.protocol_file) std::fflush(cvm.protocol_file);
        return read("PVDXF.PRO");
    }
};
