// Test fixture of the set-up tools: a temporary drive T: as the current directory, the name
// table with entry 0 "POMVEL", and every module the set-up tools touch back at its start.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drivers/drv.h"
#include "drivers/ui.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "platform/pf_devtab.h"
#include "platform/pf_drivers.h"
#include "setup/col.h"
#include "setup/fk.h"
#include "setup/sys.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

class setup_test : public ::testing::Test {
protected:
    std::unique_ptr<temp_drive> t;

    // Also called again inside a test, to start a case of a table afresh.
    void SetUp() override {
        t.reset();
        test_reset_all();
        t = std::make_unique<temp_drive>('T', true);
        ASSERT_EQ(dos_chdir("T:\\"), 0);
        drv = {};
        ui = {};
        ui_screen = {};
        mem = {};
        cnf = {};
        col = {};
        fk = {};
        scr = {};
        msg = {};
        msg.names.assign(msg_name_size, '\0');
        std::string base = "POMVEL";
        std::copy(base.begin(), base.end(), msg.names.begin());
        msg.names_count = 0;
    }
    void TearDown() override {
        pf_drivers_reset();
        t.reset();
    }
    // The file names in the drive's directory, sorted.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(t->host()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string golden(const std::string& rel) {
        std::ifstream i(std::string(PV_SOURCE_DIR) + "/tests/setup/golden/" + rel,
                        std::ios::binary);
        EXPECT_TRUE(i.good()) << rel;
        return std::string(std::istreambuf_iterator<char>(i), {});
    }
};
