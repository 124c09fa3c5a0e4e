// String routines of the line editor, the masks, help and the viewer.
#include <cstring>
#include "forms/inp.h"

// Edits NUL-terminated texts in the caller's buffers by shifting the tail with memmove, its NUL
// included, so the result stays terminated. The inserting routines can't see the buffer's size, so
// the caller must have room for the longer text. A position outside the text leaves it unchanged.
void string_delete_char(char* text, int16_t pos) {
    size_t n = std::strlen(text);
    if (pos < 0 || size_t(pos) >= n) return;
    std::memmove(text + pos, text + pos + 1, n - size_t(pos));
}

void string_insert_char(char* text, char c, int16_t pos) {
    size_t n = std::strlen(text);
    if (pos < 0 || size_t(pos) > n) return;
    std::memmove(text + pos + 1, text + pos, n - size_t(pos) + 1);
    text[pos] = c;
}

// Needs strlen(text) + strlen(ins) + 1 bytes at text; ins must not overlap it, because memcpy
// copies it after the tail has moved.
char* string_insert(char* text, const char* ins, int16_t pos) {
    size_t n = std::strlen(text);
    size_t k = std::strlen(ins);
    if (pos < 0 || size_t(pos) > n || k == 0) return text;
    std::memmove(text + size_t(pos) + k, text + pos, n - size_t(pos) + 1);
    std::memcpy(text + pos, ins, k);
    return text;
}

void string_delete(char* text, int16_t pos, int16_t count) {
    size_t n = std::strlen(text);
    if (pos < 0 || size_t(pos) >= n || count <= 0) return;
    size_t k = size_t(count);
    // A count past the end is cut: "abcdef" with pos 4 and count 10 gives k = 2 and leaves "abcd".
    if (k > n - size_t(pos)) k = n - size_t(pos);
    std::memmove(text + pos, text + size_t(pos) + k, n - size_t(pos) - k + 1);
}

void string_expand_tabs(char* dest, size_t size, const char* src) {
    if (size == 0) return;
    size_t col = 0;
    for (; *src && col + 1 < size; ++src) {
        if (*src == '\t') {
            // A tab gives at least one blank, then fills to the next multiple of 8: in "ab\tc" the
            // c lands at index 8.
            do dest[col++] = ' ';
            while (col % 8 != 0 && col + 1 < size);
        } else {
            dest[col++] = *src;
        }
    }
    dest[col] = '\0';
}

int16_t string_find(const char* needle, const char* haystack) {
    const char* p = std::strstr(haystack, needle);
    return p ? int16_t(p - haystack) : int16_t(-1);
}
