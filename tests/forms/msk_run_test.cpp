// The mask loop: the dispatch of each command by field kind and type under the three rule
// sets, moves and wrapping, the pointer's nearest field, and how the loop ends.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/drv_functions.h"
#include "platform/key_codes.h"
#include "tests/forms/msk_fixture.h"

namespace {

// A mask of one field of each kind the dispatch tells apart, on rows 1 to 8 of a bare window.
struct dispatch_mask {
    msk_field t[8];
    char text1[20] = "ACT";
    uint8_t flag = 0;
    char text5[20] = "OLD";
    uint8_t choice = 0;
    char text7[20] = "Q";
    const char* const two[2] = {"one", "two"};

    dispatch_mask() {
        for (int i = 0; i < 8; ++i) {
            t[i].row = int16_t(i + 1);
            t[i].col = 10;
        }
        msk_def_field(t, 0, 'o', 4, "%s", 's', msk_text(text1, 4));
        msk_def_field(t, 1, 'a', 10, "%s", 'S', msk_text(text1, 10));
        msk_def_field(t, 2, 'b', 1, "%1c", 'B', msk_flag(&flag));
        msk_def_field(t, 3, '*', 12, "", 2005);
        msk_def_field(t, 4, 'a', 6, "%-s", '?', msk_item("Item"));
        msk_def_field(t, 5, 'b', 10, "%s", 'S', msk_text(text5, 10));
        msk_def_field(t, 6, 'b', 5, "%s", 'm', msk_choice(&choice, two, 2));
        msk_def_field(t, 7, '?', 10, "%s", 's', msk_text(text7, 10));
    }
};

}  // namespace

class msk_dispatch_test : public msk_test {
protected:
    void SetUp() override {
        msk_test::SetUp();
        ASSERT_EQ(win_open_ex(win_id_mask, "", 0x17, 0, 0x17, 0x17, 1, 1, 25, 80, 0), 0);
    }
};

TEST_F(msk_dispatch_test, command_by_field_kind_and_type) {
    using namespace key;
    constexpr int16_t none = 0;
    struct c {
        const char* what;
        msk_rules rules;
        int16_t index, command, key;
        const char* keys;  // script for an editor that opens
        int16_t ret, result, after, dir, pushed;
        int flag;  // the 'B' field's value after, -1 not checked
    } cases[] = {
        // moves
        {"Home", msk_rules::forms, 3, cmd::home, 0, "", 0, 0, 0, 1, none, -1},
        {"End", msk_rules::forms, 3, cmd::end, 0, "", 0, 0, 7, -1, none, -1},
        {"Left", msk_rules::forms, 3, cmd::left, 0, "", 0, 0, 2, -1, none, -1},
        {"Up", msk_rules::forms, 3, cmd::up, 0, "", 0, 0, 2, -1, none, -1},
        {"Backspace", msk_rules::forms, 3, cmd::backspace, 0, "", 0, 0, 2, -1, none, -1},
        {"Right", msk_rules::forms, 3, cmd::right, 0, "", 0, 0, 4, 1, none, -1},
        {"Down", msk_rules::forms, 3, cmd::down, 0, "", 0, 0, 4, 1, none, -1},
        {"a blank moves on", msk_rules::forms, 5, cmd::character, space, "", 0, 0, 6, 1, none, -1},
        {"Ins does nothing", msk_rules::forms, 3, cmd::insert, 0, "", 0, 0, 3, 9, none, -1},
        {"Tab does nothing", msk_rules::forms, 3, cmd::tab, 0, "", 0, 0, 3, 9, none, -1},
        // leaving
        {"Esc", msk_rules::forms, 5, cmd::esc, esc, "", 1, 2000, 5, 9, none, -1},
        {"pointer cancel", msk_rules::forms, 5, cmd::pointer_cancel, 0, "", 1, 2000, 5, 9, none,
         -1},
        // buttons and list items
        {"Enter on a button", msk_rules::forms, 3, cmd::enter, enter, "", 1, 2005, 3, 9, none, -1},
        {"pointer enter on a button", msk_rules::forms, 3, cmd::pointer_enter, 0, "", 1, 2005, 3, 9,
         none, -1},
        {"a character on a button is dropped", msk_rules::forms, 3, cmd::character, 'x', "", 0, 0,
         3, 9, none, -1},
        {"Enter on a list item", msk_rules::forms, 4, cmd::enter, enter, "", 1, 63, 4, 9, none, -1},
        {"a character on a list item is dropped", msk_rules::forms, 4, cmd::character, 'x', "", 0,
         0, 4, 9, none, -1},
        // action fields
        {"Enter on an action field", msk_rules::forms, 1, cmd::enter, enter, "", 1, -1, 1, 9,
         cmd::enter_key, -1},
        {"pointer enter on an action field", msk_rules::forms, 1, cmd::pointer_enter, 0, "", 1, -1,
         1, 9, cmd::enter_key, -1},
        {"a character on an action field", msk_rules::forms, 1, cmd::character, 'x', "", 1, -1, 1,
         9, 'x', -1},
        // editable fields
        {"Enter toggles a yes/no field and stays", msk_rules::forms, 2, cmd::enter, enter, "", 0, 0,
         2, 9, none, 1},
        {"pointer enter toggles too", msk_rules::forms, 2, cmd::pointer_enter, 0, "", 0, 0, 2, 9,
         none, 1},
        {"a letter edits a yes/no field", msk_rules::forms, 2, cmd::character, 'j', "Enter", 0, 0,
         3, 1, none, 1},
        {"Enter edits a text field, then the next", msk_rules::forms, 5, cmd::enter, enter,
         "NEW Enter", 0, 0, 6, 1, none, -1},
        {"Enter steps a two-choice field and stays", msk_rules::forms, 6, cmd::enter, enter, "", 0,
         0, 6, 9, none, -1},
        // the colour tool's rules
        {"colset: Enter on a list item", msk_rules::colset, 4, cmd::enter, enter, "", 1, -1, 4, 9,
         none, -1},
        {"colset: pointer enter on a list item", msk_rules::colset, 4, cmd::pointer_enter, 0, "", 1,
         -1, 4, 9, cmd::enter_key, -1},
        {"colset: a letter on a list item", msk_rules::colset, 4, cmd::character, 'x', "", 1, -1, 4,
         9, 'x', -1},
        {"colset: Enter on an action field", msk_rules::colset, 1, cmd::enter, enter, "", 1, -1, 1,
         9, none, -1},
        {"colset: Enter edits a yes/no field, then the next", msk_rules::colset, 2, cmd::enter,
         enter, "j Enter", 0, 0, 3, 1, none, 1},
        {"colset: pointer enter toggles and stays", msk_rules::colset, 2, cmd::pointer_enter, 0, "",
         0, 0, 2, 9, none, 1},
        {"colset: Enter on a button", msk_rules::colset, 3, cmd::enter, enter, "", 1, 2005, 3, 9,
         none, -1},
        {"colset: kind '?' is edited", msk_rules::colset, 7, cmd::enter, enter, "Z Enter", 0, 0, 8,
         1, none, -1},
        // the key editor's rules: kind '?' is a button too
        {"fkey: kind '?' is a button", msk_rules::fkey, 7, cmd::enter, enter, "", 1, 's', 7, 9,
         none, -1},
        {"fkey: Enter on a list item", msk_rules::fkey, 4, cmd::enter, enter, "", 1, -1, 4, 9, none,
         -1},
        {"fkey: Enter edits a yes/no field, then the next", msk_rules::fkey, 2, cmd::enter, enter,
         "j Enter", 0, 0, 3, 1, none, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        dispatch_mask m;
        msk.rules = k.rules;
        pf_dig.pushed.clear();
        script(k.keys);
        int16_t index = k.index, dir = 9, result = 0;
        EXPECT_EQ(msk_dispatch(m.t, 7, &index, k.command, k.key, &dir, &result), k.ret);
        EXPECT_EQ(result, k.result);
        EXPECT_EQ(index, k.after);
        EXPECT_EQ(dir, k.dir);
        EXPECT_EQ(pf_dig.pushed.empty() ? none : pf_dig.pushed.back(), k.pushed);
        EXPECT_LE(pf_dig.pushed.size(), 1u);
        if (k.flag >= 0) {
            EXPECT_EQ(m.flag, k.flag);
        }
        if (std::strcmp(k.what, "Enter edits a text field, then the next") == 0) {
            EXPECT_STREQ(m.text5, "NEW");
        }
        if (std::strcmp(k.what, "Enter steps a two-choice field and stays") == 0) {
            EXPECT_EQ(m.choice, 1);
        }
    }
}

TEST_F(msk_dispatch_test, normalising_wraps_and_steps_over_output_fields) {
    dispatch_mask m;
    struct c {
        int16_t index, previous, direction, after, changed;
    } cases[] = {
        {8, 7, 1, 1, 1},    // past the last wraps to 0, an output field, then on to 1
        {-1, 0, -1, 7, 1},  // below 0 wraps to the last
        {0, 1, -1, 7, 1},   // stepping back over field 0 wraps
        {3, 3, 1, 3, 0},
    };
    for (const auto& k : cases) {
        int16_t i = k.index;
        EXPECT_EQ(msk_normalize_index(m.t, 7, &i, k.previous, k.direction), k.changed);
        EXPECT_EQ(i, k.after);
    }
    // A table of output fields only: one round, and the index stays inside the table.
    msk_field outs[3];
    for (auto& f : outs) f.kind = 'o';
    for (int16_t start : {-1, 0, 2, 3}) {
        int16_t i = start;
        msk_normalize_index(outs, 2, &i, -1, 1);
        EXPECT_GE(i, 0);
        EXPECT_LE(i, 2);
    }
    // And its loop still ends with Esc.
    script("Esc");
    int16_t cur = 0;
    EXPECT_EQ(msk_run(outs, 2, &cur), 2000);
}

TEST_F(msk_dispatch_test, nearest_field_counts_a_row_as_forty_columns) {
    msk_field t[3];
    t[0].kind = t[1].kind = 'b';
    t[2].kind = 'o';
    struct c {
        const char* what;
        int16_t r0, c0, r1, c1;
        int16_t want;
    } cases[] = {
        // pointer at row 10, column 50
        {"39 on the row beats 40 one row away", 11, 50, 10, 11, 1},
        {"40 against 40: the lower index", 11, 50, 10, 10, 0},
        {"40 against 40, swapped", 10, 10, 11, 50, 0},
        {"an output field never wins", 1, 1, 1, 2, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        t[0].row = k.r0;
        t[0].col = k.c0;
        t[1].row = k.r1;
        t[1].col = k.c1;
        t[2].row = 10;
        t[2].col = 50;
        int16_t i = 9;
        msk_nearest_field(t, 2, 10, 50, &i);
        EXPECT_EQ(i, k.want);
    }
    // A framed window counts from its interior: field (1, 1) is screen cell (6, 6).
    ASSERT_EQ(win_open_ex(win_id_mask, "", 0x17, 1, 0x17, 0x17, 5, 5, 10, 30, 0), 0);
    t[0].row = 1;
    t[0].col = 1;
    t[1].row = 2;
    t[1].col = 1;
    int16_t i = 9;
    msk_nearest_field(t, 1, 7, 6, &i);
    EXPECT_EQ(i, 1);
}

TEST_F(msk_dispatch_test, the_loop_follows_the_pointer_and_ends_on_its_results) {
    msk_field t[2];
    t[0].row = 11;
    t[0].col = 50;
    t[1].row = 10;
    t[1].col = 11;
    msk_def_field(t, 0, '*', 4, "", 2005);
    msk_def_field(t, 1, '*', 4, "", 2019);
    // The first key does nothing; the pointer then moves next to field 1, and Enter presses it.
    script("F1 move 10 50 Enter");
    int16_t cur = 0;
    EXPECT_EQ(msk_run(t, 1, &cur), 2019);
    EXPECT_EQ(cur, 1);
    // A press on a cell: the move arrives first, then the press (the pointer's enter).
    script("F1 move 11 52 press release");
    cur = 1;
    EXPECT_EQ(msk_run(t, 1, &cur), 2005);
    EXPECT_EQ(cur, 0);
    // Shift-F1 without a help topic changes nothing.
    script("S-F1 Enter");
    cur = 1;
    EXPECT_EQ(msk_run(t, 1, &cur), 2019);
}

// A small mask for the pointer: two yes/no fields, a wide button and a narrow one that begins
// just after it.
struct pointer_mask {
    msk_field t[4];
    uint8_t flags[2] = {0, 0};
    pointer_mask() {
        const int16_t at[4][2] = {{5, 10}, {6, 10}, {8, 10}, {8, 32}};
        for (int i = 0; i < 4; ++i) {
            t[i].row = at[i][0];
            t[i].col = at[i][1];
        }
        msk_def_field(t, 0, 'b', 1, "%1c", 'B', msk_flag(&flags[0]));
        msk_def_field(t, 1, 'b', 1, "%1c", 'B', msk_flag(&flags[1]));
        msk_def_field(t, 2, '*', 20, "", 2005);
        msk_def_field(t, 3, '*', 4, "", 2019);
    }
};

TEST_F(msk_dispatch_test, a_press_counts_once_and_acts_on_the_field_it_lands_on) {
    const struct {
        const char* what;
        const char* keys;
        int16_t start, result, current;
        uint8_t flag0, flag1;
    } cases[] = {
        {"a press held over many readings toggles once", "move 5 10 press hold 30 release Esc", 0,
         2000, 0, 1, 0},
        {"two presses toggle twice", "move 5 10 press hold 3 release press release Esc", 0, 2000, 0,
         0, 0},
        {"the highlight moved off by the keyboard: the press acts where it lands",
         "move 5 10 Down Down press hold 5 release Esc", 0, 2000, 0, 1, 0},
        {"a cell inside a wide field, nearer where another begins", "move 8 29 press release", 0,
         2005, 2, 0, 0},
        {"a press off every field takes the nearest one", "move 9 33 press release", 0, 2019, 3, 0,
         0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        pointer_mask m;
        script(k.keys);
        int16_t cur = k.start;
        EXPECT_EQ(msk_run(m.t, 3, &cur), k.result);
        EXPECT_EQ(cur, k.current);
        EXPECT_EQ(m.flags[0], k.flag0);
        EXPECT_EQ(m.flags[1], k.flag1);
        dig_poll();  // the release that a returning loop left unread
    }
}

TEST_F(msk_dispatch_test, a_press_still_held_when_the_loop_comes_back_is_no_new_press) {
    // The program acts on the button and runs the mask again while the hand still holds it.
    pointer_mask m;
    script("move 8 12 press hold 20 release Esc");
    int16_t cur = 0;
    EXPECT_EQ(msk_run(m.t, 3, &cur), 2005);
    EXPECT_EQ(msk_run(m.t, 3, &cur), 2000);
    // A press that a loop started, held on a field the mask comes back to with the keyboard
    // current elsewhere, is not taken for that field either.
    script("move 5 10 press hold 20 release Esc");
    cur = 2;
    dig_poll();
    dig_poll();  // the press, taken by someone else
    EXPECT_EQ(msk_run(m.t, 3, &cur), 2000);
    EXPECT_EQ(m.flags[0], 0);
}

namespace {

// The character on a screen cell each time the loop asks whether a key is waiting, that is
// while the pointer mark stands.
struct mark_spy {
    int row = 24, col = 1;
    std::vector<uint8_t> seen;
};
int16_t mark_spy_entry(void* self, drv_call& c) {
    auto* s = static_cast<mark_spy*>(self);
    if (c.fn == dg_fn::key_ready) s->seen.push_back(pf_alpha_cell(s->row, s->col).ch);
    return pf_dig_entry(nullptr, c);
}

}  // namespace

TEST_F(msk_dispatch_test, the_pointer_mark_shows_only_once_the_pointer_was_on_the_screen) {
    mark_spy spy;
    drv.slots[drv_dg].call = {mark_spy_entry, &spy};
    pointer_mask m;
    ad_write_str(24, 1, 0x07, "x");
    script("Esc");
    int16_t cur = 0;
    EXPECT_EQ(msk_run(m.t, 3, &cur), 2000);
    ASSERT_FALSE(spy.seen.empty());
    for (uint8_t ch : spy.seen) EXPECT_EQ(ch, 'x');
    // Once it has moved, the mark stands on its cell, and the cell is given back afterwards.
    spy = {3, 4, {}};
    ad_write_str(3, 4, 0x07, "y");
    script("move 3 4 hold 2 Esc");
    EXPECT_EQ(msk_run(m.t, 3, &cur), 2000);
    EXPECT_NE(std::find(spy.seen.begin(), spy.seen.end(), 1), spy.seen.end());
    EXPECT_EQ(pf_alpha_cell(3, 4).ch, 'y');
}

namespace {

// A digitizer whose key-ready answers are scripted, so that a key can arrive between the
// loop's own check and the pointer poll.
struct race_dg {
    std::deque<int16_t> ready;  // answers of key-ready, then: keys waiting
    std::deque<int16_t> keys;
    int16_t params[8] = {0, 1, 2, 0, 0, 0, 7900, 2300};
};
int16_t race_entry(void* self, drv_call& c) {
    auto* d = static_cast<race_dg*>(self);
    switch (c.fn) {
    case dg_fn::get_param: return c.w[0] >= 0 && c.w[0] < 8 ? d->params[c.w[0]] : int16_t(0);
    case dg_fn::get_key: {
        if (d->keys.empty()) return key::esc;
        int16_t k = d->keys.front();
        d->keys.pop_front();
        return k;
    }
    case dg_fn::key_ready:
        if (!d->ready.empty()) {
            int16_t r = d->ready.front();
            d->ready.pop_front();
            return r;
        }
        return d->keys.empty() ? int16_t(0) : d->keys.front();
    default: return 0;
    }
}

}  // namespace

TEST_F(msk_dispatch_test, under_keyboard_emulation_esc_cancels_whatever_the_pointer_mode) {
    race_dg d;
    d.params[5] = 0;      // pointer mode off
    d.ready = {0, 0};     // the start's poll and the loop's own check see nothing
    d.keys = {key::esc};  // then Esc reaches the pointer poll of the emulation
    drv.slots[drv_dg].call = {race_entry, &d};
    dig.emulation = 1;
    dispatch_mask m;
    int16_t cur = 5;
    EXPECT_EQ(msk_run(m.t, 7, &cur), 2000);
    EXPECT_EQ(cur, 5);
}

TEST_F(msk_dispatch_test, under_keyboard_emulation_the_first_key_is_never_taken_by_the_start) {
    // Under emulation a pointer poll reads a key: the loop's start must not poll, or the Esc
    // typed first would be lost and the letter after it taken for the answer.
    script("Esc y");
    dig.emulation = 1;
    msk.rules = msk_rules::colset;
    dispatch_mask m;
    int16_t cur = 4;
    EXPECT_EQ(msk_run(m.t, 7, &cur), 2000);
    EXPECT_EQ(pf_dig.script_pos, 1u);
    EXPECT_TRUE(pf_dig.pushed.empty());
}
