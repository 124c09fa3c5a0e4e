// Keys into command codes over the whole key table, and the pointer state: cells, clamping,
// the read-failure hook, keyboard emulation and the cancel button.
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "drivers/drv.h"
#include "drivers/keys.h"
#include "platform/drv_functions.h"
#include "platform/key_codes.h"
#include "platform/pf_dig.h"
#include "platform/pf_drivers.h"
#include "platform/pf_input.h"
#include "platform/pf_screen.h"
#include "tests/support/test_reset.h"

namespace {

// A digitizer that hands out keys in order and answers pointer readings from a list.
struct keys_fake_dg {
    // Served from the front by get_key, but only once `pushed` is empty.
    std::deque<int16_t> keys;
    // A stack: the key pushed back last is the first to be read again, ahead of everything in
    // `keys`.
    std::vector<int16_t> pushed;
    // `result` becomes the driver's return value. The tests use 0 for a good reading; the entry
    // function itself returns -1 when there are no readings.
    struct reading {
        int16_t result, buttons, x, y;
    };
    // Consumed from the front down to the last one, which stays and repeats for as long as the
    // pointer is polled.
    std::deque<reading> readings;
    // Answers to get_param by index. The tests rely on 1 and 2 as the codes reported for cancel
    // and enter, 5 as the pointer mode, and 6 and 7 as the largest x and y.
    int16_t params[8] = {0, pf_button_cancel, pf_button_enter, 0, 0, 1, 7900, 2300};
    // Counts failed reads too, so a test can prove that the pointer was left alone.
    int reads = 0;
};

// Stands in the digitizer slot, so key_command and the dig_ functions reach the test's queues
// through the ordinary driver call. Function numbers it does not handle answer 0.
int16_t keys_fake_entry(void* self, drv_call& c) {
    auto* f = static_cast<keys_fake_dg*>(self);
    switch (c.fn) {
    case dg_fn::read: {
        ++f->reads;
        // An empty list is how a test gets a pointer that cannot be read; `reads` has already
        // counted the attempt.
        if (f->readings.empty()) return -1;
        keys_fake_dg::reading r = f->readings.front();
        // The last reading is never removed, so a single entry describes a pointer at rest.
        // Removing it would turn the next poll into a read failure.
        if (f->readings.size() > 1) f->readings.pop_front();
        c.out[0] = r.buttons;
        c.out[1] = r.x;
        c.out[2] = r.y;
        return r.result;
    }
    case dg_fn::get_param: return c.w[0] >= 0 && c.w[0] < 8 ? f->params[c.w[0]] : int16_t(0);
    case dg_fn::get_key: {
        if (!f->pushed.empty()) {
            int16_t k = f->pushed.back();
            f->pushed.pop_back();
            return k;
        }
        // A reader that asks for one key too many gets Esc instead of blocking, so an empty queue
        // alone does not show that exactly the right number of keys was read.
        if (f->keys.empty()) return key::esc;
        int16_t k = f->keys.front();
        f->keys.pop_front();
        return k;
    }
    case dg_fn::key_ready: return f->keys.empty() && f->pushed.empty() ? 0 : 1;
    case dg_fn::push_key: f->pushed.push_back(c.w[0]); return 0;
    default: return 0;
    }
}

// The tests fill `fake` and then call the key or pointer code. The driver slot holds a bare
// pointer to `fake`, so TearDown empties the table before the fixture is destroyed.
class keys_test : public ::testing::Test {
protected:
    keys_fake_dg fake;
    void SetUp() override {
        test_reset_all();
        drv = {};
        // Clears the pointer state, emulation, hook and maxima included; tests that look at
        // positions set x_max and y_max themselves.
        dig = {};
        drv.slots[drv_dg].call = {keys_fake_entry, &fake};
    }
    void TearDown() override { drv = {}; }
    // The command and stored key for a key sequence.
    std::pair<int16_t, int16_t> translate(std::initializer_list<int16_t> seq) {
        fake.keys.assign(seq);
        // A value no test expects back, so a stored key that was never written shows up as a
        // mismatch.
        int16_t k = -99;
        int16_t c = key_command(&k);
        // Catches a prefix whose second key was not fetched; a leftover key would otherwise be
        // taken as the next command.
        EXPECT_TRUE(fake.keys.empty()) << "keys left unread";
        return {c, k};
    }
};

// The pointer on the in-process digitizer, fed by a key script or by terminal motion.
class pointer_test : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_all();
        drv = {};
        dig = {};
        drv.slots[drv_dg].call = {pf_dig_entry, nullptr};
        // The maxima are asked from the driver, so the slot must be filled before these two calls.
        dig.x_max = dg_pointer_max(6);
        dig.y_max = dg_pointer_max(7);
    }
    void TearDown() override {
        pf_drivers_reset();
        drv = {};
    }
    void script(const std::string& text) {
        std::string err;
        ASSERT_TRUE(pf_dig_set_script(text, err)) << err;
    }
    // Converts the position kept by the last dig_poll, so a test has to poll before it asks for
    // the cell.
    std::pair<int, int> cell() {
        int16_t r = 0, c = 0;
        dig_cell(&r, &c);
        return {r, c};
    }
};

}  // namespace

TEST_F(keys_test, every_entry_of_the_table_gives_its_command) {
    const key_entry* t = key_table_entries();
    // The first entry is a range, characters 32 to 254, and not a single key; the closing entry is
    // recognised by key 0.
    EXPECT_EQ(t[0].key, 32);
    EXPECT_EQ(t[0].second, 254);
    EXPECT_EQ(t[key_table_size - 1].key, 0);
    int checked = 0;
    // Starts after the character range, which has a test of its own, and stops at the closing key
    // 0.
    for (int i = 1; t[i].key != 0; ++i) {
        const key_entry& e = t[i];
        SCOPED_TRACE(testing::Message() << "entry " << i);
        // Here 255 marks an extended key: the code read from the keyboard is key::extended plus
        // `second`, and that full code is what gets stored.
        if (e.key == 255) {
            auto r = translate({int16_t(key::extended + e.second)});
            EXPECT_EQ(r.first, e.command);
            EXPECT_EQ(r.second, key::extended + e.second);
        } else if (e.second == 0) {
            auto r = translate({int16_t(e.key)});
            EXPECT_EQ(r.first, e.command);
            EXPECT_EQ(r.second, e.key);
        } else if (e.second == 255) {
            continue;  // the prefixes: their sub-entries below, Ctrl-P in its own test
        } else {
            // A sub-entry: the second key as control code, as lower- and as upper-case letter.
            for (int16_t second :
                 {int16_t(e.second), int16_t(e.second + 96), int16_t(e.second + 64)}) {
                // For a sub-entry with second key 2, the three rounds send 2, 98 ('b') and 66
                // ('B'); all of them must store 2.
                auto r = translate({int16_t(e.key), second});
                EXPECT_EQ(r.first, e.command) << "second " << second;
                EXPECT_EQ(r.second, e.second);
            }
        }
        // The `continue` for prefixes skips this count, so the total below also shows that no
        // other entry was passed over.
        ++checked;
    }
    EXPECT_EQ(checked, 72);  // 75 entries between the characters and the end, less three prefixes
}

TEST_F(keys_test, plain_characters_and_keys_the_table_does_not_hold) {
    // Both ends of the range are included; 255 falls outside it and is expected as no command in
    // the cases below.
    for (int k = 32; k <= 254; ++k) {
        auto r = translate({int16_t(k)});
        ASSERT_EQ(r.first, cmd::character) << k;
        ASSERT_EQ(r.second, k);
    }
    struct c {
        int16_t key, command;
    } cases[] = {
        {0, cmd::none},
        {key::ctrl_b, cmd::none},
        {14, cmd::none},
        {15, cmd::none},
        {28, cmd::none},
        {31, cmd::none},
        {255, cmd::none},
        {256, cmd::none},
        {999, cmd::none},
        {-1, cmd::none},
        {key::shift_f2, cmd::none},
        {key::extended, cmd::none},
        {key::up, cmd::up},
        {key::f1, cmd::f1},
        {key::f3, cmd::f3},
        {key::f10, cmd::f10},
        {key::shift_f1, cmd::help},
        {key::enter, cmd::enter},
        {key::esc, cmd::esc},
        {key::tab, cmd::tab},
        {key::backspace, cmd::backspace},
        {key::del, cmd::del},
        {key::home, cmd::home},
        {key::end, cmd::end},
        {key::ctrl_pgup, cmd::text_start},
    };
    for (const c& k : cases) {
        auto r = translate({k.key});
        EXPECT_EQ(r.first, k.command) << k.key;
        // The key is stored even when it has no command, so a caller can still see what was
        // pressed.
        EXPECT_EQ(r.second, k.key);
    }
}

// Folding subtracts 96 from a lower-case and 64 from an upper-case letter. Done to '{' (123) or
// '[' (91) it would give 27, which is Esc, hence the cases just past the letters.
TEST_F(keys_test, prefixes_fold_letters_only) {
    struct c {
        std::vector<int16_t> keys;
        int16_t command, stored;
        const char* what;
    } cases[] = {
        {{key::ctrl_p, 'a'}, cmd::character, 1, "Ctrl-P a: the control code"},
        {{key::ctrl_p, 'Z'}, cmd::character, 26, "Ctrl-P Z"},
        {{key::ctrl_p, '5'}, cmd::character, '5', "Ctrl-P 5: a digit as it is"},
        {{key::ctrl_p, '['}, cmd::character, '[', "Ctrl-P [: no fold past the letters"},
        {{key::ctrl_p, '`'}, cmd::character, '`', "Ctrl-P `"},
        {{key::ctrl_p, 0x84}, cmd::character, 0x84, "Ctrl-P a code-page letter: unchanged"},
        {{key::ctrl_p, key::esc}, cmd::character, key::esc, "Ctrl-P Esc: a literal Esc"},
        {{key::ctrl_p, key::up}, cmd::none, key::up, "Ctrl-P Up: no character"},
        {{key::ctrl_p, 300}, cmd::none, 300, "Ctrl-P 300"},
        {{key::ctrl_p, 0}, cmd::none, 0, "Ctrl-P nothing"},
        {{key::ctrl_k, 'b'}, cmd::block_mark_start, 2, "Ctrl-K b"},
        {{key::ctrl_k, 'B'}, cmd::block_mark_start, 2, "Ctrl-K B"},
        {{key::ctrl_k, key::ctrl_b}, cmd::block_mark_start, 2, "Ctrl-K Ctrl-B"},
        {{key::ctrl_k, 'z'}, cmd::none, 26, "Ctrl-K z: no such entry"},
        {{key::ctrl_k, '{'}, cmd::none, '{', "Ctrl-K {: kept, not turned into Esc"},
        {{key::ctrl_q, key::ctrl_y}, cmd::delete_to_end, key::ctrl_y, "Ctrl-Q Ctrl-Y"},
        {{key::ctrl_q, key::esc}, cmd::none, key::esc, "Ctrl-Q Esc"},
        {{key::ctrl_q, 's'}, cmd::home, 19, "Ctrl-Q s"},
        {{key::ctrl_q, key::home}, cmd::none, key::home, "Ctrl-Q Home"},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(k.what);
        // Filled by hand because translate() takes an initializer list and these sequences are
        // vectors.
        fake.keys.assign(k.keys.begin(), k.keys.end());
        int16_t stored = -99;
        EXPECT_EQ(key_command(&stored), k.command);
        EXPECT_EQ(stored, k.stored);
        EXPECT_TRUE(fake.keys.empty());
    }
}

TEST_F(keys_test, read_failure_asks_the_hook_until_it_gives_the_pointer_up) {
    static int calls;
    calls = 0;
    // The hook answers 0, 0 and then 2: zero means try the read again, while the 2 ends the
    // attempts and is handed back by dig_poll. The counter is static so that the lambda needs no
    // capture.
    dig.failure_hook = [] { return int16_t(++calls < 3 ? 0 : 2); };
    // Set beforehand to show that giving up the pointer clears stale flags and the stale code.
    dig.cancel = dig.enter = 1;
    dig.code = 5;
    EXPECT_EQ(dig_poll(), 2);
    EXPECT_EQ(calls, 3);
    // With no readings in the fake each attempt fails, giving one read for each time the hook is
    // asked.
    EXPECT_EQ(fake.reads, 3);
    EXPECT_EQ(dig.emulation, 1);
    EXPECT_EQ(dig.cancel + dig.enter + dig.code, 0);
    // Given up for good: the next steps read keys, not the pointer.
    EXPECT_EQ(dig_poll(), 0);
    EXPECT_EQ(fake.reads, 3);
    EXPECT_EQ(calls, 3);

    // Without a hook, a pointer that cannot be read is given up at once.
    dig = {};
    // The state was cleared first because emulation, once on, would keep the pointer from being
    // read. With no hook to supply a result, dig_poll answers 1.
    EXPECT_EQ(dig_poll(), 1);
    EXPECT_EQ(dig.emulation, 1);
}

TEST_F(keys_test, emulation_reads_enter_and_esc_and_pushes_other_keys_back) {
    dig.emulation = 1;
    // Codes unlike the usual button values show that dig.code is taken from the driver's
    // parameters 1 and 2.
    fake.params[1] = 7;
    fake.params[2] = 9;
    fake.keys = {'x'};
    dig_poll();
    EXPECT_EQ(dig.cancel + dig.enter, 0);
    EXPECT_EQ(fake.pushed, (std::vector<int16_t>{'x'}));  // waits for the keyboard reader
    // Without this the fake would hand out the pushed 'x' before the Enter queued next.
    fake.pushed.clear();
    fake.keys = {key::enter};
    dig_poll();
    EXPECT_EQ(dig.enter, 1);
    EXPECT_EQ(dig.code, 9);
    fake.keys = {key::esc};
    dig_poll();
    EXPECT_EQ(dig.enter, 0);
    EXPECT_EQ(dig.cancel, 1);
    EXPECT_EQ(dig.code, 7);
    dig_poll();  // nothing waiting: the flags describe this step only
    EXPECT_EQ(dig.cancel + dig.enter + dig.code, 0);
    EXPECT_EQ(fake.reads, 0);
}

TEST_F(keys_test, esc_under_emulation_counts_whatever_the_pointer_mode) {
    dig.x_max = 7900;
    dig.y_max = 2300;
    for (int16_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        fake.params[5] = mode;
        dig.emulation = 1;
        int16_t r = 0, c = 0;
        dig_cell(&r, &c);
        fake.keys = {key::esc};
        int16_t nr = 0, nc = 0;
        // The pointer has not moved, so the result 1 can come only from the Esc; the cell is
        // handed back unchanged.
        EXPECT_EQ(dig_pointer_cell(r, c, &nr, &nc), 1);
        EXPECT_EQ(dig.cancel, 1);
        EXPECT_EQ(nr, r);
        EXPECT_EQ(nc, c);
        fake.keys = {};
        EXPECT_EQ(dig_pointer_cell(r, c, &nr, &nc), 0);  // nothing happened
    }
    // The pointer's own cancel button counts only with the pointer mode on.
    for (int16_t mode : {0, 1}) {
        dig = {};
        dig.x_max = 7900;
        dig.y_max = 2300;
        fake.params[5] = mode;
        // This position is row 1, column 1, the very cell passed in below, so no movement can
        // account for a result of 1.
        fake.readings = {{0, pf_button_cancel, 0, 2300}};
        int16_t nr = 0, nc = 0;
        EXPECT_EQ(dig_pointer_cell(1, 1, &nr, &nc), mode) << mode;
        // The flag is set in both modes; the mode decides only whether dig_pointer_cell reports
        // it.
        EXPECT_EQ(dig.cancel, 1);
    }
}

// y runs upwards while rows run downwards: y 2300 is row 1 and y 0 is row 24. For x, 0 is column 1
// and 7900 is column 80.
TEST_F(keys_test, positions_stay_within_zero_and_the_maxima) {
    dig.x_max = 7900;
    dig.y_max = 2300;
    struct c {
        int16_t x, y, want_x, want_y, row, col;
        const char* what;
    } cases[] = {
        {9000, 3000, 7900, 2300, 1, 80, "past both maxima"},
        {-5, -7, 0, 0, 24, 1, "negative"},
        {-32000, -32000, 0, 0, 24, 1, "parked"},
        {32767, -32768, 7900, 0, 24, 80, "the extremes"},
        {7900, 2300, 7900, 2300, 1, 80, "at the maxima"},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(k.what);
        fake.readings = {{0, 0, k.x, k.y}};
        dig_poll();
        EXPECT_EQ(dig.x, k.want_x);
        EXPECT_EQ(dig.y, k.want_y);
        int16_t r = 0, col = 0;
        dig_cell(&r, &col);
        EXPECT_EQ(r, k.row);
        EXPECT_EQ(col, k.col);
    }
}

TEST_F(keys_test, maxima_of_zero_or_below_never_divide) {
    // Zero and negative maxima from the driver both come back as 1, so a later division by them is
    // defined.
    fake.params[6] = 0;
    fake.params[7] = -20;
    EXPECT_EQ(dg_pointer_max(6), 1);
    EXPECT_EQ(dg_pointer_max(7), 1);
    // Maxima that were never set: every cell is still on the screen.
    dig.x_max = 0;
    dig.y_max = -3;
    // The reading lies beyond both unset maxima, so it lands in the far corner: row 1, column 80.
    fake.readings = {{0, 0, 400, 400}};
    dig_poll();
    int16_t r = 0, c = 0;
    dig_cell(&r, &c);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 80);
}

TEST_F(keys_test, wait_release_polls_until_cancel_is_let_go) {
    dig.x_max = dig.y_max = 100;
    // The flag is set by the first reading only; the wait still lasts until the release.
    fake.readings = {{0, pf_button_cancel, 1, 1},
                     {0, pf_button_cancel, 1, 1},
                     {0, pf_button_cancel, 1, 1},
                     {0, 0, 1, 1}};
    // dig.cancel is 1 after the first reading and 0 after the second, so a wait on that flag would
    // stop after two reads. The held state, cancel_down, has to end it, which takes all four.
    dig_wait_release();
    EXPECT_EQ(fake.reads, 4);
    EXPECT_EQ(dig.cancel, 0);
    EXPECT_EQ(dig.cancel_down, 0);
}

TEST_F(pointer_test, corner_cells_come_back_as_themselves) {
    struct c {
        int row, col;
    } cells[] = {{1, 1}, {1, 80}, {24, 1}, {24, 80}, {12, 40}, {2, 79}};
    for (const c& k : cells) {
        SCOPED_TRACE(testing::Message() << k.row << "," << k.col);
        // The digitizer turns the cell into a position and dig_cell turns it back, so both
        // conversions must agree at the edges.
        script("move " + std::to_string(k.row) + " " + std::to_string(k.col));
        dig_poll();
        EXPECT_EQ(cell(), std::make_pair(k.row, k.col));
    }
    // The bottom row lies below y = 0: it is held on the screen at row 24.
    script("move 25 80");
    dig_poll();
    EXPECT_EQ(dig.y, 0);
    EXPECT_EQ(cell(), std::make_pair(24, 80));
}

TEST_F(pointer_test, a_held_button_is_one_press_and_the_next_needs_a_release) {
    // Reading by reading: the flag, and whether the button counts as held.
    script("move 5 6 press hold 3 release hold 1 press release");
    const struct {
        uint8_t enter, down;
    } want[] = {{0, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}, {1, 1}, {0, 0}};
    // Nine readings: the move, the press, three held, the release, one idle, the second press and
    // its release.
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        dig_poll();
        EXPECT_EQ(dig.enter, want[i].enter);
        EXPECT_EQ(dig.enter_down, want[i].down);
        // The code follows the held state and not the press flag, so it stays set through the hold
        // readings.
        EXPECT_EQ(dig.code, want[i].down ? pf_button_enter : 0);
    }
    // A loop that starts while the button is still held does not see a press.
    script("move 5 6 press hold 5");
    // Uses up the move, so the pointer already stands on 5,6 and only the press can make the next
    // call answer 1.
    dig_poll();
    int16_t r = 0, c = 0;
    EXPECT_EQ(dig_pointer_cell(5, 6, &r, &c), 1);  // the press
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dig_pointer_cell(5, 6, &r, &c), 0);
}

TEST_F(pointer_test, the_pointer_counts_as_seen_once_it_is_on_the_screen) {
    // The move goes to the same cell a parked pointer maps to, so `seen` cannot be worked out from
    // the cell alone.
    script("hold 2 move 24 1");
    dig_poll();
    EXPECT_EQ(dig.seen, 0);  // parked: no cell, although it maps to row 24, column 1
    dig_poll();
    EXPECT_EQ(dig.seen, 0);
    dig_poll();
    EXPECT_EQ(dig.seen, 1);
}

TEST_F(pointer_test, a_parked_pointer_points_at_a_screen_cell) {
    script("");
    dig_poll();
    EXPECT_EQ(dig.x, 0);
    EXPECT_EQ(dig.y, 0);
    EXPECT_EQ(cell(), std::make_pair(24, 1));
}

TEST_F(pointer_test, a_press_at_a_new_cell_arrives_as_a_move_then_the_press) {
    pf_screen.mode = pf_screen_mode::terminal;  // terminal motion, handed in directly
    pf_dig.started = true;
    // With the script off and the terminal mode on, the digitizer takes its readings from the
    // motion queue filled below.
    pf_dig.scripted = false;
    pf_dig.motion.push_back({pf_input_event::pointer, 0, 5, 6, pf_button_enter});
    int16_t r = 0, c = 0;
    // One queued event yields two results: this call reports the new cell with the button held
    // back, and the next reports the button.
    EXPECT_EQ(dig_pointer_cell(1, 1, &r, &c), 1);  // produced by the move
    EXPECT_EQ(dig.enter, 0);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(c, 6);
    // The cell just returned is passed in as the starting cell, so the answer 1 here stands for
    // the press and not for movement.
    EXPECT_EQ(dig_pointer_cell(r, c, &r, &c), 1);  // then the press, on that cell
    EXPECT_EQ(dig.enter, 1);
    EXPECT_EQ(r, 5);
    EXPECT_EQ(c, 6);
    pf_dig.motion.push_back({pf_input_event::pointer, 0, 5, 6, 0});
    EXPECT_EQ(dig_pointer_cell(r, c, &r, &c), 0);  // the release where it stands: nothing
    EXPECT_EQ(dig.enter, 0);
    // The screen mode is global and outlives the fixture, so it is put back for the tests that
    // follow.
    pf_screen.mode = pf_screen_mode::memory;
}
