// The file-name check as a table: modes, extension rules, devices, the selector for empty
// names, wildcards and directories that cannot be entered, the default directories by
// extension, a relative directory on another drive; the overwrite question and the prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/fname.h"
#include "platform/key_codes.h"
#include "tests/files/files_fixture.h"

namespace {

// The selector as the check opens it: records what it was given and answers as told.
struct fake_selector {
    int calls = 0;
    std::string title, pattern, dir, ext;
    char mode = 0;
    int16_t long_view = -1, sort_order = -1;
    int16_t result = 0;
    std::string pick_dir = "T:\\SUB\\", pick_name = "IN.PIC";
};
fake_selector sel;

int16_t fake_fsel_run(const char* title, const char* pattern, std::string& directory,
                      std::string& name, const char* ext, char mode, int16_t long_view,
                      int16_t sort_order) {
    ++sel.calls;
    sel.title = title;
    sel.pattern = pattern;
    sel.dir = directory;
    sel.ext = ext;
    sel.mode = mode;
    sel.long_view = long_view;
    sel.sort_order = sort_order;
    EXPECT_TRUE(name.empty());
    directory = sel.pick_dir;
    name = sel.pick_name;
    return sel.result;
}

class fname_test : public files_test {
protected:
    std::string symbol_dir = "T:\\SYM\\";
    std::string program_dir = "T:\\PROG\\";
    std::string cnf_dir = "T:\\CNF\\";
    std::string empty_dir;

    void SetUp() override {
        files_test::SetUp();
        fname = {};
        sel = {};
        fname.selector = fake_fsel_run;
        // The converters' table, in their order.
        fname.dir_table = {{"INF", &cnf_dir, ""},
                           {"SYS", &cnf_dir, ""},
                           {"SYB", &symbol_dir, ""},
                           {"DAT", &program_dir, ""},
                           {"", &path_lib.start_dir, ""}};
        t.write("EXIST.TXT", "old");
        t.write("DRAW.PIC", "pic");
        t.write("PRN", "a file that happens to be named like the printer");
        t.write("SYM/SYMB.SYB", "syb");
        t.write("SUB/IN.PIC", "pic");
        t.mkdir("PROG");
        u.write("UDIR/SUB/F.PIC", "pic");
        ASSERT_EQ(dos_chdir("U:\\UDIR"), 0);
        ASSERT_EQ(dos_get_drive(), t.drive());
    }
    std::string cwd(int drive) {
        std::string s;
        dos_getcwd(drive, s);
        return s;
    }
};

TEST_F(fname_test, table_of_cases) {
    struct c {
        const char* what;
        char mode;
        const char* typed;
        const char* ext;
        int16_t result;
        const char* name;     // the name afterwards
        const char* pattern;  // the selector's pattern, "" when it did not open
        const char* sel_dir;
        int errors;  // error boxes shown
    };
    const c cases[] = {
        {"upper case accepts an empty name", 'R', "", "PIC", 0, "", "", "", 0},
        {"an empty name opens the selector", 'r', "", "PIC", 0, "T:\\SUB\\IN.PIC", "*.PIC", "T:\\",
         0},
        {"empty name, no extension", 'r', "", "", 0, "T:\\SUB\\IN.PIC", "*.*", "T:\\", 0},
        {"forced extension replaces a typed one", 'o', "X.TXT", "PIC", 0, "T:\\X.PIC", "", "", 0},
        {"default extension keeps a typed one", 'o', "X.TXT", "pic", 0, "T:\\X.TXT", "", "", 0},
        {"default extension added when none typed", 'o', "X", "pic", 0, "T:\\X.PIC", "", "", 0},
        {"no extension ends in a dot", 'o', "X", "", 0, "T:\\X.", "", "", 0},
        {"leading blanks are dropped", 'r', "  DRAW", "PIC", 0, "T:\\DRAW.PIC", "", "", 0},
        {"r: a missing file is refused", 'r', "NOSUCH", "PIC", 1, "NOSUCH", "", "", 1},
        {"e: a missing file is accepted", 'e', "NOSUCH", "PIC", 0, "T:\\NOSUCH.PIC", "", "", 0},
        {"w: a new file needs no question", 'w', "NEW", "TXT", 0, "T:\\NEW.TXT", "", "", 0},
        {"a typed relative directory stays relative", 'r', "SUB\\IN", "PIC", 0, "SUB\\IN.PIC", "",
         "", 0},
        {"the printer as a device", 'w', "PRN", "", 0, "PRN", "", "", 0},
        {"a device with the forced extension pending", 'w', "NUL", "PIC", 0, "NUL", "", "", 0},
        {"a device name with a directory is a file name", 'o', "SUB\\PRN", "", 0, "SUB\\PRN.", "",
         "", 0},
        {"a wildcard opens the selector", 'r', "*.PIC", "", 0, "T:\\SUB\\IN.PIC", "*.PIC", "T:\\",
         0},
        {"a wildcard with the forced extension", 'r', "A?", "PIC", 0, "T:\\SUB\\IN.PIC", "A?.PIC",
         "T:\\", 0},
        {"a wildcard without extension", 'o', "A?", "", 0, "T:\\SUB\\IN.PIC", "A?.*", "T:\\", 0},
        {"a directory that cannot be entered", 'r', "NOSUCH\\X", "PIC", 0, "T:\\SUB\\IN.PIC",
         "X.PIC", "NOSUCH\\", 0},
        {"a drive that does not exist", 'o', "Q:X", "PIC", 0, "T:\\SUB\\IN.PIC", "X.PIC", "Q:", 0},
        {"a symbol goes to the symbol directory", 'r', "SYMB", "SYB", 0, "T:\\SYM\\SYMB.SYB", "",
         "", 0},
        {"a resource goes to the program directory", 'e', "T1", "DAT", 0, "T:\\PROG\\T1.DAT", "",
         "", 0},
        {"a bad mode letter", 'x', "DRAW", "PIC", 0, "DRAW", "", "", 1},
        {"d is the selector's mode only", 'd', "DRAW", "PIC", 0, "DRAW", "", "", 1},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(k.what);
        sel = {};
        log.clear();
        std::string name = k.typed;
        EXPECT_EQ(fname_check("Title", k.mode, name, k.ext), k.result);
        EXPECT_EQ(name, k.name);
        EXPECT_EQ(sel.calls, k.pattern[0] ? 1 : 0);
        if (sel.calls) {
            EXPECT_EQ(sel.pattern, k.pattern);
            EXPECT_EQ(sel.dir, k.sel_dir);
            EXPECT_EQ(sel.title, "Title");
            EXPECT_EQ(sel.ext, k.ext);  // the selector applies the rule itself
            EXPECT_EQ(sel.mode, char(std::tolower(k.mode)));
            EXPECT_EQ(sel.long_view, 0);
            EXPECT_EQ(sel.sort_order, 0);
        }
        EXPECT_EQ(shown("Bad access mode") + shown("File not found"), k.errors);
        EXPECT_EQ(cwd(t.drive()), "");  // the directory test leaves the current directory
        EXPECT_EQ(dos_get_drive(), t.drive());
    }
    // Probing PRN never touched the file of that name.
    EXPECT_EQ(t.read("PRN"), "a file that happens to be named like the printer");
}

TEST_F(fname_test, missing_file_error_names_the_completed_path) {
    std::string name = "NOSUCH";
    EXPECT_EQ(fname_check("", 'r', name, "PIC"), 1);
    EXPECT_EQ(shown("File not found"), 1);
    EXPECT_EQ(shown("T:\\NOSUCH.PIC"), 1);
}

TEST_F(fname_test, cancelled_selector) {
    sel.result = 7;
    std::string name = "*.PIC";
    EXPECT_EQ(fname_check("", 'r', name, ""), 7);
    EXPECT_EQ(name, "*.PIC");
}

// "U:SUB\F" is relative to U:'s current directory. The check enters it to test it; the name
// stays relative, so U: must be back at \UDIR for the later open to find the same file.
TEST_F(fname_test, relative_directory_on_another_drive) {
    std::string name = "U:SUB\\F";
    EXPECT_EQ(fname_check("", 'r', name, "PIC"), 0);
    EXPECT_EQ(name, "U:SUB\\F.PIC");
    EXPECT_EQ(cwd(u.drive()), "UDIR");
    EXPECT_EQ(dos_get_drive(), t.drive());
    EXPECT_EQ(dos_access(name.c_str(), 0), 0);
    // Again: a second check resolves it the same way.
    EXPECT_EQ(fname_check("", 'r', name, "PIC"), 0);
    EXPECT_EQ(cwd(u.drive()), "UDIR");
    // A directory that cannot be entered there leaves U: where it was, too.
    std::string missing = "U:NOSUCH\\F";
    EXPECT_EQ(fname_check("", 'r', missing, "PIC"), 0);
    EXPECT_EQ(sel.dir, "U:NOSUCH\\");
    EXPECT_EQ(cwd(u.drive()), "UDIR");
}

TEST_F(fname_test, start_directory_first) {
    fname.cwd_first = 1;
    t.write("LOCAL.SYB", "here");
    struct c {
        char mode;
        const char* typed;
        int16_t result;
        const char* name;
    };
    const c cases[] = {
        {'r', "LOCAL", 0, "T:\\LOCAL.SYB"},         // found in the start directory
        {'r', "SYMB", 0, "T:\\SYM\\SYMB.SYB"},      // missing there: the table directory
        {'e', "NEWSYM", 0, "T:\\SYM\\NEWSYM.SYB"},  // missing in both: the table directory
        {'o', "SYMB", 0, "T:\\SYMB.SYB"},           // no lookup for 'o'
        {'r', "SUB\\SYMB", 1, "SUB\\SYMB"},         // a typed directory gets no second place
    };
    for (const c& k : cases) {
        std::string name = k.typed;
        EXPECT_EQ(fname_check("", k.mode, name, "SYB"), k.result) << k.typed;
        EXPECT_EQ(name, k.name) << k.typed;
    }
}

TEST_F(fname_test, default_directory_first_row_decides) {
    std::string second = "T:\\SECOND\\";
    fname.dir_table = {{"PIC", &empty_dir, ""}, {"PIC", &second, ""}, {"SYB", &symbol_dir, ""}};
    std::string d;
    fname_default_dir("PIC", d);
    EXPECT_EQ(d, "T:\\");  // an empty first row leaves the start directory
    fname_default_dir("SYB", d);
    EXPECT_EQ(d, "T:\\SYM\\");
    fname_default_dir("syb", d);  // compared byte by byte
    EXPECT_EQ(d, "T:\\");
    fname_default_dir("", d);
    EXPECT_EQ(d, "T:\\");
}

TEST_F(fname_test, device_test_by_name_only) {
    for (char m : {'e', 'r', 'w', 'o'}) {
        EXPECT_EQ(fname_is_device("", "", "PRN", "", m), 1);
        EXPECT_EQ(fname_is_device("", "", "LPT1", "", m), 1);
        EXPECT_EQ(fname_is_device("", "", "NUL", "", m), 1);
        EXPECT_EQ(fname_is_device("", "", "DRAW", "", m), 0);
    }
    EXPECT_EQ(fname_is_device("", "", "PRN", "", 'd'), 0);
    EXPECT_EQ(fname_is_device("", "", "PRN", "", '\0'), 0);
    EXPECT_EQ(fname_is_device("T:", "", "PRN", "", 'w'), 0);
    EXPECT_EQ(fname_is_device("", "\\", "PRN", "", 'w'), 0);
    EXPECT_EQ(fname_is_device("", "", "PRN", "TXT", 'w'), 0);
    EXPECT_EQ(t.read("PRN"), "a file that happens to be named like the printer");
}

TEST_F(fname_test, overwrite_question) {
    using namespace key;
    struct c {
        const char* what;
        std::vector<int16_t> keys;
        int16_t result;
        const char* name;
    };
    const c cases[] = {
        {"Enter takes the offered yes", {enter}, 0, "T:\\EXIST.TXT"},
        {"no refuses", {'n', enter}, 8, "EXIST"},
        {"Esc asks again", {esc, 'n', enter}, 8, "EXIST"},
        {"an unknown answer asks again", {'q', enter, 'j', enter}, 0, "T:\\EXIST.TXT"},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(k.what);
        keys.keys.assign(k.keys.begin(), k.keys.end());
        log.clear();
        std::string name = "EXIST";
        EXPECT_EQ(fname_check("", 'w', name, "TXT"), k.result);
        EXPECT_EQ(name, k.name);
        EXPECT_TRUE(keys.keys.empty());
        EXPECT_GE(shown("T:\\EXIST.TXT"), 1);  // the path is shown in the question
        EXPECT_GE(shown("Overwrite? (n/y)"), 1);
        EXPECT_EQ(win.count, 0);  // the box is closed again
    }
    EXPECT_EQ(t.read("EXIST.TXT"), "old");
}

TEST_F(fname_test, prompt_repeats_until_accepted) {
    using namespace key;
    win_goto(3, 5);
    // A missing file (error box, acknowledged), then an existing one.
    const std::vector<int16_t> k = {'n',   'o',    's', 'u', 'c', 'h', enter,
                                    enter, ctrl_y, 'd', 'r', 'a', 'w', enter};
    keys.keys.assign(k.begin(), k.end());
    std::string name = "OLD";
    EXPECT_EQ(fname_prompt(0x1E, 0x17, 20, "", 'r', name, "PIC"), 0);
    EXPECT_EQ(name, "T:\\DRAW.PIC");
    EXPECT_EQ(shown("File not found"), 1);
    EXPECT_EQ(row_text(3, 5, 20), "T:\\DRAW.PIC         ");

    keys.keys = {esc};
    name = "KEEP";
    EXPECT_EQ(fname_prompt(0x1E, 0x17, 20, "", 'r', name, "PIC"), 7);
    EXPECT_EQ(name, "KEEP");

    sel.result = 7;  // the selector cancelled: the prompt ends as after Esc
    keys.keys = {enter};
    name = "*.PIC";
    EXPECT_EQ(fname_prompt(0x1E, 0x17, 20, "", 'r', name, ""), 7);
}

}  // namespace

namespace {

TEST_F(fname_test, unreadable_question_counts_as_no) {
    msg.names.clear();  // no name table: the general message file has no name
    msg.names_count = 0;
    keys.keys = {key::enter};
    std::string name = "EXIST";
    EXPECT_EQ(fname_check("", 'w', name, "TXT"), 8);
    EXPECT_EQ(shown(".BIN"), 1);
    EXPECT_EQ(name, "EXIST");
}

TEST_F(fname_test, without_a_selector_hook_the_dialog_is_the_selector) {
    fname.selector = nullptr;
    // T:\ lists PROG, SUB, SYM, then DRAW.PIC: the list, its fourth entry, Esc confirms.
    keys.keys = {key::tab, key::down, key::down, key::down, key::enter, key::esc};
    std::string name = "*.PIC";
    EXPECT_EQ(fname_check("", 'r', name, ""), 0);
    EXPECT_EQ(name, "T:\\DRAW.PIC");
}

}  // namespace

namespace {

// Without the directory test (the set-up tools): a typed directory that does not exist opens
// no selector; it shows through the existence test, and mode 'w' refuses it at once, since
// the save would fail there.
TEST_F(fname_test, without_the_directory_test) {
    fname.dir_test = 0;
    struct c {
        char mode;
        const char* typed;
        int16_t result;
        const char* shown;
        const char* name;
        int selector;
    };
    const c cases[] = {
        {'r', "NOSUCH\\X", 1, "File not found", "NOSUCH\\X", 0},
        {'w', "NOSUCH\\X", 1, "Directory or file not found", "NOSUCH\\X", 0},
        {'e', "NOSUCH\\X", 0, nullptr, "NOSUCH\\X.KBD", 0},
        {'o', "NOSUCH\\X", 0, nullptr, "NOSUCH\\X.KBD", 0},
        {'w', "NEW", 0, nullptr, "T:\\NEW.KBD", 0},
        {'r', "NOSUCH\\*.KBD", 0, nullptr, "T:\\SUB\\IN.PIC", 1},
    };
    for (const c& k : cases) {
        SetUp();
        log.clear();
        fname.dir_test = 0;
        std::string name = k.typed;
        EXPECT_EQ(fname_check("", k.mode, name, "KBD"), k.result) << k.mode << k.typed;
        if (k.shown) {
            EXPECT_EQ(shown(k.shown), 1) << k.mode << k.typed;
            EXPECT_EQ(shown("NOSUCH\\X.KBD"), 1) << k.mode << k.typed;
        }
        EXPECT_EQ(name, k.name) << k.mode << k.typed;
        EXPECT_EQ(sel.calls, k.selector) << k.mode << k.typed;
        TearDown();
    }
}

}  // namespace
