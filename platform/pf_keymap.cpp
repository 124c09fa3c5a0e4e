// The terminal's keys as the programs' key codes: ASCII, or 1000 + the PC keyboard's scan code.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include "platform/pf_cp437.h"
#include "platform/key_codes.h"
#include "platform/pf_input.h"

namespace {

struct curses_key {
    int curses;
    int16_t code;
};

constexpr curses_key fixed_keys[] = {
    {KEY_HOME, key::home},
    {KEY_UP, key::up},
    {KEY_PPAGE, key::pgup},
    {KEY_LEFT, key::left},
    {KEY_RIGHT, key::right},
    {KEY_END, key::end},
    {KEY_DOWN, key::down},
    {KEY_NPAGE, key::pgdn},
    {KEY_IC, key::ins},
    {KEY_DC, key::del},
    {KEY_F(1), key::f1},
    {KEY_F(2), key::f2},
    {KEY_F(3), key::f3},
    {KEY_F(4), key::f4},
    {KEY_F(5), key::f5},
    {KEY_F(6), key::f6},
    {KEY_F(7), key::f7},
    {KEY_F(8), key::f8},
    {KEY_F(9), key::f9},
    {KEY_F(10), key::f10},
    // Terminals send Shift-F1 to Shift-F10 as the 13th to 22nd function keys (the row of
    // twelve, shifted).
    {KEY_F(13), key::shift_fn(1)},
    {KEY_F(14), key::shift_fn(2)},
    {KEY_F(15), key::shift_fn(3)},
    {KEY_F(16), key::shift_fn(4)},
    {KEY_F(17), key::shift_fn(5)},
    {KEY_F(18), key::shift_fn(6)},
    {KEY_F(19), key::shift_fn(7)},
    {KEY_F(20), key::shift_fn(8)},
    {KEY_F(21), key::shift_fn(9)},
    {KEY_F(22), key::shift_fn(10)},
    // The Backspace key arrives as a key code on terminals whose erase character is not 127.
    {KEY_BACKSPACE, key::backspace},
    // The keypad's Enter, in application mode.
    {KEY_ENTER, key::enter},
    // The keypad's corner keys in application mode sit where Home, PgUp, End and PgDn are.
    {KEY_A1, key::home},
    {KEY_A3, key::pgup},
    {KEY_C1, key::end},
    {KEY_C3, key::pgdn},
    // VT220-style keyboards name the keys above the cursor block Find and Select; they are
    // the Home and End of a PC keyboard.
    {KEY_FIND, key::home},
    {KEY_SELECT, key::end},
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
    if (ch == key::del_char)
        return key::backspace;  // the Backspace key of most terminals sends DEL
    if (ch > 0 && ch < 128) return int16_t(ch);
    if (ch < 0) return 0;
    return pf_unicode_to_cp437(char32_t(ch));  // 0 for characters the code page lacks
}
