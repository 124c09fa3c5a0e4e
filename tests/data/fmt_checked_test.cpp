// Message texts as formats: only the expected conversions are ever interpreted.
#include "data/fmt_checked.h"

#include <gtest/gtest.h>

TEST(FmtChecked, FormatsOrShowsTheTextAsItStands) {
    struct Case {
        const char* text;
        const char* expect;
        const char* out;
    };
    const Case cases[] = {
        {"line %ld", "l", "line 42"},
        {"%d lines, 100%%", "i", "7 lines, 100%"},
        {"value %s", "l", "value %s"},            // wrong kind: shown as it stands
        {"%ld %ld", "l", "%ld %ld"},              // one too many
        {"no conversion", "l", "no conversion"},  // one too few
        {"%n", "i", "%n"},                        // never accepted
        {"%*d", "i", "%*d"},
        {"trailing %", "", "trailing %"},
    };
    for (const auto& c : cases) {
        std::string got;
        if (c.expect[0] == 'l')
            got = fmt_checked(c.text, c.expect, 42L);
        else if (c.expect[0] == 'i')
            got = fmt_checked(c.text, c.expect, 7);
        else
            got = fmt_checked(c.text, c.expect);
        EXPECT_EQ(got, c.out) << c.text;
    }
    EXPECT_EQ(fmt_checked("%-4i|%6.2f|%s", "ifs", 5, 1.5, "x"), "5   |  1.50|x");
}
