// The help viewer on the memory screen, with help files compiled by the resource compiler
// and a few damaged ones made by hand; the product's own help file; the compiler's layout
// and its dump.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include "box_fixture.h"
#include "platform/key_codes.h"

namespace {

std::string help_source(int topic, int entry, int lines, const std::string& stem = "line ") {
    std::string s = "@topic " + std::to_string(topic) + "\n@entry " + std::to_string(entry) + "\n";
    for (int i = 1; i <= lines; ++i) s += stem + std::to_string(i) + "\n";
    return s;
}

uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
           uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
void put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(v >> (8 * i));
}

class help_test : public box_test {
protected:
    // The screen rows 1 to 25 at every wait for a key.
    std::vector<std::vector<std::string>> screens;
    void watch() {
        keys.at_wait = [this] {
            std::vector<std::string> s;
            for (int r = 1; r <= 25; ++r) s.push_back(screen_row(r));
            screens.push_back(s);
        };
    }
    static char cell(const std::vector<std::string>& s, int row, int col) {
        return s[size_t(row - 1)][size_t(col - 1)];
    }
    static std::string text_at(const std::vector<std::string>& s, int row) {
        std::string t = s[size_t(row - 1)].substr(3, 76);  // the interior right of the marks
        while (!t.empty() && t.back() == ' ') t.pop_back();
        size_t b = t.find_first_not_of(' ');
        return b == std::string::npos ? "" : t.substr(b);
    }
};

}  // namespace

TEST_F(help_test, refusals_and_empty_entries) {
    ASSERT_EQ(compile("help", help_source(300, 1, 3), "HELP"), 0);
    EXPECT_EQ(help_show("HELP", 500, 1), 16);
    EXPECT_EQ(help_show("HELP", -1, 1), 16);
    EXPECT_EQ(help_show("HELP", 300, 30), 16);
    EXPECT_EQ(help_show("HELP", 300, -1), 16);
    EXPECT_EQ(help_show("NOHELP", 300, 1), 2);
    log.clear();
    EXPECT_EQ(help_show("HELP", 300, 0), 0);  // an empty entry of a used topic
    EXPECT_EQ(help_show("HELP", 12, 5), 0);   // an unused topic
    EXPECT_TRUE(log.empty());                 // nothing drawn
    EXPECT_EQ(keys.waits, 0);
}

TEST_F(help_test, a_short_entry_shows_in_a_five_line_page_without_marks) {
    ASSERT_EQ(compile("help", help_source(300, 1, 3), "HELP"), 0);
    paint_pattern();
    const win_screen before = win_snapshot();
    watch();
    EXPECT_EQ(help_show("HELP", 300, 1), 0);
    ASSERT_EQ(screens.size(), 1u);
    const auto& s = screens[0];
    // Window rows 1 to 8 (page 5 + 3), the lines from row 2, one tab in.
    EXPECT_EQ(uint8_t(cell(s, 1, 1)), 0xDA);
    EXPECT_EQ(uint8_t(cell(s, 8, 1)), 0xC0);
    EXPECT_EQ(s[1].substr(1, 15), "        line 1 ");
    EXPECT_EQ(text_at(s, 4), "line 3");
    EXPECT_EQ(text_at(s, 5), "");
    EXPECT_EQ(cell(s, 2, 3), ' ');  // no marks
    EXPECT_EQ(cell(s, 7, 3), ' ');
    EXPECT_TRUE(win_same(win_snapshot(), before));
}

TEST_F(help_test, a_long_entry_pages_with_marks) {
    ASSERT_EQ(compile("help", help_source(7, 2, 60), "HELP"), 0);
    watch();
    keys.keys = {key::pgdn, 'x',       key::up,   key::pgup, key::home,
                 key::pgdn, key::pgdn, key::pgdn, key::esc};
    EXPECT_EQ(help_show("HELP", 7, 2), 0);
    ASSERT_EQ(screens.size(), 9u);
    // First page: lines 1 to 22 on rows 2 to 23, the down mark at window row 23.
    EXPECT_EQ(text_at(screens[0], 2), "line 1");
    EXPECT_EQ(text_at(screens[0], 23), "line 22");
    EXPECT_EQ(cell(screens[0], 24, 3), char(25));
    EXPECT_EQ(cell(screens[0], 2, 3), ' ');
    // PgDn: a full page from line 23, the up mark now shows.
    EXPECT_EQ(text_at(screens[1], 2), "line 23");
    EXPECT_EQ(cell(screens[1], 2, 3), char(24));
    EXPECT_EQ(cell(screens[1], 24, 3), char(25));
    // Any other key: half a page more below, the window scrolls.
    EXPECT_EQ(text_at(screens[2], 23), "line 55");
    // Up: half a page back from the top line (34); PgUp a page back; Home the start.
    EXPECT_EQ(text_at(screens[2], 2), "line 34");
    EXPECT_EQ(text_at(screens[3], 2), "line 23");
    EXPECT_EQ(text_at(screens[4], 2), "line 1");
    EXPECT_EQ(text_at(screens[5], 2), "line 1");
    // PgDn twice reaches the end: lines 45 to 60, no down mark; PgDn at the end does nothing.
    EXPECT_EQ(text_at(screens[7], 2), "line 45");
    EXPECT_EQ(text_at(screens[7], 17), "line 60");
    EXPECT_EQ(cell(screens[7], 24, 3), ' ');
    EXPECT_EQ(screens[8], screens[7]);
    EXPECT_EQ(win.count, 0);
}

TEST_F(help_test, remembered_places_stop_at_one_hundred) {
    ASSERT_EQ(compile("help", help_source(1, 1, 3000), "HELP"), 0);
    watch();
    for (int i = 0; i < 250; ++i) keys.keys.push_back('x');  // half a page each: 250 places
    keys.keys.push_back(key::up);
    keys.keys.push_back(key::home);
    keys.keys.push_back(key::esc);
    EXPECT_EQ(help_show("HELP", 1, 1), 0);
    ASSERT_EQ(screens.size(), 253u);
    EXPECT_EQ(text_at(screens[250], 23), "line " + std::to_string(22 + 250 * 11));
    // Up goes back within the places remembered; Home to the start.
    EXPECT_NE(text_at(screens[251], 2), "");
    EXPECT_EQ(text_at(screens[252], 2), "line 1");
}

TEST_F(help_test, damaged_files_show_nothing_and_long_lines_are_cut) {
    ASSERT_EQ(compile("help", help_source(5, 1, 3), "GOOD"), 0);
    const std::string good = drive.read("GOOD.BIN");
    const uint32_t dir = le32(good, 5 * 4);
    // A directory cut short by the end of the file.
    drive.write("SHORTDIR.BIN", good.substr(0, dir + 100));
    // An entry whose lines end early.
    drive.write("SHORTENT.BIN", good.substr(0, good.size() - 4));
    // A topic pointing past the end of the file.
    std::string past = good;
    put32(past, 5 * 4, 0x7FFFFFF0u);
    drive.write("PAST.BIN", past);
    for (const char* name : {"SHORTDIR", "SHORTENT", "PAST"}) {
        SCOPED_TRACE(name);
        log.clear();
        EXPECT_EQ(help_show(name, 5, 1), 0);
        EXPECT_TRUE(log.empty());
    }
    // A line of 150 characters shows its first 98 (as far as the window goes), and the next
    // line starts where it should.
    std::string bytes = good;
    const uint32_t at = le32(good, dir + 4);
    std::string lines = std::string(60, 'A') + std::string(90, 'B') + std::string(1, '\0') +
                        "next" + std::string(1, '\0');
    bytes = bytes.substr(0, at) + lines + std::string(1, '\0');  // 3 lines: long, next, empty
    drive.write("LONG.BIN", bytes);
    watch();
    EXPECT_EQ(help_show("LONG", 5, 1), 0);
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0][1].substr(9, 69), std::string(60, 'A') + std::string(9, 'B'));
    EXPECT_EQ(uint8_t(screens[0][1][79]), 0xB3);  // the frame, not a wrapped line
    EXPECT_EQ(text_at(screens[0], 3), "next");
}

TEST_F(help_test, the_product_help_file) {
    std::ifstream in(std::string(PV_PRODUCT_DIR) + "/PVHELP.BIN", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream all;
    all << in.rdbuf();
    drive.write("PVHELP.BIN", all.str());
    const char* first[] = {"", "TEXT EDITOR", "SEARCH OPTIONS", "RESTRICTED MODE"};
    for (int e = 1; e <= 3; ++e) {
        SCOPED_TRACE(e);
        screens.clear();
        watch();
        keys.keys = {key::pgdn, key::esc};
        EXPECT_EQ(help_show("PVHELP", 300, int16_t(e)), 0);
        ASSERT_GE(screens.size(), 1u);
        EXPECT_EQ(text_at(screens[0], 2).rfind(first[e], 0), 0u) << text_at(screens[0], 2);
        // Every line fits its row: the frame's right edge is never written over.
        for (const auto& s : screens)
            for (size_t r = 1; r + 1 < s.size() && uint8_t(s[r][0]) == 0xB3; ++r)
                EXPECT_EQ(uint8_t(s[r][79]), 0xB3) << r + 1;
    }
}

TEST_F(help_test, compiler_layout_dump_and_errors) {
    const std::string src =
        "@# two topics\n@topic 300\n@entry 1\nfirst\n\n\tTabbed \xc3\xa9\n@entry 3\nthird\n"
        "@topic 2\n@entry 0\nzero\n";
    ASSERT_EQ(compile("help", src, "H"), 0);
    const std::string b = drive.read("H.BIN");
    // Topics without entries share one directory; no offset of the file is 0.
    const uint32_t empty = le32(b, 0);
    int shared = 0;
    for (int t = 0; t < 500; ++t) {
        const uint32_t d = le32(b, size_t(4 * t));
        ASSERT_NE(d, 0u);
        ASSERT_LE(d + 180, b.size());
        if (d == empty) ++shared;
        for (int e = 0; e < 30; ++e) ASSERT_NE(le32(b, d + size_t(4 * e)), 0u) << t << " " << e;
    }
    EXPECT_EQ(shared, 498);
    EXPECT_NE(le32(b, 300 * 4), empty);
    // The dump gives the source back.
    const std::string cmd =
        std::string(PV_BINARY_DIR) + "/tools/rescomp dump help '" + drive.host_path("H.BIN") + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string dump;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) dump.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(dump, "@topic 2\n@entry 0\nzero\n@topic 300\n@entry 1\nfirst\n\n\tTabbed "
                    "\xc3\xa9\n@entry 3\nthird\n"
                    "@# 498 topics without entries\n");
    // Sources the compiler refuses.
    struct c {
        const char* src;
        const char* what;
    } bad[] = {
        {"@topic 500\n@entry 1\nx\n", "topic out of range"},
        {"@topic 1\n@entry 30\nx\n", "entry out of range"},
        {"text before any entry\n", "a line outside an entry"},
        {"@topic 1\n@entry 1\nx\n@entry 1\ny\n", "an entry twice"},
        {"@topic 1\n@topic 1\n", "a topic twice"},
        {"@entry 1\n", "an entry outside a topic"},
        {"@topics 1\n", "an unknown directive"},
    };
    for (const c& k : bad) EXPECT_EQ(compile("help", k.src, "BAD"), 1) << k.what;
    EXPECT_EQ(compile("help", "@topic 1\n@entry 1\n" + std::string(99, 'x') + "\n", "BAD"), 1);
    EXPECT_EQ(compile("help", "@topic 1\n@entry 1\n" + std::string(98, 'x') + "\n", "OK"), 0);
}
