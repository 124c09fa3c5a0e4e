// Sound: tones as the terminal bell (at most once per 100 ms), delays; recorded in memory mode.
#pragma once
#include <cstdint>
#include <vector>

struct pf_sound_event {
    enum kind_t : uint8_t { tone, off, delay } kind;
    int16_t value;  // tone: the tone number; delay: the units (milliseconds)
};

struct pf_sound_state {
    std::vector<pf_sound_event> log;  // memory mode: what was sounded and waited (bounded)
    int64_t last_bell_ms = -1000;
    int bells = 0;  // bells rung in the terminal
};
extern pf_sound_state pf_sound;

void pf_sound_tone(int16_t tone);
void pf_sound_off();
// Waits the units in milliseconds in the terminal; in memory mode only records them.
void pf_sound_delay(int16_t units);
