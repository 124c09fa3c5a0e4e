// The choice of presenter, its start, the refresh rules and the end with the screen dump.
#include "platform/pf_screen.h"
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "platform/pf_alpha.h"
#include "platform/pf_term.h"
#include "platform/process.h"

pf_screen_state pf_screen;

namespace {

constexpr int refresh_interval_ms = 30;

// Fatal signals leave the terminal as it was found: restored, then the signal's own action.
constexpr int fatal_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGPIPE};

void on_fatal_signal(int sig) {
    pf_term_emergency_close();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void at_exit_end() { pf_screen_end(); }

// Console lines while the terminal shows the screen: on the bottom row now, and printed again
// once the screen has ended, so that nothing said is lost.
void console_line(const char* text) {
    pf_screen.console_lines.emplace_back(text);
    pf_term_message(text);
}

// The program is about to be replaced: the terminal goes back to the shell's state, what the
// console said is printed, and the screen so far is dumped.
void before_exec() {
    if (pf_screen.mode != pf_screen_mode::terminal) {
        if (!pf_screen.dump_path.empty()) pf_screen_write_dump(pf_screen.dump_path);
        return;
    }
    pf_term_suspend();
    for (const std::string& line : pf_screen.console_lines) std::fputs(line.c_str(), stdout);
    pf_screen.console_lines.clear();
    std::fflush(stdout);
    if (!pf_screen.dump_path.empty()) pf_screen_write_dump(pf_screen.dump_path);
}

}  // namespace

int64_t pf_now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool pf_screen_auto_terminal(bool stdin_tty, bool stdout_tty, const char* term) {
    if (!stdin_tty || !stdout_tty || !term || !*term) return false;
    return std::strcmp(term, "dumb") != 0 && std::strcmp(term, "unknown") != 0;
}

void pf_screen_start() {
    if (pf_screen.mode != pf_screen_mode::none) return;
    const char* dump = std::getenv("PV_SCREEN_DUMP");
    pf_screen.dump_path = dump ? dump : "";
    const char* choice = std::getenv("PV_SCREEN");
    std::string c = choice ? choice : "auto";
    bool want_terminal = false;
    if (c == "terminal") {
        want_terminal = true;
    } else if (c == "auto" || c.empty()) {
        want_terminal = pf_screen_auto_terminal(isatty(STDIN_FILENO), isatty(STDOUT_FILENO), std::getenv("TERM"));
    } else if (c != "memory") {
        std::fprintf(stderr, "PV_SCREEN=%s is not auto, terminal or memory: the screen is kept in memory\n", c.c_str());
    }
    pf_screen.mode = pf_screen_mode::memory;
    if (want_terminal) {
        std::fflush(stdout);
        if (pf_term_open()) {
            pf_screen.mode = pf_screen_mode::terminal;
            for (int s : fatal_signals) std::signal(s, on_fatal_signal);
            for (bool& d : pf_alpha.dirty) d = true;
            dos_console_hook = console_line;
        } else {
            std::fprintf(stderr, "the terminal named by TERM cannot be used: the screen is kept in memory\n");
        }
    }
    dos_before_exec_hook = before_exec;
    if (!pf_screen.at_exit_set) {
        pf_screen.at_exit_set = true;
        std::atexit(at_exit_end);
    }
}

void pf_screen_changed() { pf_screen_refresh(false); }

void pf_screen_refresh(bool blocking) {
    if (pf_screen.mode != pf_screen_mode::terminal) return;
    if (!blocking && pf_alpha.update_depth > 0) return;   // in the middle of a bracket of changes
    int64_t now = pf_now_ms();
    if (pf_alpha.changes == pf_screen.shown_changes && !blocking) return;
    if (!blocking && now - pf_screen.last_refresh_ms < refresh_interval_ms) return;
    pf_term_show();
    pf_screen.shown_changes = pf_alpha.changes;
    pf_screen.last_refresh_ms = now;
}

bool pf_screen_write_dump(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::string s = pf_alpha_dump_text() + "--\n" + pf_alpha_dump_attrs();
    bool ok = std::fwrite(s.data(), 1, s.size(), f) == s.size();
    if (std::fclose(f) != 0) ok = false;
    return ok;
}

void pf_screen_end() {
    if (pf_screen.ended || pf_screen.mode == pf_screen_mode::none) return;
    pf_screen.ended = true;
    if (dos_console_hook == console_line) dos_console_hook = nullptr;
    if (dos_before_exec_hook == before_exec) dos_before_exec_hook = nullptr;
    if (pf_screen.mode == pf_screen_mode::terminal) {
        pf_term_close();
        for (int s : fatal_signals) std::signal(s, SIG_DFL);
        for (const std::string& line : pf_screen.console_lines) std::fputs(line.c_str(), stdout);
        pf_screen.console_lines.clear();
        std::fflush(stdout);
    }
    if (!pf_screen.dump_path.empty() && !pf_screen_write_dump(pf_screen.dump_path))
        std::fprintf(stderr, "cannot write the screen dump %s: %s\n", pf_screen.dump_path.c_str(), std::strerror(errno));
}
