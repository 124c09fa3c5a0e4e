// colset's main routine in process: a menu mask with the wrong number of fields is reported and
// the tool ends without a question; a save that fails says so and leaves the file.
#include <sys/wait.h>

#include <cstdlib>

#include "tests/setup/col_fixture.h"

namespace {

struct ColMain : col_test {
    std::vector<std::string> seen;  // screen rows holding a text when a key was asked for
    drv_entry real{};
    static ColMain* self;
    static int16_t spy(void*, drv_call& c) {
        if (c.fn == 6 || c.fn == 7)
            for (int r = 1; r <= 25; ++r) self->seen.push_back(pf_alpha_row_text(r));
        return self->real.fn(self->real.self, c);
    }
    void SetUp() override {
        col_test::SetUp();
        self = this;
        real = drv.slots[drv_dg].call;
    }
    // The graphics screen cleared: once each time the graphics editor opens.
    int graphics_clears = 0;
    drv_entry real_gd{};
    static int16_t gd_spy(void*, drv_call& c) {
        if (c.fn == 6) ++self->graphics_clears;
        return self->real_gd.fn(self->real_gd.self, c);
    }
    // col_main with the spies in front of the drivers that its start-up opens.
    int run_main(const std::string& keys) {
        pf_devtab_reset();
        pf_register_drivers();
        real = {pf_dig_entry, nullptr};
        real_gd = {pf_gfx_entry, nullptr};
        pf_dev_register("DG_C_LIB", drv_entry{spy, nullptr});
        pf_dev_register("GD_C_LIB", drv_entry{gd_spy, nullptr});
        graphics_clears = 0;
        script(keys);
        return col_main();
    }
    bool was_shown(const std::string& text) const {
        for (const auto& r : seen)
            if (r.find(text) != std::string::npos) return true;
        return false;
    }
};
ColMain* ColMain::self = nullptr;

TEST_F(ColMain, MenuMaskWithAnotherFieldCountIsReportedAndNothingIsAsked) {
    t->write("MENU.src", "mask 0 last 2\n: x\n=  0  1  2\nend\n");
    const std::string cmd = std::string(PV_BINARY_DIR) + "/tools/rescomp masks '" +
                            t->host_path("MENU.src") + "' '" + t->host_path("PVMSKCOL.BIN") + "'";
    ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    // The start-up opens the drivers anew: the spy goes in front of the digitizer it finds.
    pf_devtab_reset();
    pf_register_drivers();
    real = {pf_dig_entry, nullptr};
    pf_dev_register("DG_C_LIB", drv_entry{spy, nullptr});
    script("");
    EXPECT_EQ(col_main(), 0);
    EXPECT_TRUE(was_shown("Wrong number of fields in the mask"));
    EXPECT_FALSE(was_shown("Save the new colours"));
    EXPECT_FALSE(t->exists("POMVEL.old"));
}

TEST_F(ColMain, MenuFitsTheScreenUnderItsTitleRow) {
    ASSERT_EQ(run_main("Esc"), 0);
    ASSERT_GE(seen.size(), 25u);  // the screen when the menu first asked for a key
    EXPECT_NE(seen[0].find("Screen colours"), std::string::npos) << seen[0];
    // Each label on the row of its field, so that a press on it chooses it.
    EXPECT_NE(seen[6].find("Mask colour sets"), std::string::npos) << seen[6];
    EXPECT_NE(seen[12].find("Save the colours now"), std::string::npos) << seen[12];
    EXPECT_EQ(seen[24].find_first_not_of(' '), std::string::npos) << seen[24];
}

TEST_F(ColMain, OneHeldClickInTheLeaveAreaBringsTheMenuBack) {
    // The graphics editor chosen, then left, each by a press held over several readings:
    // the menu does not take the held press to open the editor again, and Esc reaches it.
    ASSERT_EQ(run_main("move 11 21 press hold 20 release move 24 40 press hold 20 release Esc"), 0);
    EXPECT_EQ(graphics_clears, 1);
    EXPECT_FALSE(was_shown("Save the new colours"));
    EXPECT_FALSE(t->exists("POMVEL.old"));
}

TEST_F(ColMain, EscAndCtrlCLeaveTheGraphicsEditor) {
    // Opened, left with Esc, opened again by a press where the pointer stands, left with
    // Ctrl-C; the last Esc ends the menu.
    ASSERT_EQ(run_main("move 11 21 press hold 5 release Esc press hold 5 release C-c Esc"), 0);
    EXPECT_EQ(graphics_clears, 2);
    EXPECT_EQ(script_left(), 0u);
}

TEST_F(ColMain, EscAndCtrlCLeaveTheTextScreenEditor) {
    // Opened from the menu by a press; an item pressed starts a pick on the palette, Esc
    // cancels it, Ctrl-C leaves the editor, Esc the menu, and the question is answered no.
    // A key that means nothing there is dropped, not kept for the menu.
    ASSERT_EQ(run_main("move 7 21 press hold 5 release move 3 62 press hold 5 release x Esc C-c "
                       "Esc n"),
              0);
    EXPECT_EQ(graphics_clears, 0);
    EXPECT_EQ(script_left(), 0u);
    EXPECT_TRUE(was_shown("Save the new colours"));
    EXPECT_FALSE(t->exists("POMVEL.old"));
}

TEST_F(ColMain, SaveThatCannotReadTheFileShowsWhyAndLeavesIt) {
    // A configuration "file" that cannot be read (here a directory of that name).
    t->mkdir("POMVEL.CNF");
    real = drv.slots[drv_dg].call;
    drv.slots[drv_dg].call = {spy, nullptr};
    col.changed = 1;
    script("Enter");
    col_save();
    EXPECT_TRUE(was_shown("POMVEL.cnf"));
    EXPECT_TRUE(was_shown("Read error"));
    EXPECT_EQ(col.changed, 1);
    EXPECT_FALSE(t->exists("POMVEL.old"));
    EXPECT_EQ(listing(),
              (std::vector<std::string>{"MESERROR.BIN", "POMVEL.BIN", "POMVEL.CNF", "PVMESCOL.BIN",
                                        "PVMESGEN.BIN", "PVMSKCOL.BIN"}));
}

}  // namespace
