// Drawing and symbol records: bad files, old versions, refused records and open failures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "data/dat_hooks.h"
#include "data/elem.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "tests/support/pic_encoder.h"
#include "tests/support/temp_drive.h"

#include "tests/data/elem_fixture.h"

namespace {
using namespace elem_fixture;

struct bad_case {
    const char* name;
    penc_bytes bytes;
    std::vector<int> codes;
};

TEST_F(ElemTest, ErrorTable) {
    penc_bytes v = penc_version();
    penc_bytes line = penc_line(0, 0, 1, 1);
    penc_bytes truncated(line.begin(), line.end() - 5);
    std::vector<bad_case> cases = {
        {"truncated record", penc_join({v, truncated}), {0, 4}},
        {"truncated header", penc_join({v, penc_bytes{1, 0, 0}}), {0, 4}},
        {"length 0", penc_join({v, penc_record('O', {}, {}, 0)}), {0, 4}},
        {"length 145", penc_join({v, penc_record('O', penc_bytes(145, 0))}), {0, 4}},
        {"length 144 accepted",
         penc_join({v, penc_record('O', penc_bytes(144, 0)), penc_end()}),
         {0, 0, 0}},
        {"unknown letter", penc_join({v, penc_record('Y', penc_bytes(16, 0))}), {0, 14}},
        {"no E", penc_join({v, line}), {0, 0, 4}},
        {"z is read like any kind",
         penc_join({v, penc_record('z', penc_bytes(5, 1)), penc_end()}),
         {0, 0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("BAD.PIC", c.bytes);
        ASSERT_EQ(open("BAD.PIC", "rb"), 0);
        for (size_t i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(elem_read(), c.codes[i]) << "record " << i;
        EXPECT_EQ(elem.pic_read_handle, nullptr);
        EXPECT_FALSE(elem.elem_old_format);
        // Nothing is open any more: a further read is an error, not a crash.
        EXPECT_EQ(elem_read(), 4);
    }
}

TEST_F(ElemTest, OldVersionsClearTextFlags) {
    penc_text_fields t;
    t.flags = 0x4102;
    struct vcase {
        const char* text;
        bool old;
    } cases[] = {{"4.10", true}, {"4.1", true}, {"3.00", true}, {"4.11", false}, {"5.00", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        put("OLD.PIC",
            penc_join({penc_version(c.text), penc_text('C', t, "c"), penc_text('D', t, "D"),
                       penc_text('d', t, "d"), penc_line(0, 0, 1, 1, 4, 9), penc_end()}));
        ASSERT_EQ(open("OLD.PIC", "rb"), 0);
        ASSERT_EQ(elem_read(), 0);
        EXPECT_EQ(elem.elem_old_format, c.old);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(elem_read(), 0);
            EXPECT_EQ(elem.rec.get_int16(30), c.old ? 0 : 0x4102);
        }
        ASSERT_EQ(elem_read(), 0);
        EXPECT_EQ(elem.rec.get_int16(34), 9);  // other kinds keep their words
        ASSERT_EQ(elem_read(), 0);
        EXPECT_FALSE(elem.elem_old_format);
    }
    // A newer 'V' later in the same file does not clear a flag already set.
    put("TWO.PIC", penc_join({penc_version("4.10"), penc_version("5.00"), penc_text('D', t, "x"),
                              penc_end()}));
    ASSERT_EQ(open("TWO.PIC", "rb"), 0);
    ASSERT_EQ(elem_read(), 0);
    ASSERT_EQ(elem_read(), 0);
    EXPECT_TRUE(elem.elem_old_format);
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.get_int16(30), 0);
}

TEST_F(ElemTest, AbandonedOldFileDoesNotStripTheNextFilesFlags) {
    penc_text_fields t;
    t.flags = 0x0100;
    put("OLD.PIC", penc_join({penc_version("4.00"), penc_text('D', t, "x"), penc_end()}));
    put("NEW.PIC", penc_join({penc_version(), penc_text('D', t, "y"), penc_end()}));
    ASSERT_EQ(open("OLD.PIC", "rb"), 0);
    ASSERT_EQ(elem_read(), 0);
    ASSERT_TRUE(elem.elem_old_format);
    // Abandoned here, as a failing export leaves it (the stream is closed apart, below).
    dos_file abandoned(elem.pic_read_handle);
    ASSERT_EQ(open("NEW.PIC", "rb"), 0);
    ASSERT_EQ(elem_read(), 0);
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.get_int16(30), 0x0100);
    // pic_close clears the flag as well.
    dos_file also_abandoned(elem.pic_read_handle);
    ASSERT_EQ(open("OLD.PIC", "rb"), 0);
    ASSERT_EQ(elem_read(), 0);
    pic_close();
    EXPECT_FALSE(elem.elem_old_format);
}

TEST_F(ElemTest, UnterminatedTextsAreCutAtTheirField) {
    // A 'd' record holding 144 letters and no terminator, after a 'D' with a long text.
    penc_text_fields t;
    penc_bytes full;
    penc_putyx(full, 0, 0);
    penc_putd(full, 1.0);
    for (int i = 0; i < 4; ++i) penc_put16(full, 0);
    full.resize(144, 'Q');
    penc_bytes name_full;
    for (int i = 0; i < 40; ++i) name_full.push_back(0);
    name_full.resize(51, 'N');
    put("T.PIC", penc_join({penc_version(), penc_text('D', t, std::string(81, 'L')),
                            penc_record('d', full), penc_record('D', full), penc_record('C', full),
                            penc_record('A', name_full), penc_end()}));
    ASSERT_EQ(open("T.PIC", "rb"), 0);
    ASSERT_EQ(elem_read(), 0);
    ASSERT_EQ(elem_read(), 0);
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.text(), std::string(17, 'Q'));
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.text(), std::string(81, 'Q'));
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.text(), std::string(34, 'Q'));
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.insert_name(), std::string(11, 'N'));
    // The buffer is fresh for every record: nothing of the 144 bytes before is left.
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.type(), 'E');
    EXPECT_EQ(elem.rec.get_byte(100), 0);
}

TEST_F(ElemTest, WriterRefusals) {
    struct wcase {
        char kind;
        std::string text;
        int code;
    } cases[] = {{'D', std::string(81, 'a'), 0},
                 {'D', std::string(82, 'a'), 10},
                 {'d', std::string(17, 'a'), 0},
                 {'d', std::string(18, 'a'), 10},
                 {'Y', "", 14}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + std::to_string(c.text.size()));
        ASSERT_EQ(open("W.PIC", "wb"), 0);
        elem_clear();
        elem.rec.set_type(c.kind);
        elem.rec.set_text(c.text);
        EXPECT_EQ(elem_write(), c.code);
        if (c.code != 0) {
            // Nothing of the record written, the file closed: the end cannot be written.
            EXPECT_EQ(elem.pic_write_handle, nullptr);
            EXPECT_EQ(pic_write_end(), 5);
            EXPECT_TRUE(get("W.PIC").empty());
        } else {
            EXPECT_EQ(pic_write_end(), 0);
            EXPECT_EQ(get("W.PIC").size(), 10u + 32 + c.text.size() + 1 + 10);
        }
    }
    // No current file at all.
    elem_clear();
    elem.rec.set_type('O');
    EXPECT_EQ(elem_write(), 5);
    // pic_close after a file was closed by 'E' does nothing.
    pic_close();
    EXPECT_EQ(elem.pic_read_handle, nullptr);
}

// A full disk is a write error, whether a record's write finds the write of the records before
// it failing (more than a megabyte of them) or only the end record's close does.
TEST_F(ElemTest, FullDiskIsAWriteError) {
    setenv("PV_PRINTER", "/dev/full", 1);
    for (int records : {3, 100000}) {
        SCOPED_TRACE(records);
        ASSERT_EQ(pic_open("", "PRN", "wb"), 0);
        int16_t first_error = 0;
        for (int i = 0; i < records && first_error == 0; ++i) {
            elem_clear();
            elem.rec.set_type('L');
            first_error = elem_write();
        }
        if (records > 3) {
            EXPECT_EQ(first_error, 5);
            EXPECT_EQ(elem.pic_write_handle, nullptr);  // the failed write closed the file
        } else {
            EXPECT_EQ(first_error, 0);
            EXPECT_EQ(pic_write_end(), 5);
        }
    }
    unsetenv("PV_PRINTER");
}

// Records wait for their file only while it stays the one written: a record for another file,
// a flush or the file's close hands them over, in their order. A hand-over that fails fails
// the write that made it, or the flush, and closes the current file.
TEST_F(ElemTest, StagedRecordsReachTheirFileInOrder) {
    ASSERT_EQ(open("A.PIC", "wb"), 0);
    FILE* a = elem.pic_write_handle;
    ASSERT_EQ(pic_write_version(), 0);
    ASSERT_EQ(pic_write_base(1, 2), 0);
    ASSERT_EQ(open("B.SYB", "wb"), 0);
    FILE* b = elem.pic_write_handle;
    ASSERT_EQ(pic_write_version(), 0);
    elem.pic_write_handle = a;
    ASSERT_EQ(pic_write_base(3, 4), 0);
    ASSERT_EQ(elem_flush(), 0);
    std::fflush(a);
    EXPECT_EQ(get("A.PIC"), penc_join({penc_version(), penc_base(1, 2), penc_base(3, 4)}));
    ASSERT_EQ(pic_write_end(), 0);
    EXPECT_EQ(get("A.PIC"),
              penc_join({penc_version(), penc_base(1, 2), penc_base(3, 4), penc_end()}));
    elem.pic_write_handle = b;
    ASSERT_EQ(pic_write_end(), 0);
    EXPECT_EQ(get("B.SYB"), penc_join({penc_version(), penc_end()}));

    // A stream that takes no writes: its staged record fails the next write elsewhere.
    put("R.PIC", penc_version());
    ASSERT_EQ(open("R.PIC", "rb"), 0);
    FILE* r = elem.pic_write_handle;
    ASSERT_EQ(pic_write_version(), 0);
    ASSERT_EQ(open("C.PIC", "wb"), 0);
    EXPECT_EQ(pic_write_version(), 5);
    EXPECT_EQ(elem.pic_write_handle, nullptr);
    (void)elem_close_file(r);
    // ... and the flush, which closes it.
    ASSERT_EQ(open("R.PIC", "rb"), 0);
    ASSERT_EQ(pic_write_version(), 0);
    EXPECT_EQ(elem_flush(), 5);
    EXPECT_EQ(elem.pic_write_handle, nullptr);
    EXPECT_EQ(elem.pic_read_handle, nullptr);
    EXPECT_EQ(get("R.PIC"), penc_version());
}

TEST_F(ElemTest, OpenFailureReportsAndKeepsTheWriteHandle) {
    ASSERT_EQ(open("KEEP.PIC", "wb"), 0);
    FILE* keep = elem.pic_write_handle;
    EXPECT_EQ(pic_open(td.dos("NODIR\\").c_str(), "X.PIC", "rb"), -2);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].level, 0);
    EXPECT_EQ(g_reports[0].number, 3);  // the error that happened: no such directory
    EXPECT_EQ(g_reports[0].text, td.dos("NODIR\\X.PIC"));
    EXPECT_EQ(elem.pic_read_handle, nullptr);
    EXPECT_EQ(elem.pic_write_handle, keep);
    // A joined path over 79 characters is refused, not cut into another name.
    EXPECT_EQ(pic_open(td.root().c_str(), (std::string(80, 'A') + ".PIC").c_str(), "wb"), -2);
    EXPECT_EQ(elem.pic_write_handle, keep);
    // Writing a symbol file while the drawing stays open, then going back to the drawing.
    ASSERT_EQ(open("SYM.SYB", "wb"), 0);
    ASSERT_EQ(pic_write_version(), 0);
    ASSERT_EQ(pic_write_end(), 0);
    EXPECT_EQ(elem.pic_read_handle, nullptr);
    elem.pic_write_handle = keep;
    ASSERT_EQ(pic_write_version(), 0);
    ASSERT_EQ(pic_write_end(), 0);
    EXPECT_EQ(get("KEEP.PIC"), penc_join({penc_version(), penc_end()}));
    EXPECT_EQ(get("SYM.SYB"), penc_join({penc_version(), penc_end()}));
}

}  // namespace
