// Message texts used as printf formats: formatted only when their conversions are the expected ones.
#pragma once
#include <string>

// expect lists the argument kinds that follow, one letter each: 'i' int, 'l' long,
// 'f' double, 's' const char*. When the text's conversions (other than %%) are not exactly
// these, in this order, the text is returned as it stands; nothing of it is interpreted.
std::string fmt_checked(const char* text, const char* expect, ...);
// True when the text's conversions are exactly those of expect.
bool fmt_matches(const char* text, const char* expect);
