// String routines of the screen library and the index of the largest word.
#include <cstring>
#include "drivers/ui.h"

int16_t string_ltrim(char* s) {
    size_t n = std::strlen(s);
    size_t i = 0;
    while (i < n && s[i] == ' ') ++i;
    std::memmove(s, s + i, n - i + 1);
    return static_cast<int16_t>(n - i);
}

int16_t string_rtrim(char* s) {
    size_t n = std::strlen(s);
    while (n > 0 && s[n - 1] == ' ') --n;
    s[n] = '\0';
    return static_cast<int16_t>(n);
}

int16_t string_index(int16_t c, const char* s) {
    // Characters compare as signed bytes, so 0x80 and above match their negative values.
    // Positions are words: a text longer than that is searched only as far as a word reaches.
    for (size_t i = 0; i <= 32767 && s[i] != '\0'; ++i) {
        if (static_cast<int8_t>(s[i]) == c) return static_cast<int16_t>(i);
    }
    return -1;
}

void string_center(char* buffer, const char* text, int16_t width) {
    if (width < 0) return;
    size_t len = std::strlen(text);
    if (len > static_cast<size_t>(width)) return;
    std::memset(buffer, ' ', static_cast<size_t>(width));
    buffer[width] = '\0';
    std::memcpy(buffer + (static_cast<size_t>(width) - len) / 2, text, len);
}

int16_t ui_index_of_max(const int16_t* words, int16_t n) {
    int16_t best = 0;
    for (int16_t i = 1; i < n; ++i) {
        if (words[i] > words[best]) best = i;
    }
    return best;
}
