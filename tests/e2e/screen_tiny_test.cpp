// The tiny screen program end to end: on the memory presenter with key scripts, and on the
// terminal presenter inside tmux, with the terminal checked after the program has ended.
#include <gtest/gtest.h>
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

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct ScreenE2E : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/pv_screen_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tiny program on the memory presenter; the exit status.
    int run_memory(const std::string& mode, const std::string& keys_env) {
        std::string cmd = "env -u PV_KEYS PV_SCREEN=memory PV_SCREEN_DUMP=" + (dir / "dump.txt").string() + " " +
                          keys_env + " " TINY_SCREEN " " + mode + " >" + (dir / "out.txt").string() + " 2>" +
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
    std::ofstream(dir / "keys.txt") << "# a key, the pointer, then Enter and q\na\nmove 3 4 press release\nEnter q\n";
    for (const std::string& keys : std::vector<std::string>{"PV_KEYS='a move 3 4 press release Enter q'",
                                                         "PV_KEYS=" + (dir / "keys.txt").string()}) {
        ASSERT_EQ(run_memory("poll", keys), 0) << keys << "\n" << read_all(dir / "err.txt");
        // The cell (3, 4) with the default maxima 7900 and 2300.
        EXPECT_EQ(shown(), (std::vector<std::string>{"key 97", "pointer 0 300 2100", "pointer 1 300 2100",
                                                     "pointer 0 300 2100", "key 13", "key 113"}))
            << keys;
        std::vector<std::string> d = lines_of(read_all(dir / "dump.txt"));
        ASSERT_EQ(d.size(), 51u);   // 25 text rows, the separator, 25 attribute rows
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
    ASSERT_EQ(out.size(), 102u);   // the key, the parked pointer's first reading, 100 Esc
    EXPECT_EQ(out[0], "key 121");
}

TEST_F(ScreenE2E, BadScriptIsReportedAndEndsTheProgram) {
    EXPECT_EQ(run_memory("keys", "PV_KEYS='move 99 1'"), 3);
    std::string err = read_all(dir / "err.txt");
    EXPECT_NE(err.find("PV_KEYS"), std::string::npos) << err;
    EXPECT_NE(err.find("99"), std::string::npos) << err;
}

// tmux on a private socket, ended by the test.
struct tmux_server {
    std::string sock;
    explicit tmux_server(const fs::path& dir) : sock((dir / "tmux.sock").string()) {}
    ~tmux_server() { run("kill-server"); }
    int run(const std::string& args, const std::string& redirect = ">/dev/null 2>&1") const {
        std::string cmd = "tmux -S " + sock + " -f /dev/null " + args + " " + redirect;
        return std::system(cmd.c_str());
    }
    std::string capture(const fs::path& out) const {
        run("capture-pane -p -t pv", ">" + out.string() + " 2>/dev/null");
        return read_all(out);
    }
    std::string query(const std::string& fmt, const fs::path& out) const {
        run("display-message -p -t pv '" + fmt + "'", ">" + out.string() + " 2>/dev/null");
        return rtrim(lines_of(read_all(out) + "\n")[0]);
    }
};

bool wait_for(const std::function<bool()>& ok) {
    for (int i = 0; i < 100; ++i) {
        if (ok()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(ScreenE2E, TerminalPresenterInTmux) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    tmux_server tm(dir);
    const fs::path script = dir / "run.sh";
    std::ofstream(script) << "stty -g > " << (dir / "before.txt").string() << "\n"
                          << "env -u PV_KEYS PV_SCREEN=auto TERM=xterm-256color PV_SCREEN_DUMP=" << (dir / "dump.txt").string()
                          << " " TINY_SCREEN " keys\n"
                          << "echo $? > " << (dir / "status.txt").string() << "\n"
                          << "stty -g > " << (dir / "after.txt").string() << "\n"
                          << "echo finished\n"
                          << "exec sleep 30\n";
    ASSERT_EQ(tm.run("new-session -d -s pv -x 80 -y 25 'sh " + script.string() + "'"), 0);
    const fs::path cap = dir / "cap.txt";
    ASSERT_TRUE(wait_for([&] { return tm.capture(cap).find("tiny") != std::string::npos; }))
        << "the program's screen did not appear:\n" << read_all(cap);
    EXPECT_EQ(tm.query("#{alternate_on}", dir / "q.txt"), "1");

    tm.run("send-keys -t pv a");
    ASSERT_TRUE(wait_for([&] { return tm.capture(cap).find("last: key 97") != std::string::npos; })) << read_all(cap);
    tm.run("send-keys -t pv C-Left");
    ASSERT_TRUE(wait_for([&] { return tm.capture(cap).find("last: key 1115") != std::string::npos; })) << read_all(cap);
    tm.run("send-keys -t pv F1");
    ASSERT_TRUE(wait_for([&] { return tm.capture(cap).find("last: key 1059") != std::string::npos; })) << read_all(cap);
    tm.run("send-keys -t pv BSpace");
    ASSERT_TRUE(wait_for([&] { return tm.capture(cap).find("last: key 8") != std::string::npos; })) << read_all(cap);
    std::string screen = tm.capture(cap);
    EXPECT_NE(screen.find("╔═ tiny ü ═"), std::string::npos) << screen;
    EXPECT_NE(screen.find("key 1115"), std::string::npos) << screen;

    tm.run("send-keys -t pv q");
    ASSERT_TRUE(wait_for([&] { return tm.capture(cap).find("finished") != std::string::npos; })) << read_all(cap);
    EXPECT_EQ(rtrim(read_all(dir / "status.txt")), "0\n");
    // What the program said on the console while the screen was up is printed once it ended.
    std::string after = tm.capture(cap);
    EXPECT_LT(after.find("key 97\nkey 1115\nkey 1059\nkey 8\nkey 113\n"), after.size()) << after;
    // The terminal is as the shell left it: same line settings, normal screen, no mouse reports.
    EXPECT_EQ(read_all(dir / "before.txt"), read_all(dir / "after.txt"));
    EXPECT_EQ(tm.query("#{alternate_on}", dir / "q.txt"), "0");
    EXPECT_EQ(tm.query("#{mouse_any_flag}", dir / "q.txt"), "0");
    EXPECT_EQ(tm.query("#{cursor_flag}", dir / "q.txt"), "1");
    // The dump holds the last screen.
    EXPECT_NE(read_all(dir / "dump.txt").find("last: key 113"), std::string::npos);
}

}  // namespace
