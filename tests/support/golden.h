// Test helper: a screen dump compared with a golden file of the source tree; with
// PV_UPDATE_GOLDEN=1 the golden file is written instead.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// folder: below the source tree ("tests/convert/golden"); now: the dump as it is.
inline void expect_golden(const std::string& folder, const std::string& name,
                          const std::string& now) {
    const std::string path = std::string(PV_SOURCE_DIR) + "/" + folder + "/" + name;
    if (const char* u = std::getenv("PV_UPDATE_GOLDEN"); u && *u == '1') {
        std::ofstream(path, std::ios::binary) << now;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden " << path;
    std::ostringstream want;
    want << in.rdbuf();
    EXPECT_EQ(now, want.str()) << name;
}
