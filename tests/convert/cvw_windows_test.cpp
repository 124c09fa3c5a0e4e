// The converters' status and progress windows, the pause and Esc of the progress display,
// the message box and the protocol header.
#include <cstdio>
#include <cstring>
#include <map>
#include "platform/drv_functions.h"
#include "tests/drivers/win_fixture.h"
#include "convert/cvm.h"
#include "convert/cvw.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "platform/exits.h"
#include "platform/key_codes.h"

namespace {

// Loads program messages into the converter state as the start-up does.
void cvw_load_messages(const std::map<int, std::string>& texts) {
    int n = texts.rbegin()->first;
    cvm.messages.assign(size_t(n + 1) * msg_record_size, '\0');
    for (const auto& [k, t] : texts)
        std::strncpy(&cvm.messages[size_t(k) * msg_record_size], t.c_str(), msg_record_size - 1);
    cvm.message_count = uint16_t(n);
}

class cvw_test : public win_screen_test {
protected:
    void SetUp() override {
        win_screen_test::SetUp();
        cvm = {};
        cvw = {};
        cnf = {};
        cvw_load_messages({{2, "DXF file"},
                           {3, "Drawing"},
                           {4, "Writing the DXF file"},
                           {7, "HEADER"},
                           {8, "TABLES"},
                           {9, "BLOCKS"},
                           {10, "ENTITIES"},
                           {27, "Scanning"},
                           {42, "Paused: press a key"}});
    }
    void TearDown() override {
        win_screen_test::TearDown();
        cvm = {};
    }
    // Cells of the progress window (rows 18-24 of the screen) as text.
    std::string progress_row(int r) const { return pf_alpha_row_text(17 + r); }
};

}  // namespace

TEST_F(cvw_test, step_two_makes_fifty_marks_a_row_and_the_counter_at_column_65) {
    cvw_open_status();
    cvw_progress_reset(1);
    EXPECT_EQ(cvw.row, 1);
    for (int i = 1; i <= 100; ++i) cvw_progress_tick(2);
    const std::string row1 = progress_row(1);
    EXPECT_EQ(row1.substr(9, 50), std::string(50, '+'));
    EXPECT_EQ(row1.substr(8, 1), " ");
    EXPECT_EQ(row1.substr(59, 5), "     ");
    EXPECT_EQ(row1.substr(64, 7), "    100");
    EXPECT_EQ(pf_alpha_cell(18, 65 + 6).attr, uint8_t(cnf.colours.msk[1]));
    EXPECT_EQ(cvw.row, 2);
    EXPECT_EQ(cvw.col, 10);
    for (int i = 101; i <= 104; ++i) cvw_progress_tick(2);
    cvw_progress_show();
    EXPECT_EQ(progress_row(2).substr(9, 3), "++ ");
    EXPECT_EQ(progress_row(2).substr(64, 7), "    104");
    EXPECT_EQ(cvw.counter, 105);
    cvw_progress_clear();
    cvw_progress_tick(2);  // the display is off
    EXPECT_EQ(cvw.counter, 0);
    EXPECT_EQ(progress_row(2).substr(64, 7), "    104");
    EXPECT_EQ(keys.waits, 0);
}

// Between refreshes the ticks only count; what they owe is drawn at the next refresh, at a new
// row, or before anything else shows, and the screen is then as if every tick had drawn.
TEST_F(cvw_test, ticks_between_refreshes_draw_at_the_next_refresh_or_show) {
    cvw_open_status();
    cvw_progress_reset(1);
    cvw_progress_tick(2);  // the first tick draws
    EXPECT_EQ(progress_row(1).substr(64, 7), "      1");
    cvw.next_refresh = INT64_MAX;  // no refresh due from here on
    keys.keys = {key::esc};
    for (int i = 2; i <= 7; ++i) cvw_progress_tick(2);
    EXPECT_EQ(progress_row(1).substr(64, 7), "      1");
    EXPECT_EQ(progress_row(1).substr(9, 3), "   ");
    EXPECT_EQ(keys.keys.size(), 1u);  // the keyboard is not polled either
    cvw_progress_end();
    EXPECT_EQ(progress_row(1).substr(9, 4), "+++ ");
    EXPECT_EQ(progress_row(1).substr(64, 7), "      7");
    // A new row is drawn whole before the window moves on, refresh or not.
    cvw_progress_reset(1);
    for (int i = 1; i <= 101; ++i) cvw_progress_tick(2);
    EXPECT_EQ(progress_row(2).substr(9, 50), std::string(50, '+'));
    EXPECT_EQ(progress_row(2).substr(64, 7), "    100");
    cvw_close_status();
    EXPECT_EQ(cvw.number_due, false);
    EXPECT_EQ(cvw.marks_due, 0);
}

// The counter is right-aligned in six columns after a space, and a longer one keeps every digit.
TEST_F(cvw_test, the_counter_keeps_every_digit) {
    cvw_open_status();
    cvw_progress_reset(1);
    cvw.counter = 1234567;
    cvw.next_refresh = INT64_MAX;  // drawn at the show below
    cvw_progress_tick(2);
    cvw_progress_tick(2);
    cvw_progress_show();
    EXPECT_EQ(progress_row(1).substr(63, 9), "  1234568");
    cvw_progress_reset(7);
    cvw_progress_tick(2);
    EXPECT_EQ(progress_row(1).substr(63, 8), "       7");
}

TEST_F(cvw_test, marks_start_again_on_a_new_row_at_the_bottom_by_scrolling) {
    cvw_open_status();
    win_goto(7, 1);
    cvw_progress_reset(1);
    EXPECT_EQ(cvw.row, 7);
    for (int i = 1; i <= 60; ++i) cvw_progress_tick(1);
    cvw_progress_show();
    EXPECT_EQ(cvw.row, 7);  // still the last row: the window scrolled
    EXPECT_EQ(progress_row(6).substr(9, 50), std::string(50, '+'));
    EXPECT_EQ(progress_row(7).substr(9, 11), std::string(10, '+') + " ");
    EXPECT_EQ(progress_row(7).substr(64, 7), "     60");
}

TEST_F(cvw_test, a_key_pauses_with_message_42_and_the_next_key_goes_on) {
    cvw_open_status();
    cvw_progress_reset(1);
    struct peek {
        win_fake_keys keys;
        std::string box;
        bool box_open = false;
    } p;
    p.keys.keys = {'x', key::esc};  // the key that pauses, then Esc to go on
    drv.slots[drv_dg].call = {[](void* self, drv_call& c) -> int16_t {
                                  auto* q = static_cast<peek*>(self);
                                  if (c.fn == dg_fn::get_key && q->keys.waits == 1) {
                                      q->box = pf_alpha_row_text(12);  // the box's row 2
                                      q->box_open = win_find(win_id_message) >= 0;
                                  }
                                  return win_fake_dg(&q->keys, c);
                              },
                              &p};
    cvm_file_scope scope;
    EXPECT_NO_THROW(cvw_progress_tick(1));
    EXPECT_EQ(p.keys.waits, 2);
    EXPECT_TRUE(p.box_open);
    EXPECT_NE(p.box.find("Paused: press a key"), std::string::npos);
    EXPECT_EQ(win.count, 2);  // the box is closed again
    EXPECT_EQ(cvw.counter, 2);
    cvw_progress_tick(1);  // no key waiting: nothing is read
    EXPECT_EQ(p.keys.waits, 2);
}

TEST_F(cvw_test, esc_abandons_the_file) {
    cvw_open_status();
    cvw_progress_reset(1);
    keys.keys = {key::esc};
    {
        cvm_file_scope scope;
        try {
            cvw_progress_tick(1);
            ADD_FAILURE() << "no abort";
        } catch (const file_abort& a) {
            EXPECT_EQ(a.value, -3);
        }
    }
    keys.keys = {key::esc};  // outside a file loop nothing would catch it
    cvw.next_refresh = 0;    // the next tick is at a refresh
    EXPECT_NO_THROW(cvw_progress_tick(1));
    EXPECT_TRUE(keys.keys.empty());
}

TEST_F(cvw_test, section_labels_stand_centred_in_fields_of_19) {
    cvw_open_status();
    cvm_show_sections();
    const std::string title = pf_alpha_row_text(15);  // status row 1 inside the frame
    EXPECT_NE(title.find("Writing the DXF file"), std::string::npos);
    const std::string labels = pf_alpha_row_text(16);
    EXPECT_EQ(labels.substr(2, 19), "      HEADER       ");
    EXPECT_EQ(labels.substr(21, 19), "      TABLES       ");
    EXPECT_EQ(labels.substr(40, 19), "      BLOCKS       ");
    EXPECT_EQ(labels.substr(59, 19), "     ENTITIES      ");
    cvw_put_label(7, 2, 2, 19, 1, 0x30);
    EXPECT_EQ(pf_alpha_cell(16, 22).attr, 0x30);
    EXPECT_EQ(pf_alpha_cell(16, 3).attr, uint8_t(cnf.colours.msk[0]));
    cvw_load_messages({{7, "A LABEL MUCH LONGER THAN ITS FIELD"}});
    cvw_put_label(7, 2, 2, 19, 0, 0x30);
    EXPECT_EQ(pf_alpha_row_text(16).substr(2, 19), "A LABEL MUCH LONGER");
    cvw_close_status();
    EXPECT_EQ(win.count, 0);
}

TEST_F(cvw_test, message_box_answers_one_only_for_an_offered_esc) {
    struct c {
        int16_t question, key, result;
    } cases[] = {{1, key::esc, 1}, {1, key::enter, 0}, {0, key::esc, 0}};
    ui.confirm_skip = 1;  // forced: the switch does not skip it
    for (const c& k : cases) {
        keys = {};
        keys.keys = {k.key};
        EXPECT_EQ(cvw_message_box(k.question, "Stop?"), k.result);
        EXPECT_EQ(keys.waits, 1);
        EXPECT_EQ(win.count, 0);
    }
}

TEST_F(cvw_test, protocol_header_names_both_paths_after_their_labels) {
    char* text = nullptr;
    size_t size = 0;
    cvm.protocol_file = open_memstream(&text, &size);
    cvm.source_dir = "C:\\DWG\\";
    cvm.target_dir = "C:\\OUT\\";
    cvm.current_source = "AB.PIC";
    cvm.current_target = "AB.DXF";
    cvw_log_file_header();
    std::fflush(cvm.protocol_file);
    const std::string want = "\n" + std::string(75, '-') + "\n\n" + "Drawing  C:\\DWG\\AB.PIC\n" +
                             "DXF file  C:\\OUT\\AB.DXF\n\n";
    EXPECT_EQ(std::string(text, size), want);
    std::fclose(cvm.protocol_file);
    std::free(text);
    cvm.protocol_file = nullptr;
    cvw_log_file_header();  // not open: nothing, no crash
}
