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
// A text of code-page bytes as UTF-8: bytes of 80h and above become their characters, the
// others (line ends, the bell) stay as they are.
std::string pf_utf8_from_cp437(const std::string& s);
// The code-page byte of the UTF-8 character at s[i], advancing i: an ASCII byte as it is, a
// letter by its code-page byte, 0 for a character the code page has no byte of its own for.
uint8_t pf_cp437_next(const std::string& s, size_t& i);
// A UTF-8 text as code-page bytes; false (out untouched) when a character has no byte of its
// own there or the text is no UTF-8.
bool pf_cp437_from_utf8(const std::string& s, std::string& out);
// A UTF-8 text as typed, for a message: code-page bytes, '?' for a character without one.
std::string pf_cp437_shown(const std::string& s);
