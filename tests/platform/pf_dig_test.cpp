// The digitizer: parameters, the push-back stack, key scripts, the used-up script's Esc answers,
// pointer readings; the graphics driver's open, inquiries and sound; the registration.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/drv_functions.h"
#include "platform/exits.h"
#include "platform/pf_alpha.h"
#include "platform/pf_devtab.h"
#include "platform/pf_dig.h"
#include "platform/pf_drivers.h"
#include "platform/pf_graphics.h"
#include "platform/pf_screen.h"
#include "platform/pf_sound.h"
#include "tests/support/test_reset.h"
#include "platform/key_codes.h"

namespace {

// Calls the digitizer driver by function number and keeps the finished call in last, so a test can
// check the return value first and then the out words of the same call. SetUp resets before each
// test because pf_dig, pf_screen and pf_gfx are globals that carry state from one test to the
// next.
struct PfDig : ::testing::Test {
    void SetUp() override { test_reset_all(); }
    // ASSERT_TRUE leaves just this helper when it fails, so after a refused script the test body
    // still runs on.
    void script(const char* text) {
        std::string err;
        ASSERT_TRUE(pf_dig_set_script(text, err)) << err;
    }
    // The tests use 3 to read the pointer, 4 and 5 to get and set a parameter, 6 to take a key, 7
    // to look at a key without taking it, 8 to flush and 9 to push a key back.
    int16_t dg(int16_t fn, int16_t a = 0, int16_t b = 0) {
        drv_call c;
        c.fn = fn;
        c.w[0] = a;
        c.w[1] = b;
        int16_t r = pf_dig_entry(nullptr, c);
        last = c;
        return r;
    }
    drv_call last;
};

TEST_F(PfDig, ParametersAndTheirDefaults) {
    script("");
    EXPECT_EQ(dg(4, 1), pf_button_cancel);
    EXPECT_EQ(dg(4, 2), pf_button_enter);
    EXPECT_EQ(dg(4, 6), 7900);
    EXPECT_EQ(dg(4, 7), 2300);
    dg(5, 1, 4);
    dg(5, 2, 8);
    dg(5, 5, 0);
    dg(5, 44, -3);
    EXPECT_EQ(dg(4, 1), 4);
    EXPECT_EQ(dg(4, 2), 8);
    EXPECT_EQ(dg(4, 5), 0);
    EXPECT_EQ(dg(4, 44), -3);
    // A parameter number that was not set reads as 0.
    EXPECT_EQ(dg(4, 45), 0);
}

TEST_F(PfDig, MaximaStayAtOneOrMore) {
    script("move 1 80");
    // Values below 1 are raised to 1, whether zero or negative.
    dg(5, 6, 0);
    dg(5, 7, -20);
    EXPECT_EQ(dg(4, 6), 1);
    EXPECT_EQ(dg(4, 7), 1);
    EXPECT_EQ(dg(3), 0);  // the reading divides by neither
    // Row 1, column 80 is the corner where both readings reach their maximum, so with maxima of 1
    // both come out as 1.
    EXPECT_EQ(last.out[1], 1);
    EXPECT_EQ(last.out[2], 1);
    dg(5, 6, 400);
    EXPECT_EQ(dg(4, 6), 400);
}

TEST_F(PfDig, PushedKeysComeFirstLastPushedFirst) {
    script("a");
    dg(9, 5);
    dg(9, 2018);
    // Looking twice would give 2018 twice: function 7 leaves the key in place, and function 6 then
    // takes it. The script's 'a' comes after both pushed keys are gone.
    EXPECT_EQ(dg(7), 2018);
    EXPECT_EQ(dg(6), 2018);
    EXPECT_EQ(dg(6), 5);
    EXPECT_EQ(dg(6), 'a');
}

TEST_F(PfDig, FlushDropsPushedKeysButNotTheScript) {
    script("b");
    dg(9, 13);
    dg(8);
    EXPECT_EQ(dg(7), 'b');
    EXPECT_EQ(dg(6), 'b');
}

TEST_F(PfDig, ScriptKeysAndPointerEventsInOrder) {
    script("a move 3 4 press release Enter");
    std::vector<std::string> seen;
    // A polling program: a waiting key is read, otherwise the pointer.
    dg(3);
    EXPECT_EQ(last.out[1], pf_pointer_parked);  // parked until first used
    EXPECT_EQ(last.out[2], pf_pointer_parked);
    // Two keys and three pointer changes are expected; the limit of 12 rounds keeps a driver that
    // delivers nothing from hanging the test.
    for (int i = 0; i < 12 && seen.size() < 5; ++i) {
        if (int16_t k = dg(7)) {
            EXPECT_EQ(dg(6), k);
            seen.push_back("key " + std::to_string(k));
            continue;
        }
        // A reading with no event repeats the old state, so the state is compared before and after
        // and just the changes are noted. A move along the same row would go unnoticed here.
        int16_t before = pf_dig.held;
        int br = pf_dig.row;
        dg(3);
        if (pf_dig.held != before || pf_dig.row != br)
            seen.push_back("ptr " + std::to_string(last.out[0]) + " " +
                           std::to_string(last.out[1]) + " " + std::to_string(last.out[2]));
    }
    // The script's "move 3 4" names the row first, so x is made from 4 and y from 3.
    const std::string x = std::to_string(pf_pointer_x(4, 7900)),
                      y = std::to_string(pf_pointer_y(3, 2300));
    EXPECT_EQ(seen,
              (std::vector<std::string>{"key 97", "ptr 0 " + x + " " + y, "ptr 1 " + x + " " + y,
                                        "ptr 0 " + x + " " + y, "key 13"}));
}

TEST_F(PfDig, AWaitForAKeyMovesThePointerOnTheWay) {
    script("move 10 10 press x");
    // The wait works through the move and the press to reach 'x', and their effect stays in the
    // pointer state.
    EXPECT_EQ(dg(6), 'x');
    EXPECT_TRUE(pf_dig.pointer_used);
    EXPECT_EQ(pf_dig.held, pf_button_enter);
}

TEST_F(PfDig, UsedUpScriptAnswersEscThenEndsWithStatusThree) {
    script("q");
    EXPECT_EQ(dg(6), 'q');
    // The limit counts waits answered with Esc after the script's own keys; the 'q' is not part of
    // it.
    for (int i = 0; i < pf_script_esc_limit; ++i) ASSERT_EQ(dg(6), key::esc) << i;
    try {
        // If this call returns, FAIL reports it; the expected way out is the program_exit
        // exception.
        dg(6);
        FAIL() << "the wait after the last Esc answer must end the program";
    } catch (const program_exit& e) {
        EXPECT_EQ(e.status, 3);
    }
}

TEST_F(PfDig, UsedUpScriptAnswersPollsOnlyOverAStillScreen) {
    script("");
    pf_alpha_put(1, 1, 'a', 7);
    // There is no earlier poll to compare the screen with, so no key is offered yet.
    EXPECT_EQ(dg(7), 0);  // first poll
    pf_alpha_put(1, 1, 'b', 7);
    EXPECT_EQ(dg(7), 0);         // the screen moved: the program is working
    EXPECT_EQ(dg(7), key::esc);  // a still screen: the program waits for a key
    // Taking the Esc that the poll has just shown counts as one answer together with it, so
    // esc_answers is 1 and not 2.
    EXPECT_EQ(dg(6), 27);
    EXPECT_EQ(pf_dig.esc_answers, 1);
}

TEST_F(PfDig, PointerReadingsCanBeMadeToFail) {
    script("move 5 5");
    // A positive count is used up by one for each failed reading, and the script's move stays
    // waiting meanwhile.
    pf_dig.fail_reads = 2;
    EXPECT_EQ(dg(3), pf_pointer_read_failed);
    EXPECT_EQ(dg(3), pf_pointer_read_failed);
    EXPECT_EQ(dg(3), 0);  // the third reading goes through, with the move it had waited for
    EXPECT_EQ(last.out[1], pf_pointer_x(5, 7900));
    // A negative count is not used up: the readings go on failing.
    pf_dig.fail_reads = -1;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dg(3), pf_pointer_read_failed);
}

TEST_F(PfDig, APointerOnlyLoopOnAUsedUpScriptEndsAsALostPointer) {
    script("move 3 3\npress");
    int reads = 0;
    while (dg(3) == 0) ASSERT_LT(++reads, 10 * pf_pointer_idle_limit) << "the loop never ends";
    // The two events, then the idle readings the limit allows; the pointer keeps its place.
    EXPECT_EQ(reads, 2 + pf_pointer_idle_limit);
    // Once the pointer is lost, further readings fail too, until the program asks for a key.
    EXPECT_EQ(dg(3), pf_pointer_read_failed);
    // A loop that also asks for keys is not a pointer-only loop: its readings go on.
    EXPECT_EQ(dg(7), 0);
    EXPECT_EQ(dg(3), 0);
    // The press from the script is still held: losing the pointer did not release the button.
    EXPECT_EQ(last.out[0], pf_button_enter);
}

TEST_F(PfDig, APointerOnlyLoopBeforeAScriptKeyEndsAsALostPointer) {
    script("move 3 3\nEnter\nmove 4 4");
    int reads = 0;
    while (dg(3) == 0) ASSERT_LT(++reads, 10 * pf_pointer_idle_limit) << "the loop never ends";
    // The move after Enter is not reached: pointer readings do not pass over a key, so one event
    // is delivered and the rest are idle readings.
    EXPECT_EQ(reads, 1 + pf_pointer_idle_limit);
    EXPECT_EQ(dg(6), key::enter);  // the key is still there for a program that asks
    // With Enter taken, the next event is free and this reading delivers the move to row 4.
    EXPECT_EQ(dg(3), 0);
    EXPECT_EQ(last.out[2], pf_pointer_y(4, 2300));
}

TEST_F(PfDig, APressOnANewCellArrivesAsAMoveThenThePress) {
    // Terminal input, without a terminal: the mouse events are handed in directly.
    pf_screen.mode = pf_screen_mode::terminal;
    // No script is set in this test, so these two flags are put by hand into the state that
    // terminal input needs.
    pf_dig.started = true;
    pf_dig.scripted = false;
    // The fields are kind, key code, row, column and held buttons: a press at row 5, column 6,
    // where the pointer has not been yet.
    pf_dig.motion.push_back({pf_input_event::pointer, 0, 5, 6, pf_button_enter});
    // The first reading gives the new place with no button down; the press is held back for the
    // next one.
    dg(3);
    EXPECT_EQ(last.out[0], 0);
    EXPECT_EQ(last.out[1], pf_pointer_x(6, 7900));
    EXPECT_EQ(last.out[2], pf_pointer_y(5, 2300));
    dg(3);
    EXPECT_EQ(last.out[0], pf_button_enter);
    EXPECT_EQ(last.out[1], pf_pointer_x(6, 7900));
    // A release where the pointer already is: one reading.
    pf_dig.motion.push_back({pf_input_event::pointer, 0, 5, 6, 0});
    dg(3);
    EXPECT_EQ(last.out[0], 0);
    EXPECT_TRUE(pf_dig.motion.empty());
    // pf_screen is shared with later tests, so the mode set by hand is put back.
    pf_screen.mode = pf_screen_mode::none;
}

TEST_F(PfDig, GraphicsOpenInquiriesAndSettings) {
    drv_call c;
    c.fn = drv_fn::open;
    EXPECT_EQ(pf_gfx_entry(nullptr, c), 0);
    // The out words are signed: without the cast 0xA503 would read as -23293 and the comparison
    // would fail.
    EXPECT_EQ(uint16_t(c.out[0]), 0xA503);
    auto inquire = [](int16_t n) {
        drv_call k;
        k.fn = gd_fn::get_param;
        k.w[0] = n;
        return pf_gfx_entry(nullptr, k);
    };
    EXPECT_EQ(inquire(203), 79);
    EXPECT_EQ(inquire(205), 79);
    EXPECT_EQ(inquire(200), 640);
    EXPECT_EQ(inquire(201), 480);
    EXPECT_EQ(inquire(233), 0);
    drv_call s;
    s.fn = gd_fn::set_param;
    s.w[0] = 222;
    s.w[1] = 5;
    pf_gfx_entry(nullptr, s);
    EXPECT_EQ(inquire(222), 5);
    drv_call b;
    b.fn = gd_fn::param_block;
    b.w[0] = 301;
    pf_gfx_entry(nullptr, b);
    // The pointers themselves are compared: the caller gets the address of the driver's own block,
    // not of a copy.
    EXPECT_EQ(b.out_ptr, pf_gfx.block301);
    drv_call t;
    t.fn = gd_fn::set_text_cursor;
    t.w[0] = -1;
    t.w[1] = 7;
    pf_gfx_entry(nullptr, t);
    // Clearing the call makes sure that the -1 and 7 below come from the driver and not from the
    // request that set them.
    t = {};
    t.fn = gd_fn::get_text_cursor;
    pf_gfx_entry(nullptr, t);
    EXPECT_EQ(t.out[0], -1);
    EXPECT_EQ(t.out[1], 7);
}

TEST_F(PfDig, MemoryModeRecordsTonesAndDelaysWithoutWaiting) {
    pf_screen.mode = pf_screen_mode::memory;
    // The pairs are function number and value: a tone, a delay, the tone off, and a long delay
    // that would be noticed if memory mode really waited.
    for (auto [fn, v] : {std::pair{0x25, 1000}, {0x27, 20}, {0x26, 0}, {0x27, 30000}}) {
        drv_call c;
        c.fn = int16_t(fn);
        c.w[0] = int16_t(v);
        pf_gfx_entry(nullptr, c);
    }
    ASSERT_EQ(pf_sound.log.size(), 4u);
    EXPECT_EQ(pf_sound.log[0].kind, pf_sound_event::tone);
    EXPECT_EQ(pf_sound.log[0].value, 1000);
    EXPECT_EQ(pf_sound.log[1].kind, pf_sound_event::delay);
    EXPECT_EQ(pf_sound.log[2].kind, pf_sound_event::off);
    EXPECT_EQ(pf_sound.log[3].value, 30000);
}

// Follows two ways to each driver, the device name and the interrupt vector, and checks that both
// give the same far address.
TEST(PfRegister, DevicesAndInterruptsLeadToTheDrivers) {
    pf_devtab_reset();
    pf_register_drivers();
    const struct {
        const char* name;
        int vec;
        int kind;
        drv_entry_fn fn;
    } want[] = {
        {"AD_C_LIB", 0x78, 1, pf_alpha_entry},
        {"GD_C_LIB", 0x79, 2, pf_gfx_entry},
        {"DG_C_LIB", 0x7A, 3, pf_dig_entry},
    };
    for (const auto& w : want) {
        int16_t h = 0;
        ASSERT_EQ(pf_dev_open(w.name, h), 0) << w.name;
        uint8_t data[4] = {};
        int got = 0;
        ASSERT_EQ(pf_dev_ioctl_read(h, data, 4, got), 0);
        ASSERT_EQ(got, 4);
        pf_dev_close(h);
        // The four bytes are two words, low byte first: 0x34, 0x12 make 0x1234.
        drv_far f{uint16_t(data[0] | data[1] << 8), uint16_t(data[2] | data[3] << 8)};
        EXPECT_EQ(pf_entry_from_far(f).fn, w.fn) << w.name;
        uint16_t seg = 0, off = 0;
        pf_int_get_vector(w.vec, seg, off);
        // A segment of 0 means that no handler is set, so the vector must not be raised in that
        // case.
        ASSERT_NE(seg, 0);
        uint16_t out[3] = {};
        pf_int_raise(w.vec, seg, out);
        EXPECT_EQ(out[0], 0xA500 | w.kind) << w.name;
        EXPECT_EQ(out[1], f.off);
        EXPECT_EQ(out[2], f.seg);
    }
    // Starting from 1 shows that the 0 below was written by the call.
    uint16_t seg = 1, off = 1;
    pf_int_get_vector(0x7B, seg, off);
    EXPECT_EQ(seg, 0);  // no auxiliary digitizer
    pf_devtab_reset();
}

}  // namespace

namespace {

TEST(PfSound, TheTerminalBellRingsAtMostOncePerTenthOfASecond) {
    pf_drivers_reset();
    pf_screen.mode = pf_screen_mode::terminal;  // no terminal opened: only the count shows
    pf_sound_tone(117);
    pf_sound_tone(234);
    pf_sound_tone(1000);
    EXPECT_EQ(pf_sound.bells, 1);
    EXPECT_TRUE(pf_sound.log.empty());
    // Moving the stored time back by 100 ms does the work of a sleep, so the test stays quick.
    pf_sound.last_bell_ms -= 100;  // as if a tenth of a second had gone by
    pf_sound_tone(1000);
    EXPECT_EQ(pf_sound.bells, 2);
    pf_screen.mode = pf_screen_mode::none;
}

}  // namespace
