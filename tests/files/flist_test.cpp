// The file list on the memory screen: geometry and positions in both views, the commands at
// the edges of the list, scroll buttons, jumps by initial, pointer picking, and the input
// loop between list and mask fields driven by scripted keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "drivers/keys.h"
#include "files/flist.h"
#include "platform/key_codes.h"
#include "tests/files/files_fixture.h"

namespace {

// Drives the list routines over a fixture-owned buffer, mostly without scanning a drive: SetUp
// links state, record and buffer, fill invents entries, run sends commands, and a test then
// compares fl.first and fl.current or reads the screen back. A current of 0 or more is an entry
// index, while -1 to -7 stand for the scroll buttons. After a direct change of long_view
// flist_layout must run, because the moves depend on the visible count it computes; cmd::insert
// switches the view and the layout together. The last two tests write real files and let
// flist_reread scan them into the same buffer.
class flist_test : public files_test {
protected:
    // Sized to dir_list_max because flist_reread scans into it through fl.entries. It must not be
    // resized after SetUp, or that pointer would dangle.
    std::vector<dir_entry> list = std::vector<dir_entry>(dir_list_max);
    std::string directory = "T:\\";
    fsel_record rec;
    flist_state fl;

    // The state and the record hold plain pointers to the members above, so these must outlive
    // every call. The layout comes last and starts from the short view, which the tests expect
    // unless they set long_view.
    void SetUp() override {
        files_test::SetUp();
        rec.directory = &directory;
        rec.pattern = "*.*";
        // With 16 a scan lists directories besides files; with 0 it would list files only, and
        // ZDIR would be missing from the re-read test.
        rec.search_attr = 16;
        fl.entries = list.data();
        fl.rec = &rec;
        flist_layout(fl);
    }
    // n files named N000 .. in name order, sizes rising.
    void fill(int16_t n) {
        for (int16_t i = 0; i < n; ++i) {
            dir_entry& e = list[size_t(i)];
            // Starts from a blank entry so that no mark or date from earlier contents survives.
            e = dir_entry{};
            // Padding to three digits keeps index order and name order the same, so N013 on the
            // screen is entry 13.
            std::snprintf(e.name, sizeof e.name, "N%03d", i);
            std::snprintf(e.ext, sizeof e.ext, "PIC");
            e.attribute = dos_attr_archive;
            e.size = i * 100;
        }
        rec.count = n;
    }
    // Sends the commands in order without a mask field or callback, so it suits moves and view
    // switches, not cmd::enter. The 0 is the typed character, which matters only with
    // cmd::character.
    void run(std::initializer_list<int16_t> commands) {
        for (int16_t c : commands) flist_command(nullptr, fl, c, 0, nullptr);
    }
};

TEST_F(flist_test, layout_of_both_views) {
    EXPECT_EQ(fl.columns, 3);
    EXPECT_EQ(fl.col_width, 20);
    EXPECT_EQ(fl.margin, 4);
    // 3 columns of 13 rows, screen rows 2 to 14; the long view below has the same rows in one
    // column.
    EXPECT_EQ(fl.visible, 39);
    fl.long_view = 1;
    flist_layout(fl);
    EXPECT_EQ(fl.columns, 1);
    EXPECT_EQ(fl.col_width, 68);
    EXPECT_EQ(fl.margin, 0);
    EXPECT_EQ(fl.visible, 13);
    const int16_t rows[] = {2, 4, 6, 8, 10, 12, 14};
    // Buttons count down from -1, so -b - 1 turns them into table indexes: -1 gives 0 and -7 gives
    // 6.
    for (int16_t b = -1; b >= -7; --b) EXPECT_EQ(flist_button_row(fl, b), rows[-b - 1]);
    const int16_t commands[] = {cmd::text_start, cmd::page_up,   cmd::up,      cmd::insert,
                                cmd::down,       cmd::page_down, cmd::text_end};
    for (int16_t b = -1; b >= -7; --b) EXPECT_EQ(flist_button_command(b), commands[-b - 1]);
    // 0 is an entry, not a button, and for an entry the command is Enter.
    EXPECT_EQ(flist_button_command(0), cmd::enter);
}

// Entries run down a column before going on to the next, so neighbours across a row are 13 apart:
// row 2 shows 0, 13 and 26.
TEST_F(flist_test, short_view_positions_and_last_page) {
    fill(50);
    flist_draw(fl);
    EXPECT_EQ(row_text(2, 10, 14), " N000    .PIC ");
    EXPECT_EQ(row_text(14, 10, 14), " N012    .PIC ");
    EXPECT_EQ(row_text(2, 30, 14), " N013    .PIC ");
    EXPECT_EQ(row_text(2, 50, 14), " N026    .PIC ");
    EXPECT_EQ(row_text(14, 50, 14), " N038    .PIC ");
    // The last page is a full one where the count allows it: 50 - 39 = 11 becomes the first
    // visible entry.
    run({cmd::text_end});
    EXPECT_EQ(fl.first, 11);
    EXPECT_EQ(fl.current, 11);  // the first entry of the last page
    EXPECT_EQ(row_text(2, 10, 14), " N011    .PIC ");
    EXPECT_EQ(row_text(14, 50, 14), " N049    .PIC ");
}

TEST_F(flist_test, commands_at_the_edges) {
    struct c {
        const char* what;
        int16_t count;
        std::vector<int16_t> commands;
        int16_t first, current;
    };
    // Worked positions: with 20 entries, window_bottom gives 19, eight ups give 11, and right
    // would need 11 + 13 = 24, which does not exist, so 11 stays. Seven downs give 7; end tries
    // 33, then 20, and settles on 7. Home goes from 14 back two steps of thought to its own row in
    // the first column, 14 - 13 = 1. With 100 entries the pages start at 0, 39, then 61 (100 - 39,
    // not 78), and one page up gives 61 - 39 = 22.
    const c cases[] = {
        {"short list: last page is the first", 10, {cmd::text_end}, 0, 0},
        {"and back", 10, {cmd::text_end, cmd::text_start}, 0, 0},
        {"up on the first entry does nothing", 10, {cmd::up}, 0, 0},
        {"down on the last entry does nothing", 10, {cmd::window_bottom, cmd::down}, 0, 9},
        {"left in the first column", 50, {cmd::left}, 0, 0},
        {"right, then right again", 50, {cmd::right, cmd::right}, 0, 26},
        {"right in the last column", 50, {cmd::right, cmd::right, cmd::right}, 0, 26},
        {"right onto no entry",
         20,
         {cmd::window_bottom, cmd::up, cmd::up, cmd::up, cmd::up, cmd::up, cmd::up, cmd::up,
          cmd::up, cmd::right},
         0,
         11},
        {"end moves left to an entry",
         20,
         {cmd::down, cmd::down, cmd::down, cmd::down, cmd::down, cmd::down, cmd::down, cmd::end},
         0,
         20 - 13},
        {"home", 50, {cmd::right, cmd::down, cmd::home}, 0, 1},
        {"down at the last visible scrolls", 50, {cmd::window_bottom, cmd::down}, 1, 39},
        {"up at the first visible scrolls back",
         50,
         {cmd::window_bottom, cmd::down, cmd::window_top, cmd::up},
         0,
         0},
        {"page down and up", 100, {cmd::page_down, cmd::page_down, cmd::page_up}, 22, 22},
        {"page down stops at the last page", 50, {cmd::page_down, cmd::page_down}, 11, 11},
        {"empty list: nothing moves",
         0,
         {cmd::down, cmd::up, cmd::text_end, cmd::window_bottom, cmd::page_down},
         0,
         0},
        {"view switch makes the first visible current",
         50,
         {cmd::down, cmd::down, cmd::insert},
         0,
         0},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh state drops the view and position left by the previous case, and also the two
        // pointers, which is why they are set again before the layout.
        fl = flist_state{};
        fl.entries = list.data();
        fl.rec = &rec;
        flist_layout(fl);
        fill(k.count);
        for (int16_t command : k.commands) flist_command(nullptr, fl, command, 0, nullptr);
        EXPECT_EQ(fl.first, k.first);
        EXPECT_EQ(fl.current, k.current);
    }
}

// Long view paged to its end, then the short view: the first entry lies past the short view's
// last page, and a page on must not move the list back up.
TEST_F(flist_test, page_down_after_a_view_switch_never_moves_up) {
    fill(50);
    fl.long_view = 1;
    flist_layout(fl);
    // 13 rows a page: 0, 13, 26. The long view's own last page would start at 50 - 13 = 37.
    run({cmd::page_down, cmd::page_down});
    EXPECT_EQ(fl.first, 26);
    // The switch keeps first at 26, although the short view's last page starts at 50 - 39 = 11.
    run({cmd::insert});
    EXPECT_EQ(fl.visible, 39);
    // Simply limiting first to 11 would scroll backwards here, so a page down has to leave 26
    // alone.
    run({cmd::page_down});
    EXPECT_EQ(fl.first, 26);
    EXPECT_EQ(fl.current, 26);
    // 26 - 39 is below zero, so the list stops at its first entry.
    run({cmd::page_up});
    EXPECT_EQ(fl.first, 0);
}

TEST_F(flist_test, scroll_buttons_keep_the_focus) {
    fill(50);
    flist_draw(fl);
    fl.current = -5;  // one line down
    flist_command(nullptr, fl, flist_button_command(fl.current), 0, nullptr);
    EXPECT_EQ(fl.first, 1);
    // On a button, current names the button, so scrolling moves only first; otherwise a repeated
    // press would no longer act on the same button.
    EXPECT_EQ(fl.current, -5);
    EXPECT_EQ(row_text(2, 10, 14), " N001    .PIC ");
    // With first at 1, the bottom of the first column is 1 + 12 and that of the third is 1 + 38.
    EXPECT_EQ(row_text(14, 10, 14), " N013    .PIC ");
    EXPECT_EQ(row_text(14, 50, 14), " N039    .PIC ");
    fl.current = -3;  // one line up
    flist_command(nullptr, fl, cmd::up, 0, nullptr);
    EXPECT_EQ(fl.first, 0);
    EXPECT_EQ(row_text(2, 30, 14), " N013    .PIC ");
    flist_command(nullptr, fl, cmd::up, 0, nullptr);  // at the top: nothing
    EXPECT_EQ(fl.first, 0);
    fl.current = -7;
    flist_command(nullptr, fl, cmd::text_end, 0, nullptr);
    EXPECT_EQ(fl.first, 11);
    EXPECT_EQ(fl.current, -7);
    flist_command(nullptr, fl, cmd::right, 0, nullptr);  // no move on a button
    EXPECT_EQ(fl.current, -7);
}

TEST_F(flist_test, jump_by_initial) {
    const char* names[][2] = {
        {"SUB", ""}, {"ALPHA", "TXT"}, {"BETA", "BAS"}, {"DELTA", "PIC"}, {"GAMMA", "DXF"}};
    for (size_t i = 0; i < 5; ++i) {
        list[i] = dir_entry{};
        std::snprintf(list[i].name, 9, "%s", names[i][0]);
        std::snprintf(list[i].ext, 4, "%s", names[i][1]);
        list[i].attribute = i == 0 ? dos_attr_directory : dos_attr_archive;
        list[i].size = int32_t(10 - i);
    }
    rec.count = 5;
    struct c {
        int16_t order;
        int16_t start;
        char key;
        int16_t current;
    };
    // The typed key is lower case and the names are upper case, so case must not count. In name
    // order 'c' passes ALPHA and BETA and stops at DELTA, index 3. In extension order the
    // extension is compared instead: 'c' passes BAS and stops at DXF, index 2, and 'u' finds
    // nothing after TXT, so the last entry is taken.
    const c cases[] = {
        {dir_by_name, 0, 'c', 3},  // first name not below C, directories skipped
        {dir_by_name, 0, 'a', 1},
        {dir_by_name, 4, 'b', 2},  // from the top whatever is current
        {dir_by_name, 0, 'z', 4},  // none: the last entry
        {dir_by_name, 2, '1', 2},  // not a letter: stays
        {dir_by_size, 2, 'a', 2},  // sorted by size or date: the current entry stays
        {dir_by_date, 3, 'a', 3},
        // Sorted by extension: SUB, BETA.BAS, GAMMA.DXF, DELTA.PIC, ALPHA.TXT.
        {dir_by_ext, 0, 'p', 3},
        {dir_by_ext, 0, 'c', 2},
        {dir_by_ext, 0, 'u', 4},
    };
    for (const c& k : cases) {
        // Sorts once, on reaching the first extension case. The size and date cases leave the
        // array in name order, since only the recorded order matters to them; the name cases must
        // therefore come before the extension ones.
        if (k.order == dir_by_ext && rec.sort_order != dir_by_ext)
            dir_sort(list.data(), rec.count, dir_by_ext);
        rec.sort_order = k.order;
        fl.current = k.start;
        flist_command(nullptr, fl, cmd::character, k.key, nullptr);
        EXPECT_EQ(fl.current, k.current) << k.order << " " << k.key;
    }
    // With no entries there is no last one to fall back on, so current must stay 0 rather than
    // become -1.
    rec.count = 0;
    fl.current = 0;
    flist_command(nullptr, fl, cmd::character, 'a', nullptr);
    EXPECT_EQ(fl.current, 0);
}

TEST_F(flist_test, long_view_rows_stay_in_their_column) {
    list[0] = dir_entry{};
    std::snprintf(list[0].name, 9, "SUB");
    list[0].attribute = dos_attr_directory;
    // Packed DOS date: year 13 after 1980, month 1, day 1. The time 0x6000 has 12 in its top five
    // bits, the hour.
    list[0].date = 0x1A21;
    list[0].time = 0x6000;
    list[1] = list[0];
    std::snprintf(list[1].name, 9, "SMALL");
    std::snprintf(list[1].ext, 4, "PIC");
    list[1].attribute = dos_attr_archive;
    // 1536 / 1024 = 1.5, a size small enough to be shown with a decimal.
    list[1].size = 1536;
    list[2] = list[1];
    std::snprintf(list[2].name, 9, "HUGE");
    list[2].size = 200 * 1024 * 1024;
    list[3] = list[1];
    std::snprintf(list[3].name, 9, "LARGEST");
    // The largest size the field can hold: 2147483647 / 1024 rounds up to 2097152 kB, seven digits
    // that must still fit the column.
    list[3].size = INT32_MAX;
    rec.count = 4;
    // Covers the screen with a sign the list does not write, so that any cell drawn outside its
    // area shows up in the last check.
    win_fill(1, 1, 25, 80, '#', 7);
    fl.long_view = 1;
    flist_layout(fl);
    flist_draw(fl);
    // The angle brackets mark a directory, not the current entry: in the short view a current file
    // is drawn without them.
    EXPECT_EQ(row_text(2, 6, 64),
              ">SUB     .   < ______    < DIR > _____ 01.01.1993 _____ 12:00:00");
    EXPECT_EQ(row_text(3, 6, 64),
              " SMALL   .PIC  ______     1.5 kB _____ 01.01.1993 _____ 12:00:00");
    EXPECT_EQ(row_text(4, 6, 64),
              " HUGE    .PIC  ______  204800 kB _____ 01.01.1993 _____ 12:00:00");
    EXPECT_EQ(row_text(5, 6, 64),
              " LARGEST .PIC  ______ 2097152 kB _____ 01.01.1993 _____ 12:00:00");
    for (int r = 2; r <= 14; ++r)
        EXPECT_EQ(row_text(r, 70, 11), "###########") << r;  // nothing right of the list
}

TEST_F(flist_test, marked_entries_and_buttons_colours) {
    fill(3);
    list[1].mark = 1;
    flist_draw(fl);
    flist_draw_buttons(fl);
    const uint8_t c1 = uint8_t(cnf_current_colour(1)), c2 = uint8_t(cnf_current_colour(2)),
                  c3 = uint8_t(cnf_current_colour(3));
    // An unmarked entry gets colour 1 and a marked one colour 2, while an explicit colour 3
    // overrides the mark.
    EXPECT_EQ(pf_alpha_cell(2, 11).attr, c1);
    EXPECT_EQ(pf_alpha_cell(3, 11).attr, c2);
    flist_draw_entry(fl, 1, 3);
    EXPECT_EQ(pf_alpha_cell(3, 11).attr, c3);
    EXPECT_EQ(pf_alpha_cell(8, 74).attr, c2);
    flist_draw_entry(fl, -4, 1);  // a button is never drawn in the text colour
    EXPECT_EQ(pf_alpha_cell(8, 78).attr, c2);
    flist_draw_entry(fl, -4, 3);
    EXPECT_EQ(pf_alpha_cell(8, 78).attr, c3);
    // The whole screen is compared, so a stray write anywhere would be noticed, not just one at
    // the expected cell.
    const win_screen before = win_snapshot();
    flist_draw_entry(fl, 3, 3);   // past the count
    flist_draw_entry(fl, -8, 3);  // no such button
    EXPECT_TRUE(win_same(before, win_snapshot()));
}

TEST_F(flist_test, pointer_picks_entries_buttons_and_focus) {
    fill(20);
    int16_t old = 0;
    struct c {
        int16_t row, col;
        int16_t changed, current;
    };
    // The cases build on each other, as a miss keeps the current of the case before. Row 9 in the
    // second column means 13 + 7 = 20, one past the last of 20 entries; row 2 in the third means
    // 26.
    const c cases[] = {
        {3, 12, 1, 1},
        {2, 31, 1, 13},
        {9, 31, 0, 13 /* entry 20 does not exist */},
        {8, 75, 1, -4},
        {9, 75, 0, -4 /* no button on that row */},
        {2, 51, 0, -4},
        {1, 12, 1, 0 /* above the list: its top row */},
    };
    for (const c& k : cases) {
        EXPECT_EQ(flist_pick_at(fl, k.row, k.col, &old), k.changed) << k.row << "," << k.col;
        EXPECT_EQ(fl.current, k.current) << k.row << "," << k.col;
    }
    int16_t focus = 0;
    // The result tells whether the focus changed, not where it is: row 14 is the list's last row
    // and takes the focus, row 10 finds it already there, and row 15 gives it back to the mask.
    EXPECT_EQ(flist_focus_at(fl, 14, &focus), 1);
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(flist_focus_at(fl, 10, &focus), 0);
    EXPECT_EQ(flist_focus_at(fl, 15, &focus), 1);
    EXPECT_EQ(focus, 0);
    rec.count = 0;
    EXPECT_EQ(flist_focus_at(fl, 5, &focus), 0);  // an empty list never takes the focus
    EXPECT_EQ(focus, 0);
}

// What the Enter callback saw and how it should behave. The start value -100 is neither an entry
// nor a button, so it cannot pass for a real position.
struct enter_log {
    int calls = 0;
    int16_t current = -100;
    bool empty_on_enter = false;
};
// Global because the callback is a plain function and cannot reach the fixture; each run that
// checks it has to reset it first.
enter_log entered;

void enter_cb(msk_field*, flist_state& fl) {
    ++entered.calls;
    entered.current = fl.current;
    if (entered.empty_on_enter) {
        // Directories are listed whatever the pattern, so this empties the list only because the
        // test creates no directories on T:.
        fl.rec->pattern = "*.NONE";
        flist_reread(fl);
    }
}

TEST_F(flist_test, input_loop_between_list_and_mask) {
    using namespace key;
    for (const char* f : {"A.PIC", "B.PIC", "C.PIC"}) t.write(f, "x");
    ASSERT_EQ(flist_reread(fl), 0);
    msk_field table[1];
    table[0].row = 20;
    table[0].col = 10;
    table[0].kind = '*';
    table[0].width = 12;
    // Enter on this field ends the loop, and flist_input then returns this type as its result.
    table[0].type = cmd::mask_cancel_button;
    int16_t field = 0;

    entered = {};
    // The loop starts on the mask: Tab enters the list, down moves to entry 1, Enter calls back
    // without ending the loop, and Esc ends it.
    keys.keys = {tab, down, enter, esc};
    EXPECT_EQ(flist_input(table, 0, &field, fl, enter_cb), cmd::mask_cancel);
    EXPECT_EQ(entered.calls, 1);
    EXPECT_EQ(entered.current, 1);

    // Tab twice: back on the mask, whose button ends the loop.
    entered = {};
    keys.keys = {tab, tab, enter};
    EXPECT_EQ(flist_input(table, 0, &field, fl, enter_cb), cmd::mask_cancel_button);
    EXPECT_EQ(entered.calls, 0);

    // The callback re-reads the list to nothing: the focus goes back to the mask, so the next
    // Enter reaches the button instead of a list without entries.
    entered = {};
    entered.empty_on_enter = true;
    keys.keys = {tab, enter, enter};
    EXPECT_EQ(flist_input(table, 0, &field, fl, enter_cb), cmd::mask_cancel_button);
    EXPECT_EQ(entered.calls, 1);
    EXPECT_EQ(rec.count, 0);
    EXPECT_EQ(fl.list_focus, 0);

    // With an empty list Tab keeps the focus on the mask.
    keys.keys = {tab, enter};
    // The record is still empty from the run above. If Tab did move the focus, Enter would go to
    // the list and the button would not be reached.
    EXPECT_EQ(flist_input(table, 0, &field, fl, enter_cb), cmd::mask_cancel_button);
}

TEST_F(flist_test, reread_sorts_and_clears_marks) {
    t.write("B.TXT", "1234");
    t.write("A.PIC", "12");
    t.mkdir("ZDIR");
    rec.sort_order = dir_by_ext;
    rec.marked_count = 2;
    rec.marked_kb = 3.0;
    // Both positions lie beyond the three entries about to be read, so keeping them would leave
    // the list pointing at nothing.
    fl.first = 5;
    fl.current = 7;
    EXPECT_EQ(flist_reread(fl), 0);
    EXPECT_EQ(rec.count, 3);
    // The directory comes first even though the sort is by extension; PIC then precedes TXT.
    EXPECT_STREQ(list[0].name, "ZDIR");
    EXPECT_STREQ(list[1].name, "A");
    EXPECT_STREQ(list[2].name, "B");
    EXPECT_EQ(fl.first, 0);
    EXPECT_EQ(fl.current, 0);
    EXPECT_EQ(rec.marked_count, 0);
    EXPECT_DOUBLE_EQ(rec.marked_kb, 0.0);
    // The re-read also redraws the list, with no separate flist_draw call.
    EXPECT_EQ(row_text(2, 10, 14), ">ZDIR    .   <");
    rec.pattern.clear();
    EXPECT_EQ(flist_reread(fl), 1);  // an empty pattern lists nothing
}

}  // namespace
