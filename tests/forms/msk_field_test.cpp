// Field display and editing: the editor by type with its checks, display texts and their
// bounds, stepping through choices, the popup list and where it opens.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "tests/forms/msk_fixture.h"

// Drives mask fields one at a time against a simulated screen and keyboard. Each case binds a
// local variable to a field through msk_def_field, lets script() queue keys or pointer events,
// calls the editor, the chooser or the formatter, and then reads back the variable, the return
// value and the screen. The fixture opens a full-screen mask window first, so a window count of 1
// after a choice means that the popup is gone. The window stack, the colour sets and the pushed
// keys are shared state, so a case must close what it opened before the next one starts.
class msk_field_test : public msk_test {
protected:
    void SetUp() override {
        msk_test::SetUp();
        ASSERT_EQ(win_open_ex(win_id_mask, "", 0x17, 0, 0x17, 0x17, 1, 1, 25, 80, 0), 0);
    }
};

// The return value is 0 when a value was accepted and 1 when the edit was abandoned. A refused
// value does not end the edit: the field stays open, which is why those cases need an Esc after
// their Enter to get out. With limits 10 and 1, for example, 11 is refused, Esc returns 1 and the
// variable still holds 7.
TEST_F(msk_field_test, edit_field_by_type) {
    // The starting values differ from what the accepting cases store, so an untouched variable
    // shows up in the comparison. The yes/no field of type 'y' keeps the letters 'y' and 'n',
    // while 'B' and 'b' keep 0 and 1.
    struct values {
        int16_t i = 7;
        double r = 3;
        char s[20] = "ABC";
        uint8_t flag = 0;
        uint8_t yn = 'n';
        char c = 'X';
    };
    struct c {
        const char* what;
        char type;
        const char* keys;
        bool push_enter;  // the loop's Enter (2018) waits in the input
        int16_t ret;
        std::string after;  // the value as text afterwards
    } cases[] = {
        {"int in a range given backwards", 'i', "5 Enter", false, 0, "5"},
        {"int above the range refused, old value kept", 'i', "11 Enter Esc", false, 1, "7"},
        {"int past int16 refused, never wrapped", 'i', "70000 Enter Esc", false, 1, "7"},
        {"int in hex", 'i', "0xA Enter", false, 0, "10"},
        {"int in octal", 'i', "010 Enter", false, 0, "8"},
        {"empty int refused", 'i', "Del Enter Esc", false, 1, "7"},
        {"real 1e3 above 500 refused", 'r', "1e3 Enter Esc", false, 1, "3"},
        {"real accepted", 'r', "2.5 Enter", false, 0, "2.5"},
        {"real nan refused", 'r', "nan Enter Esc", false, 1, "3"},
        {"empty text stored", 'S', "Del Del Del Enter", false, 0, ""},
        {"text typed in upper case", 'S', "abc Enter", false, 0, "ABC"},
        {"text of a lower-case field", 's', "abc Enter", false, 0, "abc"},
        {"Esc abandons", 'S', "xyz Esc", false, 1, "ABC"},
        {"Enter toggles a yes/no field without the editor", 'B', "", true, 0, "1"},
        {"the yes letter typed in upper case", 'B', "J Enter", false, 0, "1"},
        {"no answer letter: edited again", 'B', "x Enter Esc", false, 1, "0"},
        {"own letters of a 'b' field, any case", 'b', "a Enter", false, 0, "1"},
        {"Enter toggles a 'y' field", 'y', "", true, 0, "y"},
        {"'y' answered yes", 'y', "j Enter", false, 0, "y"},
        {"a character outside the allowed ones", 'C', "q Enter Esc", false, 1, "X"},
        {"an allowed character, upper-cased", 'C', "y Enter", false, 0, "Y"},
        {"a type this build does not carry", 'd', "Enter", false, 1, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new set of values for each case: the refused cases compare with these defaults, so
        // nothing stored by an earlier case may remain.
        values v;
        msk_field t[1];
        // The position can be set before msk_def_field because that call leaves row and column
        // alone.
        t[0].row = 3;
        t[0].col = 5;
        switch (k.type) {
        // The limits are passed high first on purpose: 5 must still count as lying between 10 and
        // 1.
        case 'i': msk_def_field(t, 0, 'b', 6, "%d", 'i', msk_int(&v.i, 10, 1)); break;
        case 'r': msk_def_field(t, 0, 'b', 8, "%8.2f", 'r', msk_real(&v.r, 0, 500)); break;
        case 'S':
        case 's': msk_def_field(t, 0, 'b', 10, "%s", int16_t(k.type), msk_text(v.s, 12)); break;
        case 'B': msk_def_field(t, 0, 'b', 1, "%1c", 'B', msk_flag(&v.flag)); break;
        // The two letters are the field's own yes and no answers: A stores 1, and the typed
        // lower-case a matches it too.
        case 'b': msk_def_field(t, 0, 'b', 1, "%1c", 'b', msk_letters(&v.flag, 'A', 'Z')); break;
        case 'y': msk_def_field(t, 0, 'b', 1, "%1c", 'y', msk_flag(&v.yn)); break;
        case 'C': msk_def_field(t, 0, 'b', 1, "%c", 'C', msk_char(&v.c, "XYZ")); break;
        default: msk_def_field(t, 0, 'b', 4, "%s", int16_t(k.type), msk_text(v.s, 4)); break;
        }
        script(k.keys);
        // Clearing has to come before the push below, or the waiting Enter of this case would be
        // thrown away as well. A key left over from an earlier case would toggle a yes/no field
        // that should open the editor.
        pf_dig.pushed.clear();
        if (k.push_enter) dg_push_key(cmd::enter_key);
        ui_screen.masks_modified = 0;
        EXPECT_EQ(msk_edit_field(t, 0), k.ret);
        std::string got;
        switch (k.type) {
        case 'i': got = std::to_string(v.i); break;
        case 'r': {
            char b[40];
            // %g drops the trailing zeros, so the unchanged 3.0 compares as "3" and the accepted
            // value as "2.5".
            std::snprintf(b, sizeof b, "%g", v.r);
            got = b;
            break;
        }
        case 'S':
        case 's': got = v.s; break;
        case 'B':
        case 'b': got = std::to_string(v.flag); break;
        case 'y': got = std::string(1, char(v.yn)); break;
        case 'C': got = std::string(1, v.c); break;
        default: got = ""; break;
        }
        EXPECT_EQ(got, k.after);
        if (k.push_enter) {
            // A toggle goes past the text editor but must still mark the masks as modified. The
            // flag was set to 0 just before the call, so the 1 comes from this edit.
            EXPECT_EQ(ui_screen.masks_modified, 1);
        }
    }
}

// The last argument of msk_format_value picks the form: 1 gives the text as displayed, bounded by
// the field's width or range, and 0 gives the longer text without that bound. Both forms must fit
// a buffer of msk_text_size including its NUL.
TEST_F(msk_field_test, display_texts_are_bounded_and_stay_in_their_room) {
    char text[20] = "ABCDEFGHIJKLMN";
    double big = 5e9, huge = 1e300, half = 2.5, hundred = 100;
    int16_t count = 450;
    uint8_t bad = 7;
    const char* const three[3] = {"a", "b", "c"};
    msk_field t[6];
    msk_def_field(t, 0, 'o', 10, "%s", 'S', msk_text(text, 14));
    // The declared width of 6 is smaller than the 8 columns of the format. The value 5e9 is
    // brought down to the upper limit, and 999999.9 then fills exactly those 8 columns.
    msk_def_field(t, 1, 'o', 6, "%8.1f", 'r', msk_real(&big, 0, 999999.9));
    msk_def_field(t, 2, 'o', 3, "%3d", 'i', msk_int(&count, 0, 300));
    msk_def_field(t, 3, 'b', 11, "%11s", 'm', msk_choice(&bad, three, 3));
    msk_def_field(t, 4, 'b', 10, "%10.2f", 'r', msk_real(&huge, 0, 1e308));
    char out[msk_text_size];
    msk_format_value(t, 0, out, 1);
    EXPECT_STREQ(out, "ABCDEFGHIJ");  // a text is cut at its width
    msk_format_value(t, 0, out, 0);
    EXPECT_STREQ(out, "ABCDEFGHIJKLMN");
    msk_format_value(t, 1, out, 1);
    EXPECT_STREQ(out, "999999.9");  // shown inside its range: its room
    msk_format_value(t, 2, out, 1);
    EXPECT_STREQ(out, "300");
    msk_format_value(t, 3, out, 1);
    EXPECT_STREQ(out, "           ");  // a choice outside the list: empty
    msk_format_value(t, 4, out, 0);
    // The full number would have 301 digits, a point and 12 decimals, 314 characters in all, so
    // only the cut keeps it inside the buffer.
    EXPECT_EQ(std::strlen(out), size_t(msk_text_size - 1));  // %-1.12lf of 1e300, cut
    msk_format_value(t, 4, out, 1);
    EXPECT_EQ(std::strlen(out), size_t(msk_text_size - 1));
    msk_def_field(t, 5, 'b', 10, "%5.1f", 'r', msk_real(&half, 0, 500));
    msk_format_value(t, 5, out, 0);
    // Zeros behind the decimal point are dropped, and the point too when nothing follows it. The
    // next check makes sure that the zeros of 100 itself survive.
    EXPECT_STREQ(out, "2.5");
    // The field holds a pointer to the variable, so pointing it elsewhere is enough; format and
    // limits stay as defined.
    t[5].value = &hundred;
    msk_format_value(t, 5, out, 0);
    EXPECT_STREQ(out, "100");

    // Drawn at column 75, a long value ends at the window's edge and never wraps.
    t[4].row = 3;
    t[4].col = 75;
    msk_draw_field(t, 4, 0x1E);
    // Columns 75 to 80 leave room for six characters, so the first six digits of 1e300 appear
    // although the field is 10 wide.
    EXPECT_EQ(row(3).substr(74), "100000");
    EXPECT_EQ(row(4), std::string(80, ' '));
    // Trimming before formatting: leading blanks with '-', trailing blanks without.
    msk_format_text("%-6s|", "  ab  ", out);
    EXPECT_STREQ(out, "ab    |");
    msk_format_text("%6s|", "  ab  ", out);
    // Only the trailing blanks go, so "  ab" is what gets padded to six columns: two blanks of
    // padding and two of its own.
    EXPECT_STREQ(out, "    ab|");
}

// With two choices the value steps in place; with five a popup opens. A start value outside the
// list is corrected even when Esc is pressed: 9 of five choices becomes 4, the last index, while
// the result is still 1. In the pointer case the popup's top is row 2, its first item stands on
// row 3, and row 6 is therefore item 3.
TEST_F(msk_field_test, choices_step_in_place_or_open_a_popup) {
    const char* const two[2] = {"off", "on"};
    const char* const five[5] = {"zero", "one", "two", "three", "four"};
    uint8_t v = 0;
    msk_field t[1];
    t[0].row = 5;
    t[0].col = 10;
    struct c {
        const char* what;
        int n;
        uint8_t start;
        const char* keys;
        bool push_enter;
        int16_t ret;
        uint8_t after;
    } cases[] = {
        // Keys typed after the field is reached follow a pointer event, so that they are
        // not waiting when the choice starts (a waiting key other than Enter is dropped).
        {"two: Enter steps and accepts", 2, 0, "", true, 0, 1},
        {"two: Esc while stepping keeps the value", 2, 0, "move 1 1 Space Esc", false, 1, 0},
        {"two: a typed character is lost", 2, 1, "x Enter", false, 1, 1},
        {"two: Space then Enter", 2, 0, "move 1 1 Space Enter", false, 0, 1},
        {"five: Esc in the popup keeps the value", 5, 2, "move 1 1 Esc", false, 1, 2},
        {"five: Down and Enter choose the next", 5, 2, "move 1 1 Down Enter", false, 0, 3},
        {"five: a value past the list starts on the last", 5, 9, "move 1 1 Esc", false, 1, 4},
        {"five: the pointer picks an item", 5, 0, "move 6 12 move 6 13 press", false, 0, 3},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        v = k.start;
        msk_def_field(t, 0, 'b', 6, "%-6s", 'm',
                      msk_choice(&v, k.n == 2 ? two : five, int16_t(k.n)));
        script(k.keys);
        pf_dig.pushed.clear();
        if (k.push_enter) dg_push_key(cmd::enter_key);
        EXPECT_EQ(msk_choose(t, 0), k.ret);
        EXPECT_EQ(v, k.after);
        EXPECT_EQ(win.count, 1);  // the popup is closed again
        // Opening the popup pushes a colour set, so the depth must be back at 0 however the choice
        // ended.
        EXPECT_EQ(cnf.set_depth, 0);
    }
}

// The box is centred on the field's row and then pushed back onto the screen. Five choices need 5
// + 2 = 7 rows: at row 12 the top is 12 - 3 = 9, and at row 25 it becomes 18, so that the box ends
// on row 24. At column 75 a width of 14 moves the left edge to 67, ending on column 80. A single
// column holds 22 items; 23 are split into two columns of 12 rows.
TEST_F(msk_field_test, popup_geometry_at_the_screen_edges) {
    msk_field t[1];
    struct c {
        int choices, row, col;
        msk_popup_box want;
    } cases[] = {
        {5, 1, 75, {1, 67, 7, 14, 5}},  // one column of 7 rows, kept inside the right edge
        {5, 25, 1, {18, 1, 7, 14, 5}},  // moved up off the bottom
        {5, 12, 30, {9, 30, 7, 14, 5}},
        {22, 12, 40, {1, 40, 24, 14, 22}},  // 22 still take one column
        {22, 25, 70, {1, 67, 24, 14, 22}},
        {23, 25, 79, {11, 54, 14, 27, 12}},  // 23 take two columns
        {23, 1, 1, {1, 1, 14, 27, 12}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.choices) + " at " + std::to_string(k.row) + "," +
                     std::to_string(k.col));
        t[0].row = int16_t(k.row);
        t[0].col = int16_t(k.col);
        // The last argument is the highest index, not the number of choices, hence the minus one.
        msk_popup_box b = msk_popup_geometry(t, 0, 10, int16_t(k.choices - 1));
        EXPECT_EQ(b.top, k.want.top);
        EXPECT_EQ(b.left, k.want.left);
        EXPECT_EQ(b.height, k.want.height);
        EXPECT_EQ(b.width, k.want.width);
        EXPECT_EQ(b.rows_per_column, k.want.rows_per_column);
        int16_t rows = 0;
        // The window really opened must agree with the computed box; queries 6 and 7 return its
        // top row and left column.
        ASSERT_EQ(msk_place_popup(t, 0, 10, &rows, int16_t(k.choices - 1)), 0);
        EXPECT_EQ(win_query(6), k.want.top);
        EXPECT_EQ(win_query(7), k.want.left);
        msk_close(0);
    }
}

TEST_F(msk_field_test, the_popup_takes_the_next_colour_set_and_at_most_a_hundred_items) {
    cnf.colours.mask_set[1][0] = 0x2F;
    cnf.colours.mask_set[2][0] = 0x4E;
    msk_field t[1];
    t[0].row = 5;
    t[0].col = 5;
    int16_t rows = 0;
    // Starting on set 1 makes the popup take set 2, whose first colour is 0x4E. The second popup
    // has no higher set to move to and stays on 2.
    cnf.set_current = 1;
    ASSERT_EQ(msk_place_popup(t, 0, 4, &rows, 4), 0);
    EXPECT_EQ(win_query(4), 0x4E);
    ASSERT_EQ(msk_place_popup(t, 0, 4, &rows, 4), 0);  // a popup on a popup: no fourth set
    EXPECT_EQ(cnf.set_current, 2);
    EXPECT_EQ(win_query(4), 0x4E);
    msk_close(0);
    msk_close(0);
    // Two closes undo two pushes, although the second push did not change the set.
    EXPECT_EQ(cnf.set_current, 1);
    cnf.set_current = 0;

    // 120 choices: the popup shows the first 100, and End reaches the 100th.
    std::vector<std::string> names;
    for (int i = 0; i < 120; ++i) names.push_back("c" + std::to_string(i));
    std::vector<const char*> ptrs;
    // The pointers are collected in a second pass, after the list is complete: growing the vector
    // moves its strings, which can leave earlier c_str() pointers dangling.
    for (auto& n : names) ptrs.push_back(n.c_str());
    uint8_t v = 0;
    msk_def_field(t, 0, 'b', 4, "%-4s", 'm', msk_choice(&v, ptrs.data(), 120));
    script("move 1 1 End Enter");  // keys typed once the popup is up
    EXPECT_EQ(msk_choose(t, 0), 0);
    // A uint8_t could hold 119, so the 99 comes from the popup's limit of 100 items and not from
    // the variable's type.
    EXPECT_EQ(v, 99);
}

// Under these rules the result is 0 for Esc as well, so a caller can't tell from it whether a
// choice was made; only the value shows it. Starting from 2, "Down x" gives 3 because the typed
// character accepts the highlighted item.
TEST_F(msk_field_test, the_key_editors_choice_popup) {
    const char* const five[5] = {"zero", "one", "two", "three", "four"};
    msk.rules = msk_rules::fkey;
    msk_field t[1];
    t[0].row = 5;
    t[0].col = 10;
    struct c {
        const char* what;
        const char* keys;
        uint8_t after;
    } cases[] = {
        {"Esc keeps the value and reports 0", "Esc", 2},
        {"a typed character takes the highlighted item", "Down x", 3},
        {"Enter takes the highlighted item", "Up Enter", 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        uint8_t v = 2;
        msk_def_field(t, 0, 'b', 6, "%-6s", 'm', msk_choice(&v, five, 5));
        script(k.keys);  // waiting keys are not looked at before the popup opens
        EXPECT_EQ(msk_choose(t, 0), 0);
        EXPECT_EQ(v, k.after);
        EXPECT_EQ(win.count, 1);
    }
}
