// The critical-error handler on the memory screen with key scripts: the answers, the screen
// given back exactly, texts kept inside the box, used-up input, failures inside, and a file
// call on a failing drive retried and given up.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>
#include "drivers/crit.h"
#include "drivers/drv.h"
#include "drivers/pool.h"
#include "drivers/win.h"
#include "platform/dos_file.h"
#include "platform/drv_functions.h"
#include "platform/pf_alpha.h"
#include "platform/pf_devtab.h"
#include "platform/pf_dig.h"
#include "platform/pf_drivers.h"
#include "tests/support/temp_drive.h"
#include "win_fixture.h"
#include "tests/support/test_reset.h"

namespace {

// An alpha driver that fails (throws) on writes, as a driver gone wrong might.
int16_t crit_throwing_alpha(void*, drv_call& c) {
    // Text writes alone fail; other functions pass on to the memory screen, so the box can be
    // partly drawn when the exception strikes.
    if (c.fn == ad_fn::write_str) throw std::runtime_error("alpha write failed");
    return pf_alpha_entry(nullptr, c);
}

// The alpha driver runs behind a recorder that fills log, while the digitizer is called directly
// and takes its keys from a script. A test therefore sets a script, calls the handler, and then
// checks the answer, the recorded drawing calls and the screen contents.
class crit_test : public ::testing::Test {
protected:
    std::vector<pf_rec_line> log;
    pf_recorder ad_rec;

    void SetUp() override {
        test_reset_all();
        // With text mode set the handler leaves the text_screen_on and text_screen_off hooks
        // alone; tests that want them set it to 0.
        ui_screen.text_mode = 1;
        ad_rec.name = "AD";
        ad_rec.inner = {pf_alpha_entry, nullptr};
        ad_rec.log = &log;
        drv.slots[drv_ad].call = pf_recording(ad_rec);
        drv.slots[drv_dg].call = {pf_dig_entry, nullptr};
        // Slots 0 to 12 hold the messages by error code. Slots 13, 14 and 15 hold the heading and
        // the labels for the answers 0 and 1.
        for (int i = 0; i <= 12; ++i) crit.texts[size_t(i)] = "code " + std::to_string(i);
        crit.texts[13] = "Device error";
        crit.texts[14] = "fail";
        crit.texts[15] = "retry";
        paint();
    }
    void TearDown() override {
        // One test installs the real handler, so it is taken out before the windows and driver
        // slots it works with are cleared.
        dos_set_critical_handler(nullptr);
        while (win.count > 0) win_close(win_query(1));
        pf_drivers_reset();
        drv = {};
    }
    // The assertion inside this helper ends just the helper, not the calling test: after a bad
    // script the test runs on, already marked as failed.
    void script(const std::string& text) {
        std::string err;
        ASSERT_TRUE(pf_dig_set_script(text, err)) << err;
    }
    // Character and attribute both depend on the position, so a cell put back in the wrong place
    // shows up. Row 1, column 1 gets 'K' (10 past 'A') with attribute 6; its right neighbour gets
    // 'N' with attribute 7.
    static void paint() {
        for (int r = 1; r <= pf_rows; ++r)
            for (int c = 1; c <= pf_cols; ++c)
                pf_alpha_put(r, c, uint8_t('A' + (r * 7 + c * 3) % 26), uint8_t((r * 5 + c) % 128));
    }
    // The texts written into the box, by row.
    std::vector<std::string> box_texts() const {
        std::vector<std::string> out;
        for (const auto& l : log)
            if (l.in.fn == ad_fn::write_str) out.push_back(l.text);
        return out;
    }
    // Every drawing call stays within rows 10-14, columns 20-63.
    void expect_inside_the_box() const {
        for (const auto& l : log) {
            if (l.in.fn != ad_fn::write_str && l.in.fn != ad_fn::fill_rect &&
                l.in.fn != ad_fn::frame && l.in.fn != dg_fn::get_key && l.in.fn != dg_fn::key_ready)
                continue;
            const int row = l.in.w[0], col = l.in.w[1];
            EXPECT_GE(row, crit_row);
            EXPECT_GE(col, crit_col);
            if (l.in.fn == ad_fn::write_str) {
                EXPECT_LE(row, crit_row + crit_rows - 1);
                // The last column belongs to the frame, so a text may end one column before it.
                // With columns 20 to 63 the limit is 62, which a text of 41 characters starting at
                // column 22 just reaches.
                EXPECT_LE(col + int(l.text.size()) - 1, crit_col + crit_cols - 2) << l.text;
            } else {
                // Here w[2] and w[3] are a height and a width, hence the minus one: 5 rows from
                // row 10 end at row 14. For write_str, w[2] is the colour instead.
                EXPECT_LE(row + l.in.w[2] - 1, crit_row + crit_rows - 1);
                EXPECT_LE(col + l.in.w[3] - 1, crit_col + crit_cols - 1);
            }
        }
    }
};

}  // namespace

TEST_F(crit_test, only_zero_and_one_answer) {
    struct c {
        const char* keys;
        int16_t result;
        uint8_t failed;
        size_t left;
    } cases[] = {
        {"1", 1, 0, 0},
        {"0", 0, 1, 0},
        {"Esc x 2 Enter Space 1 0", 1, 0, 1},  // everything before the 1 ignored
        {"a Esc 0 1", 0, 1, 1},
        {"Up PgUp F1 1", 1, 0, 0},  // extended keys are no answers
        // Keys from 128 on are characters like any other, never the end of the input.
        {"ä é ÿ F1 Up 1", 1, 0, 0},
        {"é Down 0", 0, 1, 0},
    };
    for (const c& k : cases) {
        SCOPED_TRACE(k.keys);
        script(k.keys);
        crit_failed = 7;
        EXPECT_EQ(crit_handler(0, 2, nullptr), k.result);
        EXPECT_EQ(crit_failed, k.failed);
        EXPECT_EQ(pf_dig.script.size() - pf_dig.script_pos, k.left);
    }
}

TEST_F(crit_test, the_box_shows_its_texts_and_the_screen_comes_back_exactly) {
    // A window lying under the box, too.
    ASSERT_EQ(win_open(1, "Under", 0x1F, 2, 0x1E, 0x17, 8, 10, 10, 50), 0);
    win_puts_at(3, 3, 0x1A, "text under the box");
    const win_screen before = win_snapshot();
    const int16_t cursor_row = win.stack[0]->cursor_row, cursor_col = win.stack[0]->cursor_col;
    // 12 is the last code with its own message. 13 and 999 must fall back to it; used directly as
    // an index, 13 would show the heading twice.
    for (uint16_t code : {0, 2, 12, 13, 999}) {
        SCOPED_TRACE(code);
        // Clearing the log each time leaves box_texts with the three lines of this pass.
        log.clear();
        script("1");
        EXPECT_EQ(crit_handler(0, code, nullptr), 1);
        EXPECT_TRUE(win_same(win_snapshot(), before));
        const std::string want = "code " + std::to_string(code > 12 ? 12 : code);
        EXPECT_EQ(box_texts(),
                  (std::vector<std::string>{"Device error", want, "0 = fail  1 = retry"}));
        expect_inside_the_box();
    }
    // The window stack and its cursor are left alone.
    EXPECT_EQ(win.count, 1);
    EXPECT_EQ(win.stack[0]->cursor_row, cursor_row);
    EXPECT_EQ(win.stack[0]->cursor_col, cursor_col);
}

TEST_F(crit_test, long_labels_stay_inside_the_box) {
    // These texts are wider than the whole box of 44 columns, so each line has to be cut and not
    // just moved.
    crit.texts[13] = std::string(60, 'H');
    crit.texts[2] = std::string(70, 'E');
    crit.texts[14] = std::string(40, 'F');
    crit.texts[15] = std::string(40, 'R');
    const win_screen before = win_snapshot();
    script("0");
    EXPECT_EQ(crit_handler(0, 2, nullptr), 0);
    EXPECT_TRUE(win_same(win_snapshot(), before));
    expect_inside_the_box();
    const auto texts = box_texts();
    ASSERT_EQ(texts.size(), 3u);
    // The answer line is built first and cut as a whole: 4 characters of "0 = " and 37 of the
    // label make 41, so nothing of the second answer is left.
    EXPECT_EQ(texts[2], "0 = " + std::string(37, 'F'));  // cut at the frame
    EXPECT_EQ(texts[0].size(), 41u);
}

TEST_F(crit_test, used_up_input_answers_zero_and_never_ends_the_program) {
    // Neither key is an answer, so the handler reads past both and then finds the script empty.
    script("x Esc");
    crit_failed = 0;
    EXPECT_EQ(crit_handler(0, 2, nullptr), 0);
    EXPECT_EQ(crit_failed, 1);
    EXPECT_EQ(pf_dig.esc_answers, 0);  // the used-up script's Esc answers are not spent
    script("");
    // An empty script must give the same answer however often it is asked; the assertion stops the
    // loop at the first different one.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(crit_handler(0, 2, nullptr), 0);
}

TEST_F(crit_test, a_failure_inside_answers_zero_and_restores_the_screen) {
    const win_screen before = win_snapshot();
    drv.slots[drv_ad].call = {crit_throwing_alpha, nullptr};
    // The script offers a retry, so a result of 0 can only come from the failure and not from a
    // key.
    script("1");
    crit_failed = 0;
    EXPECT_EQ(crit_handler(0, 2, nullptr), 0);
    EXPECT_EQ(crit_failed, 1);
    EXPECT_TRUE(win_same(win_snapshot(), before));
}

TEST_F(crit_test, the_screen_hooks_run_only_without_the_text_window_mode) {
    // The hooks below capture nothing and reach this list because it is static. It outlives the
    // test body, so it is cleared first in case the test is repeated in one process.
    static std::vector<std::string> calls;
    calls.clear();
    ui_hook.text_screen_on = [] {
        calls.push_back("on");
        return int16_t(0);
    };
    ui_hook.text_screen_off = [](int16_t m) {
        calls.push_back("off " + std::to_string(m));
        return int16_t(0);
    };
    script("1");
    crit_handler(0, 2, nullptr);
    EXPECT_TRUE(calls.empty());
    ui_screen.text_mode = 0;
    script("1");
    crit_handler(0, 2, nullptr);
    // The off hook receives 1 although the on hook returned 0, so its argument is not the other
    // hook's result.
    EXPECT_EQ(calls, (std::vector<std::string>{"on", "off 1"}));
}

TEST_F(crit_test, a_failing_drive_retried_and_then_given_up) {
    temp_drive t('T');
    t.write("DATA.TXT", "hello");
    crit_install();
    dos_fail_drive(t.drive(), true);
    // '1' and then '0': asked twice, the open fails with the handler's error.
    const win_screen before = win_snapshot();
    // The first open fails and the box takes '1'. The retry fails too, and the second box takes
    // '0', which ends the call. Both keys being used proves that there were two questions.
    script("1 0");
    FILE* f = dos_fopen(t.dos("DATA.TXT").c_str(), "rb");
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(crit_failed, 1);
    EXPECT_EQ(dos_last_error(), dos_err_not_ready);
    EXPECT_EQ(pf_dig.script_pos, pf_dig.script.size());
    EXPECT_TRUE(win_same(win_snapshot(), before));
    // '1' with the drive back (it comes back while the box closes): the open goes on.
    ui_screen.text_mode = 0;
    // The hook runs as the box closes, before the open is tried again, so the retry finds a
    // working drive. It captures nothing and cannot ask t for its number, so it clears the failure
    // on each of the 26 drives.
    ui_hook.text_screen_off = [](int16_t) {
        for (int d = 1; d <= 26; ++d) dos_fail_drive(d, false);
        return int16_t(0);
    };
    script("1");
    f = dos_fopen(t.dos("DATA.TXT").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(crit_failed, 0);
    dos_fclose(f);
    // A used-up script: the open fails normally, the program goes on.
    dos_fail_drive(t.drive(), true);
    // With no key to read the handler answers 0 by itself, so the open returns null and does not
    // retry forever.
    script("");
    EXPECT_EQ(dos_fopen(t.dos("DATA.TXT").c_str(), "rb"), nullptr);
    EXPECT_EQ(crit_failed, 1);
    dos_fail_drive(t.drive(), false);
}

TEST(pool, every_request_fails_without_taking_memory) {
    for (uint16_t size : {uint16_t(0), uint16_t(1), uint16_t(128), uint16_t(65535)}) {
        // Both start at 9 so that the zeros checked below must have been written by the call.
        uint16_t page = 9, offset = 9;
        EXPECT_EQ(pool_alloc(size, &page, &offset), 0);
        EXPECT_EQ(page, 0);
        EXPECT_EQ(offset, 0);
    }
}
