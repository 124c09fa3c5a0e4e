// The digitizer driver: key codes, the push-back stack, the pointer and its parameters.
#include "platform/drv_functions.h"
#include "platform/pf_dig.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "platform/exits.h"
#include "platform/pf_alpha.h"
#include "platform/pf_screen.h"
#include "platform/pf_term.h"
#include "platform/key_codes.h"

pf_dig_state pf_dig;

namespace {

constexpr size_t typed_limit = 256;
constexpr size_t pushed_limit = 256;
constexpr size_t params_limit = 256;
// A poll that finds nothing on a screen that has not changed since the last poll is a
// program waiting in a loop: it waits this long on input before it answers.
constexpr int idle_wait_ms = 3;

bool terminal_input() { return !pf_dig.scripted && pf_screen.mode == pf_screen_mode::terminal; }

const pf_input_event* script_head() {
    return pf_dig.script_pos < pf_dig.script.size() ? &pf_dig.script[pf_dig.script_pos] : nullptr;
}

void apply_pointer(const pf_input_event& ev) {
    if (ev.kind == pf_input_event::hold) return;
    pf_dig.pointer_used = true;
    if (ev.kind == pf_input_event::move || ev.kind == pf_input_event::pointer) {
        pf_dig.row = ev.row;
        pf_dig.col = ev.col;
    }
    if (ev.kind == pf_input_event::buttons || ev.kind == pf_input_event::pointer)
        pf_dig.held = ev.held;
}

void enqueue(pf_input_event ev) {
    ev.arrival = ++pf_dig.arrivals;
    if (ev.kind == pf_input_event::key) {
        if (pf_dig.typed.size() < typed_limit) pf_dig.typed.push_back(ev);
        return;
    }
    // Motion with the same buttons held collapses into its last position, but not across a
    // key that came between them: what came before the key stays before it.
    const bool key_since = !pf_dig.motion.empty() && !pf_dig.typed.empty() &&
                           pf_dig.typed.back().arrival > pf_dig.motion.back().arrival;
    if (!pf_dig.motion.empty() && !key_since && pf_dig.motion.back().held == ev.held)
        pf_dig.motion.back() = ev;
    else if (pf_dig.motion.size() < typed_limit)
        pf_dig.motion.push_back(ev);
}

void pump(int timeout_ms) {
    pf_input_event ev;
    while (pf_term_read(timeout_ms, ev)) {
        enqueue(ev);
        timeout_ms = 0;
    }
}

int16_t used_up_answer() {
    if (pf_dig.esc_answers >= pf_script_esc_limit) {
        std::fprintf(stderr,
                     "no more input: %d waits for a key were answered with Esc, the program ends\n",
                     pf_dig.esc_answers);
        throw program_exit{3};
    }
    ++pf_dig.esc_answers;
    return key::esc;
}

bool read_file(const char* path, std::string& out) {
    struct stat st {};
    if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return true;
}

}  // namespace

bool pf_dig_set_script(const std::string& text, std::string& error) {
    pf_dig.started = true;
    pf_dig.scripted = true;
    pf_dig.script_pos = 0;
    pf_dig.esc_answers = 0;
    return pf_script_parse(text, pf_dig.script, error);
}

void pf_dig_start() {
    if (pf_dig.started) return;
    pf_screen_start();
    pf_dig.started = true;
    const char* keys = std::getenv("PV_KEYS");
    if (keys) {
        std::string text, error;
        if (!read_file(keys, text)) text = keys;
        if (!pf_dig_set_script(text, error)) {
            std::fprintf(stderr, "PV_KEYS: %s\n", error.c_str());
            throw program_exit{3};
        }
        return;
    }
    // Without a terminal and without a script there is no input at all: every wait for a key
    // is a used-up script's.
    pf_dig.scripted = pf_screen.mode != pf_screen_mode::terminal;
    // The terminal presenter reads its keys from standard input: a pipe or /dev/null there
    // (a script, cron) types nothing that a person chose.
    pf_dig.unattended = pf_dig.scripted || !isatty(STDIN_FILENO);
}

bool pf_dig_unattended() {
    pf_dig_start();
    return pf_dig.unattended;
}

int16_t pf_dig_get_param(int16_t number) {
    switch (number) {
    case 1: return pf_dig.cancel_code;
    case 2: return pf_dig.enter_code;
    case 5: return pf_dig.pointer_mode;
    case 6: return pf_dig.xmax;
    case 7: return pf_dig.ymax;
    default:
        for (const auto& p : pf_dig.other_params)
            if (p.first == number) return p.second;
        return 0;
    }
}

void pf_dig_set_param(int16_t number, int16_t value) {
    switch (number) {
    case 1: pf_dig.cancel_code = value; return;
    case 2: pf_dig.enter_code = value; return;
    case 5: pf_dig.pointer_mode = value; return;
    // The maxima divide every pointer position: a setting of 0 or below is kept at 1.
    case 6: pf_dig.xmax = value < 1 ? int16_t(1) : value; return;
    case 7: pf_dig.ymax = value < 1 ? int16_t(1) : value; return;
    default:
        for (auto& p : pf_dig.other_params)
            if (p.first == number) {
                p.second = value;
                return;
            }
        if (pf_dig.other_params.size() < params_limit)
            pf_dig.other_params.emplace_back(number, value);
    }
}

int16_t pf_dig_read(int16_t& buttons, int16_t& x, int16_t& y) {
    pf_dig_start();
    if (pf_dig.fail_reads != 0) {
        if (pf_dig.fail_reads > 0) --pf_dig.fail_reads;
        return pf_pointer_read_failed;
    }
    bool nothing_left = false;
    if (terminal_input()) {
        pump(0);
        if (pf_dig.motion.empty() && pf_alpha.changes == pf_dig.screen_at_last_read) {
            pf_screen_refresh(true);
            pump(idle_wait_ms);
        }
        pf_dig.screen_at_last_read = pf_alpha.changes;
        if (!pf_dig.motion.empty()) {
            pf_input_event& ev = pf_dig.motion.front();
            bool moved = ev.row != pf_dig.row || ev.col != pf_dig.col;
            if (moved && ev.held != pf_dig.held) {
                // A press (or release) on a new cell arrives as a move first, the buttons on
                // the next reading, so the program sees where the pointer went.
                pf_input_event m = ev;
                m.kind = pf_input_event::move;
                apply_pointer(m);
            } else {
                apply_pointer(ev);
                pf_dig.motion.pop_front();
            }
        } else {
            nothing_left = pf_term_input_lost();
        }
    } else if (const pf_input_event* ev = script_head()) {
        if (ev->kind != pf_input_event::key) {
            apply_pointer(*ev);
            ++pf_dig.script_pos;
        } else {
            // A key next in the script waits for a program that asks for keys: to a loop that
            // only reads the pointer the script is as good as used up.
            nothing_left = true;
        }
    } else {
        nothing_left = true;
    }
    if (!nothing_left)
        pf_dig.idle_pointer_reads = 0;
    else if (pf_dig.idle_pointer_reads >= pf_pointer_idle_limit)
        return pf_pointer_read_failed;
    else
        ++pf_dig.idle_pointer_reads;
    pf_screen_refresh(false);
    buttons = pf_dig.held;
    if (!pf_dig.pointer_used) {
        x = y = pf_pointer_parked;
    } else {
        x = pf_pointer_x(pf_dig.col, pf_dig.xmax);
        y = pf_pointer_y(pf_dig.row, pf_dig.ymax);
    }
    return 0;
}

namespace {

// The next key; `used_up` when the input can give none any more (a used-up script, a
// terminal that went away), which the callers answer each in their own way.
int16_t next_key(bool& used_up) {
    used_up = false;
    pf_dig_start();
    pf_dig.idle_pointer_reads = 0;
    if (!pf_dig.pushed.empty()) {
        int16_t k = pf_dig.pushed.back();
        pf_dig.pushed.pop_back();
        return k;
    }
    if (terminal_input()) {
        for (;;) {
            if (!pf_dig.typed.empty()) {
                const pf_input_event k = pf_dig.typed.front();
                pf_dig.typed.pop_front();
                // What the pointer did before this key came was done while the program
                // waited for keys and not for the pointer (a line editor, the viewer, a
                // box): it moves the pointer on the way, as in a key script, and presses
                // nothing later in a loop that reads the pointer again.
                while (!pf_dig.motion.empty() && pf_dig.motion.front().arrival < k.arrival) {
                    apply_pointer(pf_dig.motion.front());
                    pf_dig.motion.pop_front();
                }
                return k.code;
            }
            std::fflush(stdout);
            pf_screen_refresh(true);
            pf_input_event ev;
            if (pf_term_read(-1, ev)) {
                enqueue(ev);
            } else if (pf_term_input_lost()) {
                used_up = true;
                return 0;
            }
        }
    }
    std::fflush(stdout);
    pf_screen_refresh(true);
    // Pointer events met by a wait for a key move the pointer on the way.
    while (const pf_input_event* ev = script_head()) {
        ++pf_dig.script_pos;
        if (ev->kind == pf_input_event::key) return ev->code;
        apply_pointer(*ev);
    }
    used_up = true;
    return 0;
}

}  // namespace

int16_t pf_dig_get_key() {
    bool used_up = false;
    int16_t k = next_key(used_up);
    return used_up ? used_up_answer() : k;
}

int16_t pf_dig_console_key() {
    bool used_up = false;
    int16_t k = next_key(used_up);
    return used_up ? int16_t(-1) : k;
}

int16_t pf_dig_key_ready(bool at_work) {
    pf_dig_start();
    if (at_work) {
        // A program at work only looks at what is there: no wait for input, and no Esc for
        // input that has run out, which would stop its work as if the user had pressed it.
        pf_dig.idle_pointer_reads = 0;
        if (!pf_dig.pushed.empty())
            return pf_dig.pushed.back() != 0 ? pf_dig.pushed.back() : int16_t(1);
        if (terminal_input()) {
            pump(0);
            pf_screen_refresh(false);
            return pf_dig.typed.empty() ? int16_t(0) : pf_dig.typed.front().code;
        }
        pf_screen_refresh(false);
        const pf_input_event* ev = script_head();
        return ev && ev->kind == pf_input_event::key ? ev->code : int16_t(0);
    }
    bool idle = pf_dig.polled_before && pf_alpha.changes == pf_dig.screen_at_last_poll;
    pf_dig.polled_before = true;
    pf_dig.screen_at_last_poll = pf_alpha.changes;
    pf_dig.idle_pointer_reads = 0;
    if (!pf_dig.pushed.empty())
        return pf_dig.pushed.back() != 0 ? pf_dig.pushed.back() : int16_t(1);
    if (terminal_input()) {
        pump(0);
        if (pf_dig.typed.empty() && idle) {
            pf_screen_refresh(true);
            pump(idle_wait_ms);
        }
        pf_screen_refresh(false);
        if (!pf_dig.typed.empty()) return pf_dig.typed.front().code;
        // A terminal that has gone away is a used-up script.
        return pf_term_input_lost() && idle ? key::esc : int16_t(0);
    }
    pf_screen_refresh(false);
    if (const pf_input_event* ev = script_head())
        return ev->kind == pf_input_event::key ? ev->code : int16_t(0);
    // A used-up script: a program polling in a loop over a still screen is waiting for a key,
    // and gets Esc; a program that polls while it works (its screen moves) gets nothing.
    return idle ? key::esc : int16_t(0);
}

void pf_dig_flush() {
    pf_dig.pushed.clear();
    // A script's keys are typed later than any flush, so they are never discarded.
    if (terminal_input()) {
        pump(0);
        pf_dig.typed.clear();
        pf_term_flush_input();
    }
}

void pf_dig_push_key(int16_t code) {
    if (pf_dig.pushed.size() < pushed_limit) pf_dig.pushed.push_back(code);
}

int16_t pf_dig_entry(void*, drv_call& k) {
    switch (k.fn) {
    case drv_fn::open:
        pf_dig_start();
        k.out_ptr = pf_dig.info;
        return 0;
    case drv_fn::close: return 0;
    case drv_fn::init:
        pf_dig_start();
        pf_dig.initialised = true;
        return 0;
    case dg_fn::read: return pf_dig_read(k.out[0], k.out[1], k.out[2]);
    case dg_fn::get_param: return pf_dig_get_param(k.w[0]);
    case dg_fn::set_param: pf_dig_set_param(k.w[0], k.w[1]); return 0;
    case dg_fn::get_key: return pf_dig_get_key();
    case dg_fn::key_ready: return pf_dig_key_ready(k.w[0] == dg_key_ready_at_work);
    case dg_fn::flush: pf_dig_flush(); return 0;
    case dg_fn::push_key: pf_dig_push_key(k.w[0]); return 0;
    default: return 0;
    }
}
