// Text coding of DXF string values: code page 437 to Windows-1252 with escapes, and back.
#include <gtest/gtest.h>

#include <string>

#include "data/dxf_text.h"

namespace {

// Each row runs both ways, so a row belongs here only if its code page 437 text can be recovered
// exactly. In the escape row the backslash goes out as \U+005C and the plain text U+0041 follows
// it. Reading back turns the escape into one backslash and must not scan the result again, or the
// text would collapse to "A".
TEST(DxfText, WrittenInWindows1252WithEscapes) {
    const struct {
        const char* what;
        // Both are raw bytes: cp437 is the input of the writing call and the expected result of
        // the reading one, and dxf is the reverse.
        std::string cp437, dxf;
    } cases[] = {
        {"ASCII as it is", "Abc 1.5 %%d", "Abc 1.5 %%d"},
        {"letters and signs that Windows-1252 has", "\x8e\x99\x81\xf8\xf1", "\xc4\xd6\xfc\xb0\xb1"},
        {"the euro row of Windows-1252 (f, the 80h to 9Fh range)", "\x9f", "\x83"},
        {"box drawing is escaped", "\xc4\xb3", "\\U+2500\\U+2502"},
        {"Greek letters are escaped", "\xe0\xe3", "\\U+03B1\\U+03C0"},
        {"sharp s and micro sign are Windows-1252's", "\xe1\xe6", "\xdf\xb5"},
        {"no-break space", "\xff", "\xa0"},
        {"a backslash that would read as an escape is one itself", "\\U+0041", "\\U+005CU+0041"},
        {"other backslashes stay", "C:\\U\\X", "C:\\U\\X"},
    };
    for (const auto& c : cases) {
        // The row's text is printed with a failure, and EXPECT lets the remaining rows run.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dxf_text_to_dxf(c.cp437), c.dxf);
        EXPECT_EQ(dxf_text_from_dxf(c.dxf, dxf_text_coding::ansi_1252), c.cp437);
    }
}

TEST(DxfText, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop. Zero is left out.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    // Written unchanged, \U+00e4 would come back as the single byte 84h, since lower-case digits
    // count as an escape too. The last backslash has nothing after it to look at.
    all += "\\U+00e4\\";  // an escape-like text and a backslash at the end
    EXPECT_EQ(dxf_text_from_dxf(dxf_text_to_dxf(all), dxf_text_coding::ansi_1252), all);
}

// These rows are checked in the reading direction only, because '?' stands for many characters and
// cannot be turned back. In the first row the bytes C2 B0 are U+00B0, which is F8h in code page
// 437.
TEST(DxfText, ReadInTheFilesCoding) {
    const struct {
        const char* what;
        // A literal is split where a hex digit follows a \x escape, which would otherwise take
        // that digit as its own.
        std::string value;
        dxf_text_coding coding;
        std::string cp437;
    } cases[] = {
        {"UTF-8: degree and umlaut", "15\xc2\xb0 \xc3\x84", dxf_text_coding::utf8, "15\xf8 \x8e"},
        {"UTF-8: a character code page 437 lacks", "\xe2\x82\xac", dxf_text_coding::utf8, "?"},
        {"UTF-8: a malformed byte",
         "a\xff"
         "b",
         dxf_text_coding::utf8, "a?b"},
        {"UTF-8: escapes too", "\\U+2500", dxf_text_coding::utf8, "\xc4"},
        {"Windows-1252: the euro sign is missing", "\x80", dxf_text_coding::ansi_1252, "?"},
        {"Windows-1252: an undefined byte", "\x81", dxf_text_coding::ansi_1252, "?"},
        {"an escape of a character that is missing", "\\U+20AC", dxf_text_coding::ansi_1252, "?"},
        {"an escape of a control character's symbol is no character", "\\U+263A",
         dxf_text_coding::ansi_1252, "?"},
        {"lower-case hex digits", "\\U+00b0", dxf_text_coding::ansi_1252, "\xf8"},
        {"a short escape is text", "\\U+00B", dxf_text_coding::ansi_1252, "\\U+00B"},
        {"code page 437 as it is", "\x8e\xc4", dxf_text_coding::dos_437, "\x8e\xc4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dxf_text_from_dxf(c.value, c.coding), c.cp437);
    }
}

// The version is decisive from AC1021 on: the text is UTF-8 whatever code page is declared. Below
// that the declared name chooses, without regard to case, and an empty name means Windows-1252.
TEST(DxfText, CodingOfAFile) {
    EXPECT_EQ(dxf_text_coding_of("", ""), dxf_text_coding::ansi_1252);
    EXPECT_EQ(dxf_text_coding_of("AC1009", ""), dxf_text_coding::ansi_1252);
    EXPECT_EQ(dxf_text_coding_of("AC1018", "ANSI_1251"), dxf_text_coding::single_byte);
    EXPECT_EQ(dxf_text_coding_of("AC1018", "ansi_932"), dxf_text_coding::multi_byte);
    // A name that is present but not recognised gives unknown, not the Windows-1252 of an empty
    // name.
    EXPECT_EQ(dxf_text_coding_of("AC1018", "ANSI_9999"), dxf_text_coding::unknown);
    EXPECT_EQ(dxf_text_coding_of("AC1018", "DOS"), dxf_text_coding::unknown);
    EXPECT_EQ(dxf_text_coding_of("AC1009", "dos437"), dxf_text_coding::dos_437);
    EXPECT_EQ(dxf_text_coding_of("AC1021", "ANSI_1252"), dxf_text_coding::utf8);
    EXPECT_EQ(dxf_text_coding_of("AC1032", "DOS437"), dxf_text_coding::utf8);
}

// One text per code page that files declare, in that code page's bytes, and what code page 437
// holds of it: its letters where it has them, '?' for each character it lacks (one for a
// character of two bytes), escapes decoded, and a trail byte that looks like a backslash no
// escape.
TEST(DxfText, EachCodePageByItsOwnTable) {
    // In the ANSI_932 row, 95 5C is one character of two bytes and gives '?'. The next 5C starts a
    // real escape, so \U+0041 gives "A". Later 81 7D is the plus-minus sign, F1h, and the lone B1
    // is a character of one byte that code page 437 lacks.
    const struct {
        const char* code_page;
        std::string value, cp437;
    } cases[] = {
        {"ANSI_874", "Thai \xe4\xb7\xc2", "Thai ???"},
        {"ANSI_932", "\x95\\\\U+0041 \x93\xfa\x96{ \x81}\xb1", "?A ?? \xf1?"},
        {"ANSI_936", "\xd6\xd0\xce\xc4 \xa1\xe3", "?? \xf8"},
        {"ANSI_949", "\xc7\xd1\xb1\xb9 \xa1\xbe", "?? \xf1"},
        {"ANSI_950", "\xa4\xa4\xa4\xe5 \xa1\xd3", "?? \xf1"},
        {"ANSI_1250", "Za\xbf\xf3\xb3\xe6 \xa7\xb6", "Za?\xa2?? \x15\x14"},
        {"ANSI_1251", "\xcf\xf0\xe8\xe2\xe5\xf2 \xb1\xb0", "?????? \xf1\xf8"},
        {"ANSI_1252", "Gr\xfc\xdf" "e \xa7", "Gr\x81\xe1" "e \x15"},
        {"ANSI_1253", "\xe1\xe4\xd9 \xb1", "\xe0\xeb\xea \xf1"},
        {"ANSI_1254", "I\xfe\xfdk \xfc", "I??k \x81"},
        {"ANSI_1255", "\xf9\xec\xe5\xed \xb1", "???? \xf1"},
        {"ANSI_1256", "\xd3\xe1\xc7\xe3 \xe9", "???? \x82"},
        {"ANSI_1257", "\xc0\xfe \xe4", "?? \x84"},
        {"ANSI_1258", "\xd0\xe0", "?\x85"},
        {"DOS437", "Gr\x81\xe1" "e", "Gr\x81\xe1" "e"},
        {"DOS850", "Gr\x81\xe1" "e \x9d\xbe", "Gr\x81\xe1" "e ?\x9d"},
        {"DOS852", "Za\xbe\xa2\x88\x86", "Za?\xa2??"},
        {"DOS855", "\xdd\xe1\xb7\xeb\xa8\xe5", "??????"},
        {"DOS857", "\xa7\x81\x9f", "?\x81?"},
        {"DOS860", "\x87\x84o", "\x87?o"},
        {"DOS861", "\x8c\x91", "?\x91"},
        {"DOS862", "\x99\x8c\x85\x8d", "????"},
        {"DOS863", "\x82\x8a\x85\x86", "\x82\x8a\x85\x14"},
        {"DOS864", "\x80 \xb1", "\xf8 ?"},
        {"DOS865", "\x9b\x86", "?\x86"},
        {"DOS866", "\x8f\xe0\xa8\xa2\xa5\xe2", "??????"},
        {"DOS869", "\xd6\xd5", "\xe0\xea"},
        {"ISO8859-1", "Gr\xfc\xdf" "e", "Gr\x81\xe1" "e"},
        {"ISO8859-2", "Za\xbf\xf3\xb3\xe6", "Za?\xa2??"},
        {"ISO8859-5", "\xbf\xe0\xd8\xd2\xd5\xe2", "??????"},
        {"ISO8859-7", "\xe1\xd9", "\xe0\xea"},
        {"ISO8859-9", "I\xfe\xfdk", "I??k"},
        {"ISO8859-15", "\xa4 \xe9", "? \x82"},
        {"ANSI_9999", "Gr\xfc\xdf" "e \\U+00E9", "Gr??e \x82"},  // unknown: '?' above 7Fh
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code_page);
        // AC1015 is below AC1021, so the declared code page is used; a later version would make
        // every row UTF-8.
        dxf_text_decoder d = dxf_text_decoder_of("AC1015", c.code_page);
        EXPECT_EQ(dxf_text_from_dxf(c.value, d), c.cp437);
        // A copy decodes alike (the state copies it at every file's start).
        dxf_text_decoder copy = d;
        // The copy was taken after d had already decoded once, so it must work from a used decoder
        // as well as a new one.
        EXPECT_EQ(dxf_text_from_dxf(c.value, copy), c.cp437);
    }
}

// 14h and 15h lie in the control range, yet they are converted as the signs code page 437 shows
// there: 14h becomes B6h and 15h becomes A7h. Other symbols of that range, such as U+263A, read as
// '?'.
TEST(DxfText, PilcrowAndSectionSignGoOutAsLettersAndComeBack) {
    EXPECT_EQ(dxf_text_to_dxf("\x14\x15"), "\xb6\xa7");
    EXPECT_EQ(dxf_text_from_dxf("\xb6\xa7", dxf_text_coding::ansi_1252), "\x14\x15");
    EXPECT_EQ(dxf_text_from_dxf("\xc2\xb6\xc2\xa7", dxf_text_coding::utf8), "\x14\x15");
}

}  // namespace
