// Drawing and symbol records: the reader and writer against the independent test encoder.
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

// One record of every kind, each with a field check on the decoded buffer.
struct kind_case {
    // The first letter is compared with the type of the record read, so "A long" still stands for
    // an 'A' record.
    const char* name;
    penc_bytes bytes;
    std::function<void(const elem_record&)> check;
};

// The encoder builds the bytes and the check reads them back at fixed payload offsets.
// Neighbouring fields mostly get different values, so that two swapped fields would show.
std::vector<kind_case> every_kind() {
    // The flags come to 0x8103, which is above the int16 range, hence the cast here and the
    // comparison as unsigned in the 'D' check.
    penc_text_fields t{12.5, -3.25, 4.0, 75, 25, 900, static_cast<int16_t>(0x8000 | 0x0100 | 3)};
    return {
        {"O", penc_point(1.5, 2.5, hdr(0, 5, 2)),
         [](const elem_record& r) {
             EXPECT_EQ(r.get_x(0), 1.5);
             EXPECT_EQ(r.get_y(0), 2.5);
             EXPECT_EQ(r.colour(), 5);
             EXPECT_EQ(r.layer(), 2);
         }},
        {"L", penc_line(1, 2, 3, 4, 3, 250, hdr(7, 1, 1)),
         [](const elem_record& r) {
             EXPECT_EQ(r.get_x(0), 1);
             EXPECT_EQ(r.get_y(0), 2);
             EXPECT_EQ(r.get_x(16), 3);
             EXPECT_EQ(r.get_y(16), 4);
             EXPECT_EQ(r.get_int16(32), 3);
             EXPECT_EQ(r.get_int16(34), 250);
             EXPECT_EQ(r.chain(), 7);
         }},
        {"K", penc_arc(10, 20, 5, 30, 120, 2, 0),
         [](const elem_record& r) {
             // The order in the record differs from the encoder's arguments: the fifth, 120, comes
             // at 16 and the fourth, 30, at 24.
             EXPECT_EQ(r.get_double(16), 120);
             EXPECT_EQ(r.get_double(24), 30);
             EXPECT_EQ(r.get_double(36), 5);
             EXPECT_EQ(r.get_int16(32), 2);
         }},
        {"k", penc_ellipse(1, 2, 6, 3, 45, 0, 360, 1, 77),
         [](const elem_record& r) {
             // Two 16-bit words at 32 and 34 come before these doubles, so they start at 36, which
             // is no multiple of 8.
             EXPECT_EQ(r.get_double(36), 6);
             EXPECT_EQ(r.get_double(44), 3);
             EXPECT_EQ(r.get_double(52), 45);
             EXPECT_EQ(r.get_int16(34), 77);
         }},
        {"m", penc_fill('m', 0, 0, 1, 0, 0, 1),
         [](const elem_record& r) {
             EXPECT_EQ(r.get_x(16), 1);
             EXPECT_EQ(r.get_y(32), 1);
         }},
        {"M", penc_fill('M', 0, 0, 2, 0, 0, 3, hdr(131, 0, 1)),
         [](const elem_record& r) {
             EXPECT_EQ(r.get_x(16), 2);
             EXPECT_EQ(r.get_y(32), 3);
             // 131 doesn't fit a signed byte, so this also shows that the chain is read as a wider
             // number.
             EXPECT_EQ(r.chain(), 131);
         }},
        {"N", penc_rect(-1, -2, 3, 4),
         [](const elem_record& r) {
             EXPECT_EQ(r.get_x(0), -1);
             EXPECT_EQ(r.get_y(16), 4);
         }},
        {"C", penc_text('C', t, "FIXED FIELD"),
         [](const elem_record& r) {
             EXPECT_EQ(r.text(), "FIXED FIELD");
             EXPECT_EQ(r.get_int16(28), 900);
         }},
        {"D", penc_text('D', t, std::string(81, 'x')),
         [](const elem_record& r) {
             EXPECT_EQ(r.text(), std::string(81, 'x'));
             EXPECT_EQ(r.get_double(16), 4.0);
             EXPECT_EQ(r.get_int16(24), 75);
             EXPECT_EQ(r.get_int16(26), 25);
             EXPECT_EQ(static_cast<uint16_t>(r.get_int16(30)), 0x8103);
         }},
        {"d", penc_text('d', t, "short"),
         [](const elem_record& r) { EXPECT_EQ(r.text(), "short"); }},
        {"A", penc_insert(5, 6, 90, 2, 3, "SYMB01", hdr(0, 0, -4)),
         [](const elem_record& r) {
             EXPECT_EQ(r.insert_name(), "SYMB01");
             EXPECT_EQ(r.get_double(16), 90);
             // As with the arc, the order is turned round: the encoder's fifth argument, 3, is
             // stored before the fourth, 2.
             EXPECT_EQ(r.get_double(24), 3);
             EXPECT_EQ(r.get_double(32), 2);
             EXPECT_EQ(r.layer(), -4);
         }},
        {"A long",
         penc_insert(5, 6, 0, 1, 1, "LONGA", {}, true, {1, 2, 3, 4, 5, 'K', 7, 8, 9, 10, 11}),
         [](const elem_record& r) {
             // The long form adds eleven bytes after the 51 of the short one. 'K' is the sixth of
             // them, at 51 + 5 = 56, and the last is at 51 + 10 = 61.
             EXPECT_EQ(r.get_byte(56), 'K');
             EXPECT_EQ(r.get_byte(61), 11);
         }},
    };
}

// Reads a drawing made by the encoder, keeps its records and writes them out again. Comparing
// whole files also covers header bytes and padding that no field check looks at.
TEST_F(ElemTest, EveryKindReadsAndWritesBackByteForByte) {
    std::vector<kind_case> cases = every_kind();
    std::vector<penc_bytes> recs;
    for (auto& c : cases) recs.push_back(c.bytes);
    penc_bytes file = penc_drawing(1216.0, 1000.0, recs);
    put("IN.PIC", file);

    ASSERT_EQ(open("IN.PIC", "rb"), 0);
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.type(), 'V');
    EXPECT_FALSE(elem.elem_old_format);
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.type(), 'Q');
    // The size record holds the second argument of penc_drawing first: 1000 at offset 0, then 1216
    // at 8.
    EXPECT_EQ(elem.rec.get_double(0), 1000.0);
    EXPECT_EQ(elem.rec.get_double(8), 1216.0);
    std::vector<elem_record> got;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(elem_read(), 0);
        EXPECT_EQ(elem.rec.type(), c.name[0]);
        c.check(elem.rec);
        // A copy is needed, because the next read fills the same elem.rec.
        got.push_back(elem.rec);
    }
    ASSERT_EQ(elem_read(), 0);
    EXPECT_EQ(elem.rec.type(), 'E');
    // Reading the end record closes the file and clears the handle, so no pic_close is needed
    // before the next open.
    EXPECT_EQ(elem.pic_read_handle, nullptr);

    // Written back through the fixed-record writers and the buffer.
    ASSERT_EQ(open("OUT.PIC", "wb"), 0);
    // The version, size and end records aren't in got, so they are written by their own functions,
    // in the order the file had them.
    ASSERT_EQ(pic_write_version(), 0);
    ASSERT_EQ(pic_write_size(1216.0, 1000.0), 0);
    for (auto& r : got) {
        elem.rec = r;
        ASSERT_EQ(elem_write(), 0) << r.type();
    }
    ASSERT_EQ(pic_write_end(), 0);
    EXPECT_EQ(elem.pic_write_handle, nullptr);
    EXPECT_EQ(get("OUT.PIC"), file);
}

// Fills records field by field instead of from a file. Each one starts with elem_clear, so a field
// that isn't set is written as zero and not with the value of the record before.
TEST_F(ElemTest, SymbolFileAndFieldsFilledByAccessors) {
    ASSERT_EQ(open("S.SYB", "wb"), 0);
    ASSERT_EQ(pic_write_version(), 0);
    ASSERT_EQ(pic_write_base(2.0, 3.0), 0);
    elem_clear();
    elem.rec.set_type('D');
    elem.rec.set_layer(-1);
    elem.rec.put_point(0, 7.0, 8.0);
    elem.rec.put_double(16, 1.6);
    elem.rec.put_int16(24, 100);
    elem.rec.set_text("AB");
    ASSERT_EQ(elem_write(), 0);
    // 'z' is accepted and leaves the file unchanged.
    elem_clear();
    elem.rec.set_type('z');
    ASSERT_EQ(elem_write(), 0);
    // An 'A' without the long marker writes 51 bytes even when more were filled in.
    elem_clear();
    elem.rec.set_type('A');
    elem.rec.put_double(24, 1.0);
    elem.rec.put_double(32, 1.0);
    elem.rec.set_insert_name("PART");
    elem.rec.put_byte(60, 0x55);
    ASSERT_EQ(elem_write(), 0);
    ASSERT_EQ(pic_write_end(), 0);

    // The fields follow the order of the put calls above: the point, the double at 16, then the
    // word at 24. The other words stay zero, as elem_clear left them.
    penc_text_fields t{7.0, 8.0, 1.6, 100, 0, 0, 0};
    penc_bytes want = penc_symbol(
        2.0, 3.0,
        {penc_text('D', t, "AB", hdr(0, 0, -1)), penc_insert(0, 0, 0, 1, 1, "PART", hdr(0, 0, 0))});
    penc_bytes have = get("S.SYB");
    EXPECT_EQ(have, want);
    // The two-character text has the length byte 35; 'E' is ten bytes.
    ASSERT_GE(have.size(), 19u + 26 + 10);
    // The length is the last byte of the ten-byte record header. It counts 32 bytes of fixed
    // fields, two letters and the terminator: 32 + 2 + 1 = 35.
    EXPECT_EQ(have[19 + 26 + 9], 35);  // after the 19 bytes of 'V' and 26 of 'X'
    EXPECT_EQ(std::vector<uint8_t>(have.end() - 10, have.end()), penc_end());
}

// The payload is filled with junk first, and the file must still hold the standard version record.
TEST_F(ElemTest, VersionRecordIsAlwaysTheProgramsOwn) {
    ASSERT_EQ(open("V.PIC", "wb"), 0);
    elem_clear();
    elem.rec.set_type('V');
    std::memset(elem.rec.payload(), 'x', 20);
    ASSERT_EQ(elem_write(), 0);
    // Closing without an end record leaves the version record alone in the file, so it can be
    // compared whole.
    pic_close();
    EXPECT_EQ(get("V.PIC"), penc_version());
}

// Each bad file, read to its end: the codes in order, and the file closed after the failure.

std::string g_hook_letters;
void record_letter(int16_t letter) { g_hook_letters += static_cast<char>(letter); }

// The letters pile up over both files until they are compared: V, O and E from the first, then V
// and the refused Y from the second.
TEST_F(ElemTest, TypeHookSeesEachRecordLetter) {
    dat_hook.elem_type_hook = record_letter;
    g_hook_letters.clear();
    // Reading: every letter, the refused one too, before it is refused.
    put("H.PIC", penc_join({penc_version(), penc_point(1, 2), penc_end()}));
    ASSERT_EQ(open("H.PIC", "rb"), 0);
    while (elem.pic_read_handle) ASSERT_EQ(elem_read(), 0);
    put("Y.PIC", penc_join({penc_version(), penc_record('Y', penc_bytes(4, 0))}));
    ASSERT_EQ(open("Y.PIC", "rb"), 0);
    EXPECT_EQ(elem_read(), 0);
    EXPECT_EQ(elem_read(), 14);
    EXPECT_EQ(g_hook_letters, "VOEVY");
    // Writing: neither 'z' nor an unknown letter reaches the hook.
    g_hook_letters.clear();
    ASSERT_EQ(open("W.PIC", "wb"), 0);
    ASSERT_EQ(pic_write_version(), 0);
    elem.rec.set_type('z');
    ASSERT_EQ(elem_write(), 0);
    elem.rec.set_type('Y');
    // The refused write also closes the file, which is why the end record below finds no current
    // file.
    EXPECT_EQ(elem_write(), 14);
    EXPECT_EQ(g_hook_letters, "V");
    // Without a current file the end record is still prepared (buffer cleared) and then fails.
    g_hook_letters.clear();
    elem.rec.set_type('E');
    elem.rec.set_colour(9);
    EXPECT_EQ(elem_write(), 5);
    EXPECT_EQ(g_hook_letters, "E");
    EXPECT_EQ(elem.rec.colour(), 0);
    EXPECT_EQ(elem.rec.type(), 'E');
}

// These sizes aren't the lengths in the file: an end record takes ten bytes there but counts 16
// here.
TEST_F(ElemTest, KindSizes) {
    const char* kinds = "VQXEOLKkmMNCDdAz";
    // Each size belongs to the letter at the same place in kinds. The loop stops at the string's
    // terminator, so a new letter needs a new size too.
    const int sizes[] = {25, 32, 32, 16, 32, 64, 64, 76, 64, 64, 48, 82, 130, 66, 78, 66};
    for (int i = 0; kinds[i]; ++i) EXPECT_EQ(pic_elem_size(kinds[i]), sizes[i]) << kinds[i];
    EXPECT_EQ(pic_elem_size('Y'), 0);
    EXPECT_EQ(pic_elem_size(0), 0);
    EXPECT_EQ(pic_elem_size(0x141), 0);  // 'A' in the low byte only is no kind
}

}  // namespace
