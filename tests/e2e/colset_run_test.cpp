// colset end to end: a colour changed by pointer and saved, in a folder holding the product's
// files or only the configuration file, leaving at once, a missing menu mask or name table;
// on the memory presenter with key scripts and once in a terminal (tmux).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/pf_input.h"
#include "tests/e2e/e2e_support.h"

namespace {

// The configuration file the test starts from, in DOS text form, with a comment that names a
// colour keyword and so goes with the colour lines.
const std::string cnf_before =
    "ALFA 1 0\r\nMSK 0x17 0x1E 0x70 0x17\r\nMSK 0x37 0x3E 0x70 0x37\r\nMSK 0x37 0x3E 0x70 0x37\r\n"
    "HELP 0x07 0x02 0x0F 0x0F\r\nERR 0x40 0x4F 0x07 0x40\r\n; error colours below\r\nCMD 0x31 0x35 "
    "0x30 0x31\r\n"
    "STAT 0x41 0x46 0x30 0x41\r\nPRINTER 1 65\r\n";
// After mask set 0's text colour became 02h (palette row 0, column 2).
const std::string cnf_after =
    "ALFA 1 0\r\nPRINTER 1 65\r\nMSK  0x02 0x1e 0x70\r\nMSK  0x37 0x3e 0x70\r\nMSK  0x37 0x3e "
    "0x70\r\n"
    "ERR  0x40 0x4f 0x07\r\nHELP 0x07 0x02 0x0f\r\nCMD  0x31 0x35 0x30\r\nSTAT 0x41 0x46 0x30\r\n";

// The screen cell (1-based) of grid cell (row, column) of the text-screen editor: the palette
// (row maximum 7) or the item list (any other row maximum).
std::pair<int, int> grid_cell(int row, int column, int row_max) {
    if (row_max == 7) return {row + 3, 3 * column + 8};
    return {row + 2, 60};
}
std::string move(std::pair<int, int> cell) {
    return "move " + std::to_string(cell.first) + " " + std::to_string(cell.second) + " ";
}

// The whole road by pointer: a press on the first menu action (row 7) held while the pointer
// goes on over item 2 of the list, then let go: that held press is no choice. Then item 0
// (mask set 0, text), the palette cell of attribute 02h, the leave item, Esc in the menu and
// yes to the question.
std::string pointer_road() {
    return "move 7 21 press " + move(grid_cell(2, 0, 10)) + "release " + move(grid_cell(0, 0, 10)) +
           "press release " + move(grid_cell(0, 2, 7)) + "press release " +
           move(grid_cell(10, 0, 10)) + "press release Esc y";
}

struct ColsetE2E : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/pv_colset_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (const char* f :
             {"POMVEL.BIN", "PVMESCOL.BIN", "PVMSKCOL.BIN", "MESERROR.BIN", "PVMESGEN.BIN"})
            fs::copy_file(fs::path(PV_PRODUCT_DIR) / f, dir / f);
        std::ofstream(dir / "POMVEL.CNF", std::ios::binary) << cnf_before;
    }
    void TearDown() override { fs::remove_all(dir); }
    int run(const std::string& keys, const std::string& program = COLSET) {
        std::ofstream(dir / "keys.txt") << keys << "\n";
        const std::string cmd = "cd " + dir.string() +
                                " && env PV_SCREEN=memory PV_KEYS=" + (dir / "keys.txt").string() +
                                " PV_SCREEN_DUMP=" + (dir / "dump.txt").string() + " " + program +
                                " >" + (dir / "out.txt").string() + " 2>" +
                                (dir / "err.txt").string() + " </dev/null";
        const int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // colset started in a terminal of tmux, as a user starts it; its status lands in status.txt
    // and "finished" shows when it has ended.
    bool start_in_terminal(tmux_server& tm) {
        std::ofstream(dir / "run.sh") << "cd " << dir.string()
                                      << "\nenv -u PV_KEYS PV_SCREEN=auto TERM=xterm-256color " COLSET
                                      << "\necho $? > " << (dir / "status.txt").string()
                                      << "\necho finished\nexec sleep 30\n";
        return tm.run("new-session -d -s pv -x 80 -y 25 'sh " + (dir / "run.sh").string() + "'") ==
               0;
    }
};

TEST_F(ColsetE2E, ColourChangedByPointerIsSavedWithThePreviousFileKept) {
    ASSERT_EQ(run(pointer_road()), 0) << read_all(dir / "err.txt");
    EXPECT_EQ(read_all(dir / "POMVEL.CNF"), cnf_after);
    EXPECT_EQ(read_all(dir / "POMVEL.old"), cnf_before);
    // Saving twice keeps exactly one block of colour lines, and the first result as ".old".
    ASSERT_EQ(run("move 12 21 move 13 21 press release Esc"), 0) << read_all(dir / "err.txt");
    EXPECT_EQ(read_all(dir / "POMVEL.CNF"), cnf_after);
    EXPECT_EQ(read_all(dir / "POMVEL.old"), cnf_after);
}

TEST_F(ColsetE2E, AFolderHoldingOnlyTheConfigurationFileTakesTheRestFromTheProduct) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "POMVEL.CNF") fs::remove(e.path());
    ASSERT_EQ(run(pointer_road()), 0) << read_all(dir / "out.txt") << read_all(dir / "err.txt");
    EXPECT_EQ(read_all(dir / "POMVEL.CNF"), cnf_after);
    EXPECT_EQ(read_all(dir / "POMVEL.old"), cnf_before);
}

TEST_F(ColsetE2E, OneHeldClickOnSaveSavesOnceAndKeepsTheFileBefore) {
    // No colour changed: the save still rewrites the file, its colour lines in their written
    // form, and the one backup is the file as it was.
    ASSERT_EQ(run("move 13 21 press hold 30 release Esc"), 0) << read_all(dir / "err.txt");
    EXPECT_EQ(read_all(dir / "POMVEL.old"), cnf_before);
    std::string same = cnf_after;
    same.replace(same.find("0x02 0x1e"), 4, "0x17");
    EXPECT_EQ(read_all(dir / "POMVEL.CNF"), same);
}

TEST_F(ColsetE2E, CancelledPickStillAsksAndKeepsTheColours) {
    // The editor opened from the menu by the keyboard; a pick on item 0 started by the pointer
    // and cancelled with Esc, the editor left with Ctrl-C (a key dropped on the way), the menu
    // with Esc; the question still comes, and yes saves the colours as they were.
    const std::string keys = "Enter move 2 62 press hold 3 release Right Esc x C-c Esc y";
    ASSERT_EQ(run(keys), 0) << read_all(dir / "err.txt");
    EXPECT_EQ(read_all(dir / "POMVEL.old"), cnf_before);
    std::string kept = cnf_after;
    kept.replace(kept.find("0x02 0x1e"), 4, "0x17");
    EXPECT_EQ(read_all(dir / "POMVEL.CNF"), kept);
}

TEST_F(ColsetE2E, LeavingAtOnceAsksNothingAndWritesNothing) {
    ASSERT_EQ(run("Esc"), 0);
    EXPECT_EQ(read_all(dir / "POMVEL.CNF"), cnf_before);
    EXPECT_FALSE(fs::exists(dir / "POMVEL.old"));
    EXPECT_EQ(read_all(dir / "dump.txt").find("Save the new colours"), std::string::npos);
}

TEST_F(ColsetE2E, MissingFilesEndWithStatusOne) {
    // A copy of colset in the folder: its product directory is the folder too, so a file
    // missing here is missing everywhere it looks.
    fs::copy_file(COLSET, dir / "colset");
    const std::string own = (dir / "colset").string();
    fs::remove(dir / "PVMSKCOL.BIN");
    EXPECT_EQ(run("Enter", own), 1);
    EXPECT_EQ(read_all(dir / "POMVEL.CNF"), cnf_before);
    fs::remove(dir / "POMVEL.BIN");
    EXPECT_EQ(run("", own), 1);
    EXPECT_NE(read_all(dir / "out.txt").find("ERROR reading file Pomvel.bin"), std::string::npos);
    fs::remove(dir / "PVMESCOL.BIN");
}

// An xterm mouse report (SGR form): button 0 pressed (M) or let go (m), 32 + 0 a motion with
// it held, at a cell.
std::string mouse(int code, std::pair<int, int> cell, bool press) {
    return hex_of("\033[<" + std::to_string(code) + ";" + std::to_string(cell.second) + ";" +
                  std::to_string(cell.first) + (press ? "M" : "m"));
}

TEST_F(ColsetE2E, ColourChangedInATerminal) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    tmux_server tm(dir);
    const fs::path cap = dir / "cap.txt";
    ASSERT_TRUE(start_in_terminal(tm));
    const auto shows = [&](const std::string& text) {
        return wait_for([&] { return tm.capture(cap).find(text) != std::string::npos; });
    };
    ASSERT_TRUE(shows("Mask colour sets")) << tm.capture(cap);
    // One report at a time, at a person's pace, so the terminal library does not fold a press
    // and a release into a click of its own.
    const auto send = [&](const std::string& hex) {
        tm.run("send-keys -t pv -H " + hex);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    };
    // The first action pressed, the pointer moved on with the button held, then let go.
    send(mouse(0, {7, 21}, true));
    ASSERT_TRUE(shows("Text-screen colours")) << tm.capture(cap);
    send(mouse(32, grid_cell(2, 0, 10), true));
    send(mouse(0, grid_cell(2, 0, 10), false));
    send(mouse(0, grid_cell(0, 0, 10), true));
    send(mouse(0, grid_cell(0, 0, 10), false));
    send(mouse(0, grid_cell(0, 2, 7), true));
    send(mouse(0, grid_cell(0, 2, 7), false));
    send(mouse(0, grid_cell(10, 0, 10), true));
    send(mouse(0, grid_cell(10, 0, 10), false));
    ASSERT_TRUE(wait_for([&] {
        return tm.capture(cap).find("Text-screen colours") == std::string::npos;
    })) << tm.capture(cap);
    tm.run("send-keys -t pv Escape");
    ASSERT_TRUE(shows("Save the new colours ?")) << tm.capture(cap);
    tm.run("send-keys -t pv y");
    ASSERT_TRUE(shows("finished")) << tm.capture(cap);
    EXPECT_EQ(read_all(dir / "status.txt"), "0\n");
    EXPECT_EQ(read_all(dir / "POMVEL.CNF"), cnf_after);
    EXPECT_EQ(read_all(dir / "POMVEL.old"), cnf_before);
}

TEST_F(ColsetE2E, OneClickEachInATerminal) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    tmux_server tm(dir);
    const fs::path cap = dir / "cap.txt";
    ASSERT_TRUE(start_in_terminal(tm));
    const auto shows = [&](const std::string& text) {
        return wait_for([&] { return tm.capture(cap).find(text) != std::string::npos; });
    };
    // A click as a hand makes it: the button held for 100 ms.
    const auto click = [&](std::pair<int, int> cell) {
        tm.run("send-keys -t pv -H " + mouse(0, cell, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        tm.run("send-keys -t pv -H " + mouse(0, cell, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    };
    // The menu under its title row.
    ASSERT_TRUE(shows("Mask colour sets")) << tm.capture(cap);
    EXPECT_NE(lines_of(tm.capture(cap))[0].find("Screen colours"), std::string::npos)
        << tm.capture(cap);
    // The graphics editor, left by one click in its leave area: the menu is back and stays.
    click({11, 21});
    ASSERT_TRUE(shows("Command 1")) << tm.capture(cap);  // its sample command line
    click({24, 40});
    ASSERT_TRUE(shows("Mask colour sets")) << tm.capture(cap);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(tm.capture(cap).find("Command 1"), std::string::npos) << tm.capture(cap);
    // One click on the save action: one save, the file before it kept as ".old".
    click({13, 21});
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir / "POMVEL.old"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(read_all(dir / "POMVEL.old"), cnf_before);
    tm.run("send-keys -t pv Escape");
    ASSERT_TRUE(shows("finished")) << tm.capture(cap);
    EXPECT_EQ(read_all(dir / "status.txt"), "0\n");
}

}  // namespace
