// Terminal keys to key codes, screen cells to pointer units and back, and key-script parsing.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "platform/key_codes.h"
#include "platform/pf_input.h"
// Has to stand before the curses header: ncurses reads it there to decide whether its
// wide-character declarations are switched on.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace {

// One row of the key table. function_key says how to read ch, because curses key codes and
// character numbers overlap: 258 is KEY_DOWN as a function key but U+0102 as a character. A code
// of 0 means the key gives nothing.
struct key_case {
    int ch;
    bool function_key;
    int16_t code;
    const char* what;
};

TEST(PfKeyMap, EveryTerminalKeyGivesItsCode) {
    // Shifted function keys arrive twelve higher, so F13 is Shift-F1 and F22 is Shift-F10; F23
    // would be Shift-F11 and yields 0, as plain F11 does. Characters above ASCII become their
    // CP437 byte, such as U+00E4 to 0x84, and yield 0 where CP437 has none.
    const key_case cases[] = {
        {KEY_HOME, true, key::home, "Home"},
        {KEY_UP, true, key::up, "Up"},
        {KEY_PPAGE, true, key::pgup, "PgUp"},
        {KEY_LEFT, true, key::left, "Left"},
        {KEY_RIGHT, true, key::right, "Right"},
        {KEY_END, true, key::end, "End"},
        {KEY_DOWN, true, key::down, "Down"},
        {KEY_NPAGE, true, key::pgdn, "PgDn"},
        {KEY_IC, true, key::ins, "Ins"},
        {KEY_DC, true, key::del, "Del"},
        {KEY_F(1), true, key::f1, "F1"},
        {KEY_F(2), true, key::f2, "F2"},
        {KEY_F(3), true, key::f3, "F3"},
        {KEY_F(4), true, key::f4, "F4"},
        {KEY_F(5), true, key::f5, "F5"},
        {KEY_F(6), true, key::f6, "F6"},
        {KEY_F(7), true, key::f7, "F7"},
        {KEY_F(8), true, key::f8, "F8"},
        {KEY_F(9), true, key::f9, "F9"},
        {KEY_F(10), true, key::f10, "F10"},
        {KEY_F(13), true, key::shift_f1, "Shift-F1"},
        {KEY_F(14), true, key::shift_f2, "Shift-F2"},
        {KEY_F(17), true, key::shift_fn(5), "Shift-F5"},
        {KEY_F(22), true, key::shift_f10, "Shift-F10"},
        {KEY_F(23), true, 0, "Shift-F11 means nothing"},
        {KEY_BACKSPACE, true, key::backspace, "Backspace key code"},
        {KEY_ENTER, true, key::enter, "keypad Enter"},
        {KEY_A1, true, key::home, "keypad Home"},
        {KEY_C3, true, key::pgdn, "keypad PgDn"},
        {127, false, key::backspace, "DEL from Backspace"},
        {8, false, key::backspace, "Ctrl-H"},
        {13, false, key::enter, "Enter"},
        {27, false, key::esc, "Esc"},
        {3, false, key::ctrl_c, "Ctrl-C"},
        {11, false, key::ctrl_k, "Ctrl-K"},
        {'a', false, 97, "a"},
        {'~', false, 126, "tilde"},
        {0xE4, false, 0x84, "a umlaut"},
        {0x2591, false, 0xB0, "light shade"},
        {0x00A0, false, 0xFF, "no-break space"},
        {0x20AC, false, 0, "euro sign: no CP437 form"},
        {0, false, 0, "NUL"},
        {KEY_F(11), true, 0, "F11 means nothing"},
        {KEY_BTAB, true, 0, "Shift-Tab means nothing"},
    };
    // No resolved terminfo table is passed, so these keys must be known from their fixed curses
    // codes or character values alone.
    for (const key_case& k : cases)
        EXPECT_EQ(pf_key_from_terminal(k.ch, k.function_key, nullptr, 0), k.code) << k.what;
}

TEST(PfKeyMap, CtrlKeysComeFromTerminfoNames) {
    struct {
        const char* name;
        int16_t code;
    } want[] = {
        {"kLFT5", key::ctrl_left}, {"kRIT5", key::ctrl_right}, {"kEND5", key::ctrl_end},
        {"kNXT5", key::ctrl_pgdn}, {"kHOM5", key::ctrl_home},  {"kPRV5", key::ctrl_pgup},
    };
    // Stops the test on a size mismatch, since the loops below index want by positions taken from
    // the other table. The order of the two tables must agree as well.
    ASSERT_EQ(pf_terminfo_key_count, std::size(want));
    std::vector<pf_named_key> resolved;
    for (size_t i = 0; i < pf_terminfo_key_count; ++i) {
        EXPECT_STREQ(pf_terminfo_keys[i].name, want[i].name);
        EXPECT_EQ(pf_terminfo_keys[i].code, want[i].code);
        // Made-up codes above KEY_MAX cannot collide with a fixed curses key, so a match below can
        // only come from this table.
        resolved.push_back({KEY_MAX + 10 + int(i), pf_terminfo_keys[i].code});
    }
    for (size_t i = 0; i < resolved.size(); ++i)
        EXPECT_EQ(
            pf_key_from_terminal(KEY_MAX + 10 + int(i), true, resolved.data(), resolved.size()),
            want[i].code);
    // A terminal without the capability leaves the key unknown.
    EXPECT_EQ(pf_key_from_terminal(KEY_MAX + 10, true, nullptr, 0), 0);
}

// The mask loop's rule for the cell under the pointer, on a 25 x 80 screen.
void cell_of(int16_t x, int16_t y, int xmax, int ymax, int& row, int& col) {
    // The y axis runs upwards: y = 0 is row 24 and y = ymax is row 1. Row 25 lies a full step
    // below zero; with ymax 2300, y = -100 gives trunc(-1) and so row 25, while y = -99 would
    // still be row 24.
    row = 24 - int(std::trunc(23.0 * y / ymax));
    // Truncation means a pointer value must reach a column's start, not just come near it. With
    // xmax 640, column 2 begins at 640 / 79, about 8.1: x = 8 still gives column 1 and x = 9 gives
    // column 2.
    col = 1 + int(std::trunc(79.0 * x / xmax));
}

TEST(PfPointerMap, EveryCellMapsBackToItself) {
    // The pairs cover a round 100 units per cell, exactly one unit per cell (79 and 23), steps
    // that do not divide evenly, and the top of the int16_t range.
    const int maxima[][2] = {{7900, 2300}, {79, 23},       {640, 480},
                             {1000, 1000}, {32767, 32767}, {80, 24}};
    for (const auto& m : maxima) {
        int xmax = m[0], ymax = m[1];
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) {
                int16_t x = pf_pointer_x(c, xmax), y = pf_pointer_y(r, ymax);
                // Only the upper limits are checked, because row 25 rightly gives a negative y.
                EXPECT_LE(x, xmax);
                EXPECT_LE(y, ymax);
                int rr = 0, cc = 0;
                cell_of(x, y, xmax, ymax, rr, cc);
                ASSERT_EQ(rr, r) << "maxima " << xmax << "," << ymax << " cell " << r << "," << c;
                ASSERT_EQ(cc, c) << "maxima " << xmax << "," << ymax << " cell " << r << "," << c;
            }
    }
    // The corners with the default maxima: the formula's own values.
    EXPECT_EQ(pf_pointer_x(1, 7900), 0);
    EXPECT_EQ(pf_pointer_x(80, 7900), 7900);
    EXPECT_EQ(pf_pointer_y(24, 2300), 0);
    EXPECT_EQ(pf_pointer_y(1, 2300), 2300);
    EXPECT_EQ(pf_pointer_y(25, 2300), -100);
    // Cells of a terminal larger than the screen lie beyond the maxima, never wrapped around.
    EXPECT_EQ(pf_pointer_x(400, 7900), 32767);
    // 376 rows below row 24 at 100 units each would be -37600, which int16_t cannot hold, so the
    // result stops at the type's lowest value.
    EXPECT_EQ(pf_pointer_y(400, 2300), -32768);
}

// Reduces events to their key codes. An event of another kind becomes -1 and keeps its place, so a
// stray move or button spoils the comparison and is not silently dropped.
std::vector<int16_t> keys_of(const std::vector<pf_input_event>& ev) {
    std::vector<int16_t> k;
    for (const auto& e : ev) k.push_back(e.kind == pf_input_event::key ? e.code : int16_t(-1));
    return k;
}

// Names are matched with their case, so "enter" is typed as five letters, though C-a and C-Z both
// work. Blanks between words give no key; blanks inside quotes do. A # opens a comment at the
// start of a line, but after Tab it is ordinary text.
TEST(PfScript, KeyNamesTextAndComments) {
    struct {
        const char* text;
        std::vector<int16_t> keys;
    } cases[] = {
        {"Enter Esc F1 Up C-k", {key::enter, key::esc, key::f1, key::up, key::ctrl_k}},
        {"Tab Backspace Space S-F1 F10",
         {key::tab, key::backspace, key::space, key::shift_f1, key::f10}},
        {"S-F2 S-F10", {key::shift_f2, key::shift_f10}},
        {"C-Left C-Right C-End C-PgDn C-Home C-PgUp",
         {key::ctrl_left, key::ctrl_right, key::ctrl_end, key::ctrl_pgdn, key::ctrl_home,
          key::ctrl_pgup}},
        {"Home End PgUp PgDn Ins Del Left Right Down",
         {key::home, key::end, key::pgup, key::pgdn, key::ins, key::del, key::left, key::right,
          key::down}},
        {"C-a C-Z", {key::ctrl_a, key::ctrl_z}},
        {"ab1", {97, 98, 49}},
        {"\"Enter x\"", {69, 110, 116, 101, 114, 32, 120}},
        {"\"say \\\"hi\\\"\"", {115, 97, 121, 32, 34, 104, 105, 34}},
        {"# a comment Enter\nTab  # not a comment",
         {9, 35, 110, 111, 116, 97, 99, 111, 109, 109, 101, 110, 116}},
        {"grün", {103, 114, 0x81, 110}},
        {"enter", {101, 110, 116, 101, 114}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Fresh for each script, so no events or error text carry over from the case before.
        std::vector<pf_input_event> ev;
        std::string err;
        ASSERT_TRUE(pf_script_parse(c.text, ev, err)) << c.text << ": " << err;
        EXPECT_EQ(keys_of(ev), c.keys) << c.text;
    }
}

TEST(PfScript, PointerEvents) {
    std::vector<pf_input_event> ev;
    std::string err;
    // The line break only separates words. Row 25 and column 80 are the largest accepted; 26 and
    // 81 are refused further down.
    ASSERT_TRUE(pf_script_parse("move 3 4\npress release move 25 80", ev, err)) << err;
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, pf_input_event::move);
    EXPECT_EQ(ev[0].row, 3);
    EXPECT_EQ(ev[0].col, 4);
    EXPECT_EQ(ev[1].kind, pf_input_event::buttons);
    // A button event carries the whole held state, so the release is the same kind of event with
    // held at 0.
    EXPECT_EQ(ev[1].held, pf_button_enter);
    EXPECT_EQ(ev[2].kind, pf_input_event::buttons);
    EXPECT_EQ(ev[2].held, 0);
    EXPECT_EQ(ev[3].row, 25);
    EXPECT_EQ(ev[3].col, 80);
}

TEST(PfScript, HoldIsThatManyReadingsThatChangeNothing) {
    std::vector<pf_input_event> ev;
    std::string err;
    ASSERT_TRUE(pf_script_parse("press hold 3 release hold 1000", ev, err)) << err;
    // One press, 3 holds, one release and 1000 holds make 1005 events, which puts the release at
    // index 4.
    ASSERT_EQ(ev.size(), 1005u);
    for (size_t i : {1u, 2u, 3u, 5u, 1004u}) EXPECT_EQ(ev[i].kind, pf_input_event::hold) << i;
    EXPECT_EQ(ev[4].kind, pf_input_event::buttons);
}

TEST(PfScript, BadScriptsAreRefusedWithTheWord) {
    // Most numeric rows sit just outside a limit: 0 and 26 for rows, 81 for columns, 0 and 1001
    // for hold. The Euro sign has no CP437 form, so it fails the script even after a valid Enter.
    const char* bad[] = {"move 0 5", "move 26 1", "move 3 81", "move 3", "move x y", "\"open",
                         "Enter €",  "hold 0",    "hold 1001", "hold",   "hold x"};
    for (const char* b : bad) {
        std::vector<pf_input_event> ev;
        std::string err;
        EXPECT_FALSE(pf_script_parse(b, ev, err)) << b;
        EXPECT_FALSE(err.empty()) << b;
    }
}

}  // namespace

#include "platform/pf_screen.h"

namespace {

TEST(PfScreenChoice, AutoTakesTheTerminalOnlyWhenItCanBeDriven) {
    // Rows two to four spoil only the terminal name and the last two only one flag, so either kind
    // of failure is enough to refuse the terminal.
    struct {
        bool in, out;
        const char* term;
        bool want;
    } cases[] = {
        {true, true, "xterm-256color", true},
        {true, true, "dumb", false},
        {true, true, "", false},
        {true, true, nullptr, false},
        {false, true, "xterm", false},
        {true, false, "xterm", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pf_screen_auto_terminal(c.in, c.out, c.term), c.want)
            << (c.term ? c.term : "(unset)") << c.in << c.out;
}

}  // namespace
