// The overflow notice: its two messages from the error-message file, found through the name
// table or, for the set-up tools, by its base name; a file that cannot be read is reported.
#include <gtest/gtest.h>

#include "files/dir.h"
#include "platform/key_codes.h"
#include "tests/files/files_fixture.h"

namespace {

class dir_notice_test : public files_test {};

TEST_F(dir_notice_test, messages_from_the_name_table_or_by_base_name) {
    struct c {
        const char* file;
        const char* shows;
        const char* also;
    };
    const c cases[] = {
        {"", "More than 300 files", "Only the first ones are listed"},
        {"MESERROR", "More than 300 files", "Only the first ones are listed"},
        {"NOFILE", "File not found", "NOFILE"},
    };
    for (const c& k : cases) {
        SetUp();
        log.clear();
        dir.notice_file = k.file;
        keys.keys = {key::enter};
        dir_too_many();
        EXPECT_EQ(shown(k.shows), 1) << k.file;
        EXPECT_GE(shown(k.also), 1) << k.file;
        TearDown();
    }
}

}  // namespace
