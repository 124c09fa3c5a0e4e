// The function-key editing mask driven by key scripts: load, edit, save and quit; the
// questions of leave and quit with every answer; failed saves and unreadable files shown
// while the mask stays with its edits; the command-line file.
#include <cstdio>

#include "tests/setup/fk_run_fixture.h"

namespace {

// The screens the program showed while it waited for keys, as text rows.
struct FkEdit : fk_run_test {
    std::vector<std::string> screens;
    void SetUp() override {
        fk_run_test::SetUp();
        screens.clear();
        // Each screen once, however often the program polls over it.
        at_wait = [this] {
            std::string s;
            for (int r = 1; r <= 25; ++r) s += pf_alpha_row_text(r) + "\n";
            if (screens.empty() || screens.back() != s) screens.push_back(s);
        };
    }
    void TearDown() override {
        if (HasFailure() && std::getenv("FK_SHOW"))
            for (const std::string& s : screens) std::printf("%s", s.c_str());
        fk_run_test::TearDown();
    }
    // How many of the screens at the waits show the text.
    int shown(const std::string& text) const {
        int n = 0;
        for (const std::string& s : screens) n += s.find(text) != std::string::npos;
        return n;
    }
    // How often the text newly appeared (it was not on the screen at the wait before).
    int asked(const std::string& text) const {
        int n = 0;
        bool before = false;
        for (const std::string& s : screens) {
            const bool now = s.find(text) != std::string::npos;
            n += now && !before;
            before = now;
        }
        return n;
    }
};

// The buttons from the last field: leave, quit, save, load. An error box is acknowledged with
// F10, a key that the mask and the prompt pass over.
const std::string to_quit = " End Up Enter ";
const std::string to_save = " End Up Up Enter ";
const std::string to_load = " End Up Up Up Enter ";
const char* const leave_q = "Keep the changes?";
const char* const quit_q = "Leave without keeping the changes?";

TEST_F(FkEdit, LoadEditSaveQuit) {
    t->write("WORK/IN.KBD", " 1 print\r\n 2 help\r\n 7\r\n");
    EXPECT_EQ(run(to_load + "IN Enter Home Down Enter lpr Enter" + to_save + "OUT Enter" + to_quit +
                  "Enter"),
              0);
    // The loaded names upper-cased; the typed name saved as typed.
    EXPECT_EQ(work("OUT.KBD"), fk_kbd_text({{1, "PRINT"}, {2, "lpr"}}));
    EXPECT_GT(shown("PRINT"), 0);
    // Load offers the last name read, save the last name read or written.
    EXPECT_GT(shown("T:\\WORK\\IN.KBD"), 0);
    EXPECT_EQ(fk.last_name, "T:\\WORK\\OUT.KBD");
}

TEST_F(FkEdit, APointerPressEditsTheNameItLandsOnOnce) {
    // A press on key 1's name, still held when its edit is done: the held button edits no
    // other name. Then a second press where the pointer stands, while the highlight has
    // moved on to key 2: it edits key 1 again.
    EXPECT_EQ(run("move 3 12 press lpr Enter hold 10 release press End Backspace q Enter release" +
                  to_save + "OUT Enter" + to_quit + "Enter"),
              0);
    EXPECT_EQ(work("OUT.KBD"), fk_kbd_text({{1, "lpq"}}));
}

TEST_F(FkEdit, QuestionsOfLeaveAndQuit) {
    struct row {
        const char* what;
        std::string keys;
        const char* question;
        int asked;   // times the question was asked
        bool saved;  // the edit reached X.KBD
    };
    // After an answer that stays, the edit is saved to X.KBD and the editor left without
    // saving: the file shows that the mask came back with its edit.
    const std::string then_save = to_save + "X Enter Esc n Enter";
    const std::vector<row> rows = {
        {"leave, no: ends without writing", "Enter abc Enter Esc n Enter", leave_q, 1, false},
        {"leave, yes, dialog cancelled: back in the mask",
         "Enter abc Enter Esc Enter Esc" + then_save, leave_q, 2, true},
        {"leave, Esc: back in the mask", "Enter abc Enter Esc Esc" + then_save, leave_q, 2, true},
        {"leave, yes, saved: ends", "Enter abc Enter Esc Enter X Enter", leave_q, 1, true},
        {"quit, no: back in the mask", "Enter abc Enter" + to_quit + "n Enter" + then_save, quit_q,
         1, true},
        {"quit, Esc: back in the mask", "Enter abc Enter" + to_quit + "Esc" + then_save, quit_q, 1,
         true},
        {"quit, yes: ends without writing", "Enter abc Enter" + to_quit + "Enter", quit_q, 1,
         false},
        {"a letter neither yes nor no asks again", "Enter abc Enter" + to_quit + "q Enter Enter",
         quit_q, 1, false},
    };
    for (const row& r : rows) {
        SetUp();
        EXPECT_EQ(run(r.keys), 0) << r.what;
        EXPECT_EQ(asked(r.question), r.asked) << r.what;
        EXPECT_EQ(work("X.KBD"), r.saved ? fk_kbd_text({{1, "abc"}}) : "(none)") << r.what;
        TearDown();
    }
}

TEST_F(FkEdit, AFailedSaveIsShownAndTheMaskStaysWithItsEdits) {
    const std::string old = fk_kbd_text({{5, "OLD"}});
    for (const std::string& how : {to_save, std::string(" Esc Enter ")}) {
        SetUp();
        t->write("WORK/RO.KBD", old);
        chmod(t->host_path("WORK/RO.KBD").c_str(), 0444);
        // The name, yes to overwriting, a key on the error box; then saved elsewhere.
        EXPECT_EQ(
            run("Enter abc Enter" + how + "RO Enter Enter F10" + to_save + "X Enter Esc n Enter"),
            0)
            << how;
        EXPECT_GT(shown("Write error or access denied"), 0) << how;
        EXPECT_EQ(work("RO.KBD"), old) << how;
        EXPECT_EQ(work("X.KBD"), fk_kbd_text({{1, "abc"}})) << how;
        TearDown();
    }
}

TEST_F(FkEdit, FilesThatCannotBeLoadedOrSavedThereAreReported) {
    t->write("WORK/BAD.KBD", "a hand-written note\r\n 3 lost\r\n");
    // A file without a valid first line: reported, the table as it was.
    EXPECT_EQ(run("Enter abc Enter" + to_load + "BAD Enter F10" + to_save + "X Enter Esc n Enter"),
              0);
    EXPECT_GT(shown("Read error"), 0);
    EXPECT_EQ(work("X.KBD"), fk_kbd_text({{1, "abc"}}));
    // Saving into a directory that does not exist is refused at the prompt, which asks again.
    SetUp();
    EXPECT_EQ(run(to_save + "NOSUCH\\X Enter F10 Esc Esc n Enter"), 0);
    EXPECT_GT(shown("NOSUCH\\X.KBD"), 0);
    EXPECT_GT(shown("Directory or file not found"), 0);
    EXPECT_FALSE(t->exists("WORK/NOSUCH"));
    // Loading from there: the file is not found, as for any missing file.
    SetUp();
    EXPECT_EQ(run(to_load + "NOSUCH\\X Enter F10 Esc Esc n Enter"), 0);
    EXPECT_GT(shown("File not found"), 0);
    // A wildcard opens the selector on the start directory, with the extension as pattern
    // (the script ends in it).
    SetUp();
    t->write("WORK/IN.KBD", " 1 print\r\n");
    EXPECT_EQ(run(to_load + "* Enter"), 1003);
    EXPECT_GT(shown("Directory: T:\\WORK\\"), 0);
    EXPECT_GT(shown("Pattern:   *.KBD"), 0);
    EXPECT_GT(shown("IN      .KBD"), 0);
    // A wildcard in a directory that cannot be entered ends the prompt as cancelled, silently.
    SetUp();
    EXPECT_EQ(run(to_load + "NOSUCH\\*.KBD Enter Esc n Enter"), 0);
    EXPECT_EQ(shown("Error"), 0);
}

TEST_F(FkEdit, TheCommandLineFile) {
    struct row {
        const char* what;
        std::string arg;
        std::string keys;
        const char* shows;
        bool editor;
    };
    const std::vector<row> rows = {
        {"loaded without a key, from the start directory, extension added", "keys", "Esc n Enter",
         "PRINT", true},
        {"missing: the prompt shows the error and stays; Esc ends", "NOSUCH", "F10 Esc",
         "File not found", false},
        {"no valid first line: reported, no editor", "BAD", "F10", "Read error", false},
        {"longer than the prompt takes: refused, never cut", std::string(60, 'A') + "\\KEYS.KBD",
         "F10", "Bad argument or name too long", false},
    };
    for (const row& r : rows) {
        SetUp();
        t->write("WORK/KEYS.KBD", " 1 print\r\n");
        t->write("WORK/BAD.KBD", "no keys here\r\n");
        EXPECT_EQ(run(r.keys, {r.arg}), 0) << r.what;
        EXPECT_GT(shown(r.shows), 0) << r.what;
        EXPECT_EQ(shown("Function-key names") > 0, r.editor) << r.what;
        TearDown();
    }
}

TEST_F(FkEdit, AQuestionBoxThatCannotOpenIsNoYes) {
    std::string error;
    ASSERT_TRUE(pf_dig_set_script("", error));
    sys_open();
    for (int16_t id = 10; win_open(id, "", 0x17, 1, 0x17, 0x17, 1, 1, 3, 10) == 0; ++id) {}
    EXPECT_EQ(fk_ask("Quit?"), -1);
    EXPECT_TRUE(screens.empty());  // nothing was asked
    while (win.count > 0) win_close(win_query(1));
    sys_close();
}

}  // namespace
