// The digitizer driver: keys and pointer from the terminal or from a key script (PV_KEYS).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>
#include "platform/drv_call.h"
#include "platform/pf_input.h"

// Where the pointer is until it is first used: off every screen cell.
constexpr int16_t pf_pointer_parked = -32000;
// Esc answers that a used-up key script gives before the program is ended with status 3.
constexpr int pf_script_esc_limit = 100;
// Pointer readings in a row, with no key asked for, that a key script with no pointer event
// left before its next key (or used up, or a terminal that has gone away) answers before it
// answers as a lost pointer: a loop that only reads the pointer then reaches its program's
// pointer-failure path instead of spinning for ever.
constexpr int pf_pointer_idle_limit = 1000;
// The result of a pointer reading that failed.
constexpr int16_t pf_pointer_read_failed = 1;

struct pf_dig_state {
    // Parameters 1, 2, 5, 6, 7; any other number is kept as set.
    int16_t cancel_code = pf_button_cancel;
    int16_t enter_code = pf_button_enter;
    int16_t pointer_mode = 1;
    int16_t xmax = 7900, ymax = 2300;  // kept at 1 or more
    std::vector<std::pair<int16_t, int16_t>> other_params;

    std::vector<int16_t> pushed;  // push-back stack: the last code pushed comes first
    // Input from the terminal: keys and pointer events apart, so that a program that only
    // polls keys is not held up by pointer motion it never reads.
    std::deque<pf_input_event> typed;
    std::deque<pf_input_event> motion;
    uint32_t arrivals = 0;  // events received from the terminal, for their `arrival`
    // Input from a key script: one sequence, keys and pointer events in order.
    bool started = false;
    bool scripted = false;  // no terminal input: the script (maybe empty) is all
    // Nobody can answer a wait for a key: no key script was given, and no terminal delivers
    // keys (another presenter, or standard input that is no terminal). Tests may set it.
    bool unattended = false;
    std::vector<pf_input_event> script;
    size_t script_pos = 0;
    int esc_answers = 0;
    uint32_t screen_at_last_poll = 0;  // screen changes seen by the previous key poll
    bool polled_before = false;
    uint32_t screen_at_last_read = 0;

    // The pointer: its cell and buttons; parked until first used.
    bool pointer_used = false;
    int row = 0, col = 0;
    int16_t held = 0;
    int idle_pointer_reads = 0;  // readings with nothing left to read, since the last key asked for
    // Tests: the number of pointer readings still to fail (negative: every one from now on).
    int fail_reads = 0;

    int16_t info[4] = {1, 0, 0, 0};  // the information block handed out by the open
    bool initialised = false;
};
extern pf_dig_state pf_dig;

// Starts the input on first use: PV_KEYS (a file name or the script itself) or the terminal.
void pf_dig_start();
// Uses this script as the whole input (tests); "" is a script already used up.
bool pf_dig_set_script(const std::string& text, std::string& error);

// True when nobody can answer a wait for a key (see pf_dig_state::unattended); starts the
// input first.
bool pf_dig_unattended();

int16_t pf_dig_get_param(int16_t number);
void pf_dig_set_param(int16_t number, int16_t value);
// One pointer reading: buttons, x and y in digitizer units; 0, or pf_pointer_read_failed for a
// reading made to fail (tests) or a lost pointer (see pf_pointer_idle_limit), which leaves the
// three values as they were.
int16_t pf_dig_read(int16_t& buttons, int16_t& x, int16_t& y);
int16_t pf_dig_get_key();  // waits for a key
// Console input for the critical-error handler, which runs inside a file call: waits for a
// key like pf_dig_get_key, but answers -1 when the input is used up or lost, and never ends
// the program.
int16_t pf_dig_console_key();
// The waiting key, 0 when none. A poll on a screen unchanged since the last poll is a program
// waiting in a loop: it waits a few milliseconds on the terminal, and a used-up script answers
// it with Esc. A check `at_work` (a program checking for keys while it works) never waits and
// gets nothing from input that is used up or lost.
int16_t pf_dig_key_ready(bool at_work = false);
void pf_dig_flush();
void pf_dig_push_key(int16_t code);

int16_t pf_dig_entry(void* self, drv_call& call);
