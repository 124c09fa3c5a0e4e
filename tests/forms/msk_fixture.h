// Test fixture for masks: the in-process alpha screen and digitizer (memory presenter, key
// scripts), a temporary drive T: as resource prefix A, and masks compiled by rescomp.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "forms/msk.h"
#include "platform/pf_alpha.h"
#include "platform/pf_dig.h"
#include "platform/pf_drivers.h"
#include "tests/forms/res_fixture.h"

class msk_test : public res_test {
protected:
    void SetUp() override {
        res_test::SetUp();
        pf_drivers_reset();
        drv = {};
        drv.slots[drv_ad].call = {pf_alpha_entry, nullptr};
        drv.slots[drv_dg].call = {pf_dig_entry, nullptr};
        win = {};
        ui = {};
        ui_screen = {};
        ui_screen.text_mode = 1;
        mem = {};
        cnf = {};
        msk = {};
        msg = {};
        msg.prefix[msg_prefix_a] = "T:\\";
        dig = {};
        dig.x_max = dg_pointer_max(6);
        dig.y_max = dg_pointer_max(7);
        script("");
    }
    void TearDown() override {
        while (win.count > 0) win_close(win_query(1));
        pf_drivers_reset();
        drv = {};
        res_test::TearDown();
    }
    void script(const std::string& text) {
        std::string err;
        ASSERT_TRUE(pf_dig_set_script(text, err)) << err;
    }
    // Copies a mask file of the product directory into the drive.
    void product_file(const std::string& name) {
        std::filesystem::copy_file(std::string(PV_PRODUCT_DIR) + "/" + name, tmp / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string row(int r) const { return pf_alpha_row_text(r); }
};
