// Path resolution, the drive table and the DOS length limits.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <string>
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

class DosPath : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_all();
        dos = {};
    }
    void TearDown() override { dos = {}; }
};

TEST_F(DosPath, ResolvesAgainstHostIgnoringCase) {
    temp_drive t;
    t.write("Cad/Draw1.pic", "x");
    t.mkdir("OUT");
    struct Case {
        const char* dos;
        bool must_exist;
        int16_t err;
        const char* host;  // relative to the drive, when err == 0
    } cases[] = {
        {"T:\\CAD\\DRAW1.PIC", true, 0, "Cad/Draw1.pic"},  // the host keeps its spelling
        {"t:/cad/draw1.pic", true, 0, "Cad/Draw1.pic"},    // '/' is '\'
        {"T:\\OUT.", true, 0, "OUT"},                      // trailing dot dropped
        {"T:\\CAD\\..\\..\\..\\OUT", true, 0, "OUT"},      // ".." clamps at the root
        {"T:\\CAD\\.\\DRAW1.PIC", true, 0, "Cad/Draw1.pic"},
        {"T:\\", true, 0, ""},
        {"T:\\CAD\\NEW.PIC", false, 0, "Cad/NEW.PIC"},  // a new name as the program spells it
        {"T:\\CAD\\NEW.PIC", true, dos_err_file_not_found, nullptr},
        {"T:\\NODIR\\NEW.PIC", false, dos_err_path_not_found, nullptr},
        {"T:\\CAD\\DRAW1.PIC\\X", false, dos_err_path_not_found,
         nullptr},                                             // a file is no directory
        {"Q:\\A.PIC", false, dos_err_invalid_drive, nullptr},  // unmapped drive
        {"1:\\A.PIC", false, dos_err_invalid_drive, nullptr},
        {"T:\\A*.PIC", false, dos_err_path_not_found, nullptr},
        {"", false, dos_err_path_not_found, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        std::string host;
        EXPECT_EQ(dos_resolve(c.dos, host, c.must_exist), c.err);
        if (c.err == 0) {
            EXPECT_EQ(host, *c.host ? t.host_path(c.host) : t.host());
        }
    }
}

TEST_F(DosPath, ExactCaseWinsThenSmallestVariant) {
    temp_drive t;
    t.write("b.txt", "1");
    t.write("B.TXT", "2");
    t.write("Ab.txt", "3");
    t.write("aB.txt", "4");
    std::string host;
    ASSERT_EQ(dos_resolve("T:\\b.txt", host, true), 0);
    EXPECT_EQ(host, t.host_path("b.txt"));
    ASSERT_EQ(dos_resolve("T:\\B.TXT", host, true), 0);
    EXPECT_EQ(host, t.host_path("B.TXT"));
    ASSERT_EQ(dos_resolve("T:\\AB.TXT", host, true), 0);
    EXPECT_EQ(host, t.host_path("Ab.txt"));  // 'A' < 'a'
    // Each component is chosen on its own: the chosen "Cad" has no SUB, although "cad" has.
    t.write("Cad/x.pic", "");
    t.write("cad/sub/a.pic", "");
    EXPECT_EQ(dos_resolve("T:\\CAD\\SUB\\A.PIC", host, true), dos_err_path_not_found);
}

TEST_F(DosPath, RefusesPathsOverTheDosLimits) {
    temp_drive t;
    std::string dir63(62, 'D');  // "\" + 62 = 63 characters of directory
    std::string ok_path = "T:\\" + dir63 + "\\A.B";
    std::string host;
    EXPECT_EQ(dos_resolve(ok_path.c_str(), host, false), dos_err_path_not_found);  // dir missing
    t.mkdir(dir63);
    EXPECT_EQ(dos_resolve(ok_path.c_str(), host, false), 0);
    std::string dir65 =
        "T:\\" + std::string(40, 'X') + "\\" + std::string(24, 'Y') + "\\A.B";  // dir 66
    EXPECT_EQ(dos_resolve(dir65.c_str(), host, false), dos_err_path_not_found);
    std::string long_name = "T:\\" + dir63 + "\\" + std::string(14, 'N');  // 3+62+1+14 = 80 > 79
    EXPECT_EQ(dos_resolve(long_name.c_str(), host, false), dos_err_path_not_found);
    std::string just = "T:\\" + dir63 + "\\" + std::string(13, 'N');  // 79
    EXPECT_EQ(dos_resolve(just.c_str(), host, false), 0);
    // A host path that would not fit is not shown as a DOS path at all (not cut).
    t.mkdir(std::string(70, 'L'));
    EXPECT_EQ(dos_from_host(t.host_path(std::string(70, 'L')) + "/" + std::string(9, 'F')), "");
    EXPECT_EQ(dos_from_host(t.host_path(dir63)), "T:\\" + dir63);
}

TEST_F(DosPath, FromHostTakesTheLongestMappedRoot) {
    temp_drive t;
    t.mkdir("cad/sub");
    EXPECT_EQ(dos_from_host("/"), "C:\\");
    EXPECT_EQ(dos_from_host(t.host_path("cad/sub")), "T:\\CAD\\SUB");
    EXPECT_EQ(dos_from_host(t.host_path("cad/new.pic")), "T:\\CAD\\NEW.PIC");
    EXPECT_EQ(dos_from_host(t.host()), "T:\\");
    EXPECT_EQ(dos_from_host(t.host_path("cad/a\\b")), "");  // no DOS spelling for it
    dos.host[3].clear();
    EXPECT_EQ(dos_from_host("/usr"), "");
}

TEST_F(DosPath, CurrentDirectoryPerDrive) {
    temp_drive t('T');
    temp_drive u('U');
    t.mkdir("a/b");
    u.mkdir("w");
    ASSERT_EQ(dos_set_drive(t.drive()), 0);
    ASSERT_EQ(dos_chdir("T:\\A\\B"), 0);
    ASSERT_EQ(dos_chdir("u:w"), 0);  // relative to U's root; T stays current
    std::string cwd, full;
    EXPECT_EQ(dos_get_drive(), t.drive());
    ASSERT_EQ(dos_getcwd(0, cwd), 0);
    EXPECT_EQ(cwd, "A\\B");
    ASSERT_EQ(dos_getcwd(u.drive(), cwd), 0);
    EXPECT_EQ(cwd, "W");
    char here[4096];
    ASSERT_TRUE(getcwd(here, sizeof here));
    EXPECT_EQ(std::string(here), t.host_path("a/b"));  // the host follows the current drive
    struct {
        const char* in;
        const char* out;
    } cases[] = {{"..\\X", "T:\\A\\X"},
                 {"\\X", "T:\\X"},
                 {".", "T:\\A\\B"},
                 {"U:X", "U:\\W\\X"},
                 {"C:\\A\\B\\..\\..\\..\\D", "C:\\D"},
                 {"t:\\a\\x.pic", "T:\\A\\X.PIC"}};
    for (const auto& c : cases) {
        ASSERT_EQ(dos_full_path(c.in, full), 0) << c.in;
        EXPECT_EQ(full, c.out) << c.in;
    }
    EXPECT_EQ(dos_chdir("T:\\NONE"), dos_err_path_not_found);
    EXPECT_EQ(dos_chdir("R:\\"), dos_err_invalid_drive);
    EXPECT_EQ(dos_set_drive(18), dos_err_invalid_drive);
    ASSERT_EQ(dos_chdir("T:\\"), 0);
    ASSERT_EQ(dos_getcwd(0, cwd), 0);
    EXPECT_EQ(cwd, "");
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(DosPath, DrivesFromEnvironment) {
    temp_drive t;
    std::string value = "d=" + t.host() + ";E=relative;Z=/no/such/dir;";
    setenv("PV_DRIVES", value.c_str(), 1);
    ASSERT_EQ(chdir(t.host().c_str()), 0);
    std::string problems = dos_drives_init();
    unsetenv("PV_DRIVES");
    EXPECT_NE(problems.find("E=relative"), std::string::npos);
    EXPECT_NE(problems.find("Z=/no/such/dir"), std::string::npos);
    EXPECT_TRUE(dos_drive_valid(4));
    EXPECT_FALSE(dos_drive_valid(5));
    EXPECT_FALSE(dos_drive_valid(26));
    // The working directory lies under T: and D: alike; the lower letter is taken.
    EXPECT_EQ(dos_get_drive(), 4);
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(DosPath, StartDirectoryNoDriveShowsGetsTheFirstFreeLetter) {
    // Too deep for a DOS directory, or a component that is no DOS name; with D: free or taken.
    struct start_case {
        const char* dir;
        bool d_taken;
        char letter;
    } cases[] = {
        {"AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/HHHHHHHH", false, 'D'},
        {"AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG/HHHHHHHH", true, 'E'},
        {"what?", false, 'D'},
    };
    for (const start_case& c : cases) {
        dos = {};
        temp_drive t;
        t.mkdir(c.dir);
        if (c.d_taken) setenv("PV_DRIVES", ("D=" + t.host()).c_str(), 1);
        ASSERT_EQ(chdir(t.host_path(c.dir).c_str()), 0);
        std::string line = dos_drives_init();
        unsetenv("PV_DRIVES");
        int drive = c.letter - 'A' + 1;
        EXPECT_EQ(dos_get_drive(), drive) << c.dir;
        EXPECT_NE(line.find(std::string("drive ") + c.letter + ":"), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        // Relative names resolve in the start directory, not at the host root.
        std::string cwd;
        ASSERT_EQ(dos_getcwd(0, cwd), 0);
        EXPECT_EQ(cwd, "");
        EXPECT_EQ(dos_from_host(t.host_path(c.dir) + "/X.PIC"),
                  std::string(1, c.letter) + ":\\X.PIC");
        ASSERT_EQ(chdir("/"), 0);
        dos.host[drive].clear();
    }
}

}  // namespace
