// The file selector on the memory screen, run by key scripts: walking directories, the views,
// confirming by OK and by Esc, the extension rule, the modes, and the refusals (a directory
// that cannot be entered, directory and pattern too long), with golden screen dumps of a huge
// free space, a 200 MB file and a 70-character directory.
#include <string>

#include "forms/cnf.h"
#include "tests/files/dialog_fixture.h"

namespace {

class fsel_test : public dialog_test {
protected:
    std::string dir = "t:\\work";
    std::string name;

    void SetUp() override {
        dialog_test::SetUp();
        t.write("WORK/A.PIC", std::string(1500, 'a'));
        t.write("WORK/B.PIC", std::string(3000, 'b'));
        t.write("WORK/NOTE.TXT", "note");
        t.write("WORK/SUB/C.PIC", "c");
        t.mkdir("WORK/OLD.DIR");
        sparse("WORK/BIG.PIC", 200u * 1024 * 1024);
        stamp_all();
    }
    int16_t run(const std::string& keys, char mode = 'r', const char* ext = "PIC",
                const char* pattern = "*.PIC") {
        script(keys);
        return fsel_run("Open a drawing", pattern, dir, name, ext, mode, 0, 0);
    }
    std::string cwd() {
        std::string s;
        dos_getcwd(0, s);
        return s;
    }
};

// The list of T:\WORK\ by name: ".", "..", OLD.DIR, SUB, then A.PIC, B.PIC, BIG.PIC.
TEST_F(fsel_test, picks_a_file_in_both_views_with_a_huge_disk_and_a_200_mb_file) {
    dos_fix_free_bytes(t.drive(), int64_t(2) << 40);  // 2 TB free
    const int16_t r = run("F10 Tab Ins F10 Ins Down Down Down Down Enter F10 Esc");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(dir, "T:\\WORK\\");
    EXPECT_EQ(name, "A.PIC");
    ASSERT_EQ(shots.size(), 3u);
    // Total and free space beyond their columns show the largest value that fits.
    expect_shot(0, "selector_start.txt");
    expect_shot(1, "selector_long_view.txt");
    expect_shot(2, "selector_picked.txt");
    EXPECT_EQ(win.count, 0);
    EXPECT_EQ(cwd(), "");  // back in the start directory T:\ .
}

TEST_F(fsel_test, walks_into_a_directory_up_again_and_stays_on_dot) {
    // SUB holds ".", "..", C.PIC.
    const int16_t r =
        run("Tab Down Down Down Enter Enter Down Enter Down Down Down Enter Down Down Enter Esc");
    EXPECT_EQ(r, 0);
    EXPECT_EQ(dir, "T:\\WORK\\SUB\\");
    EXPECT_EQ(name, "C.PIC");
}

TEST_F(fsel_test, confirming_and_cancelling) {
    struct c {
        const char* what;
        char mode;
        const char* ext;
        const char* pattern;  // the caller's: "*.*" lists NOTE.TXT whatever the extension rule
        const char* keys;
        int16_t result;
        const char* name;  // the name afterwards
        bool box22;        // "No file chosen" was shown
    };
    const c cases[] = {
        {"Esc with an empty name shows box 22 and stays; Cancel", 'r', "PIC", "*.PIC",
         "Esc Enter Down Enter", 7, "", true},
        {"the Cancel button", 'r', "PIC", "*.PIC", "Down Enter", 7, "", false},
        {"a forced extension replaces a typed one, then OK", 'o', "PIC", "*.PIC",
         "x.txt Enter Enter", 0, "X.PIC", false},
        {"a forced extension is added", 'o', "PIC", "*.PIC", "x Enter Enter", 0, "X.PIC", false},
        {"a default extension keeps a typed one", 'o', "pic", "*.PIC", "x.txt Enter Enter", 0,
         "X.TXT", false},
        {"a default extension is added", 'o', "pic", "*.PIC", "x Enter Esc", 0, "X.PIC", false},
        {"another extension than the forced one at OK", 'o', "PIC", "*.*",
         "Tab Down Down Down Down Down Down Down Enter Esc Enter Down Enter", 7, "NOTE.TXT", true},
        {"a wildcard is no name", 'o', "pic", "*.PIC", "a* Enter Enter Enter Up Enter", 7, "A*.PIC",
         true},
        {"mode r: a name that does not exist is refused", 'r', "PIC", "*.PIC",
         "none Enter Enter Enter Up Enter", 7, "NONE.PIC", true},
        {"mode R is mode r", 'R', "PIC", "*.PIC", "Tab Down Down Down Down Down Enter Esc", 0,
         "B.PIC", false},
        {"mode d: Enter on a directory names it", 'd', "", "*.*", "Tab Down Down Down Enter Esc", 0,
         "SUB.", false},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(k.what);
        dir = "t:\\work";
        name.clear();
        log.clear();
        EXPECT_EQ(run(k.keys, k.mode, k.ext, k.pattern), k.result);
        EXPECT_EQ(name, k.name);
        EXPECT_EQ(shown("No file chosen") > 0, k.box22);
        EXPECT_EQ(win.count, 0);
    }
}

TEST_F(fsel_test, mode_w_asks_with_the_bare_name_and_no_keeps_the_dialog_open) {
    // A.PIC, Esc: the question; "n" keeps the dialog, Esc asks again, Enter answers yes.
    const int16_t r = run("Tab Down Down Down Down Enter Esc n Enter Esc Enter", 'w');
    EXPECT_EQ(r, 0);
    EXPECT_EQ(name, "A.PIC");
    EXPECT_EQ(shown("File exists:"), 2);
    EXPECT_GT(shown("A.PIC"), 0);
    EXPECT_EQ(shown("T:\\WORK\\A.PIC"), 0);
}

TEST_F(fsel_test, a_bad_mode_letter_changes_nothing) {
    const win_screen before = win_snapshot();
    EXPECT_EQ(run("", 'x'), 10);
    EXPECT_TRUE(win_same(before, win_snapshot()));
    EXPECT_EQ(dir, "t:\\work");
}

TEST_F(fsel_test, directory_and_pattern_too_long_are_reported) {
    // 61 characters and "*.PIC": 66 together.
    const std::string deep = "AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/BBB";
    t.mkdir(deep);
    dir = t.dos(deep) + "\\";
    ASSERT_EQ(dir.size(), 61u);
    EXPECT_EQ(run("F10"), 10);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shows(shots[0], "Directory and pattern too long"));
    EXPECT_TRUE(shows(shots[0], dir + "*.PIC"));
    EXPECT_EQ(win.count, 0);
}

TEST_F(fsel_test, a_directory_that_cannot_be_entered) {
    // From the caller: box 50, then the start directory is listed.
    dir = "T:\\NOPE\\";
    EXPECT_EQ(run("F10 F10 Down Enter"), 7);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(shows(shots[0], "Directory cannot be entered"));
    EXPECT_TRUE(shows(shots[0], "T:\\NOPE\\"));
    EXPECT_TRUE(shows(shots[1], "Directory: T:\\ "));
    EXPECT_TRUE(shows(shots[1], ">WORK    .   <"));
    EXPECT_EQ(dir, "T:\\");

    // Typed in the directory field: box 50 with the typed text, the old text back, the field
    // still current; then a good one moves on to the pattern.
    shots.clear();
    dir = "t:\\work";
    EXPECT_EQ(run("Up Up Up t:\\nope Enter F10 F10 t:\\work\\sub Enter F10 Down Down Down Enter"),
              7);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(shows(shots[0], "T:\\NOPE"));
    EXPECT_TRUE(shows(shots[1], "Directory: T:\\WORK\\ "));
    EXPECT_TRUE(shows(shots[1], "A       .PIC"));
    EXPECT_TRUE(shows(shots[2], "Directory: T:\\WORK\\SUB\\ "));
    EXPECT_TRUE(shows(shots[2], "C       .PIC"));
    EXPECT_EQ(dir, "T:\\WORK\\SUB\\");
}

TEST_F(fsel_test, a_directory_too_deep_to_enter_from_the_list_keeps_the_old_one) {
    // 61 characters and "*.*" may start; CCCCC makes 67, as deep as DOS goes; DDD in it
    // would make a directory text of 70 characters, which is refused.
    const std::string deep = "AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/BBB";
    t.write(deep + "/CCCCC/DDD/IN.PIC", "in");
    t.write(deep + "/CCCCC/HERE.PIC", "here");
    t.mkdir(deep + "/CCC");
    stamp_all();
    dir = t.dos(deep);
    const std::string inner = t.dos(deep + "/CCCCC") + "\\";
    ASSERT_EQ(inner.size(), 67u);
    // ".", "..", CCC, CCCCC; in CCCCC ".", "..", DDD, HERE.PIC. Then the directory field,
    // confirmed as it stands: all of its 67 characters are kept (the first 64 would be CCC).
    EXPECT_EQ(run("Tab Down Down Down Enter Down Down Enter F10 F10 Tab Up Up Up Enter Enter Down "
                  "Down Down Enter",
                  'e', "", "*.*"),
              7);
    ASSERT_EQ(shots.size(), 2u);
    // Box 50 names the directory that was refused (a row of the box shows 69 of its 70
    // characters).
    EXPECT_TRUE(shows(shots[0], inner + "DD"));
    expect_shot(0, "selector_too_deep.txt");
    expect_shot(1, "selector_deep_kept.txt");
    EXPECT_EQ(dir, inner);
}

// A folder of long-named files, as other programs leave them: listed under their aliases,
// and the alias picked is the DOS name that opens the file.
TEST_F(fsel_test, long_named_files_are_listed_by_their_aliases) {
    t.write("LONG/floorplan-2024.dxf", std::string(2048, 'f'));
    t.write("LONG/my drawing.dxf", "m");
    t.write("LONG/Complete-Lib-V.dxf", "c");
    t.write("LONG/notes on.txt", "n");
    stamp_all();
    dir = "t:\\long";
    EXPECT_EQ(run("F10 Tab Down Down Down Enter F10 Esc", 'r', "DXF", "*.DXF"), 0);
    expect_shot(0, "selector_long_names.txt");
    EXPECT_EQ(dir, "T:\\LONG\\");
    EXPECT_EQ(name, "FLOORP~1.DXF");
    std::string host;
    ASSERT_EQ(dos_resolve((dir + name).c_str(), host, true), 0);
    EXPECT_EQ(host, t.host_path("LONG/floorplan-2024.dxf"));
}

}  // namespace
