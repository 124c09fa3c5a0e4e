// Code page 437 to Unicode and back, and UTF-8 coding: used only where text meets the terminal.
#pragma once
#include <cstdint>
#include <string>

// The glyph shown for a CP437 byte (0 shows as a blank; 1-31 and 127 as the PC's symbols).
char32_t pf_cp437_to_unicode(uint8_t ch);
// The CP437 byte of a Unicode character; 0 when the code page has none.
uint8_t pf_unicode_to_cp437(char32_t u);
// Appends the UTF-8 form of a character.
void pf_utf8_append(std::string& out, char32_t u);
// Decodes one UTF-8 character at s[i], advancing i; malformed bytes give U+FFFD.
char32_t pf_utf8_next(const std::string& s, size_t& i);
