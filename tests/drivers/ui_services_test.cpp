// Sounds, the confirmation line, printer settings and the string routines.
#include <cstring>
#include "platform/drv_functions.h"
#include "win_fixture.h"
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "platform/key_codes.h"

using ui_services_test = win_screen_test;

namespace {
// The tones and delays the graphics driver was asked for, as "S117", "D8", "off".
std::vector<std::string> sounds(const std::vector<pf_rec_line>& log) {
    std::vector<std::string> out;
    for (const auto& l : log) {
        // All drivers write to the one log, and the function numbers compared below are those of
        // the graphics driver.
        if (l.driver != "GD") continue;
        if (l.in.fn == gd_fn::sound) out.push_back("S" + std::to_string(l.in.w[0]));
        if (l.in.fn == gd_fn::sound_off) out.push_back("off");
        if (l.in.fn == gd_fn::delay) out.push_back("D" + std::to_string(l.in.w[0]));
    }
    return out;
}
}  // namespace

TEST_F(ui_services_test, sounds_play_their_tones_and_waits) {
    ui_click();
    EXPECT_EQ(sounds(log), (std::vector<std::string>{"S1000", "D20", "off"}));
    log.clear();
    ui_beep();
    std::vector<std::string> beep;
    // Ten rounds of two tones, each followed by a wait of 8. The sound is switched off once at the
    // end and not between the tones.
    for (int i = 0; i < 10; ++i) beep.insert(beep.end(), {"S117", "D8", "S234", "D8"});
    beep.push_back("off");
    EXPECT_EQ(sounds(log), beep);
    log.clear();
    // The same first argument gives the same wait of 12 in both calls, while the second one
    // chooses the tone: 10000 for 0 and 502 for 7.
    ui_tone(3, 0);
    ui_tone(3, 7);
    ui_delay(2);
    EXPECT_EQ(sounds(log),
              (std::vector<std::string>{"S10000", "D12", "off", "S502", "D12", "off", "D200"}));
}

TEST_F(ui_services_test, confirmation_answers) {
    struct c {
        int16_t allow, force, key, skip, result;
        bool waits;
    } cases[] = {
        {1, 0, key::esc, 0, 1, true},  // Esc offered and pressed
        {1, 0, key::enter, 0, 0, true},
        {0, 1, key::esc, 0, 0, true},   // Esc not offered: just a key
        {1, 0, key::esc, 1, 0, false},  // skipped: no sound, no window, no wait
        {0, 1, key::esc, 1, 0, true},   // forced: waits even when skipping
    };
    // confirm_skip suppresses the whole confirmation unless force is set. Esc yields 1 only where
    // allow offers it; otherwise any outcome is 0.
    for (const c& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << k.allow << k.force << " key " << k.key << " skip " << k.skip);
        log.clear();
        // Starts the fake keyboard afresh so that waits counts this case alone.
        keys = {};
        keys.keys = {k.key};
        ui.confirm_skip = k.skip;
        EXPECT_EQ(ui_confirm(k.allow, k.force), k.result);
        EXPECT_EQ(keys.waits, k.waits ? 1 : 0);
        // The sound goes with the wait: a case that does not stop for a key must be silent as
        // well.
        EXPECT_EQ(sounds(log).empty(), !k.waits);
        EXPECT_EQ(win.count, 0);
    }
    keys = {};
    keys.keys = {key::esc};
    // ui_wait_enter stops for a key even while confirmations are skipped, and Esc gives no 1 here,
    // much like a forced confirmation that does not offer Esc.
    ui.confirm_skip = 1;
    EXPECT_EQ(ui_wait_enter(), 0);
    EXPECT_EQ(keys.waits, 1);
}

TEST_F(ui_services_test, confirmation_line_is_shown_on_row_25_while_waiting) {
    paint_pattern();
    const win_screen before = win_snapshot();
    ui.confirm_colour = 0x5E;
    // Look at the screen from inside the wait: the digitizer's key request sees it.
    struct peek {
        win_fake_keys keys;
        std::string row;
        uint8_t attr = 0;
    } p;
    p.keys.keys = {key::enter};
    // The line is gone again once ui_confirm returns, so it has to be copied during the key
    // request, before the call is passed on to the usual fake keyboard.
    drv.slots[drv_dg].call = {[](void* self, drv_call& c) -> int16_t {
                                  auto* q = static_cast<peek*>(self);
                                  if (c.fn == dg_fn::get_key) {
                                      q->row = pf_alpha_row_text(25);
                                      q->attr = pf_alpha_cell(25, 20).attr;
                                  }
                                  return win_fake_dg(&q->keys, c);
                              },
                              &p};
    EXPECT_EQ(ui_confirm(1, 0), 0);
    const std::string text = "  <ENTER>  /  <ESC>  ";
    // The text is 21 characters long in a field of 40 starting at column 20. Of the 19 blanks, 9
    // go to the left and the odd one to the right.
    EXPECT_EQ(p.row.substr(19, 40), std::string(9, ' ') + text + std::string(10, ' '));
    EXPECT_EQ(p.attr, 0x5E);
    // The test pattern under the line must come back exactly, with characters and attributes.
    EXPECT_TRUE(win_same(before, win_snapshot()));
    EXPECT_EQ(p.keys.flushes, 1);
}

TEST_F(ui_services_test, refused_confirmation_line_writes_nothing_but_still_waits) {
    // Opens windows 0 to 8 and then number 10, ten in all. With these open, the window for the
    // confirmation line is refused.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(win_open(int16_t(i == 9 ? 10 : i), "", 7, 0, 7, 0x17, 1, 1, 25, 80), 0);
    const win_screen before = win_snapshot();
    keys.keys = {key::esc};
    // The refusal costs only the display: the key is still awaited, and Esc still answers 1.
    EXPECT_EQ(ui_confirm(1, 1), 1);
    EXPECT_EQ(keys.waits, 1);
    EXPECT_EQ(win.count, 10);  // the window 10 already open stays open
    EXPECT_TRUE(win_same(before, win_snapshot()));
}

TEST_F(ui_services_test, absolute_writers) {
    ui_put_char(4, 7, 0x1E, 'Q');
    EXPECT_EQ(pf_alpha_cell(4, 7).ch, 'Q');
    EXPECT_EQ(pf_alpha_cell(4, 7).attr, 0x1E);
    ui_print_centered(2, 0x1F, "abcd");  // column (80 - 4) / 2
    EXPECT_EQ(row_text(2, 38, 4), "abcd");
    // For 80 characters (80 - 80) / 2 gives 0, but columns count from 1, so the start has to be
    // raised by one to keep the row whole.
    const std::string full(80, 'w');
    ui_print_centered(3, 0x1F, full.c_str());  // a full row starts at column 1
    EXPECT_EQ(pf_alpha_row_text(3), full);
}

TEST_F(ui_services_test, printer_settings) {
    EXPECT_EQ(prn_set(1, 60), 60);
    EXPECT_EQ(prn_set(2, 132), 132);
    // There is no setting 3: the call answers 3 and not the value 50, and both stored settings
    // keep what they had.
    EXPECT_EQ(prn_set(3, 50), 3);
    EXPECT_EQ(ui.prn_lines, 60);
    EXPECT_EQ(ui.prn_second, 132);
}

TEST(ui_strings, trims_index_and_centre) {
    struct trim {
        const char* in;
        const char* ltrim;
        int ln;
        const char* rtrim;
        int rn;
    } cases[] = {
        {"  a ", "a ", 2, "  a", 3},
        {"   ", "", 0, "", 0},
        {"", "", 0, "", 0},
        {"x", "x", 1, "x", 1},
        {"\ta\t", "\ta\t", 3, "\ta\t", 3},
    };
    // Both routines work in place and return the new length, so each gets its own writable copy.
    // They remove spaces and leave tabs alone.
    for (const trim& t : cases) {
        char l[16], r[16];
        std::strcpy(l, t.in);
        std::strcpy(r, t.in);
        EXPECT_EQ(string_ltrim(l), t.ln);
        EXPECT_STREQ(l, t.ltrim);
        EXPECT_EQ(string_rtrim(r), t.rn);
        EXPECT_STREQ(r, t.rtrim);
    }
    EXPECT_EQ(string_index('.', "a.b.c"), 1);
    EXPECT_EQ(string_index('z', "a.b.c"), -1);
    // Byte 82h is 130 unsigned and 130 - 256 = -126 as a signed char, so the search value has to
    // be given as -126 to match.
    EXPECT_EQ(string_index(-126, "ab\x82"), 2);  // bytes compare as signed values
    EXPECT_EQ(string_index(0x82, "ab\x82"), -1);
    // Positions are words: past 32767 nothing is found (and nothing is read before the text).
    std::string longer(40000, 'a');
    // Index 35000 does not fit a signed 16-bit result, so the search has to stop before it. 32767
    // below is the last position that can be returned.
    longer[35000] = '.';
    EXPECT_EQ(string_index('.', longer.c_str()), -1);
    longer[32767] = '.';
    EXPECT_EQ(string_index('.', longer.c_str()), 32767);

    char buf[8] = "XXXXXXX";
    // Three blanks are left over: one goes in front and two behind. The X's beforehand show that
    // the terminator is written as well.
    string_center(buf, "ab", 5);
    EXPECT_STREQ(buf, " ab  ");
    char keep[8] = "XXXXXXX";
    // Text longer than the width leaves the buffer untouched; it is not cut. Text of exactly the
    // width is copied without blanks.
    string_center(keep, "abcdef", 5);
    EXPECT_STREQ(keep, "XXXXXXX");
    string_center(keep, "abcde", 5);
    EXPECT_STREQ(keep, "abcde");
}

TEST(ui_strings, index_of_max) {
    const int16_t w[] = {3, 7, 7, 1};
    // Of equal maxima the first one wins, so index 1 and not 2. A count of 0 or less gives index 0
    // without an element to point at.
    EXPECT_EQ(ui_index_of_max(w, 4), 1);
    EXPECT_EQ(ui_index_of_max(w, 0), 0);
    EXPECT_EQ(ui_index_of_max(w, -3), 0);
    const int16_t neg[] = {-5, -2, -9};
    // With all values negative, a search that began with a maximum of 0 would never find a larger
    // one; -2 at index 1 is the right answer.
    EXPECT_EQ(ui_index_of_max(neg, 3), 1);
}

TEST(ui_drives, current_directory_ends_in_a_backslash_and_free_space) {
    temp_drive t('T');
    t.mkdir("DIR/SUB");
    char buf[65] = "unchanged";
    EXPECT_EQ(drive_getcwd(int16_t(t.drive()), buf), 0);
    // The root is a single backslash. Deeper directories come without drive letter or leading
    // backslash, as in DIR\SUB\, so a file name can be appended directly.
    EXPECT_STREQ(buf, "\\");
    ASSERT_EQ(dos_chdir("T:\\DIR\\SUB"), 0);
    EXPECT_EQ(drive_getcwd(int16_t(t.drive()), buf), 0);
    EXPECT_STREQ(buf, "DIR\\SUB\\");
    std::strcpy(buf, "unchanged");
    EXPECT_NE(drive_getcwd(40, buf), 0);
    int64_t free_bytes = -7;
    EXPECT_EQ(drive_free_bytes(int16_t(t.drive()), &free_bytes), 0);
    EXPECT_GE(free_bytes, 0);
    // An impossible byte count, so the check after the failing call shows that the caller's value
    // is left alone.
    free_bytes = -7;
    EXPECT_EQ(drive_free_bytes(40, &free_bytes), 1);
    EXPECT_EQ(free_bytes, -7);
}
