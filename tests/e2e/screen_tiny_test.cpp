// The tiny screen program end to end: on the memory presenter with key scripts, and on the
// terminal presenter inside tmux, with the terminal checked after the program has ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/test_reset.h"

#include "tests/e2e/e2e_support.h"

namespace {

struct ScreenE2E : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        test_reset_all();
        char tmpl[] = "/tmp/pv_screen_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tiny program on the memory presenter; the exit status.
    int run_memory(const std::string& mode, const std::string& keys_env,
                   const std::string& screen = "PV_SCREEN=memory") {
        // Started in the test's own directory, which a drive can show wherever the build lies.
        std::string cmd = "cd " + dir.string() + " && env -u PV_KEYS " + screen +
                          " PV_SCREEN_DUMP=" + (dir / "dump.txt").string() + " " + keys_env +
                          " " TINY_SCREEN " " + mode + " >" + (dir / "out.txt").string() + " 2>" +
                          (dir / "err.txt").string() + " </dev/null";
        int st = std::system(cmd.c_str());
        return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // The dump's text rows 3 to 23 (the program's lines), trimmed, up to the first empty one.
    std::vector<std::string> shown() {
        std::vector<std::string> d = lines_of(read_all(dir / "dump.txt")), v;
        for (size_t r = 2; r < 23 && r < d.size(); ++r) {
            // Between the frame's double bars (3 bytes of UTF-8 each).
            std::string t = rtrim(d[r].substr(3, d[r].size() - 6));
            if (t.empty()) break;
            v.push_back(t.substr(1));
        }
        return v;
    }
};

TEST_F(ScreenE2E, ScriptKeysAndPointerEventsArriveInOrder) {
    std::ofstream(dir / "keys.txt")
        << "# a key, the pointer, then Enter and q\na\nmove 3 4 press release\nEnter q\n";
    for (const std::string& keys :
         std::vector<std::string>{"PV_KEYS='a move 3 4 press release Enter q'",
                                  "PV_KEYS=" + (dir / "keys.txt").string()}) {
        ASSERT_EQ(run_memory("poll", keys), 0) << keys << "\n" << read_all(dir / "err.txt");
        // The cell (3, 4) with the default maxima 7900 and 2300.
        EXPECT_EQ(shown(),
                  (std::vector<std::string>{"key 97", "pointer 0 300 2100", "pointer 1 300 2100",
                                            "pointer 0 300 2100", "key 13", "key 113"}))
            << keys;
        std::vector<std::string> d = lines_of(read_all(dir / "dump.txt"));
        ASSERT_EQ(d.size(), 51u);  // 25 text rows, the separator, 25 attribute rows
        EXPECT_EQ(d[0].substr(0, 18), "╔═ tiny ü ═");
        EXPECT_EQ(rtrim(d[24]), " last: key 113");
        EXPECT_EQ(d[25], "--");
        EXPECT_EQ(d[26].substr(0, 6), "1E1E1E");
        EXPECT_EQ(d[50].substr(0, 4), "7070");
    }
}

TEST_F(ScreenE2E, UsedUpScriptAnswersEscThenEndsWithStatusThree) {
    for (const std::string keys : {"PV_KEYS=x", ""}) {
        EXPECT_EQ(run_memory("keys", keys), 3) << keys;
        std::vector<std::string> err = lines_of(read_all(dir / "err.txt"));
        EXPECT_EQ(err.size(), 1u) << keys;
        std::vector<std::string> out = lines_of(read_all(dir / "out.txt"));
        std::vector<std::string> want(100, "key 27");
        if (!keys.empty()) want.insert(want.begin(), "key 120");
        EXPECT_EQ(out, want) << keys;
        EXPECT_NE(read_all(dir / "dump.txt").find("last: key 27"), std::string::npos);
    }
    // In a polling program the Esc answers come from polls over a still screen.
    EXPECT_EQ(run_memory("poll", "PV_KEYS=y"), 3);
    std::vector<std::string> out = lines_of(read_all(dir / "out.txt"));
    ASSERT_EQ(out.size(), 102u);  // the key, the parked pointer's first reading, 100 Esc
    EXPECT_EQ(out[0], "key 121");
}

TEST_F(ScreenE2E, TerminalWithoutInputEndsInsteadOfWaiting) {
    // The terminal presenter forced with input at its end: the waits are answered as a used-up
    // script's, in a waiting and in a polling program.
    for (const char* mode : {"keys", "poll"}) {
        EXPECT_EQ(run_memory(mode, "", "PV_SCREEN=terminal TERM=xterm"), 3) << mode;
        EXPECT_EQ(lines_of(read_all(dir / "err.txt")).size(), 1u) << mode;
    }
}

TEST_F(ScreenE2E, BadScriptIsReportedAndEndsTheProgram) {
    EXPECT_EQ(run_memory("keys", "PV_KEYS='move 99 1'"), 3);
    std::string err = read_all(dir / "err.txt");
    EXPECT_NE(err.find("PV_KEYS"), std::string::npos) << err;
    EXPECT_NE(err.find("99"), std::string::npos) << err;
}

// Starts the tiny program in a tmux pane between two records of the line settings; the pane's
// shell prints "finished" once the program has ended.
struct TmuxRun {
    ScreenE2E& t;
    tmux_server tm;
    fs::path cap;
    explicit TmuxRun(ScreenE2E& test) : t(test), tm(test.dir), cap(test.dir / "cap.txt") {}
    // `shell` runs in the pane's shell before the program starts (a trap, say).
    bool start(const std::string& term = "xterm-256color", const std::string& mode = "keys",
               const std::string& shell = "") {
        const fs::path script = t.dir / "run.sh";
        std::ofstream(script) << shell << "\n"
                              << "stty -g > " << (t.dir / "before.txt").string() << "\n"
                              << "env -u PV_KEYS PV_SCREEN=auto TERM=" << term
                              << " PV_SCREEN_DUMP=" << (t.dir / "dump.txt").string()
                              << " " TINY_SCREEN " " << mode << "\n"
                              << "echo $? > " << (t.dir / "status.txt").string() << "\n"
                              << "stty -g > " << (t.dir / "after.txt").string() << "\n"
                              << "echo finished\n"
                              << "exec sleep 30\n";
        if (tm.run("new-session -d -s pv -x 80 -y 25 'sh " + script.string() + "'") != 0)
            return false;
        return shows("tiny");
    }
    bool shows(const std::string& text) {
        return wait_for([&] { return tm.capture(cap).find(text) != std::string::npos; });
    }
    std::string screen() { return tm.capture(cap); }
    std::string query(const std::string& fmt) { return tm.query(fmt, t.dir / "q.txt"); }
    // The terminal is as the shell left it: same line settings, normal screen, no mouse reports,
    // a visible cursor.
    void expect_restored(const std::string& status) {
        ASSERT_TRUE(shows("finished")) << screen();
        EXPECT_EQ(rtrim(read_all(t.dir / "status.txt")), status + "\n");
        EXPECT_EQ(read_all(t.dir / "before.txt"), read_all(t.dir / "after.txt"));
        EXPECT_EQ(query("#{alternate_on}"), "0");
        EXPECT_EQ(query("#{mouse_any_flag}"), "0");
        EXPECT_EQ(query("#{cursor_flag}"), "1");
    }
    // The pid of the tiny program: the only child of the pane's shell.
    int program_pid() {
        int sh = std::atoi(query("#{pane_pid}").c_str());
        for (const auto& e : fs::directory_iterator("/proc")) {
            std::string stat = read_all(e.path() / "stat");
            size_t close = stat.rfind(')');
            if (close == std::string::npos) continue;
            int ppid = 0;
            char state = 0;
            if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == sh)
                return std::atoi(e.path().filename().c_str());
        }
        return 0;
    }
};

// The keys as tmux sends them, under an entry that names xterm's keys and under one that names
// few of them.
struct ScreenE2ETerm : ScreenE2E, ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenE2ETerm, TerminalPresenterInTmux) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxRun run(*this);
    ASSERT_TRUE(run.start(GetParam())) << "the program's screen did not appear:\n" << run.screen();
    EXPECT_EQ(run.query("#{alternate_on}"), "1");
    // The shifted function keys arrive as their codes under both entries (the screen entry
    // names none of them); sequences that no key table knows (an empty `shown`) are dropped
    // whole: the key after them is the next thing the program sees.
    struct {
        std::string send;
        const char* shown;
    } keys[] = {
        {"a", "last: key 97"},
        {"C-Left", "last: key 1115"},
        {"F1", "last: key 1059"},
        {"S-F1", "last: key 1084"},
        {"S-F2", "last: key 1085"},
        {"S-F10", "last: key 1093"},
        {"-H " + hex_of("\033[1;8Q"), ""},
        {"-H " + hex_of("\033[99~"), ""},
        {"-H " + hex_of("\033Ox"), ""},
        {"BSpace", "last: key 8"},
        {"Home", "last: key 1071"},
        {"C-k", "last: key 11"},
    };
    for (const auto& k : keys) {
        run.tm.run("send-keys -t pv " + k.send);
        if (*k.shown) {
            ASSERT_TRUE(run.shows(k.shown)) << k.send << "\n" << run.screen();
        }
    }
    std::string screen = run.screen();
    EXPECT_NE(screen.find("╔═ tiny ü ═"), std::string::npos) << screen;
    EXPECT_NE(screen.find("key 1115"), std::string::npos) << screen;

    run.tm.run("send-keys -t pv q");
    run.expect_restored("0");
    // What the program said on the console while the screen was up is printed once it ended.
    std::string after = run.screen();
    EXPECT_LT(after.find("key 97\nkey 1115\nkey 1059\nkey 1084\nkey 1085\nkey 1093\nkey 8\nkey "
                         "1071\nkey 11\nkey 113\n"),
              after.size())
        << after;
    EXPECT_NE(read_all(dir / "dump.txt").find("last: key 113"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terms, ScreenE2ETerm, ::testing::Values("xterm-256color", "screen"),
                         [](const auto& info) { return std::string(info.param).substr(0, 5); });

TEST_F(ScreenE2E, MouseInTheTerminal) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxRun run(*this);
    ASSERT_TRUE(run.start("xterm-256color", "poll")) << run.screen();
    // Parked off the screen until the mouse is first used.
    ASSERT_TRUE(run.shows("last: pointer 0 -32000 -32000")) << run.screen();
    // The left button pressed on the cell (5, 10), then let go: the move comes first.
    run.tm.run("send-keys -t pv -H " + hex_of("\033[<0;10;5M"));
    const std::string at =
        std::to_string((9 * 7900 + 78) / 79) + " " + std::to_string((19 * 2300 + 22) / 23);
    ASSERT_TRUE(run.shows("last: pointer 1 " + at)) << run.screen();
    run.tm.run("send-keys -t pv -H " + hex_of("\033[<0;10;5m"));
    ASSERT_TRUE(run.shows("last: pointer 0 " + at)) << run.screen();
    std::string screen = run.screen();
    EXPECT_LT(screen.find("pointer 0 " + at), screen.find("pointer 1 " + at)) << screen;
    run.tm.run("send-keys -t pv q");
    run.expect_restored("0");
}

TEST_F(ScreenE2E, GraphicsScreenInTheTerminal) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxRun run(*this);
    ASSERT_TRUE(run.start()) << run.screen();
    run.tm.run("send-keys -t pv v");
    ASSERT_TRUE(run.shows("GRAPHICS")) << run.screen();
    std::vector<std::string> rows = lines_of(run.screen());
    ASSERT_GE(rows.size(), 25u);
    EXPECT_EQ(rows[0].rfind("GRAPHICS", 0), 0u) << rows[0];  // the text line on the top row
    EXPECT_NE(rows[10].find("████"), std::string::npos) << rows[10];  // the box in full blocks
    EXPECT_EQ(rows[10].find("last:"), std::string::npos);
    run.tm.run("send-keys -t pv w");
    ASSERT_TRUE(run.shows("last: key 119")) << run.screen();
    EXPECT_EQ(run.screen().find("GRAPHICS"), std::string::npos);
    run.tm.run("send-keys -t pv q");
    run.expect_restored("0");
}

TEST_F(ScreenE2E, SmallTerminalShowsANoticeUntilItGrows) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxRun run(*this);
    ASSERT_TRUE(run.start()) << run.screen();
    // Too few rows or too few columns: a notice instead of a screen cut short; the program
    // goes on reading keys meanwhile, and the whole screen comes back when the terminal grows.
    for (const char* size : {"-x 80 -y 24", "-x 79 -y 25", "-x 40 -y 10"}) {
        SCOPED_TRACE(size);
        run.tm.run(std::string("resize-window -t pv ") + size);
        ASSERT_TRUE(run.shows("at least 80 x 25")) << run.screen();
        EXPECT_EQ(run.screen().find("tiny"), std::string::npos) << run.screen();
        run.tm.run("send-keys -t pv a");
        run.tm.run("resize-window -t pv -x 80 -y 25");
        ASSERT_TRUE(run.shows("last: key 97")) << run.screen();
        std::vector<std::string> rows = lines_of(run.screen());
        ASSERT_GE(rows.size(), 25u);
        EXPECT_NE(rows[0].find("tiny"), std::string::npos) << rows[0];
        EXPECT_EQ(run.screen().find("at least"), std::string::npos) << run.screen();
        run.tm.run("send-keys -t pv b");
        ASSERT_TRUE(run.shows("last: key 98")) << run.screen();
    }
    run.tm.run("send-keys -t pv q");
    run.expect_restored("0");
}

TEST_F(ScreenE2E, TerminalIsRestoredBeforeExec) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxRun run(*this);
    ASSERT_TRUE(run.start()) << run.screen();
    run.tm.run("send-keys -t pv e");
    run.expect_restored("0");  // the status of true, which replaced the program
}

TEST_F(ScreenE2E, WaitsAfterTheTerminalIsGivenBackEndTheProgram) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxRun run(*this);
    ASSERT_TRUE(run.start()) << run.screen();
    run.tm.run("send-keys -t pv g");
    run.expect_restored("3");  // the waits are answered with Esc, then the program ends
}

TEST_F(ScreenE2E, AHangUpIgnoredByTheParentStaysIgnored) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxRun run(*this);
    ASSERT_TRUE(run.start("xterm-256color", "keys", "trap '' HUP")) << run.screen();
    int pid = run.program_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGHUP), 0);
    run.tm.run("send-keys -t pv a");
    ASSERT_TRUE(run.shows("last: key 97")) << run.screen();
    run.tm.run("send-keys -t pv q");
    run.expect_restored("0");
}

TEST_F(ScreenE2E, TerminalIsRestoredOnAFatalSignal) {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
    TmuxRun run(*this);
    ASSERT_TRUE(run.start()) << run.screen();
    int pid = run.program_pid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    run.expect_restored("143");  // ended by the signal itself
}

}  // namespace
