// Values of the converters' settings files: one typed value per line after a version line,
// the program's version text and number, and the version line check.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// The program version, shared by the drawing files' version record, the converters' mask and
// the settings files' version line; ver_number is the highest version ver_check accepts.
inline constexpr const char* ver_text = "5.00";
constexpr int16_t ver_number = 500;

// The characters of a settings line that count; a longer line is read to its line feed and
// the rest dropped, so that the lines after it keep their places.
constexpr size_t setf_line_max = 149;

// Results of setf_read_value besides the shared codes 0, 3, 4 and 14: a text value longer
// than its field is refused, the default stored, and the caller warns.
constexpr int16_t setf_too_long = 10;

// Reads the next line as a value of the type letter; a value that is missing or does not
// parse stores the default. 0 read, or missing and not required; 3 the file was already at
// its end (nothing stored); 4 a read error, or a missing value that was required (default
// stored); 10 a text longer than max_len (default stored); 14 a type letter that does not
// fit the target. Except for 'l', '#' starts a comment; a line ends at its first NUL.
//   'i' int16 (a value outside int16 counts as missing), 'r' double,
//   's' the first word, 'S' the same upper-cased, 'l' the whole line (empty: missing),
//   'B' / 'b' a yes/no answer as 1 or 0, 'y' the same as 'y' or 'n'.
int16_t setf_read_value(FILE* f, char type, int16_t required, int16_t* target, int16_t def);
int16_t setf_read_value(FILE* f, char type, int16_t required, double* target, double def);
int16_t setf_read_value(FILE* f, char type, int16_t required, std::string* target,
                        const std::string& def, int16_t max_len);
int16_t setf_read_value(FILE* f, char type, int16_t required, uint8_t* target, uint8_t def);

// Checks a version line (upper-cased in place): "VERSION" followed by a number whose value
// times 100, truncated toward zero, lies in minimum..ver_number. *version gets that value
// (0 when there is none or it lies outside int16). 0 accepted, 36 refused.
int16_t ver_check(std::string& line, int16_t minimum, int16_t* version);
