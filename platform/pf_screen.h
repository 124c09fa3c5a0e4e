// The choice of presenter (terminal or memory), its start and its end with the screen dump.
#pragma once
#include <signal.h>
#include <cstdint>
#include <string>
#include <vector>

enum class pf_screen_mode : uint8_t { none, memory, terminal };

struct pf_screen_state {
    pf_screen_mode mode = pf_screen_mode::none;  // none until the first driver call
    bool ended = false;
    std::string dump_path;  // PV_SCREEN_DUMP
    int64_t last_refresh_ms = -1000;
    uint32_t shown_changes = 0;              // screen and graphics changes when last shown
    std::vector<std::string> console_lines;  // console output held while in screen mode
    bool at_exit_set = false;
    // What the fatal signals did before the terminal was taken: given back when it ends, and
    // left alone where the signal was ignored.
    struct sigaction signals_before[9] = {};
};
extern pf_screen_state pf_screen;

// Picks the presenter from PV_SCREEN (auto, terminal, memory) on first use and starts it.
void pf_screen_start();
// What auto picks: the terminal only when both standard streams are terminals and TERM names
// a terminal that can be driven (not empty, not "dumb").
bool pf_screen_auto_terminal(bool stdin_tty, bool stdout_tty, const char* term);
// The end of a bracket of screen changes.
void pf_screen_changed();
// Shows the buffer: always before a blocking wait, at most every 30 ms on polls.
void pf_screen_refresh(bool blocking);
// Restores the terminal (printing the console lines held back) and writes the dumps
// (PV_SCREEN_DUMP, PV_GRAPHICS_DUMP); once.
void pf_screen_end();
// Writes the dump file: 25 lines of text, a line "--", 25 lines of attributes in hex.
bool pf_screen_write_dump(const std::string& path);
// Milliseconds of a monotonic clock.
int64_t pf_now_ms();
