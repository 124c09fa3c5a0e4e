// Test fixture for the file routines: two temporary drives (T: current, U: another), the
// memory screen with scripted keys from the window fixture, the product's own messages.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "files/dir.h"
#include "files/path.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "tests/drivers/win_fixture.h"
#include "tests/support/temp_drive.h"
#include "tests/support/product_drive.h"

class files_test : public win_screen_test {
protected:
    temp_drive t{'T', true};
    temp_drive u{'U'};

    void SetUp() override {
        win_screen_test::SetUp();
        dir = {};
        msg = {};
        cnf = {};
        path_lib = {};
        ui_screen.text_mode = 1;
        msg.prefix[msg_prefix_b] = test_product_drive();
        ASSERT_EQ(msg_load_names("POMVEL", msg.names, msg.names_count), 0);
        ASSERT_EQ(dos_chdir("T:\\"), 0);
        path_lib.start_dir = "T:\\";
    }
    // Driver calls that wrote a text containing the given one.
    int shown(const std::string& text) const {
        int n = 0;
        for (const auto& l : log)
            if (l.driver == "AD" && l.text.find(text) != std::string::npos) ++n;
        return n;
    }
};
