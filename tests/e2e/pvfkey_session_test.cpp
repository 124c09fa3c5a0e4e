// pvFKEY as the user runs it: the program from the product directory in a directory of its
// own, driven by key scripts on the memory screen and once by keys typed into a terminal
// (tmux); the KBD files it leaves, its screen and its exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/setup/fk_kbd_text.h"
#include "tests/support/test_reset.h"

namespace fs = std::filesystem;

namespace {

struct PvfkeySession : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        test_reset_all();
        char tmpl[] = "/tmp/pv_fkey_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        for (const auto& e : fs::directory_iterator(dir)) chmod(e.path().c_str(), 0644);
        fs::remove_all(dir);
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string file(const std::string& name) const {
        return fs::exists(dir / name) ? read_all(dir / name) : "(none)";
    }
    // Runs the program in the directory on the memory screen; the exit status.
    int run(const std::string& keys, const std::string& args = "") const {
        std::ofstream(dir / "keys.txt") << keys << "\n";
        const std::string cmd = "cd " + dir.string() +
                                " && env PV_SCREEN=memory PV_KEYS=" + (dir / "keys.txt").string() +
                                " PV_SCREEN_DUMP=" + (dir / "dump.txt").string() + " " PVFKEY " " +
                                args + " >" + (dir / "out.txt").string() + " 2>" +
                                (dir / "err.txt").string() + " </dev/null";
        const int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::string dump() const { return read_all(dir / "dump.txt"); }
};

// The buttons, reached from the last field: leave, quit, save, load. An error box is
// acknowledged with F10, a key that the mask passes over.
const std::string to_quit = " End Up Enter ";
const std::string to_save = " End Up Up Enter ";
const std::string to_load = " End Up Up Up Enter ";

TEST_F(PvfkeySession, LoadEditSaveQuit) {
    put("IN.KBD", " 1 print\r\n 2 help\r\n12 copy\r\n");
    // F2 renamed, S-F1 given a name, the rest kept; saved under another name; quit with yes.
    const int status =
        run(to_load +
            "IN Enter Home Down Enter lpr Enter Home Down Down Down Down Down Down Down Down Down"
            " Down Enter Undo Enter" +
            to_save + "OUT Enter" + to_quit + "Enter");
    EXPECT_EQ(status, 0) << read_all(dir / "err.txt");
    EXPECT_EQ(file("OUT.KBD"), fk_kbd_text({{1, "PRINT"}, {2, "lpr"}, {11, "Undo"}, {12, "COPY"}}));
    EXPECT_EQ(file("OUT.KBD").size(), 600u);
    EXPECT_EQ(file("IN.KBD"), " 1 print\r\n 2 help\r\n12 copy\r\n");
    // The program ended with its mask closed: nothing of it is left on the screen.
    EXPECT_EQ(dump().find("Function-key names"), std::string::npos);
}

TEST_F(PvfkeySession, LeaveAndQuitQuestions) {
    struct row {
        const char* what;
        std::string keys;
        const char* saved;  // what X.KBD holds afterwards
    };
    // After an answer that keeps the mask, the edit is saved to X and the editor left without
    // saving: X shows that the mask came back with its edit.
    const std::string then_save = to_save + "X Enter Esc n Enter";
    const std::vector<row> rows = {
        {"leave, no", "Enter abc Enter Esc n Enter", nullptr},
        {"leave, yes, file dialog cancelled", "Enter abc Enter Esc Enter Esc" + then_save, "abc"},
        {"leave, Esc", "Enter abc Enter Esc Esc" + then_save, "abc"},
        {"leave, yes, saved", "Enter abc Enter Esc Enter X Enter", "abc"},
        {"quit, no", "Enter abc Enter" + to_quit + "n Enter" + then_save, "abc"},
        {"quit, Esc", "Enter abc Enter" + to_quit + "Esc" + then_save, "abc"},
        {"quit, yes", "Enter abc Enter" + to_quit + "Enter", nullptr},
    };
    for (const row& r : rows) {
        fs::remove(dir / "X.KBD");
        EXPECT_EQ(run(r.keys), 0) << r.what << read_all(dir / "err.txt");
        EXPECT_EQ(file("X.KBD"), r.saved ? fk_kbd_text({{1, r.saved}}) : "(none)") << r.what;
    }
}

TEST_F(PvfkeySession, SavingToAReadOnlyFileShowsAnErrorAndStays) {
    const std::string old = fk_kbd_text({{5, "OLD"}});
    put("RO.KBD", old);
    chmod((dir / "RO.KBD").c_str(), 0444);
    // The name, yes to overwriting, F10 on the error box (its text is seen in the terminal
    // session below); back in the mask with the edit, which then goes elsewhere.
    EXPECT_EQ(
        run("Enter abc Enter" + to_save + "RO Enter Enter F10" + to_save + "X Enter Esc n Enter"),
        0);
    EXPECT_EQ(file("RO.KBD"), old);
    EXPECT_EQ(file("X.KBD"), fk_kbd_text({{1, "abc"}}));
}

TEST_F(PvfkeySession, TheScreenWithAFileFromTheCommandLine) {
    put("KEYS.KBD", " 1 print\r\n40 exit\r\n");
    EXPECT_EQ(run("", "keys"), 3);  // the script used up inside the mask
    std::istringstream in(dump());
    std::vector<std::string> rows;
    for (std::string l; std::getline(in, l);) rows.push_back(l);
    ASSERT_GE(rows.size(), 24u);
    EXPECT_EQ(rows[0],
              "╔══ pvFKEY  Function-key names ════════════════════════════════════════════════╗");
    EXPECT_EQ(rows[2],
              "║  1 F1    PRINT     11 S-F1            21 C-F1            31 A-F1             ║");
    EXPECT_EQ(rows[20],
              "║ 10 F10             20 S-F10           30 C-F10           40 A-F10 EXIT       ║");
    EXPECT_EQ(rows[22],
              "║     Load file          Save file          Quit               Leave           ║");
}

TEST_F(PvfkeySession, HostNamesOnTheCommandLine) {
    fs::create_directories(dir / "sub");
    put("IN.KBD", " 1 print\r\n");
    put("my keys.kbd", " 1 longone\r\n");
    put("T\xC3\xA4sten.KBD", " 1 umlaut\r\n");
    // Relative with '/' (the extension added), absolute, a long name, a DOS name with a
    // code-page letter as the shell hands it (UTF-8): each file is edited.
    const struct {
        std::string arg;
        const char* f1;
    } cases[] = {
        {"sub/../in", "PRINT"},
        {"'" + (dir / "IN.KBD").string() + "'", "PRINT"},
        {"'my keys.kbd'", "LONGONE"},
        {"'sub/../my keys'", "LONGONE"},
        {"'t\xC3\xA4sten'", "UMLAUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        EXPECT_EQ(run("", c.arg), 3);  // the script used up inside the mask
        EXPECT_NE(dump().find("  1 F1    " + std::string(c.f1)), std::string::npos) << dump();
    }
    // A name that can be neither found nor created ends the program, with nothing written.
    EXPECT_EQ(run("", "'nodir/my keys.kbd'"), 1);
    EXPECT_FALSE(fs::exists(dir / "nodir"));
    EXPECT_EQ(file("IN.KBD"), " 1 print\r\n");
}

TEST_F(PvfkeySession, InstalledWithItsFiles) {
    const fs::path prefix = dir / "prefix";
    ASSERT_EQ(std::system(
                  ("cmake --install " PV_BINARY_DIR " --prefix " + prefix.string() + " >/dev/null")
                      .c_str()),
              0);
    const fs::path prod = prefix / "lib" / "pv-tools";
    for (const char* f : {"pvfkey", "POMVEL.BIN", "PVMESGEN.BIN", "PVSHORT.BIN", "PVMSKFKY.BIN",
                          "MESERROR.BIN", "PVMESCRT.BIN"})
        EXPECT_TRUE(fs::exists(prod / f)) << f;
    EXPECT_TRUE(fs::is_symlink(prefix / "bin" / "pvfkey"));
    // Started through its link, the installed program finds its files beside itself.
    std::ofstream(dir / "keys.txt") << "Enter fkey Enter Esc Enter X Enter\n";
    const std::string cmd =
        "cd " + dir.string() + " && env PV_SCREEN=memory PV_KEYS=" + (dir / "keys.txt").string() +
        " " + (prefix / "bin" / "pvfkey").string() + " >/dev/null 2>&1 </dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(file("X.KBD"), fk_kbd_text({{1, "fkey"}}));
    fs::remove_all(prefix);
}

TEST_F(PvfkeySession, InATerminal) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    put("IN.KBD", " 1 print\r\n 2 help\r\n");
    const std::string old = fk_kbd_text({{5, "OLD"}});
    put("RO.KBD", old);
    chmod((dir / "RO.KBD").c_str(), 0444);
    tmux_server tm(dir);
    const fs::path cap = dir / "cap.txt";
    std::ofstream(dir / "run.sh") << "cd " << dir.string() << "\n"
                                  << "env -u PV_KEYS PV_SCREEN=auto TERM=xterm-256color " PVFKEY
                                     "\n"
                                  << "echo $? > status.txt\n"
                                  << "echo finished\n"
                                  << "exec sleep 30\n";
    ASSERT_EQ(tm.run("new-session -d -s pv -x 80 -y 25 'sh " + (dir / "run.sh").string() + "'"), 0);
    auto shows = [&](const std::string& text) {
        return wait_for([&] { return tm.capture(cap).find(text) != std::string::npos; });
    };
    // Dialogs empty the key input when they end, as the product's always did: keys are sent
    // once the screen they are meant for has settled.
    auto keys = [&](const std::string& k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tm.run("send-keys -t pv " + k);
    };
    ASSERT_TRUE(shows("Function-key names")) << tm.capture(cap);
    // Load IN.KBD.
    keys("End Up Up Up Enter");
    ASSERT_TRUE(shows("Load:")) << tm.capture(cap);
    keys("IN Enter");
    ASSERT_TRUE(shows("PRINT")) << tm.capture(cap);
    // F2 renamed.
    keys("Home Down Enter");
    keys("lpr Enter");
    ASSERT_TRUE(shows(" 2 F2    lpr")) << tm.capture(cap);
    // Saving over the read-only file: overwrite yes, the error box, then the mask again.
    keys("End Up Up Enter");
    ASSERT_TRUE(shows("Save as:")) << tm.capture(cap);
    keys("RO Enter");
    ASSERT_TRUE(shows("Overwrite?")) << tm.capture(cap);
    keys("Enter");
    ASSERT_TRUE(shows("Write error or access denied")) << tm.capture(cap);
    keys("F10");
    for (int i = 0; i < 40 && tm.capture(cap).find("Write error") != std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(shows(" 2 F2    lpr")) << tm.capture(cap);
    EXPECT_EQ(read_all(dir / "RO.KBD"), old);
    // Saved as OUT.KBD.
    keys("End Up Up Enter");
    ASSERT_TRUE(shows("Save as:")) << tm.capture(cap);
    keys("OUT Enter");
    ASSERT_TRUE(shows(" 2 F2    lpr")) << tm.capture(cap);
    // Leave: the question, Esc keeps the mask; quit, yes.
    keys("Escape");
    ASSERT_TRUE(shows("Keep the changes?")) << tm.capture(cap);
    keys("Escape");
    for (int i = 0; i < 40 && tm.capture(cap).find("Keep the changes?") != std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(tm.capture(cap).find("Keep the changes?"), std::string::npos);
    keys("End Up Enter");
    ASSERT_TRUE(shows("Leave without keeping the changes?")) << tm.capture(cap);
    keys("Enter");
    ASSERT_TRUE(shows("finished")) << tm.capture(cap);
    EXPECT_EQ(read_all(dir / "status.txt"), "0\n");
    EXPECT_EQ(read_all(dir / "OUT.KBD"), fk_kbd_text({{1, "PRINT"}, {2, "lpr"}}));
}

}  // namespace
