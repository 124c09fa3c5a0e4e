// A text at the graphics text cursor, one character call each, the cursor left behind it.
#include <cstring>

#include "drivers/drv.h"
#include "setup/sys.h"

namespace {
int16_t sys_word(long v) { return int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v); }
}  // namespace

int16_t sys_gt_puts(int16_t colour, const char* text) {
    if (!text) return 0;
    int16_t line = 0, col = 0;
    gd_get_text_cursor(&line, &col);
    const long len = long(std::strlen(text));
    // The text-line function takes a colour byte: the low byte of the word.
    const int16_t byte = int16_t(colour & 0xFF);
    for (long i = 0; i < len; ++i)
        gd_fn42(line, sys_word(col + i), byte, int16_t(uint8_t(text[i])));
    gd_set_text_cursor(line, sys_word(col + len));
    return 0;
}
