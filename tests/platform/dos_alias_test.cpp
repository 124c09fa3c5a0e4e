// Host names that are no DOS names: their aliases in listings, the files reached through them,
// and command-line names resolved on the host.
#include <gtest/gtest.h>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

class DosAlias : public ::testing::Test {
protected:
    struct reset {
        reset() {
            test_reset_all();
            dos = {};
        }
    } reset_first;
    temp_drive t{'T', true};
    // Relative host names are taken from the working directory, as a user's shell hands them.
    void SetUp() override { ASSERT_EQ(chdir(t.host().c_str()), 0); }
    void TearDown() override { ASSERT_EQ(chdir("/"), 0); }

    // DOS name -> host name of every file listed.
    std::map<std::string, std::string> listing() {
        std::map<std::string, std::string> out;
        dos_find f;
        for (int16_t r = dos_find_first(t.dos("*.*").c_str(), 0, f); r == 0; r = dos_find_next(f)) {
            std::string host;
            out[f.name] = dos_resolve(t.dos(f.name).c_str(), host, true) == 0
                              ? host.substr(t.host().size() + 1)
                              : "?";
        }
        return out;
    }
    std::string read_dos(const std::string& rel) {
        dos_file f(dos_fopen(t.dos(rel).c_str(), "rb"));
        if (!f) return "(none)";
        char buf[64];
        size_t n = std::fread(buf, 1, sizeof buf, f.get());
        return std::string(buf, n);
    }
    bool write_dos(const std::string& rel, const std::string& bytes) {
        dos_file f(dos_fopen(t.dos(rel).c_str(), "wb"));
        return f && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() &&
               f.close() == 0;
    }
};

TEST_F(DosAlias, HostNamesThroughTheDosViewAndBack) {
    // Each host name, the alias the listing shows, and the file that alias opens.
    struct alias_case {
        const char* host;
        const char* alias;
    } cases[] = {
        {"floorplan-2024.dxf", "FLOORP~1.DXF"},
        {"my drawing.dxf", "MYDRAW~1.DXF"},
        {"a.b.c.dxf", "ABC~1.DXF"},                 // several dots: the last one counts
        {".profile", "PROFIL~1"},                   // a leading dot is no extension
        {"Complete-Lib-V.dxf", "COMPLE~1.DXF"},
        {"drawingbook.dxf4", "DRAWIN~1.DXF"},       // a long extension is cut to three
        {"pl\xC3\xBCs plan.pic", "PL\x81SPL~1.PIC"},  // u-umlaut has a code-page byte
        {"\xD0\xBF\xD0\xBB\xD0\xB0\xD0\xBD.dxf", "____~1.DXF"},  // Cyrillic has none
        {"short.dxf", "SHORT.DXF"},                 // a DOS name stays itself
    };
    for (const alias_case& c : cases) t.write(c.host, std::string("is ") + c.host);
    // Two names whose first aliases clash: the first in byte order keeps "~1", the other
    // takes a form of its own from its name's hash.
    t.write("floorplan-2025.dxf", "is 2025");
    std::map<std::string, std::string> seen = listing();
    for (const alias_case& c : cases) {
        SCOPED_TRACE(c.host);
        ASSERT_EQ(seen.count(c.alias), 1u);
        EXPECT_EQ(seen[c.alias], c.host);
        EXPECT_EQ(read_dos(c.alias), std::string("is ") + c.host);
        std::string lower = c.alias;  // an alias is a DOS name: its case does not count
        for (char& ch : lower)
            if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
        EXPECT_EQ(read_dos(lower), std::string("is ") + c.host);
    }
    std::string other;
    for (const auto& [dn, host] : seen)
        if (host == "floorplan-2025.dxf") other = dn;
    ASSERT_EQ(other.size(), 12u) << other;
    EXPECT_EQ(other.substr(0, 2), "FL");
    EXPECT_EQ(other.substr(6), "~1.DXF");
    EXPECT_EQ(read_dos(other), "is 2025");
    EXPECT_EQ(seen.size(), std::size(cases) + 1);

    // The alias stays when other long-named files come and go, and in a fresh run (no index).
    t.write("another long name.dxf", "");
    t.write("zz top hits.pic", "");
    ASSERT_EQ(unlink(t.host_path("my drawing.dxf").c_str()), 0);
    std::map<std::string, std::string> later = listing();
    dos.index.clear();
    std::map<std::string, std::string> fresh = listing();
    for (const auto& [dn, host] : seen) {
        if (host == "my drawing.dxf") continue;
        EXPECT_EQ(later[dn], host) << dn;
        EXPECT_EQ(fresh[dn], host) << dn;
    }
    EXPECT_EQ(later.count("MYDRAW~1.DXF"), 0u);
}

TEST_F(DosAlias, WritingReplacingRenamingAndDeletingActOnTheHostFile) {
    t.write("floorplan-2024.dxf", "old");
    // Opening the alias for writing replaces the host file; no file of the alias's name appears.
    ASSERT_TRUE(write_dos("FLOORP~1.DXF", "new"));
    EXPECT_EQ(t.read("floorplan-2024.dxf"), "new");
    EXPECT_FALSE(t.exists("FLOORP~1.DXF"));
    // A finished output committed over the alias keeps the host name.
    std::string temp;
    {
        dos_file f(dos_open_temp(t.dos("FLOORP~1.DXF").c_str(), "wb", temp));
        ASSERT_TRUE(f);
        std::fputs("committed", f.get());
        ASSERT_EQ(f.close(), 0);
    }
    ASSERT_EQ(dos_replace(temp.c_str(), t.dos("FLOORP~1.DXF").c_str()), 0);
    EXPECT_EQ(t.read("floorplan-2024.dxf"), "committed");
    EXPECT_FALSE(t.exists("FLOORP~1.DXF"));
    EXPECT_EQ(dos_access(t.dos("floorp~1.dxf").c_str(), 6), 0);
    // A rename through the alias moves the host file; a delete removes it.
    ASSERT_EQ(dos_rename(t.dos("FLOORP~1.DXF").c_str(), t.dos("PLAN.DXF").c_str()), 0);
    EXPECT_EQ(t.read("PLAN.DXF"), "committed");
    EXPECT_FALSE(t.exists("floorplan-2024.dxf"));
    t.write("other long name.pic", "x");
    ASSERT_EQ(dos_delete(t.dos("OTHERL~1.PIC").c_str()), 0);
    EXPECT_FALSE(t.exists("other long name.pic"));
    EXPECT_EQ(dos_delete(t.dos("OTHERL~1.PIC").c_str()), dos_err_file_not_found);
    // An alias that no host name has is no file.
    EXPECT_EQ(read_dos("NOSUCH~1.DXF"), "(none)");
}

TEST_F(DosAlias, NamesDifferingOnlyInCaseEachKeepTheirOwnFile) {
    // The spelling the path resolution opens by the DOS name keeps it; each other case
    // variant is listed under an alias of its own, and the command line reaches it there.
    t.write("A.DXF", "upper");
    t.write("a.dxf", "lower");
    t.write("Plan.dxf", "mixed");
    t.write("plan.dxf", "small");
    std::map<std::string, std::string> seen = listing();
    EXPECT_EQ(seen["A.DXF"], "A.DXF");
    EXPECT_EQ(seen["A~1.DXF"], "a.dxf");
    EXPECT_EQ(seen["PLAN.DXF"], "Plan.dxf");
    EXPECT_EQ(seen["PLAN~1.DXF"], "plan.dxf");
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(read_dos("A~1.DXF"), "lower");
    EXPECT_EQ(read_dos("PLAN.DXF"), "mixed");
    struct {
        const char* arg;
        const char* dos;
    } cases[] = {{"a.dxf", "A~1.DXF"}, {"./A.DXF", "A.DXF"}, {"plan.dxf", "PLAN~1.DXF"},
                 {"Plan.dxf", "PLAN.DXF"}};
    for (const auto& c : cases) {
        std::string out;
        ASSERT_EQ(dos_arg_path(c.arg, "DXF", out), 0) << c.arg;
        EXPECT_EQ(out, t.dos(c.dos)) << c.arg;
    }
}

TEST(DosArg, WhichArgumentsAreHostNames) {
    struct {
        const char* arg;
        bool host;
    } cases[] = {
        {"DRAW1.PIC", false},       {"draw1.pic", false},       {"*.PIC", false},
        {"DXF\\*.DXF", false},      {"OUT.", false},            {"C:\\CAD\\A.PIC", false},
        {"in/a.dxf", true},         {"/tmp/A.PIC", true},       {"../w1/*.DXF", true},
        {"my drawing.dxf", true},   {"floorplan-2024", true},   {"C:\\CAD\\floorplan.dxf", true},
        {"a.b.pic", true},          {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(dos_arg_is_host(c.arg), c.host) << c.arg;
}

TEST_F(DosAlias, CommandLineNamesResolveOnTheHost) {
    t.write("floorplan-2024.dxf", "a");
    t.write("sub/ezdxf__ASCII_R12.dxf", "b");
    t.write("sub/SHORT.DXF", "c");
    const std::string big(300, 'x');
    const std::string deep =
        "sub/" + std::string(30, 'd') + "/" + std::string(30, 'e') + "/" + std::string(30, 'f');
    t.write(deep + "/x.dxf", "d");
    struct arg_case {
        std::string arg;
        const char* def_ext;
        int16_t error;
        std::string dos;
    } cases[] = {
        {"floorplan-2024.dxf", "DXF", 0, t.dos("FLOORP~1.DXF")},
        {"FLOORPLAN-2024.DXF", "DXF", 0, t.dos("FLOORP~1.DXF")},  // case does not count
        {"floorplan-2024", "DXF", 0, t.dos("FLOORP~1.DXF")},      // the default extension
        {"sub/ezdxf__ASCII_R12.dxf", "DXF", 0, t.dos("SUB\\EZDXF_~1.DXF")},
        {"./sub/../sub/short.dxf", "DXF", 0, t.dos("SUB\\SHORT.DXF")},
        {"SUB/Ezdxf__ascii_r12.DXF", "DXF", 0, t.dos("SUB\\EZDXF_~1.DXF")},  // any case
        {t.host_path("sub/ezdxf__ASCII_R12.dxf"), "DXF", 0, t.dos("SUB\\EZDXF_~1.DXF")},
        {t.dos("floorplan-2024.dxf"), "DXF", 0, t.dos("FLOORP~1.DXF")},  // a DOS directory
        {"sub/*.DXF", "DXF", 0, t.dos("SUB\\*.DXF")},  // a pattern stays a pattern
        {"nodir/x.dxf", "DXF", dos_err_path_not_found, ""},
        {"sub", "DXF", 0, t.dos("SUB.DXF")},  // a directory: the file with the extension
        {"sub/", "DXF", dos_err_path_not_found, ""},  // no file name at all
        {big + ".dxf", "DXF", dos_err_name_too_long, ""},  // longer than a host name may be
        // There, but deeper than a DOS path goes: refused as too long, not as missing.
        {deep + "/x.dxf", "DXF", dos_err_name_too_long, ""},
        {deep + "/*.DXF", "DXF", dos_err_name_too_long, ""},
        {"nodir/" + deep.substr(4) + "/x.dxf", "DXF", dos_err_path_not_found, ""},
    };
    for (const arg_case& c : cases) {
        std::string out = "unchanged";
        EXPECT_EQ(dos_arg_path(c.arg.c_str(), c.def_ext, out), c.error) << c.arg;
        EXPECT_EQ(out, c.dos) << c.arg;
    }
    // A new file keeps the host name as typed and is reached through its alias.
    std::string out;
    ASSERT_EQ(dos_arg_path("sub/my new drawing.dxf", "DXF", out), 0);
    EXPECT_EQ(out, t.dos("SUB\\MYNEWD~1.DXF"));
    ASSERT_TRUE(write_dos("SUB\\MYNEWD~1.DXF", "made"));
    EXPECT_EQ(t.read("sub/my new drawing.dxf"), "made");
    EXPECT_FALSE(t.exists("sub/MYNEWD~1.DXF"));
    std::map<std::string, std::string> seen;
    dos_find f;
    for (int16_t r = dos_find_first(t.dos("SUB\\*.DXF").c_str(), 0, f); r == 0;
         r = dos_find_next(f))
        seen[f.name] = "";
    EXPECT_EQ(seen.count("MYNEWD~1.DXF"), 1u);
    // A new name never takes the alias of a file that is there, even one it sorts before.
    t.write("sub/zz long name b.dxf", "keep");
    ASSERT_EQ(dos_arg_path("sub/zz long name a.dxf", "DXF", out), 0);
    EXPECT_NE(out, t.dos("SUB\\ZZLONG~1.DXF"));
    ASSERT_TRUE(write_dos(out.substr(3), "new"));
    EXPECT_EQ(t.read("sub/zz long name a.dxf"), "new");
    EXPECT_EQ(t.read("sub/zz long name b.dxf"), "keep");
    EXPECT_EQ(read_dos("SUB\\ZZLONG~1.DXF"), "keep");
    // Nor does a second new name take the first one's.
    std::string second;
    ASSERT_EQ(dos_arg_path("sub/my new drawing 2.dxf", "DXF", second), 0);
    EXPECT_NE(second, t.dos("SUB\\MYNEWD~1.DXF"));
}

}  // namespace
