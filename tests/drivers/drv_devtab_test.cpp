// The platform tables under the driver search: far entries, device handles, memory blocks, recorder.
#include "drv_fixture.h"

using drv_devtab_test = drv_test;

TEST_F(drv_devtab_test, FarEntriesMapBackAndUnknownAddressesAreAbsent) {
    drv_far a = pf_entry_far(entry(drv_ad));
    drv_far g = pf_entry_far(entry(drv_gd));
    EXPECT_EQ(pf_entry_far(entry(drv_ad)).seg, a.seg);  // one address per entry
    EXPECT_NE(a.seg, g.seg);
    EXPECT_NE(a.seg, 0);
    // Segments 0 and F000h are the two that the driver search refuses to probe behind an interrupt
    // vector, so no entry may be given either as its address.
    EXPECT_NE(a.seg, 0xF000);
    EXPECT_EQ(pf_entry_from_far(g).self, &rec[drv_gd]);
    EXPECT_TRUE(pf_entry_is_absent(pf_entry_from_far(drv_far{0x0010, 0x9000})));
    // The segment is a real one here and only the offset is foreign: both halves of the address
    // have to match for an entry to be found.
    EXPECT_TRUE(pf_entry_is_absent(pf_entry_from_far(drv_far{0x0011, a.seg})));
    EXPECT_TRUE(pf_entry_is_absent(pf_entry_from_far(drv_far{})));
    drv_call c;
    EXPECT_EQ(pf_absent_entry().fn(nullptr, c), -1);
}

TEST_F(drv_devtab_test, DeviceHandlesAndControlData) {
    pf_dev_register("DG_C_LIB", entry(drv_dg));
    int16_t h = 0, h2 = 0;
    ASSERT_EQ(pf_dev_open("DG_C_LIB", h), 0);
    ASSERT_EQ(pf_dev_open("dg_c_lib", h2), 0);
    // Each open gives its own handle even for the same device, which is why closing h below leaves
    // h2 to be closed separately before the open count reaches 0.
    EXPECT_NE(h, h2);
    uint8_t b[4] = {};
    int got = 0;
    ASSERT_EQ(pf_dev_ioctl_read(h, b, 4, got), 0);
    EXPECT_EQ(got, 4);
    drv_far f = pf_entry_far(entry(drv_dg));
    // The control data is a far pointer in four bytes, offset first and then segment, each with
    // its low byte first.
    EXPECT_EQ(b[0] | (b[1] << 8), f.off);
    EXPECT_EQ(b[2] | (b[3] << 8), f.seg);
    EXPECT_EQ(pf_dev_close(h), 0);
    EXPECT_EQ(pf_dev_close(h), dos_err_bad_handle);
    EXPECT_EQ(pf_dev_ioctl_read(h, b, 4, got), dos_err_bad_handle);
    EXPECT_EQ(pf_dev_close(h2), 0);
    EXPECT_EQ(pf_dev_open_count(), 0);
}

TEST_F(drv_devtab_test, OpeningAnUnknownNameNeverCreatesAFile) {
    int16_t h = 0;
    EXPECT_NE(pf_dev_open("AD_C_LIB", h), 0);
    EXPECT_FALSE(std::filesystem::exists(tmp / "AD_C_LIB"));
    EXPECT_EQ(pf_dev_open_count(), 0);
}

TEST_F(drv_devtab_test, MemoryBlocksAreAccounted) {
    pf_mem_set_free(100);
    uint16_t s1 = 0, s2 = 0, s3 = 0;
    ASSERT_EQ(pf_mem_alloc(60, s1), 0);
    // Sizes are in paragraphs of 16 bytes. Of 100 free, 60 are taken, so 41 is one too many and 40
    // uses up the rest.
    EXPECT_EQ(pf_mem_alloc(41, s2), dos_err_no_memory);
    ASSERT_EQ(pf_mem_alloc(40, s2), 0);
    EXPECT_NE(s1, s2);
    // 60 paragraphs times 16 bytes.
    EXPECT_EQ(pf_mem_size(s1), 960u);
    EXPECT_EQ(pf_mem_alloc(1, s3), dos_err_no_memory);
    EXPECT_EQ(pf_mem_free(s1), 0);
    EXPECT_EQ(pf_mem_free(s1), 9);
    EXPECT_EQ(pf_mem_ptr(s1), nullptr);
    EXPECT_EQ(pf_mem_alloc(60, s3), 0);
    // The blocks still held are s2 and s3; s1 was freed and its second free was refused.
    EXPECT_EQ(pf_mem_block_count(), 2);
}

TEST_F(drv_devtab_test, MemoryBlockSegmentsNeverWrapOntoAnotherBlock) {
    uint16_t s = 0, keep = 0;
    // Images are given back at once: loading them again and again always finds room.
    for (int i = 0; i < 40; ++i) {
        // 40 blocks of 4097 paragraphs add up to 163880, far more than 16-bit segments can number,
        // so the loop passes only if freed segments are used again.
        ASSERT_EQ(pf_mem_alloc(4097, s), 0) << i;
        EXPECT_GE(s, 0x1000);
        ASSERT_EQ(pf_mem_free(s), 0);
    }
    // With a block kept, later blocks lie above it until the segments run out.
    ASSERT_EQ(pf_mem_alloc(10, keep), 0);
    // At most 15 blocks of 4097 paragraphs fit end to end in 16 bits, so 40 tries above a kept
    // block must run into refusals.
    int refused = 0;
    for (int i = 0; i < 40; ++i) {
        if (pf_mem_alloc(4097, s) != 0) {
            ++refused;
            continue;
        }
        EXPECT_GT(s, keep);
        // The end of the block has to fit in 16 bits too, or its last paragraphs would wrap round
        // to low segments where keep may lie.
        EXPECT_LE(uint32_t(s) + 4097, 0xFFFFu);
        ASSERT_EQ(pf_mem_free(s), 0);
    }
    EXPECT_GT(refused, 0);
    EXPECT_NE(pf_mem_ptr(keep), nullptr);
}

TEST_F(drv_devtab_test, RecorderKeepsItsOwnLogWhenNoneIsShared) {
    // The log pointer is left unset, unlike in the fixture, so the line goes to the recorder's own
    // list.
    pf_recorder r;
    r.name = "X";
    r.result = 9;
    drv_entry e = pf_recording(r);
    drv_call c;
    c.fn = 0x0D;
    c.w[0] = 3;
    c.text = "abc";
    EXPECT_EQ(e.fn(e.self, c), 9);
    ASSERT_EQ(r.own.size(), 1u);
    EXPECT_EQ(r.own[0].in.fn, 0x0D);
    EXPECT_EQ(r.own[0].text, "abc");
    EXPECT_EQ(r.own[0].in.text, nullptr);  // no pointer into the caller's storage is kept
    EXPECT_EQ(r.own[0].result, 9);
}
