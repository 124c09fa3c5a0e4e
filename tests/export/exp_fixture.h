// Test fixture of the export: a temporary directory as the program, drawing and symbol
// directories, captured reports, and the DXF output read back as groups.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/cvm.h"
#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "export/sty.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "tests/support/pic_encoder.h"

struct exp_report {
    int16_t level;
    int16_t number;  // -1 for rep_report
    std::string text;
};

struct exp_test_state {
    std::vector<exp_report> reports;
};
extern exp_test_state exp_test;

// A group as read back: the code and the value line as written.
struct exp_group {
    int code;
    std::string value;
    bool operator==(const exp_group&) const = default;
};
std::string exp_group_text(const std::vector<exp_group>& g);

class ExportTest : public ::testing::Test {
protected:
    std::string host_dir;  // ends in '/'
    std::string dos_dir;   // ends in '\'
    char* out_buf = nullptr;
    size_t out_len = 0;

    void SetUp() override;
    void TearDown() override;
    // Writes a file into the temporary directory.
    void write(const std::string& name, const penc_bytes& b);
    void write_text(const std::string& name, const std::string& text);
    // Opens a drawing or symbol of the directory as the current file.
    void open(const std::string& name);
    // The groups written to the DXF output so far (and forgets them).
    std::vector<exp_group> groups();
    // Loads one stored record into the shared buffer, as elem_read would.
    void load(const penc_bytes& record);
    // Reports with this error number.
    int reports_of(int16_t number) const;
};

// Compact expected groups: "0:LINE", "8:0", "10:1.000000".
std::vector<exp_group> exp_expect(std::initializer_list<const char*> items);
// Open descriptors of the process (to see that nothing is left open).
int exp_open_fds();
