// The directory index behind case-insensitive lookups, and DOS names with code-page letters.
#include <gtest/gtest.h>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

class DosIndex : public ::testing::Test {
protected:
    struct reset {
        reset() {
            test_reset_all();
            dos = {};
        }
    } reset_first;
    temp_drive t;

    // The host name (relative to the drive) that a DOS path opens; empty when none.
    std::string opens(const std::string& rel) {
        std::string host;
        if (dos_resolve(t.dos(rel).c_str(), host, true) != 0) return {};
        return host.substr(t.host().size() + 1);
    }
    bool create(const std::string& rel) {
        dos_file f(dos_fopen(t.dos(rel).c_str(), "wb"));
        return f && f.close() == 0;
    }
    std::vector<std::string> list(const std::string& pattern) {
        std::vector<std::string> names;
        dos_find f;
        for (int16_t r = dos_find_first(t.dos(pattern).c_str(), 0x10, f); r == 0;
             r = dos_find_next(f))
            names.push_back(f.name);
        return names;
    }
};

TEST_F(DosIndex, NewNamesInABigFolderReadItOnce) {
    for (int i = 0; i < 2000; ++i) t.write("SYM/s" + std::to_string(i) + ".syb", "");
    // A run that writes blocks asks for each name in lower case (no exact match on the host)
    // before it creates it: the folder is read for the first question only.
    ASSERT_EQ(opens("sym/new0.syb"), "");
    int32_t reads = dos.dir_reads;
    for (int i = 0; i < 100; ++i) {
        std::string n = "sym/new" + std::to_string(i) + ".syb";
        ASSERT_EQ(opens(n), "") << n;
        ASSERT_TRUE(create("SYM/NEW" + std::to_string(i) + ".SYB"));
        ASSERT_EQ(opens(n), "SYM/NEW" + std::to_string(i) + ".SYB");
        ASSERT_EQ(opens("sym/s" + std::to_string(i) + ".SYB"),
                  "SYM/s" + std::to_string(i) + ".syb");
    }
    EXPECT_EQ(dos.dir_reads, reads);
}

TEST_F(DosIndex, FollowsTheProgramsOwnChangesAndNoticesOthers) {
    t.write("a.pic", "");
    t.write("b.pic", "");
    struct step {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<const char*, const char*>>
            expect;  // DOS name -> host name ("" = none)
    } steps[] = {
        {"first look", [] {}, {{"A.PIC", "a.pic"}, {"C.PIC", ""}}},
        {"create", [&] { ASSERT_TRUE(create("C.PIC")); }, {{"c.pic", "C.PIC"}}},
        {"rename",
         [&] { ASSERT_EQ(dos_rename(t.dos("A.PIC").c_str(), t.dos("D.PIC").c_str()), 0); },
         {{"A.PIC", ""}, {"d.pic", "D.PIC"}}},
        {"delete", [&] { ASSERT_EQ(dos_delete(t.dos("B.PIC").c_str()), 0); }, {{"B.PIC", ""}}},
        {"directory", [&] { ASSERT_EQ(dos_mkdir(t.dos("SUB").c_str()), 0); }, {{"sub", "SUB"}}},
        {"directory gone", [&] { ASSERT_EQ(dos_rmdir(t.dos("SUB").c_str()), 0); }, {{"sub", ""}}},
        // A temporary file committed under its final name, as every output is written.
        {"temporary and replace",
         [&] {
             std::string temp;
             dos_file f(dos_open_temp(t.dos("OUT.DXF").c_str(), "wb", temp));
             ASSERT_TRUE(f);
             ASSERT_EQ(f.close(), 0);
             ASSERT_EQ(dos_replace(temp.c_str(), t.dos("OUT.DXF").c_str()), 0);
         },
         {{"out.dxf", "OUT.DXF"}, {"out.$$$", ""}}},
        // Changes made by someone else show in the directory's change time.
        {"created outside", [&] { t.write("e.pic", ""); }, {{"E.PIC", "e.pic"}}},
        {"removed outside", [&] { unlink(t.host_path("e.pic").c_str()); }, {{"E.PIC", ""}}},
        {"variant outside",
         [&] { t.write("C.pic", ""); },
         {{"c.pic", "C.PIC"}, {"c.Pic", "C.PIC"}}},
        {"smallest variant deleted",
         [&] { unlink(t.host_path("C.PIC").c_str()); },
         {{"c.pic", "C.pic"}}},
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        for (const auto& [dos_name, host] : s.expect) EXPECT_EQ(opens(dos_name), host) << dos_name;
    }
}

TEST_F(DosIndex, CodePageLettersAreUtf8OnTheHost) {
    struct {
        const char* dos;   // DOS spelling (code page 437)
        const char* host;  // host spelling (UTF-8)
    } cases[] = {
        {"\x8E"
         "RGER.PIC",
         "ÄRGER.PIC"},
        {"\x81"
         "BER.TXT",
         "üBER.TXT"},
        {"STRA\xE1"
         "E.SYB",
         "STRAßE.SYB"},
        {"\x9B\xE6.DXF", "¢µ.DXF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        ASSERT_TRUE(create(c.dos));
        EXPECT_TRUE(t.exists(c.host));
        EXPECT_EQ(opens(c.dos), c.host);
        EXPECT_EQ(dos_from_host(t.host_path(c.host)), t.dos(c.dos));
    }
    // Host names listed under their DOS spelling; a character without a code-page byte of its
    // own (the euro sign, a Greek mu standing for the micro sign), or bytes that are no UTF-8,
    // make the name one that is listed by its alias, with '_' for the character.
    t.write("€URO.PIC", "");
    t.write("μ.PIC", "");
    t.write("\xC3.PIC", "");
    EXPECT_EQ(list("*.*"), (std::vector<std::string>{"STRA\xE1"
                                                     "E.SYB",
                                                     "_4977~1.PIC", "_URO~1.PIC", "_~1.PIC",
                                                     "\x81"
                                                     "BER.TXT",
                                                     "\x8E"
                                                     "RGER.PIC",
                                                     "\x9B\xE6.DXF"}));
    // A directory with such a name works as a path component too.
    t.mkdir("MÖBEL");
    ASSERT_TRUE(create("M\x99"
                       "BEL\\TISCH.SYB"));
    EXPECT_TRUE(t.exists("MÖBEL/TISCH.SYB"));
    EXPECT_EQ(list("M\x99"
                   "BEL\\*.SYB"),
              std::vector<std::string>{"TISCH.SYB"});
}

}  // namespace
