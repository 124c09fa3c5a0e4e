// A program with its own variant of the window showing: the library's window opening calls
// it (and the program links without the converters' variant), so the window is drawn at once.
#include <gtest/gtest.h>

#include "platform/drv_functions.h"
#include "tests/drivers/win_fixture.h"
#include "tests/support/test_reset.h"
#include "tests/swap/swap_variant.h"

namespace {

class swap_test : public win_screen_test {
protected:
    void SetUp() override {
        win_screen_test::SetUp();
        swap_variant = {};
    }
};

TEST_F(swap_test, window_opening_goes_through_the_programs_own_variant) {
    ASSERT_EQ(win_open(1, "Hello", 0x4E, 2, 0x1E, 0x17, 3, 11, 10, 40), 0);
    EXPECT_EQ(swap_variant.shown, 1);
    // The converters' variant would grow this window in 19 steps with a pause each.
    int delays = 0;
    for (const auto& l : log) delays += l.driver == "GD" && l.in.fn == gd_fn::delay;
    EXPECT_EQ(delays, 0);
    EXPECT_EQ(row_text(3, 11 + (40 - 5) / 2, 5), "Hello");
    win_close(1);
    EXPECT_EQ(swap_variant.shown, 1);
}

}  // namespace
