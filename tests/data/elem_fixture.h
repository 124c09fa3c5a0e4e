// Shared fixture of the record tests: a temporary drive and a recording error reporter.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dat_hooks.h"
#include "data/elem.h"
#include "platform/dos_file.h"
#include "tests/support/pic_encoder.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace elem_fixture {

// Gives the record tests a temporary drive, clean global state and a list of the errors reported.
// Set-up closes files left open before it resets the globals that hold their handles, then points
// the error hook at the recorder. Tests write and read files through the drive's host path, while
// the code under test opens them by their DOS path.
struct rep_call {
    int level, number;
    std::string text;
};
inline std::vector<rep_call> g_reports;

inline int16_t record_error(int16_t level, int16_t number, const char* text) {
    // A null text is kept as an empty one, because a std::string can't be built from null.
    g_reports.push_back({level, number, text ? text : ""});
    return level;
}

class ElemTest : public ::testing::Test {
protected:
    temp_drive td{'T'};
    void SetUp() override {
        pic_close();
        test_reset_all();
        elem = {};
        g_reports.clear();
        dat_hook = {};
        dat_hook.rep_error = record_error;
    }
    void TearDown() override {
        pic_close();
        dat_hook = {};
    }
    void put(const std::string& name, const penc_bytes& b) {
        ASSERT_TRUE(penc_write_file(td.host_path(name), b));
    }
    penc_bytes get(const std::string& name) { return penc_read_file(td.host_path(name)); }
    int16_t open(const std::string& name, const char* mode) {
        return pic_open(td.root().c_str(), name.c_str(), mode);
    }
};

inline penc_header hdr(int16_t chain, int16_t colour, int16_t layer) {
    return penc_header{chain, colour, layer, 0};
}

}  // namespace elem_fixture
