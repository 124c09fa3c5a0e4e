// The error box, the answer parser and letters, the popup box and the information window.
#include <string>
#include "box_fixture.h"
#include "platform/drv_functions.h"
#include "platform/key_codes.h"

box_hook_log box_hooks;

TEST_F(box_test, error_box_shows_title_text_message_and_the_dos_line) {
    ASSERT_EQ(compile("messages", "0: Errors\n12: Twelve\n14: Fourteen\n", "ERRS"), 0);
    struct c {
        int16_t code;
        const char* message;
        bool dos_line;
    } cases[] = {
        {12, "Twelve", true},
        {14, "Fourteen", false},
        {-1, "", false},
        {10, "", true},
    };
    box.err_dos_number = 5;
    box.err_dos_text = "access denied";
    for (const c& k : cases) {
        SCOPED_TRACE(k.code);
        paint_pattern();
        const win_screen before = win_snapshot();
        std::vector<std::string> shown;
        keys.at_wait = [&] {
            for (int r = 10; r <= 16; ++r) shown.push_back(screen_row(r));
        };
        keys.keys = {key::enter};
        err_box("ERRS", k.code, "while reading");
        ASSERT_EQ(shown.size(), 7u);
        EXPECT_NE(shown[0].find("Errors"), std::string::npos);         // the title on the frame
        EXPECT_NE(shown[2].find("while reading"), std::string::npos);  // window row 2
        if (*k.message) {
            EXPECT_NE(shown[3].find(k.message), std::string::npos);
        }
        const bool dos = shown[4].find("   5 : access denied") != std::string::npos;
        EXPECT_EQ(dos, k.dos_line);
        EXPECT_TRUE(win_same(win_snapshot(), before));  // the screen as it was
        EXPECT_EQ(win.count, 0);
    }
}

TEST_F(box_test, error_box_texts_stay_inside_the_box) {
    ASSERT_EQ(compile("messages", "0: Errors\n3: Three\n", "ERRS"), 0);
    paint_pattern();
    const win_screen before = win_snapshot();
    std::vector<std::string> shown;
    keys.at_wait = [&] {
        for (int r = 1; r <= 25; ++r) shown.push_back(screen_row(r));
    };
    err_box("ERRS", 3, std::string(200, 'L').c_str());
    ASSERT_EQ(shown.size(), 25u);
    // Row 12 holds the text up to the interior's last column but one; nothing wraps onto the
    // message row, nothing lands outside the window.
    EXPECT_EQ(shown[11].substr(4, 69), std::string(69, 'L'));
    EXPECT_EQ(shown[12].find('L'), std::string::npos);
    for (int r = 1; r <= 25; ++r) {
        if (r >= 10 && r <= 16) continue;
        if (r == 25) continue;  // the confirmation line
        for (int col = 1; col <= 80; ++col)
            ASSERT_EQ(uint8_t(shown[size_t(r - 1)][size_t(col - 1)]),
                      before[size_t((r - 1) * 80 + col - 1)].ch)
                << r << "," << col;
    }
}

TEST_F(box_test, error_box_without_a_window_falls_back_to_the_graphics_line) {
    ASSERT_EQ(compile("messages", "0: Errors\n7: Seven\n", "ERRS"), 0);
    for (int i = 0; i < win_max_open; ++i)
        ASSERT_EQ(win_open(int16_t(100 + i), "", 7, 0, 7, 7, 1, 1, 2, 2), 0);
    record_hooks();
    keys.keys = {key::enter};
    err_box("ERRS", 7, "text");
    EXPECT_EQ(box_hooks.calls,
              (std::vector<std::string>{"off", "puts text / Seven", "clear", "on"}));
    EXPECT_EQ(keys.waits, 1);
    // Without a message file the box still shows and waits, with empty title and message.
    while (win.count > 0) win_close(win_query(1));
    box_hooks = {};
    keys.waits = 0;
    err_box("NOFILE", 7, "text");
    EXPECT_EQ(keys.waits, 1);
    EXPECT_TRUE(box_hooks.calls.empty());
}

TEST_F(box_test, yes_no_answers_and_the_letters) {
    struct c {
        const char* answer;
        int16_t result;
    } cases[] = {
        {"j", 1},           {"J", 1}, {"  \tj", 1}, {"n", 0},  {"N", 0},  {"\r", 1},
        {"\x1b", key::esc}, {"", -1}, {"   ", -1},  {"x", -1}, {"y", -1}, {"nj", 0},
    };
    for (const c& k : cases)
        EXPECT_EQ(box_parse_yes_no(k.answer), k.result) << '"' << k.answer << '"';

    // Letters from a product text in upper case still work, either case typed.
    box_set_answer_letters("NY");
    EXPECT_EQ(box.answer_letters[0], 'n');
    EXPECT_EQ(box.answer_letters[1], 'y');
    EXPECT_EQ(box_parse_yes_no("y"), 1);
    EXPECT_EQ(box_parse_yes_no("Y"), 1);
    EXPECT_EQ(box_parse_yes_no("j"), -1);
    // Missing letters keep the defaults: an empty text never makes the end of an answer a yes.
    box = {};
    box_set_answer_letters("");
    EXPECT_EQ(box.answer_letters[0], 'n');
    EXPECT_EQ(box.answer_letters[1], 'j');
    EXPECT_EQ(box_parse_yes_no(""), -1);
    box_set_answer_letters("o");
    EXPECT_EQ(box.answer_letters[0], 'o');
    EXPECT_EQ(box.answer_letters[1], 'j');
    box_set_answer_letters(" s");  // a blank is no letter
    EXPECT_EQ(box.answer_letters[0], 'o');
    EXPECT_EQ(box.answer_letters[1], 's');
    EXPECT_EQ(box_parse_yes_no(" "), -1);
}

TEST_F(box_test, popup_box_geometry_and_the_text_screen) {
    EXPECT_EQ(box_open("Title", 5, 0x1F, 0x17), 0);
    EXPECT_EQ(win_query(1), win_id_status);
    EXPECT_EQ(win_query(6), 11);  // (25 - 5) / 2 + 1
    EXPECT_EQ(win_query(7), 10);
    EXPECT_EQ(win_query(8), 5);
    EXPECT_EQ(win_query(9), 60);
    box_close();
    EXPECT_EQ(win.count, 0);
    EXPECT_EQ(box_open("Title", 6, 0x1F, 0x17), 0);
    EXPECT_EQ(win_query(6), 10);  // 19 / 2 + 1
    box_close();

    // Switching is allowed from the start; without a text screen there is no box.
    ui_screen = {};
    EXPECT_EQ(ui_screen.switch_allowed, 1);
    record_hooks();
    EXPECT_EQ(box_open("Title", 5, 0x1F, 0x17), 1);
    EXPECT_EQ(box_hooks.calls, (std::vector<std::string>{"on"}));
    EXPECT_EQ(win.count, 0);
    box_hooks = {};
    ui_screen.switch_allowed = 0;
    EXPECT_EQ(box_open("Title", 5, 0x1F, 0x17), 1);
    EXPECT_TRUE(box_hooks.calls.empty());
}

TEST_F(box_test, information_window_waits) {
    auto delays = [&] {
        std::vector<int> out;
        for (const auto& l : log)
            if (l.driver == "GD" && l.in.fn == gd_fn::delay) out.push_back(l.in.w[0]);
        return out;
    };
    std::vector<std::string> shown;
    keys.keys = {'x'};
    info_show(-3, "one", "two", std::string(100, 'T').c_str());
    EXPECT_EQ(delays(), (std::vector<int>{300}));  // whatever is typed
    EXPECT_EQ(keys.keys.size(), 1u);
    EXPECT_EQ(win.count, 0);
    log.clear();
    info_show(2, "one", "two", "three");  // a key waits: no delay, the key stays
    EXPECT_TRUE(delays().empty());
    EXPECT_EQ(keys.keys.size(), 1u);
    keys.keys.clear();
    log.clear();
    info_show(2, "one", "two", "three");
    EXPECT_EQ(delays(), (std::vector<int>{100, 100}));
    // The texts at column 2 of rows 21 to 23; a long one cut at the frame.
    paint_pattern();
    info_open("one", "two", std::string(100, 'T').c_str());
    EXPECT_EQ(screen_row(21).substr(1, 5), " one ");
    EXPECT_EQ(screen_row(23).substr(2, 77), std::string(76, 'T') + " ");
    EXPECT_EQ(uint8_t(screen_row(23)[79]), 0xB3);  // the frame's right edge
    EXPECT_EQ(screen_row(24).find('T'), std::string::npos);
    info_close();
    EXPECT_EQ(win.count, 0);
}
