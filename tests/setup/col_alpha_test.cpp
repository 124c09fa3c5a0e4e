// The text-screen colour editor: the palette cell marker, the pointer grid, the pick and its
// cancel, the item list, held buttons, keyboard emulation and a failing pointer.
#include "platform/exits.h"
#include "platform/pf_sound.h"
#include "tests/setup/col_fixture.h"

namespace {

struct ColAlpha : col_test {
    // The editor's screen without its loop: the black window, the palette and the samples.
    void draw_editor(int16_t mode) {
        col.editor_mode = mode;
        ASSERT_EQ(win_open(1, "", 0, 0, 0, 0, 1, 1, 25, 80), 0);
        col_draw_palette();
        if (mode == 0)
            col_draw_mask_samples();
        else
            col_draw_errhelp_samples();
    }
    std::vector<std::string> item_texts() const {
        std::vector<std::string> t;
        for (uint16_t i = 7; i <= 17; ++i) t.push_back(col_message(i));
        return t;
    }
};

TEST_F(ColAlpha, SampleWindowsOpenAtOnceWithoutGrowing) {
    // The set-up tools' window showing: no growing box, so no pause between its steps.
    pf_sound.log.clear();
    draw_editor(0);
    EXPECT_EQ(win.count, 4);
    for (const auto& e : pf_sound.log) EXPECT_NE(e.kind, pf_sound_event::delay);
    EXPECT_EQ(pf_alpha_row_text(15).substr(28, 1), "\xC9");  // window 3's corner, drawn
}

TEST_F(ColAlpha, MarkerFramesACellAndUnmarkingGivesItsSurroundBack) {
    col_draw_palette();
    const auto before = snapshot();
    struct {
        int16_t b, f;
    } cases[] = {{0, 0}, {7, 15}, {3, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.b) + "," + std::to_string(c.f));
        EXPECT_EQ(col_mark_cell(c.b, c.f, 1), 16 * c.b + c.f);
        const int row = c.b + 3, column = 3 * c.f + 8;
        // Bright white on whatever background was there, drawn with the frame characters.
        const pf_cell tl = pf_alpha_cell(row - 1, column - 1),
                      right = pf_alpha_cell(row, column + 1);
        const pf_cell above = pf_alpha_cell(row - 1, column);
        EXPECT_EQ(tl.ch, 0xDA);
        EXPECT_EQ(right.ch, 0xB3);
        EXPECT_EQ(above.ch, 0xC4);
        EXPECT_EQ(right.attr, ((16 * c.b + c.f) & 0xF0) | 0x0F);
        EXPECT_EQ(above.attr, c.b == 0 ? 0x0F : ((16 * (c.b - 1)) & 0xF0) | 0x0F);
        EXPECT_EQ(pf_alpha_cell(row, column).ch, '#');  // the centre stays
        EXPECT_EQ(col_mark_cell(c.b, c.f, 0), 16 * c.b + c.f);
        EXPECT_TRUE(same(snapshot(), before));
    }
}

TEST_F(ColAlpha, CancelGivesBackTheSamplesAndTheWholeWord) {
    // Every item that edits a word, in both modes: a pick moved over the palette and cancelled
    // leaves the screen as it was and the word with all its bits, the high byte included.
    for (int16_t mode : {0, 1}) {
        for (int16_t item : mode == 0 ? std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}
                                      : std::vector<int16_t>{0, 1, 2, 3, 4, 5}) {
            SCOPED_TRACE(std::to_string(mode) + "/" + std::to_string(item));
            SetUp();
            col.selected_item = item;
            col.editor_mode = mode;
            *col_item_word() = int16_t(0x1200 | (*col_item_word() & 0xFF));
            const int16_t old = *col_item_word();
            draw_editor(mode);
            const auto before = snapshot();
            dig.emulation = 1;
            script("Right Down Right Esc");
            col_pick_colour();
            EXPECT_EQ(*col_item_word(), old);
            EXPECT_TRUE(same(snapshot(), before));
            TearDown();
        }
    }
}

TEST_F(ColAlpha, EnterKeepsTheCellUnderThePointerAndShowsIt) {
    draw_editor(0);
    col.selected_item = 0;
    // Through the pointer poll: the palette row 2, column 5 is attribute 25h.
    script(move_to_grid(2, 5, 7) + "press release");
    col_pick_colour();
    EXPECT_EQ(cnf.colours.mask_set[0][0], 0x25);
    EXPECT_EQ(pf_alpha_cell(16, 3).attr, 0x25);  // the first text of sample mask 1
    EXPECT_EQ(pf_alpha_cell(18, 14).attr,
              cnf.colours.mask_set[0][1]);           // its fields redrawn in their own
    EXPECT_EQ(pf_alpha_cell(4, 3 * 5 + 9).ch, ' ');  // the marker is gone
}

TEST_F(ColAlpha, GridFromThePointerWithoutDividingByZero) {
    int16_t row = -1, column = -1, buttons = -1;
    col.grid_max[1] = 7;
    // At the digitizer's maxima: the last column and the top row.
    script("move 1 80");
    col_pointer_grid(&row, &column, &buttons);
    EXPECT_EQ(column, 15);
    EXPECT_EQ(row, 0);
    script("move 24 1");
    col_pointer_grid(&row, &column, &buttons);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 7);
    // Maxima of 0 are taken as 1: the cell is held on the grid.
    dig.x_max = 0;
    dig.y_max = 0;
    script("move 12 40");
    col_pointer_grid(&row, &column, &buttons);
    EXPECT_EQ(column, 15);
    EXPECT_EQ(row, 0);
}

TEST_F(ColAlpha, ItemAndPaletteCellAreTheOnesUnderThePointer) {
    const struct {
        const char* what;
        col_grid_place place;
        int16_t row_max;
        const char* move;
        int16_t row, column;
    } cases[] = {
        {"the leave item of mode 0", {2, 60, 40}, 10, "move 12 60", 10, 0},
        {"an item's row, anywhere along it", {2, 60, 40}, 10, "move 7 1", 5, 0},
        {"above the list: its first item", {2, 60, 40}, 10, "move 1 70", 0, 0},
        {"below the list: its last item", {2, 60, 40}, 7, "move 24 60", 7, 0},
        {"the palette's first cell, left character", {3, 7, 3}, 7, "move 3 7", 0, 0},
        {"the palette's first cell, right character", {3, 7, 3}, 7, "move 3 9", 0, 0},
        {"the next cell begins", {3, 7, 3}, 7, "move 3 10", 0, 1},
        {"the last cell", {3, 7, 3}, 7, "move 10 55", 7, 15},
        {"left of and below the palette", {3, 7, 3}, 7, "move 20 2", 7, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        col.grid_place = k.place;
        col.grid_max[1] = k.row_max;
        script(k.move);
        int16_t row = -1, column = -1, buttons = -1;
        col_pointer_grid(&row, &column, &buttons);
        EXPECT_EQ(row, k.row);
        EXPECT_EQ(column, k.column);
    }
}

TEST_F(ColAlpha, HeldButtonIsNoChoiceInTheItemList) {
    // The press that chose the menu action is still held when the list opens and the pointer
    // moves on over item 2 before it is let go; item 5 is the one pressed afterwards.
    script(move_to_grid(0, 0, 10) + "press " + move_to_grid(2, 0, 10) + "release " +
           move_to_grid(5, 0, 10) + "press release");
    dig_poll();  // the move
    dig_poll();  // the press
    ASSERT_EQ(dig.enter, 1);
    EXPECT_EQ(col_item_menu(item_texts()), 5);
    EXPECT_EQ(col.selected_item, 5);
    EXPECT_EQ(pf_alpha_cell(7, 60).attr, 0x70);
    EXPECT_EQ(pf_alpha_cell(4, 60).attr, 0x0F);
}

TEST_F(ColAlpha, ItemListLeavesOnItsLastItemAndOnCancel) {
    script(move_to_grid(10, 0, 10) + "press release");
    EXPECT_EQ(col_item_menu(item_texts()), 99);
    // Esc under keyboard emulation is the cancel button; an empty item is never highlighted.
    dig.emulation = 1;
    col.emu_row = 9;
    script("Esc");
    EXPECT_EQ(col_item_menu(item_texts()), 99);
    EXPECT_EQ(col.selected_item, 10);
}

TEST_F(ColAlpha, KeyboardEmulationMovesTheCellAndNeverLoopsOnAKey) {
    draw_editor(1);
    col.selected_item = 4;  // HELP word 0
    dig.emulation = 1;
    col.emu_row = 0;
    col.emu_col = 0;
    // A key that means nothing here is read and dropped, not pushed back for ever.
    script("x F1 Down Right Right Enter");
    col_pick_colour();
    EXPECT_EQ(cnf.colours.help_row[0], 0x12);
    EXPECT_EQ(script_left(), 0u);
    EXPECT_TRUE(pf_dig.pushed.empty());  // nothing pushed back to come round again
}

TEST_F(ColAlpha, FailingPointerReachesTheFailureDialog) {
    int16_t row = 0, column = 0, buttons = 0;
    // Retry: the digitizer is initialised again and read again.
    pf_dig.fail_reads = 1;
    script("r Enter move 1 80");
    col_pointer_grid(&row, &column, &buttons);
    EXPECT_EQ(dig.emulation, 0);
    EXPECT_EQ(column, 15);
    EXPECT_EQ(win.count, 0);  // the dialog gave the screen back
    // Ignore: the keyboard from now on.
    pf_dig.fail_reads = 1;
    script("I Enter Right");
    col_pointer_grid(&row, &column, &buttons);
    EXPECT_EQ(dig.emulation, 1);
    col_pointer_grid(&row, &column, &buttons);
    EXPECT_EQ(column, 15);
    // Abort ends the program with status 0.
    dig.emulation = 0;
    pf_dig.fail_reads = 1;
    script("a Enter");
    int status = -1;
    try {
        col_pointer_grid(&row, &column, &buttons);
    } catch (const program_exit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 0);
}

TEST_F(ColAlpha, FailureDialogLettersComeFromTheTextBeforeEachParenthesis) {
    struct {
        const char* text;
        const char* letters;
    } cases[] = {{"Answer a(bort), i(gnore) or r(etry):", "air"},
                 {"X(1) Y(2) Z(3)", "xyz"},
                 {"q(1) w(2)", "qwr"},
                 {"none", "air"}};
    for (const auto& c : cases) {
        char l[3] = {'a', 'i', 'r'};
        dig_answer_letters(c.text, l);
        EXPECT_EQ(std::string(l, 3), c.letters) << c.text;
    }
}

TEST_F(ColAlpha, QuestionAndWaitForEnterLetAHeldButtonGoFirst) {
    // The button held when the question opens, moved while held, is no yes.
    script("move 5 5 press move 6 6 release n");
    dig_poll();
    dig_poll();
    EXPECT_EQ(col_ask_yes_no("Save"), 0);
    struct {
        const char* keys;
        int16_t answer;
    } cases[] = {{"J", 1},
                 {"o", 1},
                 {"S", 1},
                 {"y", 1},
                 {"N", 0},
                 {"1 F1 Enter y", 1},
                 {"move 3 3 press release", 1}};
    for (const auto& c : cases) {
        script(c.keys);
        EXPECT_EQ(col_ask_yes_no("Save"), c.answer) << c.keys;
    }
    // The wait for Enter likewise: only a press after the release, or a key, ends it.
    script("move 5 5 press");
    dig_poll();
    dig_poll();
    script("move 6 6 release x");
    ASSERT_EQ(win_open(1, "", 0x07, 0, 0x07, 0x07, 1, 1, 3, 20), 0);
    ui_wait_enter();
    EXPECT_EQ(script_left(), 1u);  // only the key that ended the wait
    EXPECT_NE(pf_alpha_row_text(1).find("<Enter>"), std::string::npos);
}

}  // namespace
