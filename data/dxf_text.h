// Text bytes between the drawings' code page 437 and what DXF files carry: Windows-1252 with
// \U+XXXX escapes when written; UTF-8 (AC1021 and later) or a named code page when read.
// The two directions are exact inverses, so a drawing's text survives a round trip byte for byte.
#pragma once
#include <array>
#include <memory>
#include <string>

// How the string values of a DXF file being read are coded.
enum class dxf_text_coding {
    ansi_1252,    // $DWGCODEPAGE ANSI_1252, or none given
    dos_437,      // $DWGCODEPAGE DOS437: the drawings' own bytes
    utf8,         // $ACADVER AC1021 and later
    single_byte,  // another code page of one byte per character: by its table
    multi_byte,   // a code page of one or two bytes per character (932, 936, 949, 950, ...)
    unknown,      // a code page this program does not know: '?' for every byte above 7Fh
};

// The decoder of one file's string values.
struct dxf_text_decoder {
    dxf_text_coding coding = dxf_text_coding::ansi_1252;
    // single_byte: the code page 437 byte of each byte 80h to FFh ('?' where it has none).
    std::array<char, 128> high{};
    // multi_byte: the system's converter from the code page (an iconv handle), shared by
    // copies of the decoder and closed with the last.
    std::shared_ptr<void> converter;
};

// The code page name the export declares in $DWGCODEPAGE.
constexpr const char* dxf_export_code_page = "ANSI_1252";

// Code page 437 text to what the export writes: bytes below 80h as they are (but for the
// pilcrow 14h and the section sign 15h, letters there), others as their Windows-1252 byte, or as "\U+XXXX" when Windows-1252 lacks the character. A backslash that
// would read as the start of such an escape is itself written as "\U+005C".
std::string dxf_text_to_dxf(const std::string& cp437);
// A DXF string value to code page 437: decoded by the file's decoder, "\U+XXXX" escapes
// replaced by their character; a character that code page 437 lacks becomes '?'.
std::string dxf_text_from_dxf(const std::string& value, const dxf_text_decoder& decoder);
// The same for a coding that needs no table (ANSI_1252, DOS437, UTF-8, unknown).
std::string dxf_text_from_dxf(const std::string& value, dxf_text_coding coding);
// The coding of a file from its $ACADVER value ("AC1021" and later: UTF-8; empty when absent)
// and its $DWGCODEPAGE value (empty when absent).
dxf_text_coding dxf_text_coding_of(const std::string& acadver, const std::string& code_page);
// The decoder of a file from the same two values.
dxf_text_decoder dxf_text_decoder_of(const std::string& acadver, const std::string& code_page);
