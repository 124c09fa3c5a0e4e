// The resource compiler's parts: code page conversion, source parsing, binary writers and dumps.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// UTF-8 to code page 437 (false and the offending line's message on a character CP437 lacks)
// and back. Tabs pass only when kept (mask and help lines hold them for the screen to expand).
bool rc_to_cp437(const std::string& utf8, std::string& out, std::string& error,
                 bool keep_tabs = false);
std::string rc_from_cp437(const std::string& cp437);

// One numbered text of a source: "N: text" or, for a text used as a printf format,
// "N [kinds]: text" with the argument kinds the program passes (i int, l long, f double,
// s string), e.g. "33 [l]: ...".
struct rc_entry {
    std::string text;  // CP437
    bool is_format = false;
    std::string kinds;
    int line = 0;
};
using rc_entries = std::map<int, rc_entry>;

// The lines of a source file (a CR before each line end dropped); false when it cannot be opened.
bool rc_read_lines(const std::string& path, std::vector<std::string>& lines,
                   std::vector<std::string>& errors);

// Reads a source; false with the errors listed (file:line: reason).
bool rc_parse(const std::string& path, rc_entries& out, std::vector<std::string>& errors);

enum class rc_kind { names, messages, shorts };
// Checks the entries against the kind's limits (length, numbers, formats).
bool rc_check(rc_kind kind, const std::string& path, const rc_entries& entries,
              std::vector<std::string>& errors);
// The binary image of a checked source.
std::string rc_encode(rc_kind kind, const rc_entries& entries);
// The text of a binary file ("N: text" lines, UTF-8); false when the file is not of the kind.
bool rc_dump(rc_kind kind, const std::string& bytes, std::string& out, std::string& error);

// One mask of a mask source: id, declared last field index, text lines (CP437) and the field
// positions (row, column, 1-based) by field index.
struct rc_mask {
    int id = 0;
    int last = -1;
    int line = 0;
    std::vector<std::string> lines;
    std::map<int, std::pair<int, int>> pos;
};
// Reads a mask source (the format is described in rc_mask.cpp); false with the errors listed.
bool rc_parse_masks(const std::string& path, std::vector<rc_mask>& out,
                    std::vector<std::string>& errors);
// The mask file: a directory of 100 ids (unused slots -1), then one 2631-byte record a mask.
std::string rc_encode_masks(const std::vector<rc_mask>& masks);
// The source form of a mask file; false when the file is not one.
bool rc_dump_masks(const std::string& bytes, std::string& out, std::string& error);
// Help files: compiles a source of "@topic N" / "@entry E" sections and text lines (false
// with the errors listed), and dumps a binary back to that source form.
bool rc_help_compile(const std::string& path, std::string& out, std::vector<std::string>& errors);
bool rc_help_dump(const std::string& bytes, std::string& out, std::string& error);
