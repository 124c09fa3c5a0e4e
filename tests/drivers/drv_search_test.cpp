// The driver search: devices, interrupts, the CNF directory and driver images.
#include "drv_fixture.h"
#include "platform/drv_functions.h"
#include "platform/pf_drivers.h"

using drv_search_test = drv_test;

TEST_F(drv_search_test, NothingInstalledEveryDriverAnswersMinusOne) {
    // Each open has its own value for a driver that was not found: -1 for AD, 2 for GD and 3 for
    // DG. The calls after it answer -1 whichever driver they address.
    EXPECT_EQ(ad_open(), -1);
    EXPECT_EQ(gd_open(), 2);
    EXPECT_EQ(dg_open(), 3);
    // A missing DA driver does not show in the result of dg_open; its status simply stays 0.
    EXPECT_EQ(drv.da_status, 0);
    EXPECT_EQ(gd_level(), 0);
    EXPECT_EQ(ad_init(), -1);
    EXPECT_EQ(gd_init(400), -1);
    EXPECT_EQ(dg_init(), -1);
    EXPECT_EQ(drv.init_bits, 0);
    EXPECT_EQ(gd_get_param(203), -1);
    EXPECT_EQ(dg_get_key(), -1);
    EXPECT_EQ(dg_key_ready(), -1);
    EXPECT_EQ(dg_get_param(5), -1);
    EXPECT_EQ(dg_get_param(500), -1);
    EXPECT_EQ(ad_read_cell(1, 1), -1);
    EXPECT_EQ(gd_leave_graphics(), -1);
    EXPECT_EQ(ad_close(), -1);
    EXPECT_EQ(gd_close(), -1);
    EXPECT_EQ(dg_close(), -1);
    // Out-values stay as the caller had them.
    int16_t x = 11, y = 12, b = 13, row = 4, col = 5;
    // The caller's variables hold distinct values beforehand, so a write made in spite of the -1
    // would show.
    EXPECT_EQ(dg_read(&x, &y, &b), -1);
    EXPECT_EQ(x, 11);
    EXPECT_EQ(y, 12);
    EXPECT_EQ(b, 13);
    ad_get_cursor(&row, &col);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 5);
    EXPECT_EQ(gd_get_param_block(301), nullptr);
    EXPECT_EQ(pf_dev_open_count(), 0);
    EXPECT_EQ(pf_mem_block_count(), 0);
}

TEST_F(drv_search_test, DeviceFoundOpensThenInitialisesAlpha) {
    install_device(drv_ad);
    // The same driver also sits behind its interrupt. A raise count of 0 then proves that the
    // device step comes first and ends the search.
    pf_int_register(0x78, 1, entry(drv_ad));
    EXPECT_EQ(ad_open(), 0);
    // ad_open alone makes both calls: function 0 is the open, and 2 is the one that sets the
    // driver up. The test never calls ad_init.
    EXPECT_EQ(fns("AD"), (std::vector<int>{0, 2}));
    EXPECT_EQ(pf_int_raise_count(0x78), 0);  // found by the first step
    EXPECT_EQ(pf_dev_open_count(), 0);       // the device handle is closed again
    // DOS reserves handles 0 to 4 for the standard streams, so a device gets 5 or more. The slot
    // keeps the number although the handle itself is closed by now.
    EXPECT_GE(drv.slots[drv_ad].handle, 5);
    EXPECT_EQ(drv.slots[drv_ad].entry.seg, pf_entry_far(entry(drv_ad)).seg);
}

TEST_F(drv_search_test, DeviceNameMatchesIgnoringCase) {
    pf_dev_register("gd_c_lib", entry(drv_gd));
    EXPECT_EQ(gd_open(), 0);
}

TEST_F(drv_search_test, DeviceWithoutControlDataTriesImageNotInterrupt) {
    pf_dev_register_no_control("GD_C_LIB");
    pf_int_register(0x79, 2, entry(drv_gd));  // would be found, were it probed
    // A device that opens but yields no entry decides the path of the search: the interrupt step
    // is passed over, the image step finds no file, and gd_open answers its value for not found.
    EXPECT_EQ(gd_open(), 2);
    EXPECT_EQ(pf_int_raise_count(0x79), 0);
    EXPECT_EQ(drv.image_path, "GD_@.COM");  // the image step ran
    EXPECT_EQ(pf_dev_open_count(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(drv_search_test, PlainFileNamedLikeTheDeviceTriesImageNotInterrupt) {
    // Taken as control data, these four bytes would read as offset 0201h and segment 0403h. The
    // result 3 shows that a plain file's content is not accepted as an entry address.
    write_file(tmp / "DG_C_LIB", {1, 2, 3, 4});
    pf_int_register(0x7A, 3, entry(drv_dg));
    EXPECT_EQ(dg_open(), 3);
    EXPECT_EQ(pf_int_raise_count(0x7A), 0);
    // The image for the DG driver is named DD_@.COM, not after the driver as with AD and GD.
    EXPECT_EQ(drv.image_path, "DD_@.COM");
    EXPECT_EQ(pf_dev_open_count(), 0);
}

TEST_F(drv_search_test, InterruptVectorRules) {
    struct row {
        const char* what;
        uint16_t seg;
        uint16_t reply;
        bool raised;
        bool found;
    } rows[] = {
        {"segment 0", 0x0000, 0xA502, false, false},
        {"segment F000h (ROM)", 0xF000, 0xA502, false, false},
        {"presence reply of kind 2", 0x2345, 0xA502, true, true},
        {"another kind", 0x2345, 0xA503, true, false},
        {"no A5h", 0x2345, 0x0002, true, false},
    };
    // The vector's segment is judged before the interrupt is raised, and the reply after it. A
    // reply counts when its high byte is A5h and its low byte is the kind of driver wanted, so
    // A502h passes for GD while A503h and 0002h do not.
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        pf_devtab_reset();
        drv = {};
        drv_far f = pf_entry_far(entry(drv_gd));
        // The vector's segment and the entry address in f are separate things: a driver that is
        // found ends up in its slot with f.seg, not with the segment of the vector.
        pf_int_set(0x79, r.seg, 0x0100, r.reply, f.off, f.seg);
        EXPECT_EQ(pf_int_raise_count(0x79), 0);
        EXPECT_EQ(gd_open(), r.found ? 0 : 2);
        EXPECT_EQ(pf_int_raise_count(0x79), r.raised ? 1 : 0);
        EXPECT_EQ(drv.slots[drv_gd].entry.seg, r.found ? f.seg : 0);
        EXPECT_EQ(pf_entry_is_absent(drv.slots[drv_gd].call), !r.found);
    }
}

TEST_F(drv_search_test, AuxiliaryDigitizerIsOptionalAndHasNoImage) {
    install_device(drv_dg);
    // Found at its interrupt: its open answer is the DA status.
    pf_int_register(0x7B, 4, entry(drv_da));
    // An open answer of 1 from DA lands in da_status and leaves the result of dg_open at 0.
    fake[drv_da].answer = [](drv_call& c) -> int16_t { return c.fn == drv_fn::open ? 1 : 0; };
    EXPECT_EQ(dg_open(), 0);
    EXPECT_EQ(drv.da_status, 1);
    // DA gets the open and nothing more, while AD gets a second call from its open.
    EXPECT_EQ(fns("DA"), (std::vector<int>{0}));

    // A device without control data ends its search: no interrupt, no image.
    pf_dev_register_no_control("DA_C_LIB");
    log.clear();
    // Clears the search results but not the device and interrupt tables, so the next dg_open finds
    // the DG device again and DA's interrupt is still there to be raised by mistake.
    drv = {};
    // The raise from the first half is still counted, so the check below compares with this value
    // and not with 0.
    int raised = pf_int_raise_count(0x7B);
    EXPECT_EQ(dg_open(), 0);
    EXPECT_EQ(drv.da_status, 0);
    EXPECT_EQ(pf_int_raise_count(0x7B), raised);
    EXPECT_TRUE(fns("DA").empty());
    EXPECT_EQ(drv.image_path, "");
}

TEST_F(drv_search_test, CnfDirectoryCompletesImageNames) {
    struct row {
        const char* name;  // environment variable set, or null
        const char* value;
        const char* path;
    } rows[] = {
        {nullptr, nullptr, "AD_@.COM"},
        {"CNF", "C:\\CAD\\CONF\\PV.CNF", "C:\\CAD\\CONF\\AD_@.COM"},
        {"CNF", "T:\\DRV\\", "T:\\DRV\\AD_@.COM"},
        {"CNF", "PV.CNF", "AD_@.COM"},
        {"cnf", "C:\\CAD\\PV.CNF", "AD_@.COM"},
    };
    // The directory is the part of the value up to and including its last backslash; a value
    // without one gives the bare image name. The variable's name is matched by case, so cnf has no
    // effect.
    for (const row& r : rows) {
        SCOPED_TRACE(r.value ? r.value : "(unset)");
        unsetenv("CNF");
        unsetenv("cnf");
        if (r.name) setenv(r.name, r.value, 1);
        EXPECT_EQ(drv_build_path("AD_@.COM"), r.path);
    }
    // A longer value is cut to 65 characters; only a backslash inside them counts.
    const std::string dir = "C:\\" + std::string(50, 'A') + "\\" + std::string(5, 'B') + "\\";
    setenv("CNF", (dir + std::string(20, 'C')).c_str(), 1);
    EXPECT_EQ(drv_build_path("AD_@.COM"), dir + "AD_@.COM");
    EXPECT_EQ(drv.cnf_value.size(), 65u);
    setenv("CNF", ("C:\\" + std::string(70, 'A') + "\\PV.CNF").c_str(), 1);
    EXPECT_EQ(drv_build_path("AD_@.COM"), "C:\\AD_@.COM");
}

// An image: bytes 8 and 9 hold the entry offset.
static std::vector<uint8_t> drv_image(size_t len, uint16_t entry_off) {
    std::vector<uint8_t> b(len);
    // Neighbouring bytes differ and the pattern repeats after 256 bytes, so an image read from a
    // slightly wrong place does not compare equal.
    for (size_t i = 0; i < len; ++i) b[i] = static_cast<uint8_t>(i * 7 + 1);
    // An image shorter than 10 bytes has no room for the offset and keeps the plain pattern.
    if (len >= 10) {
        b[8] = static_cast<uint8_t>(entry_off & 0xFF);
        b[9] = static_cast<uint8_t>(entry_off >> 8);
    }
    return b;
}

TEST_F(drv_search_test, ImageIsReadWholeAtOffset256) {
    auto img = drv_image(1000, 0x1234);
    write_file(tmp / "DRV" / "GD_@.COM", img);
    drv_far e{};
    ASSERT_EQ(drv_load_file("T:\\DRV\\GD_@.COM", e), 1);
    EXPECT_EQ(e.off, 0x1234);
    ASSERT_NE(pf_mem_ptr(e.seg), nullptr);
    // 1256 bytes are 78 whole paragraphs and a remainder; one is added, giving 79 paragraphs or
    // 1264 bytes.
    EXPECT_EQ(pf_mem_size(e.seg), ((1000u + 256) / 16 + 1) * 16);
    EXPECT_EQ(std::vector<uint8_t>(pf_mem_ptr(e.seg) + 256, pf_mem_ptr(e.seg) + 1256), img);
    // After a successful load the block belongs to the caller, who has to free it.
    EXPECT_EQ(pf_mem_free(e.seg), 0);
}

TEST_F(drv_search_test, ImageLoadFailuresLeaveNothingBehind) {
    // The image is placed at offset 256 of a 65536-byte segment. 65281 + 256 is one byte too many,
    // while 65280 + 256 fills the segment exactly.
    write_file(tmp / "DRV" / "BIG.COM", drv_image(65281, 1));
    write_file(tmp / "DRV" / "EDGE.COM", drv_image(65280, 1));
    write_file(tmp / "DRV" / "SMALL.COM", drv_image(100, 1));
    drv_far e{};
    EXPECT_EQ(drv_load_file("T:\\DRV\\NONE.COM", e), 0);
    EXPECT_EQ(drv_load_file("T:\\DRV\\BIG.COM", e), 0);
    EXPECT_EQ(pf_mem_block_count(), 0);
    ASSERT_EQ(drv_load_file("T:\\DRV\\EDGE.COM", e), 1);  // just fits one segment
    EXPECT_EQ(pf_mem_free(e.seg), 0);
    // The file exists and is small enough, so this load gets as far as the memory request and
    // fails there.
    pf_mem_set_free(4);  // 100 + 256 bytes need 23
    EXPECT_EQ(drv_load_file("T:\\DRV\\SMALL.COM", e), 0);
    EXPECT_EQ(pf_mem_block_count(), 0);
}

TEST_F(drv_search_test, FoundImageIsGivenBackUnrun) {
    write_file(tmp / "DRV" / "AD_@.COM", drv_image(300, 0x0040));
    write_file(tmp / "DRV" / "DD_@.COM", drv_image(300, 0x0040));
    setenv("CNF", "T:\\DRV\\PV.CNF", 1);
    // The image is found, loaded and freed again, and the open still answers as if there were
    // none. images_given_back is what tells this case from a missing file.
    EXPECT_EQ(ad_open(), -1);
    EXPECT_EQ(drv.image_path, "T:\\DRV\\AD_@.COM");
    EXPECT_EQ(drv.images_given_back, 1);
    EXPECT_EQ(dg_open(), 3);
    EXPECT_EQ(drv.images_given_back, 2);
    EXPECT_EQ(pf_mem_block_count(), 0);
    EXPECT_EQ(pf_dev_open_count(), 0);
    EXPECT_TRUE(pf_entry_is_absent(drv.slots[drv_ad].call));
    EXPECT_EQ(ad_init(), -1);
    // Without CNF the image is looked for in the current directory only.
    unsetenv("CNF");
    EXPECT_EQ(ad_open(), -1);
    EXPECT_EQ(drv.images_given_back, 2);
}

// The in-process drivers are found by the first step, as resident drivers were.
TEST_F(drv_search_test, InProcessDriversAreFoundAsDevices) {
    pf_drivers_reset();
    pf_register_drivers();
    EXPECT_EQ(ad_open(), 0);
    EXPECT_EQ(dg_open(), 0);
    EXPECT_EQ(gd_open(), 0);
    EXPECT_EQ(drv.da_status, 0);
    EXPECT_EQ(pf_int_raise_count(0x78) + pf_int_raise_count(0x79) + pf_int_raise_count(0x7A), 0);
    EXPECT_EQ(ad_init(), 0);
    ad_write_str(3, 4, 0x1E, "A");
    // A cell reads back with its character in the high byte and its attribute in the low one: 'A'
    // is 41h, written with 1Eh.
    EXPECT_EQ(ad_read_cell(3, 4), 0x411E);
    // The fixture's TearDown makes no such call itself, so the test undoes its own registration.
    pf_drivers_reset();
}
