// The key codes that the digitizer delivers and every screen reads: ASCII 1 to 255, or 1000
// plus the PC keyboard's scan code for the extended keys. One list for both sides of the
// driver interface (the terminal and key-script readers here, the key table and the screens
// above) and for the tests.
#pragma once
#include <cstdint>

namespace key {

constexpr int16_t extended = 1000;  // extended key = extended + scan code

// ASCII control keys.
constexpr int16_t ctrl_a = 1;
constexpr int16_t ctrl_b = 2;
constexpr int16_t ctrl_c = 3;  // also Ctrl-C in the terminal (no signal)
constexpr int16_t backspace = 8;
constexpr int16_t tab = 9;
constexpr int16_t ctrl_k = 11;
constexpr int16_t enter = 13;
constexpr int16_t ctrl_p = 16;
constexpr int16_t ctrl_q = 17;
constexpr int16_t ctrl_y = 25;
constexpr int16_t ctrl_z = 26;
constexpr int16_t esc = 27;
constexpr int16_t space = 32;
constexpr int16_t del_char = 127;  // what most terminals send for Backspace

// Extended keys.
constexpr int16_t f1 = 1059;
constexpr int16_t f2 = 1060;
constexpr int16_t f3 = 1061;
constexpr int16_t f4 = 1062;
constexpr int16_t f5 = 1063;
constexpr int16_t f6 = 1064;
constexpr int16_t f7 = 1065;
constexpr int16_t f8 = 1066;
constexpr int16_t f9 = 1067;
constexpr int16_t f10 = 1068;
constexpr int16_t home = 1071;
constexpr int16_t up = 1072;
constexpr int16_t pgup = 1073;
constexpr int16_t left = 1075;
constexpr int16_t right = 1077;
constexpr int16_t end = 1079;
constexpr int16_t down = 1080;
constexpr int16_t pgdn = 1081;
constexpr int16_t ins = 1082;
constexpr int16_t del = 1083;
constexpr int16_t shift_f1 = 1084;  // the help key
constexpr int16_t shift_f2 = 1085;
constexpr int16_t shift_f10 = 1093;
constexpr int16_t ctrl_left = 1115;
constexpr int16_t ctrl_right = 1116;
constexpr int16_t ctrl_end = 1117;
constexpr int16_t ctrl_pgdn = 1118;
constexpr int16_t ctrl_home = 1119;
constexpr int16_t ctrl_pgup = 1132;

// F1 .. F10 and Shift-F1 .. Shift-F10 by number (1-based).
constexpr int16_t fn(int n) { return int16_t(f1 + n - 1); }
constexpr int16_t shift_fn(int n) { return int16_t(shift_f1 + n - 1); }

}  // namespace key
