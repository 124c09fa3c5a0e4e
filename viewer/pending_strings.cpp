// PLACEHOLDER until the shared string routines of the line editor are in the forms library.
#include "viewer/pending_strings.h"

void string_expand_tabs(char* dst, const char* src) {
    int col = 0;
    for (; *src; ++src) {
        if (*src == '\t') {
            do { dst[col++] = ' '; } while (col % 8 != 0);
        } else {
            dst[col++] = *src;
        }
    }
    dst[col] = 0;
}
