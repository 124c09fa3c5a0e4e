// The line editor and the string routines that it, the masks, help and the viewer share.
//
// Routines:
//   inp_line (out, initial, max_len, width, case_mode, cursor, edit_colour, done_colour)
//       -> 0 accepted (Enter), 1 abandoned (Esc) or refused
//   string_delete_char, string_insert_char, string_insert, string_delete,
//   string_expand_tabs, string_find
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int inp_max_text = 255;     // the longest text the editor takes
constexpr int inp_history_size = 80;  // characters kept of the last accepted input

// The last accepted input, kept for the whole run; F3 brings it back.
struct inp_state {
    char history[inp_history_size + 1] = {};
};
extern inp_state inp;

// Edits one line at the cursor of the top window (of the screen with no window open) in a
// field that shows `width` characters and scrolls over a text of up to max_len characters.
// out holds max_len + 1 bytes and may be the initial text itself. case_mode > 0 turns typed
// lower-case letters upper, < 0 upper lower, 0 leaves them. A maximum outside 1 to 255 or an
// initial text of more than 255 characters returns 1 at once; a longer initial text than the
// maximum is cut to it. Esc leaves the (cut) initial text in out.
int16_t inp_line(char* out, const char* initial, int16_t max_len, int16_t width, int16_t case_mode,
                 int16_t cursor, uint8_t edit_colour, uint8_t done_colour);

// String routines on NUL-terminated texts, in place; the caller sizes the texts.
// Removes the character at pos; nothing when pos is negative or at or beyond the end.
void string_delete_char(char* text, int16_t pos);
// Inserts c before pos (at the end when pos is the length); nothing when pos is out of range.
void string_insert_char(char* text, char c, int16_t pos);
// Inserts ins before pos; nothing when pos is out of range or ins is empty. Returns text.
char* string_insert(char* text, const char* ins, int16_t pos);
// Removes count characters from pos (all to the end when fewer remain); nothing when pos is
// out of range or count <= 0.
void string_delete(char* text, int16_t pos, int16_t count);
// Copies src to dest (size bytes, the terminator included) with every tab expanded to blanks
// up to the next multiple of 8 columns (at least one blank); what does not fit is cut.
void string_expand_tabs(char* dest, size_t size, const char* src);
// Index of the first occurrence of needle in haystack, or -1 (an empty needle is found at 0).
int16_t string_find(const char* needle, const char* haystack);
