// Text coding of DXF string values: code page 437 to Windows-1252 with escapes, and back.
#include <gtest/gtest.h>

#include <string>

#include "data/dxf_text.h"

namespace {

// Checks the DXF text conversions with tables of byte strings, and the choice of a coding from a
// file's version and code page name. Writing turns code page 437 into Windows-1252 and escapes
// what that lacks; reading takes the coding as an argument and puts a question mark where code
// page 437 has no character.
TEST(DxfText, WrittenInWindows1252WithEscapes) {
    const struct {
        const char* what;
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
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dxf_text_to_dxf(c.cp437), c.dxf);
        // The same row is used backwards, so a row belongs here only if its conversion loses
        // nothing.
        EXPECT_EQ(dxf_text_from_dxf(c.dxf, dxf_text_coding::ansi_1252), c.cp437);
    }
}

// Zero is the one byte value left out. The added text looks like an escape already, so it comes
// back unchanged only if the writer escapes its backslash.
TEST(DxfText, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    all += "\\U+00e4\\";  // an escape-like text and a backslash at the end
    EXPECT_EQ(dxf_text_from_dxf(dxf_text_to_dxf(all), dxf_text_coding::ansi_1252), all);
}

// These rows run one way only, since a question mark can't be turned back into the character it
// replaced. The literal with the malformed byte is split because "\xffb" would be read as a
// single, longer hex escape.
TEST(DxfText, ReadInTheFilesCoding) {
    const struct {
        const char* what;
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

// From the version AC1021 on, the text is UTF-8 whatever the code page says. In the older version
// DOS437 is honoured, in lower case too, and an empty or different name such as ANSI_1251 falls
// back to Windows-1252.
TEST(DxfText, CodingOfAFile) {
    EXPECT_EQ(dxf_text_coding_of("", ""), dxf_text_coding::ansi_1252);
    EXPECT_EQ(dxf_text_coding_of("AC1009", ""), dxf_text_coding::ansi_1252);
    EXPECT_EQ(dxf_text_coding_of("AC1018", "ANSI_1251"), dxf_text_coding::ansi_1252);
    EXPECT_EQ(dxf_text_coding_of("AC1009", "dos437"), dxf_text_coding::dos_437);
    EXPECT_EQ(dxf_text_coding_of("AC1021", "ANSI_1252"), dxf_text_coding::utf8);
    EXPECT_EQ(dxf_text_coding_of("AC1032", "DOS437"), dxf_text_coding::utf8);
}

}  // namespace
