// Driver calls: the graphics reply, linking and forwarding, parameter routing, the auxiliary
// digitizer, the cursor rules and the packing of arguments.
#include "drv_fixture.h"
#include "platform/drv_functions.h"
#include "platform/key_codes.h"

using drv_calls_test = drv_test;

TEST_F(drv_calls_test, GraphicsOpenReply) {
    install_device(drv_gd);
    fake[drv_gd].answer = [](drv_call& c) -> int16_t {
        // The high byte A5h marks a valid reply and the low byte is the level, here 3. The next
        // two words become the info word and the segment of the info pointer, whose offset is 0.
        c.out[0] = static_cast<int16_t>(0xA503);
        c.out[1] = 7;
        c.out[2] = 0x1234;
        return 0;
    };
    EXPECT_EQ(gd_open(), 0);
    EXPECT_EQ(gd_level(), 3);
    EXPECT_EQ(gd_info_word(), 7);
    EXPECT_EQ(gd_info_ptr().seg, 0x1234);
    EXPECT_EQ(gd_info_ptr().off, 0);

    // No A5h: level 1, the info words keep their values, the first word is the result.
    fake[drv_gd].answer = [](drv_call& c) -> int16_t {
        c.out[0] = 0x0003;
        c.out[1] = 99;
        return 5;
    };
    EXPECT_EQ(gd_open(), 5);
    // The low byte of 3 does not count without the mark, so the level falls to 1. The 99 is
    // dropped as well, and 7 is still there from the first open.
    EXPECT_EQ(gd_level(), 1);
    EXPECT_EQ(gd_info_word(), 7);
}

TEST_F(drv_calls_test, DigitizerOpenKeepsInfoPointer) {
    static int info_block = 0;
    install_device(drv_dg);
    fake[drv_dg].answer = [](drv_call& c) -> int16_t {
        // The pointer is handed over in the reply to the open call alone; dg_open has to keep it
        // for dg_info_ptr.
        if (c.fn == drv_fn::open) c.out_ptr = &info_block;
        return 77;  // the status of the open is not looked at
    };
    EXPECT_EQ(dg_open(), 0);
    EXPECT_EQ(dg_info_ptr(), &info_block);
}

TEST_F(drv_calls_test, LinkStepRunsOnceBothAreUpAtLevelThree) {
    struct row {
        int level;
        bool gd_first;
        int16_t dg_init_result;
        bool linked;
    } rows[] = {
        {3, true, 0, true},  {3, false, 0, true}, {4, true, 0, true},
        {2, true, 0, false}, {3, true, 1, false},  // gd_init succeeds, dg_init fails: no link, no forwarding
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "level " << r.level << " gd first " << r.gd_first);
        // Each row starts with an empty device table and a cleared drv, because the forwarding
        // switch of an earlier row would otherwise carry over.
        pf_devtab_reset();
        drv = {};
        log.clear();
        install_gd(r.level);
        install_device(drv_dg);
        fake[drv_gd].answer = [&r](drv_call& c) -> int16_t {
            if (c.fn == drv_fn::open) c.out[0] = static_cast<int16_t>(0xA500 | r.level);
            // Inquiry 233 asks whether the graphics driver wants the digitizer's calls. Answering
            // 1 turns the switch on, but the question is put only after linking.
            if (c.fn == gd_fn::get_param && c.w[0] == 233) return 1;
            return 0;
        };
        int16_t dg_result = r.dg_init_result;
        fake[drv_dg].answer = [dg_result](drv_call& c) -> int16_t {
            return c.fn == drv_fn::init ? dg_result : 0;
        };
        ASSERT_EQ(gd_open(), 0);
        ASSERT_EQ(dg_open(), 0);
        // The opening calls are dropped here, so the list below comes from the two init calls.
        log.clear();
        // The link is made by whichever init comes second, so both orders must give the same
        // calls.
        if (r.gd_first) {
            gd_init(400);
            dg_init();
        } else {
            dg_init();
            gd_init(400);
        }
        std::vector<int> links;
        for (auto& l : log)
            if (l.driver == "GD" && (l.in.fn == gd_fn::link_dg || l.in.fn == gd_fn::get_param))
                links.push_back(l.in.fn);
        // The order counts: 0x47 hands over the digitizer's address first, then 0x1B asks about
        // forwarding.
        EXPECT_EQ(links, r.linked ? (std::vector<int>{0x47, 0x1B}) : std::vector<int>{});
        EXPECT_EQ(drv.forward_switch, r.linked ? 1 : 0);
        if (r.linked) {
            drv_far dgf = drv.slots[drv_dg].entry;
            for (auto& l : log)
                if (l.in.fn == gd_fn::link_dg) {
                    EXPECT_EQ(static_cast<uint16_t>(l.in.w[0]), dgf.off);
                    EXPECT_EQ(static_cast<uint16_t>(l.in.w[1]), dgf.seg);
                    // The graphics driver can reach the digitizer through that address.
                    drv_entry e = pf_entry_from_far(drv_far{static_cast<uint16_t>(l.in.w[0]),
                                                            static_cast<uint16_t>(l.in.w[1])});
                    // The address leads back to the recorder itself, so calls that the graphics
                    // driver makes through it would be logged like direct ones.
                    EXPECT_EQ(e.self, &rec[drv_dg]);
                }
        }
    }
}

// Both drivers up at level 3; the graphics driver answers inquiry 233 with `forward`.
class drv_forward_test : public drv_test {
protected:
    // Brings both drivers through open and init, the state in which the link is made, and then
    // clears the log so that tests see their own calls alone.
    void up(int16_t forward) {
        install_gd(3);
        install_device(drv_dg);
        fake[drv_gd].answer = [forward](drv_call& c) -> int16_t {
            switch (c.fn) {
            case drv_fn::open: c.out[0] = static_cast<int16_t>(0xA503); return 0;
            case gd_fn::get_param: return c.w[0] == 233 ? forward : 0;
            case gd_fn::forward_dg:  // hands back its own values in place of the digitizer's
                c.out[0] = 100;
                c.out[1] = 200;
                c.out[2] = 300;
                // w[1] carries the digitizer's own result. Adding 1000 makes the source of a value
                // visible: a read result of 0 comes back as 1000, and the Enter key, 13, as 1013.
                return static_cast<int16_t>(c.w[1] + 1000);
            default: return 0;
            }
        };
        fake[drv_dg].answer = [](drv_call& c) -> int16_t {
            switch (c.fn) {
            case dg_fn::read:
                // The reply order is button, x, y, so these values reach the caller as b = 1, x =
                // 2 and y = 3.
                c.out[0] = 1;
                c.out[1] = 2;
                c.out[2] = 3;
                return 0;
            case dg_fn::get_param: return 42;
            case dg_fn::get_key: return key::enter;
            default: return 0;
            }
        };
        ASSERT_EQ(gd_open(), 0);
        ASSERT_EQ(dg_open(), 0);
        ASSERT_EQ(gd_init(400), 0);
        ASSERT_EQ(dg_init(), 0);
        log.clear();
    }
    std::vector<pf_rec_line> forwarded() {
        std::vector<pf_rec_line> r;
        for (auto& l : log)
            if (l.driver == "GD" && l.in.fn == gd_fn::forward_dg) r.push_back(l);
        return r;
    }
};

TEST_F(drv_forward_test, ForwardingOffHandsOnTheDigitizersReply) {
    up(0);
    int16_t x = 0, y = 0, b = 0;
    EXPECT_EQ(dg_read(&x, &y, &b), 0);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(dg_get_key(), key::enter);
    EXPECT_TRUE(forwarded().empty());
}

TEST_F(drv_forward_test, ForwardingOnHandsOnTheGraphicsReply) {
    up(1);
    int16_t x = 0, y = 0, b = 0;
    EXPECT_EQ(dg_read(&x, &y, &b), 1000);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(b, 100);
    auto f = forwarded();
    ASSERT_EQ(f.size(), 1u);
    // A forwarded call carries the digitizer's function number in w[0], its result in w[1] and the
    // data from w[2] on, here the three words of the read.
    EXPECT_EQ(f[0].in.w[0], 3);
    EXPECT_EQ(f[0].in.w[1], 0);
    EXPECT_EQ(f[0].in.w[2], 1);
    EXPECT_EQ(f[0].in.w[3], 2);
    EXPECT_EQ(f[0].in.w[4], 3);

    EXPECT_EQ(dg_get_key(), 1013);
    EXPECT_EQ(dg_key_ready(), 1000);
    // The parameter value stays the digitizer's own; the graphics driver sees the number.
    EXPECT_EQ(dg_get_param(7), 42);
    dg_set_param(6, 5000);
    f = forwarded();
    // Five calls so far: read, get key, key ready, get parameter and set parameter. Entries 3 and
    // 4 are therefore the two parameter calls.
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[3].in.w[0], 4);
    EXPECT_EQ(f[3].in.w[1], 42);
    EXPECT_EQ(f[3].in.w[2], 7);
    EXPECT_EQ(f[4].in.w[0], 5);
    EXPECT_EQ(f[4].in.w[2], 6);
    EXPECT_EQ(f[4].in.w[3], 5000);

    // Open, close, init, flush and push-back are never forwarded.
    log.clear();
    dg_flush();
    dg_push_key(2018);
    dg_close();
    EXPECT_TRUE(forwarded().empty());
    EXPECT_EQ(fns("DG"), (std::vector<int>{8, 9, 1}));
    EXPECT_EQ(log[1].in.w[0], 2018);
}

TEST_F(drv_calls_test, ParameterRoutingAt499And500) {
    install_device(drv_dg);
    fake[drv_dg].answer = [](drv_call& c) -> int16_t { return c.fn == dg_fn::get_param ? 1 : 0; };
    ASSERT_EQ(dg_open(), 0);
    // No auxiliary driver: 500 and above answer -1.
    EXPECT_EQ(dg_get_param(499), 1);
    EXPECT_EQ(dg_get_param(500), -1);
    EXPECT_EQ(dg_set_param(500, 3), -1);
    // Just the open and the inquiry for 499 arrived; the two calls for 500 were not passed to the
    // digitizer.
    EXPECT_EQ(fns("DG"), (std::vector<int>{0, 4}));

    install_device(drv_da);
    fake[drv_da].answer = [](drv_call& c) -> int16_t { return c.fn == dg_fn::get_param ? 2 : 0; };
    // The auxiliary device was added after the first open. Clearing drv and opening again lets
    // dg_open find it.
    drv = {};
    log.clear();
    ASSERT_EQ(dg_open(), 0);
    log.clear();
    EXPECT_EQ(dg_get_param(499), 1);
    EXPECT_EQ(dg_get_param(500), 2);
    // Taken as unsigned, -1 would be 65535 and go to the auxiliary driver, which answers 2.
    EXPECT_EQ(dg_get_param(-1), 1);  // compared signed
    dg_set_param(501, 9);
    EXPECT_EQ(fns("DG"), (std::vector<int>{4, 4}));
    EXPECT_EQ(fns("DA"), (std::vector<int>{4, 5}));
    EXPECT_EQ(log.back().in.w[0], 501);
    EXPECT_EQ(log.back().in.w[1], 9);
}

TEST_F(drv_calls_test, AuxiliaryInitAndRead) {
    install_device(drv_dg);
    install_device(drv_da);
    int16_t da_open_status = 0;
    void* seen[4] = {};
    fake[drv_da].answer = [&](drv_call& c) -> int16_t {
        if (c.fn == drv_fn::open) return da_open_status;
        if (c.fn == drv_fn::init) {
            // The init call passes its arguments as an array of pointers in buf; copying them lets
            // the test compare the addresses afterwards.
            std::copy(static_cast<void**>(c.buf), static_cast<void**>(c.buf) + 4, seen);
            return 0;
        }
        if (c.fn == dg_fn::read) {
            // Only the button word is filled, so the x and y of the caller must come through
            // unchanged.
            c.out[0] = 6;
            return 0;
        }
        return 0;
    };
    fake[drv_dg].answer = [](drv_call& c) -> int16_t {
        if (c.fn == dg_fn::read) {
            c.out[0] = 1;
            c.out[1] = 2;
            c.out[2] = 3;
        }
        return 0;
    };
    int a = 0, b = 0, d = 0;
    int16_t enable = 1;

    // Status 0: no call, not active, the digitizer is read.
    ASSERT_EQ(dg_open(), 0);
    log.clear();
    EXPECT_EQ(da_init(&a, &b, &enable, &d), 0);
    EXPECT_TRUE(fns("DA").empty());
    int16_t x = 0, y = 0, bt = 0;
    dg_read(&x, &y, &bt);
    EXPECT_EQ(fns("DG"), (std::vector<int>{3}));

    // Status 1: the driver gets the whole argument list; reads go to it while enabled.
    da_open_status = 1;
    // The status of the auxiliary driver is taken when the digitizer is opened, so the change to 1
    // needs a cleared drv and a new open.
    drv = {};
    ASSERT_EQ(dg_open(), 0);
    EXPECT_EQ(da_init(&a, &b, &enable, &d), 1);
    EXPECT_EQ(seen[0], &a);
    EXPECT_EQ(seen[2], &enable);
    EXPECT_EQ(seen[3], &d);
    log.clear();
    x = 50, y = 60, bt = 0;
    EXPECT_EQ(dg_read(&x, &y, &bt), 0);
    EXPECT_EQ(bt, 6);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    // The driver layer holds a pointer to this variable, so writing 0 sends the next read back to
    // the digitizer without another da_init.
    enable = 0;
    dg_read(&x, &y, &bt);
    EXPECT_EQ(fns("DA"), (std::vector<int>{3}));
    EXPECT_EQ(fns("DG"), (std::vector<int>{3}));
    EXPECT_EQ(x, 2);
}

TEST_F(drv_calls_test, CursorRulesUpToLevelTwo) {
    install_gd(2);
    ASSERT_EQ(gd_open(), 0);
    log.clear();
    gd_set_param(223, 4);
    gd_set_param(223, 4);
    gd_fn22(10, 20);  // no cursor for shape 4 on this driver
    gd_set_param(223, 2);
    gd_fn22(10, 20);
    gd_set_param(222, 5);  // other settings never take the cursor off
    // Call by call: the first shape 4 sends 0x17 and 0x1E, the same shape again just 0x1E, and the
    // first gd_fn22 nothing. Shape 2 sends 0x17 and 0x1E, the second gd_fn22 sends 0x16, and
    // parameter 222 sends 0x1E.
    EXPECT_EQ(fns("GD"), (std::vector<int>{0x17, 0x1E, 0x1E, 0x17, 0x1E, 0x16, 0x1E}));
    EXPECT_EQ(log[1].in.w[0], 223);
    EXPECT_EQ(log[1].in.w[1], 4);
    EXPECT_EQ(log[5].in.w[0], 10);
    EXPECT_EQ(log[5].in.w[1], 20);

    // A driver without the A5h reply counts as level 1: the same rules.
    pf_devtab_reset();
    drv = {};
    log.clear();
    install_device(drv_gd);
    fake[drv_gd].answer = nullptr;
    ASSERT_EQ(gd_open(), 0);
    ASSERT_EQ(gd_level(), 1);
    log.clear();
    gd_set_param(223, 4);
    gd_fn22(1, 1);
    EXPECT_EQ(fns("GD"), (std::vector<int>{0x17, 0x1E}));
}

TEST_F(drv_calls_test, CursorRulesFromLevelThree) {
    install_gd(3);
    ASSERT_EQ(gd_open(), 0);
    log.clear();
    gd_set_param(223, 4);
    gd_fn22(1, 1);
    // From level 3 on the calls pass straight through: no 0x17 before the new shape, and 0x16 is
    // sent even with shape 4.
    EXPECT_EQ(fns("GD"), (std::vector<int>{0x1E, 0x16}));
}

TEST_F(drv_calls_test, AlphaArgumentsAndScreenSwitch) {
    install_device(drv_ad);
    install_gd(3);
    fake[drv_ad].answer = [](drv_call& c) -> int16_t {
        // The cell is returned for row 3, column 4 alone, so swapped arguments would read 0.
        if (c.fn == ad_fn::read_cell && c.w[0] == 3 && c.w[1] == 4) c.out[0] = 0x411E;
        if (c.fn == ad_fn::get_cursor) {
            c.out[0] = 7;
            c.out[1] = 9;
        }
        return c.fn == ad_fn::end_update ? 55 : 0;
    };
    ASSERT_EQ(ad_open(), 0);
    ASSERT_EQ(gd_open(), 0);
    log.clear();
    EXPECT_EQ(ad_read_cell(3, 4), 0x411E);
    int16_t row = 0, col = 0;
    ad_get_cursor(&row, &col);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 9);
    ad_scroll_rect(2, 3, 10, 20, -1, 0x1F);
    ad_write_str(25, 80, 0x70, "Hello");
    ad_fill_rect(1, 1, 25, 80, 0, 0x107);  // bytes: the colour wraps to 07h
    gd_enter_graphics(1);
    // The 55 comes from the alpha driver's end_update, the last call made, and not from the
    // graphics driver.
    EXPECT_EQ(gd_leave_graphics(), 55);
    // Five alpha calls, then two for entering graphics and two for leaving; the indexes below rely
    // on this order.
    ASSERT_EQ(log.size(), 9u);
    EXPECT_EQ(log[2].in.fn, 8);
    EXPECT_EQ(log[2].in.w[4], -1);
    EXPECT_EQ(log[2].in.w[5], 0x1F);
    EXPECT_EQ(log[3].in.fn, 0x0D);
    EXPECT_EQ(log[3].text, "Hello");
    EXPECT_EQ(log[3].in.w[2], 0x70);
    EXPECT_EQ(log[4].in.w[4], 0);
    EXPECT_EQ(log[4].in.w[5], 7);
    // Entering: bracket opened first; leaving: the bracket closes after the graphics call.
    EXPECT_EQ(log[5].driver + std::to_string(log[5].in.fn), "AD15");
    EXPECT_EQ(log[6].driver + std::to_string(log[6].in.fn), "GD3");
    EXPECT_EQ(log[6].in.w[0], 1);
    EXPECT_EQ(log[7].driver + std::to_string(log[7].in.fn), "GD4");
    EXPECT_EQ(log[8].driver + std::to_string(log[8].in.fn), "AD16");
}

TEST_F(drv_calls_test, PointerMaximaStayAtOneOrMore) {
    install_device(drv_dg);
    int16_t value = 0;
    fake[drv_dg].answer = [&value](drv_call& c) -> int16_t {
        return c.fn == dg_fn::get_param ? value : 0;
    };
    ASSERT_EQ(dg_open(), 0);
    for (int16_t v : {int16_t{0}, int16_t{-5}, int16_t{1}, int16_t{7900}}) {
        value = v;
        // 0 and -5 are raised to 1, while 1 and 7900 pass unchanged, so a caller can divide by the
        // result.
        EXPECT_EQ(dg_pointer_max(6), v < 1 ? 1 : v);
    }
    drv = {};  // no digitizer: -1 would divide by -1, and 0 by zero
    EXPECT_EQ(dg_pointer_max(7), 1);
}
