// The choice of presenter, its start, the refresh rules and the end with the screen dump.
#include "platform/pf_screen.h"
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include "platform/pf_alpha.h"
#include "platform/pf_graphics.h"
#include "platform/pf_term.h"
#include "platform/process.h"

pf_screen_state pf_screen;

namespace {

constexpr int refresh_interval_ms = 30;

// Fatal signals leave the terminal as it was found: restored, then the signal's own action.
constexpr int fatal_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGSEGV,
                                 SIGBUS, SIGFPE, SIGABRT, SIGPIPE};
static_assert(std::size(fatal_signals) ==
              sizeof(pf_screen_state::signals_before) / sizeof(pf_screen_state::signals_before[0]));

void on_fatal_signal(int sig) {
    pf_term_emergency_close();
    // The signal's earlier action (the default, or a handler such as a sanitizer's report)
    // runs as soon as this handler returns.
    for (size_t i = 0; i < std::size(fatal_signals); ++i)
        if (fatal_signals[i] == sig) sigaction(sig, &pf_screen.signals_before[i], nullptr);
    std::raise(sig);
}

// Read before the terminal library is started, which puts handlers of its own on some of them.
void note_fatal_signals() {
    for (size_t i = 0; i < std::size(fatal_signals); ++i) {
        struct sigaction& before = pf_screen.signals_before[i];
        if (sigaction(fatal_signals[i], nullptr, &before) != 0) {
            before = {};
            before.sa_handler = SIG_DFL;
        }
    }
}

void take_fatal_signals() {
    struct sigaction act {};
    act.sa_handler = on_fatal_signal;
    sigemptyset(&act.sa_mask);
    for (size_t i = 0; i < std::size(fatal_signals); ++i) {
        const struct sigaction& before = pf_screen.signals_before[i];
        // A signal the program was told to ignore (a hang-up under nohup) stays ignored.
        if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) {
            sigaction(fatal_signals[i], &before, nullptr);
            continue;
        }
        sigaction(fatal_signals[i], &act, nullptr);
    }
}

void give_back_fatal_signals() {
    for (size_t i = 0; i < std::size(fatal_signals); ++i)
        sigaction(fatal_signals[i], &pf_screen.signals_before[i], nullptr);
}

void at_exit_end() { pf_screen_end(); }

// What the terminal shows changes with the text screen and with the graphics screen.
uint32_t change_stamp() { return pf_alpha.changes + pf_gfx.changes; }

void write_dumps() {
    if (!pf_screen.dump_path.empty() && !pf_screen_write_dump(pf_screen.dump_path))
        std::fprintf(stderr, "cannot write the screen dump %s: %s\n", pf_screen.dump_path.c_str(),
                     std::strerror(errno));
    if (!pf_gfx.dump_path.empty() && !pf_gfx_write_png(pf_gfx.dump_path))
        std::fprintf(stderr, "cannot write the graphics dump %s: %s\n", pf_gfx.dump_path.c_str(),
                     std::strerror(errno));
}

// Console lines while the terminal shows the screen: written onto the text screen at the
// cursor, as the console of the old system did, so that they stay readable until the program
// draws over them (a report waiting for Enter shows them all), and printed again once the
// screen has ended, so that nothing said is lost.
void console_line(const char* text) {
    pf_screen.console_lines.emplace_back(text);
    pf_alpha_teletype(text);
}

// The program is about to be replaced: the terminal goes back to the shell's state, what the
// console said is printed, and the screen so far is dumped.
void before_exec() {
    if (pf_screen.mode != pf_screen_mode::terminal) {
        write_dumps();
        return;
    }
    pf_term_suspend();
    for (const std::string& line : pf_screen.console_lines) dos_console_print(line);
    pf_screen.console_lines.clear();
    std::fflush(stdout);
    write_dumps();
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
    const char* graphics_dump = std::getenv("PV_GRAPHICS_DUMP");
    pf_gfx.dump_path = graphics_dump ? graphics_dump : "";
    const char* choice = std::getenv("PV_SCREEN");
    std::string c = choice ? choice : "auto";
    bool want_terminal = false;
    if (c == "terminal") {
        want_terminal = true;
    } else if (c == "auto" || c.empty()) {
        want_terminal = pf_screen_auto_terminal(isatty(STDIN_FILENO), isatty(STDOUT_FILENO),
                                                std::getenv("TERM"));
    } else if (c != "memory") {
        std::fprintf(stderr,
                     "PV_SCREEN=%s is not auto, terminal or memory: the screen is kept in memory\n",
                     c.c_str());
    }
    pf_screen.mode = pf_screen_mode::memory;
    if (want_terminal) {
        std::fflush(stdout);
        note_fatal_signals();
        if (pf_term_open()) {
            pf_screen.mode = pf_screen_mode::terminal;
            take_fatal_signals();
            for (bool& d : pf_alpha.dirty) d = true;
            dos_hook.console_line = console_line;
            // What the console said before: on the screen now, where the user looks.
            pf_alpha_teletype(dos_proc.console_before.c_str());
        } else {
            std::fprintf(
                stderr,
                "the terminal named by TERM cannot be used: the screen is kept in memory\n");
        }
    }
    dos_hook.before_exec = before_exec;
    if (!pf_screen.at_exit_set) {
        pf_screen.at_exit_set = true;
        std::atexit(at_exit_end);
    }
}

void pf_screen_changed() { pf_screen_refresh(false); }

void pf_screen_refresh(bool blocking) {
    if (pf_screen.mode != pf_screen_mode::terminal) return;
    if (!blocking && pf_alpha.update_depth > 0) return;  // in the middle of a bracket of changes
    int64_t now = pf_now_ms();
    if (change_stamp() == pf_screen.shown_changes && !blocking) return;
    if (!blocking && now - pf_screen.last_refresh_ms < refresh_interval_ms) return;
    pf_term_show();
    pf_screen.shown_changes = change_stamp();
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
    if (dos_hook.console_line == console_line) dos_hook.console_line = nullptr;
    if (dos_hook.before_exec == before_exec) dos_hook.before_exec = nullptr;
    if (pf_screen.mode == pf_screen_mode::terminal) {
        pf_term_close();
        give_back_fatal_signals();
        for (const std::string& line : pf_screen.console_lines) dos_console_print(line);
        pf_screen.console_lines.clear();
        std::fflush(stdout);
    }
    write_dumps();
}
