// Helpers of the whole-program tests: files read back, lines, tmux on a private socket,
// waiting for a screen, and bytes as a terminal sends them.
#pragma once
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

inline std::string read_all(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

inline std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// tmux on a private socket, ended by the test.
struct tmux_server {
    std::string sock;
    explicit tmux_server(const fs::path& dir) : sock((dir / "tmux.sock").string()) {}
    ~tmux_server() { run("kill-server"); }
    int run(const std::string& args, const std::string& redirect = ">/dev/null 2>&1") const {
        std::string cmd = "tmux -u -S " + sock + " -f /dev/null " + args + " " + redirect;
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

inline bool wait_for(const std::function<bool()>& ok) {
    for (int i = 0; i < 100; ++i) {
        if (ok()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Bytes as the terminal would send them (tmux hands them to the program unchanged).
inline std::string hex_of(const std::string& bytes) {
    std::string h;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x ", c);
        h += b;
    }
    return h;
}

inline bool have_tmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }
