// The terminal's keys as the programs' key codes: ASCII, or 1000 + the PC keyboard's scan code.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include "platform/pf_cp437.h"
#include "platform/pf_input.h"

namespace {

struct curses_key {
    int curses;
    int16_t code;
};

constexpr curses_key fixed_keys[] = {
    {KEY_HOME, 1071},
    {KEY_UP, 1072},
    {KEY_PPAGE, 1073},
    {KEY_LEFT, 1075},
    {KEY_RIGHT, 1077},
    {KEY_END, 1079},
    {KEY_DOWN, 1080},
    {KEY_NPAGE, 1081},
    {KEY_IC, 1082},
    {KEY_DC, 1083},
    {KEY_F(1), 1059}, {KEY_F(2), 1060}, {KEY_F(3), 1061}, {KEY_F(4), 1062}, {KEY_F(5), 1063},
    {KEY_F(6), 1064}, {KEY_F(7), 1065}, {KEY_F(8), 1066}, {KEY_F(9), 1067}, {KEY_F(10), 1068},
    // Terminals send Shift-F1 as the thirteenth function key (the row of twelve, shifted).
    {KEY_F(13), 1084},
    // The Backspace key arrives as a key code on terminals whose erase character is not 127.
    {KEY_BACKSPACE, 8},
    // The keypad's Enter, in application mode.
    {KEY_ENTER, 13},
    // The keypad's corner keys in application mode sit where Home, PgUp, End and PgDn are.
    {KEY_A1, 1071},
    {KEY_A3, 1073},
    {KEY_C1, 1079},
    {KEY_C3, 1081},
    // VT220-style keyboards name the keys above the cursor block Find and Select; they are
    // the Home and End of a PC keyboard.
    {KEY_FIND, 1071},
    {KEY_SELECT, 1079},
};

}  // namespace

int16_t pf_key_from_terminal(int ch, bool function_key, const pf_named_key* named, size_t n_named) {
    if (function_key) {
        for (const curses_key& k : fixed_keys)
            if (k.curses == ch) return k.code;
        for (size_t i = 0; i < n_named; ++i)
            if (named[i].curses == ch) return named[i].code;
        return 0;
    }
    if (ch == 127) return 8;   // the Backspace key of most terminals sends DEL
    if (ch > 0 && ch < 128) return int16_t(ch);
    if (ch < 0) return 0;
    return pf_unicode_to_cp437(char32_t(ch));   // 0 for characters the code page lacks
}
