// The pick dialog on the memory screen, run by key scripts: marking entries, mark all and
// unmark all with their totals, the marks after a sort and after a new pattern, OK by Esc,
// Cancel, and the results that end the dialog before any input; with a golden screen dump.
#include <string>
#include <vector>

#include "tests/files/dialog_fixture.h"

namespace {

class fpick_test : public dialog_test {
protected:
    std::vector<dir_entry> list = std::vector<dir_entry>(dir_list_max);
    int16_t count = -1;
    std::string dir = "t:\\draw\\";

    void SetUp() override {
        dialog_test::SetUp();
        // P1.PIC .. P7.PIC of 7 kB down to 1 kB: by size the order turns round.
        for (int i = 1; i <= 7; ++i)
            t.write("DRAW/P" + std::to_string(i) + ".PIC", std::string(size_t(8 - i) * 1024, 'p'));
        t.write("DRAW/NOTE.TXT", "not a drawing");
        t.mkdir("DRAW/SUBDIR");
        stamp_all();
    }
    // The converters' call: their mask file, mask 1, no extension, short view, by name.
    int16_t run(const std::string& keys, const char* pattern = "*.PIC",
                const char* mask_file = "PVMSKDXF", int16_t mask_id = 1) {
        script(keys);
        return fpick_run(mask_file, mask_id, "Select drawings", pattern, dir, list.data(), count,
                         "", 0, 0);
    }
    std::string names() const {
        std::string s;
        for (int16_t i = 0; i < count; ++i) s += std::string(list[size_t(i)].name) + " ";
        return s;
    }
};

// The current field starts on "mark all"; Tab goes to the list's first entry and back.
TEST_F(fpick_test, marked_entries_come_back_at_the_front_in_list_order) {
    EXPECT_EQ(run("Tab Down Enter Down Down Down Enter Down Down Enter F10 Esc"), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(names(), "P2 P5 P7 ");
    expect_shot(0, "pick_marked.txt");
    EXPECT_EQ(fpick.d.rec.marked_count, 3);
    EXPECT_DOUBLE_EQ(fpick.d.rec.marked_kb, 6.0 + 3.0 + 1.0);
    EXPECT_EQ(win.count, 0);
}

TEST_F(fpick_test, mark_all_unmark_one_and_unmark_all) {
    // Mark all: 7 files, 28 kB; then P3 (5 kB) unmarked.
    EXPECT_EQ(run("Enter Tab Down Down Enter Esc"), 0);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(names(), "P1 P2 P4 P5 P6 P7 ");
    EXPECT_EQ(fpick.d.rec.marked_count, 6);
    EXPECT_DOUBLE_EQ(fpick.d.rec.marked_kb, 28.0 - 5.0);

    // Mark all, unmark all, Esc: nothing marked is box 22 and the dialog stays; Cancel.
    log.clear();
    EXPECT_EQ(run("Enter Left Enter Esc Enter Right Right Enter"), 7);
    EXPECT_EQ(count, 0);
    EXPECT_GT(shown("No file chosen"), 0);
    EXPECT_EQ(fpick.d.rec.marked_count, 0);
}

TEST_F(fpick_test, marks_move_with_a_sort_and_go_with_a_new_pattern) {
    // P1 marked, then sorted by size (the third sort name): P1 is now the last entry, still
    // marked, and the only one taken.
    EXPECT_EQ(run("Tab Enter Tab Up Up Enter Down Down Enter Esc"), 0);
    EXPECT_EQ(fpick.d.rec.sort_order, 2);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(names(), "P1 ");

    // P1 marked, then a new pattern: the list is read again without marks; Esc shows box 22.
    log.clear();
    EXPECT_EQ(run("Tab Enter Tab Up Up Up p?.pic Enter Esc Enter Down Down Down Enter"), 7);
    EXPECT_GT(shown("No file chosen"), 0);
    EXPECT_EQ(fpick.d.rec.pattern, "P?.PIC");
    EXPECT_EQ(fpick.d.rec.marked_count, 0);
}

TEST_F(fpick_test, pointer_presses_held_act_once_on_what_they_land_on) {
    // P1 marked by the keyboard, then the sort order chosen by a press held over several
    // readings: its choice list opens once, and the keys choose in it (size, the third).
    EXPECT_EQ(run("Tab Enter Tab move 19 46 press hold 20 release Down Down Enter Esc"), 0);
    EXPECT_EQ(fpick.d.rec.sort_order, 2);
    EXPECT_EQ(names(), "P1 ");
    // Mark all pressed; the keyboard moves the highlight on to Cancel; a press where the
    // pointer stands is Mark all again, and Esc takes all seven.
    EXPECT_EQ(run("move 21 23 press hold 5 release Right press hold 5 release Esc"), 0);
    EXPECT_EQ(count, 7);
}

TEST_F(fpick_test, mark_all_on_an_empty_list_marks_nothing) {
    EXPECT_EQ(run("Enter Right Right Enter F10 Left Enter", "*.XYZ"), 7);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shows(shots[0], "No file chosen"));
    EXPECT_EQ(fpick.d.rec.marked_count, 0);
    EXPECT_EQ(count, 0);
}

TEST_F(fpick_test, results_that_end_the_dialog_before_any_input) {
    // No message for 17 and 10: the converters report them.
    dir = "T:\\NOPE\\";
    EXPECT_EQ(run(""), 17);
    EXPECT_EQ(shown("Directory cannot be entered"), 0);
    EXPECT_EQ(win.count, 0);

    const std::string deep = "AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/AAAAAAAA/BBB";
    t.mkdir(deep);
    dir = t.dos(deep);
    EXPECT_EQ(run(""), 10);
    EXPECT_EQ(shown("too long"), 0);
    EXPECT_EQ(win.count, 0);

    // A mask of another field count: box 41, result 1, the mask closed again.
    dir = "T:\\DRAW\\";
    EXPECT_EQ(run("Enter", "*.PIC", "PVMSKSEL", 14), 1);
    EXPECT_GT(shown("Wrong number of fields"), 0);
    EXPECT_EQ(win.count, 0);
    EXPECT_EQ(count, 0);

    EXPECT_EQ(run("Enter", "*.PIC", "NOMASK", 1), 2);
    EXPECT_EQ(count, 0);
}

// Long-named files, as other programs leave them, are offered under their aliases.
TEST_F(fpick_test, long_named_files_are_offered_by_their_aliases) {
    t.write("LONG/floorplan-2024.dxf", std::string(2048, 'f'));
    t.write("LONG/my drawing.dxf", "m");
    t.write("LONG/Complete-Lib-V.dxf", "c");
    stamp_all();
    dir = "t:\\long\\";
    EXPECT_EQ(run("Tab Down Enter F10 Esc", "*.DXF"), 0);
    expect_shot(0, "pick_long_names.txt");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(names(), "FLOORP~1 ");
}

}  // namespace
