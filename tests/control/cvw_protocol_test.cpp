// The protocol viewer: the protocol shown read-only, closed while shown and opened again for
// appending; the failures around it.
#include <deque>
#include <string>

#include "platform/key_codes.h"
#include "tests/control/ctl_fixture.h"

namespace {

struct proto_keys {
    std::deque<int16_t> keys;
    void (*on_first)() = nullptr;  // runs at the first wait for a key
    int waits = 0;
};
proto_keys pk;

// The digitizer: the keys in order, then Esc (which leaves the read-only viewer).
int16_t proto_fake_dg(void*, drv_call& c) {
    if (c.fn == 6) {
        if (pk.waits++ == 0 && pk.on_first) pk.on_first();
        if (pk.keys.empty()) return key::esc;
        int16_t k = pk.keys.front();
        pk.keys.pop_front();
        return k;
    }
    if (c.fn == 7) return pk.keys.empty() ? 0 : pk.keys.front();
    return 0;
}

}  // namespace

class cvw_protocol_test : public ctl_test {
protected:
    void SetUp() override {
        ctl_test::SetUp();
        pk = {};
        rec[2].inner = drv_entry{proto_fake_dg, nullptr};
        cvm.alpha_status = 0;
        ui_screen.text_mode = 1;
    }
    void TearDown() override {
        ::dos.failing[20] = false;
        ctl_test::TearDown();
    }
};

TEST_F(cvw_protocol_test, lines_before_the_viewing_stay_and_later_ones_follow) {
    open_protocol();
    std::fputs("first line\n", cvm.protocol_file);
    cvw_show_protocol();
    EXPECT_TRUE(shown("first line"));
    ASSERT_NE(cvm.protocol_file, nullptr);
    std::fputs("second line\n", cvm.protocol_file);
    EXPECT_EQ(protocol(), "first line\r\nsecond line\r\n");
    EXPECT_EQ(cvm.run_state, cvm_run_ok);
}

TEST_F(cvw_protocol_test, a_protocol_that_never_opened_is_reported_with_its_path) {
    cvm_set_protocol_switch(1);
    cvw_show_protocol();
    std::string e2;
    msg_read("MESERROR", 2, e2);
    EXPECT_TRUE(shown("T:\\PVDXF.PRO"));
    EXPECT_TRUE(shown(e2));
    EXPECT_EQ(cvm_protocol_switch(), 1);
    EXPECT_EQ(cvm.protocol_file, nullptr);
}

TEST_F(cvw_protocol_test, a_protocol_that_cannot_be_reopened_switches_off_and_says_so) {
    open_protocol();
    std::fputs("line\n", cvm.protocol_file);
    cvm_set_protocol_switch(1);
    pk.on_first = [] { ::dos.failing[20] = true; };
    cvw_show_protocol();
    ::dos.failing[20] = false;
    EXPECT_EQ(cvm.protocol_file, nullptr);
    EXPECT_EQ(cvm_protocol_switch(), 0);
    EXPECT_EQ(cvm.run_state, cvm_run_reported);
    EXPECT_EQ(read("PVDXF.PRO"), "line\r\n");
}

TEST_F(cvw_protocol_test, an_overlong_protocol_shows_what_was_loaded_and_says_the_text_is_full) {
    open_protocol();
    for (int i = 1; i <= 2100; ++i) std::fprintf(cvm.protocol_file, "protocol line %d\n", i);
    // The message is acknowledged with Esc; then to the end of the text, and leave.
    pk.keys = {key::esc, key::ctrl_q, 'c'};
    cvw_show_protocol();
    std::string full;
    msg_read("PVMESGEN", 278, full);
    EXPECT_TRUE(shown(full));
    EXPECT_TRUE(shown("protocol line 1"));
    EXPECT_TRUE(shown("protocol line 2000"));
    EXPECT_FALSE(shown("protocol line 2001"));
    // The protocol itself is whole, and a clean run stays clean.
    EXPECT_EQ(cvm.run_state, cvm_run_ok);
    ASSERT_NE(cvm.protocol_file, nullptr);
    EXPECT_NE(protocol().find("protocol line 2100\r\n"), std::string::npos);
}
