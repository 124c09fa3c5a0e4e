// Sound: the terminal bell for tones, real waits for delays; a record of both in memory mode.
#include "platform/pf_sound.h"
#include <cerrno>
#include <ctime>
#include "platform/pf_screen.h"
#include "platform/pf_term.h"

pf_sound_state pf_sound;

namespace {

constexpr int bell_interval_ms = 100;
constexpr size_t log_limit = 4096;

bool in_terminal() { return pf_screen.mode == pf_screen_mode::terminal; }

void record(pf_sound_event::kind_t k, int16_t v) {
    if (pf_sound.log.size() < log_limit) pf_sound.log.push_back({k, v});
}

}  // namespace

void pf_sound_tone(int16_t tone) {
    if (!in_terminal()) {
        record(pf_sound_event::tone, tone);
        return;
    }
    // A click per key or a warning pair must not become a rattle of bells.
    int64_t now = pf_now_ms();
    if (now - pf_sound.last_bell_ms < bell_interval_ms) return;
    pf_sound.last_bell_ms = now;
    ++pf_sound.bells;
    pf_term_bell();
}

void pf_sound_off() {
    if (!in_terminal()) record(pf_sound_event::off, 0);
}

void pf_sound_delay(int16_t units) {
    if (!in_terminal()) {
        record(pf_sound_event::delay, units);
        return;
    }
    if (units <= 0) return;
    pf_screen_refresh(true);  // what the program waits on must be visible
    timespec ts{units / 1000, long(units % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {}
}
