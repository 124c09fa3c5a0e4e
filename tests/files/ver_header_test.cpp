// The version line that heads a settings file, read back by the version check.
#include <gtest/gtest.h>

#include <string>

#include "files/ver_header.h"
#include "forms/setf.h"
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"

namespace {

TEST(VerHeader, WritesNameExtensionAndVersion) {
    temp_drive t{'T'};
    {
        dos_file out(dos_fopen(t.dos("H.SYS").c_str(), "wt"));
        ASSERT_TRUE(out);
        EXPECT_EQ(ver_write_header(out.get(), "C:\\X\\PVDXF.SYS"), 0);
        EXPECT_EQ(out.close(), 0);
    }
    EXPECT_EQ(t.read("H.SYS"), "PVDXF.SYS Version 5.00\r\n");
    std::string line = "PVDXF.SYS Version 5.00";
    int16_t v = 0;
    EXPECT_EQ(ver_check(line, 500, &v), 0);
    EXPECT_EQ(v, 500);
    // A write that fails is reported.
    setenv("PV_PRINTER", "/dev/full", 1);
    dos_file prn(dos_fopen("PRN", "wt"));
    ASSERT_TRUE(prn);
    setvbuf(prn.get(), nullptr, _IONBF, 0);
    EXPECT_EQ(ver_write_header(prn.get(), "C:\\X\\PVDXF.SYS"), 5);
    unsetenv("PV_PRINTER");
}

}  // namespace
