// Path routines on a temporary drive: canonical texts, split, wildcards, directories, PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/path.h"
#include "platform/dos_file.h"
#include "tests/forms/res_fixture.h"

namespace {

// Runs the path routines against two temporary host directories mapped as drives T: and U:. The
// fixture creates the directories, maps the letters and makes T:\A\B current, so relative inputs
// have a known base and expected texts can be written out in full. Current drive, current
// directories, PATH and path_lib are state shared with the routines under test, so some checks
// depend on where earlier calls in the same test left them. Successful results and failures are
// both checked, including what happens to the caller's text.
class path_test : public res_test {
protected:
    std::filesystem::path other;
    std::string saved_path;

    void SetUp() override {
        char buf[] = "/tmp/pathtestXXXXXX";
        ASSERT_NE(mkdtemp(buf), nullptr);
        other = buf;
        res_test::SetUp();
        for (const char* d : {"A/B", "X", "D", "BIN1", "BIN2"})
            std::filesystem::create_directories(tmp / d);
        std::filesystem::create_directories(other / "W");
        // The map has to be in the environment before dos_drives_init, and both must come before
        // the drive and directory calls. Drives count from 1 here, so 20 is T and 21 is U.
        setenv("PV_DRIVES", ("T=" + tmp.string() + ";U=" + other.string()).c_str(), 1);
        dos_drives_init();
        ASSERT_EQ(dos_set_drive(20), 0);
        ASSERT_EQ(dos_chdir("T:\\A\\B"), 0);
        // Clears library state such as start_dir, which the find_dir test sets.
        path_lib = {};
        if (const char* p = std::getenv("PATH")) saved_path = p;
    }
    void TearDown() override {
        // PATH belongs to the whole process, so the value saved in SetUp goes back before later
        // tests run.
        setenv("PATH", saved_path.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(other, ec);
        res_test::TearDown();
    }
    std::string cwd() {
        std::string s;
        dos_getcwd(0, s);
        if (s.empty() || s[0] != '\\') s.insert(s.begin(), '\\');
        return std::string(1, char('A' + dos_get_drive() - 1)) + ":" + s;
    }
};

TEST_F(path_test, canonical) {
    ASSERT_EQ(dos_chdir("U:\\W"), 0);  // U:'s own current directory; T: stays current
    struct c {
        const char* in;
        const char* out;
    };
    // Results end in a backslash, and ".." at the root stays there: from U:\W, "u:..\..\Y" goes up
    // once, stays at the root, then gives u:\Y\. The drive letter keeps the case it was typed in.
    const c cases[] = {
        {"..\\X", "T:\\A\\X\\"},
        {"\\X", "T:\\X\\"},
        {".", "T:\\A\\B\\"},
        {"T:\\A\\B\\..\\..\\..\\D", "T:\\D\\"},
        {"T:\\", "T:\\"},
        {"T:\\A\\", "T:\\A\\"},
        {"T:\\A\\.\\B\\", "T:\\A\\B\\"},
        {"U:X", "U:\\W\\X\\"},
        {"u:..\\..\\Y", "u:\\Y\\"},
        {"SUB\\NEW", "T:\\A\\B\\SUB\\NEW\\"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.in);
        std::string s = x.in;
        EXPECT_EQ(path_canonical(s), 0);
        EXPECT_EQ(s, x.out);
    }
    // With U: at its root, joining the current directory and X must not double the backslash.
    ASSERT_EQ(dos_chdir("U:\\"), 0);
    std::string s = "U:X";
    EXPECT_EQ(path_canonical(s), 0);
    EXPECT_EQ(s, "U:\\X\\");
}

TEST_F(path_test, canonical_failures_leave_the_text) {
    struct c {
        const char* what;
        std::string in;
    };
    const c cases[] = {
        {"empty", ""},
        {"unmapped drive", "Q:X"},
        {"past the work area", std::string(78, 'N')},
        {"absolute past the work area",
         "T:\\" + std::string(40, 'A') + "\\" + std::string(40, 'B')},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        std::string s = x.in;
        EXPECT_EQ(path_canonical(s), 1);
        EXPECT_EQ(s, x.in);
    }
}

TEST_F(path_test, split) {
    struct c {
        const char* in;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
        int dot;
    };
    // The result tells whether the name had a dot, which separates "X." from "NAME" although both
    // have an empty extension. A dot in a directory, as in \A.B\, does not count. Names are cut to
    // 8 characters and extensions to 3.
    const c cases[] = {
        {"C:\\SUB\\NAME.EXT", "C:", "\\SUB\\", "NAME", "EXT", 1},
        {"NAME", "", "", "NAME", "", 0},
        {"ABCDEFGHIJKL.PICTURE", "", "", "ABCDEFGH", "PIC", 1},
        {"D:\\A.B\\FILE", "D:", "\\A.B\\", "FILE", "", 0},
        {"X.", "", "", "X", "", 1},
        {"", "", "", "", "", 0},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.in);
        // The "?" marks would show an output that was left unset instead of emptied.
        std::string d = "?", dir = "?", n = "?", e = "?";
        EXPECT_EQ(path_split(x.in, d, dir, n, e) != 0, x.dot != 0);
        EXPECT_EQ(d, x.drive);
        EXPECT_EQ(dir, x.dir);
        EXPECT_EQ(n, x.name);
        EXPECT_EQ(e, x.ext);
    }
}

TEST_F(path_test, apply_wildcard) {
    struct c {
        const char* pattern;
        const char* name;
        const char* out;
    };
    // Pattern and name are matched by position: in X?Z* with ABCDEF, X and Z replace A and C, ?
    // takes B and * takes DEF. A ? beyond the end of the name adds nothing, and the pattern's
    // extension is dropped.
    const c cases[] = {
        {"A*.DXF", "WXYZ", "AXYZ"},  {"??B?", "WX", "WXB"},   {"*", "DRAW1", "DRAW1"},
        {"????????", "AB", "AB"},    {"OUT", "DRAW1", "OUT"}, {"X?Z*", "ABCDEF", "XBZDEF"},
        {"ABCDEF*", "XY", "ABCDEF"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.pattern);
        std::string p = x.pattern;
        path_apply_wildcard(p, x.name);
        EXPECT_EQ(p, x.out);
    }
}

TEST_F(path_test, chdir_and_check_dir) {
    EXPECT_EQ(path_chdir("T:\\"), 0);  // the root keeps its backslash
    EXPECT_EQ(cwd(), "T:\\");
    EXPECT_EQ(path_chdir("T:\\A\\"), 0);
    EXPECT_EQ(cwd(), "T:\\A");
    EXPECT_EQ(path_chdir("T:\\NOSUCH\\"), 1);
    EXPECT_EQ(path_chdir(("T:\\" + std::string(80, 'A')).c_str()), 1);
    EXPECT_EQ(path_chdir("U:\\W\\"), 0);  // names a drive: that drive becomes current
    EXPECT_EQ(cwd(), "U:\\W");
    // Back to T:\A\B, the base for the relative texts below.
    EXPECT_EQ(path_chdir("T:\\A\\B"), 0);

    // A check rewrites the text in canonical form but leaves the current directory as it was, also
    // when it fails.
    std::string d = "..\\..\\X";
    EXPECT_EQ(path_check_dir(d), 0);
    EXPECT_EQ(d, "T:\\X\\");
    EXPECT_EQ(cwd(), "T:\\A\\B");
    d = "NOSUCH";
    EXPECT_EQ(path_check_dir(d), 1);
    EXPECT_EQ(cwd(), "T:\\A\\B");
    // Another drive keeps the tested directory as its own current one.
    ASSERT_EQ(dos_chdir("U:\\"), 0);
    d = "U:\\W";
    EXPECT_EQ(path_check_dir(d), 0);
    EXPECT_EQ(cwd(), "T:\\A\\B");
    std::string u;
    dos_getcwd(21, u);
    // Accepts U:'s directory with or without a leading backslash; the size check rules out
    // anything further.
    EXPECT_EQ(u.substr(u.find('W')), "W");
    EXPECT_EQ(u.size(), u[0] == '\\' ? 2u : 1u);
}

TEST_F(path_test, check_dir_from_the_deepest_current_directory) {
    // 63 characters below the root: as deep as a current directory goes.
    const std::string deep =
        "DDDDDDDD\\DDDDDDDD\\DDDDDDDD\\DDDDDDDD\\DDDDDDDD\\DDDDDDDD\\EEEEEEEEE";
    ASSERT_EQ(deep.size(), 63u);
    std::string host = deep;
    for (char& c : host)
        if (c == '\\') c = '/';
    std::filesystem::create_directories(tmp / host);
    ASSERT_EQ(dos_chdir(("T:\\" + deep).c_str()), 0);
    std::string d = "T:\\X\\";
    EXPECT_EQ(path_check_dir(d), 0);
    EXPECT_EQ(cwd(), "T:\\" + deep);
    d = "T:\\NOSUCH\\";
    EXPECT_EQ(path_check_dir(d), 1);
    EXPECT_EQ(cwd(), "T:\\" + deep);
}

TEST_F(path_test, find_dir) {
    std::string dir = "untouched";
    // A program path with a directory in it settles the answer without looking for the file.
    EXPECT_EQ(path_find_dir(dir, "PVDXF", "C:\\CAD\\BIN\\PVDXF.EXE"), 0);
    EXPECT_EQ(dir, "C:\\CAD\\BIN\\");

    write("A/B/PVDXF", "x");
    path_lib.start_dir = "T:\\A\\B";
    EXPECT_EQ(path_find_dir(dir, "PVDXF", "PVDXF"), 0);
    EXPECT_EQ(dir, "T:\\A\\B\\");
    // Removed so that start_dir, still set, no longer matches and the search moves on to PATH.
    std::filesystem::remove(tmp / "A/B/PVDXF");

    // PATH: the first entry that holds the file; an entry over the limit is skipped.
    write("BIN2/PVDXF", "x");
    // The file does exist under the overlong entry, so a result of BIN2 proves that entry was
    // passed over for its length.
    write("BIN1/" + std::string(70, 'L') + "/PVDXF", "x");
    setenv("PATH",
           ((tmp / "BIN1").string() + "/" + std::string(70, 'L') + ":" + (tmp / "BIN1").string() +
            ":" + (tmp / "BIN2").string())
               .c_str(),
           1);
    EXPECT_EQ(path_find_dir(dir, "PVDXF", nullptr), 0);
    EXPECT_EQ(dir, "T:\\BIN2\\");
    setenv("PATH", (tmp / "BIN1").string().c_str(), 1);
    // Finding nothing is no error: the result is 0 with an empty directory, unlike the overlong
    // PATH below.
    EXPECT_EQ(path_find_dir(dir, "PVDXF", nullptr), 0);
    EXPECT_EQ(dir, "");
    // PATH over 512 characters: 1, result untouched.
    std::string longp;
    // In DOS form this is 80 x 8 = 640 characters, over the limit of 512.
    for (int i = 0; i < 80; ++i) longp += (tmp / "BIN2").string() + ":";  // 80 x "T:\\BIN2;"
    setenv("PATH", longp.c_str(), 1);
    dir = "untouched";
    EXPECT_EQ(path_find_dir(dir, "PVDXF", nullptr), 1);
    EXPECT_EQ(dir, "untouched");
}

TEST_F(path_test, cut_entry) {
    char list[] = "C:\\A;D:\\B";
    // The semicolon at index 4 becomes the terminator, so the rest starts at index 5. A result of
    // 0 means no separator was left to cut.
    EXPECT_EQ(path_cut_entry(list), 1);
    EXPECT_STREQ(list, "C:\\A");
    EXPECT_STREQ(list + 5, "D:\\B");
    EXPECT_EQ(path_cut_entry(list + 5), 0);
}

}  // namespace
