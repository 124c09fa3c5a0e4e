// PLACEHOLDER until the shared string routines of the line editor are in the forms library:
// this header and pending_strings.cpp go then, and the callers include that header instead.
#pragma once

// Copies src into dst, a tab becoming blanks up to the next multiple of 8 columns (at least
// one). The caller sizes dst: 8 bytes for every source byte and one more always suffice.
void string_expand_tabs(char* dst, const char* src);
