// The resource readers on files made by the resource compiler, and the compiler's checks.
#include <gtest/gtest.h>

#include <cstring>

#include "forms/msg.h"
#include "tests/forms/res_fixture.h"
#include "tests/support/product_drive.h"

namespace {

// A message file as stored: the count word n, then the given records of 41 bytes.
std::string msg_bytes(uint16_t n, std::initializer_list<const char*> records) {
    std::string b{char(n & 0xFF), char(n >> 8)};
    for (const char* r : records) {
        std::string rec(41, '\0');
        rec.replace(0, std::strlen(r), r);
        b += rec;
    }
    return b;
}

class msg_test : public res_test {
protected:
    void SetUp() override {
        res_test::SetUp();
        msg = {};
        ASSERT_EQ(compile("messages", "# test\n0: Title\n1: First\n3: Third\n", "A/MSGS.BIN"), 0);
        ASSERT_EQ(compile("short", "0: zero\n1: one\n2: twelve chars\n", "A/SHORT.BIN"), 0);
        ASSERT_EQ(compile("names", "0: CONF\n21: ERRS\n", "A/NAMES.BIN"), 0);
        msg.prefix[msg_prefix_a] = "T:\\A\\";
        msg.prefix[msg_prefix_b] = "T:\\B\\";
    }
};

TEST_F(msg_test, record_at_the_count_only_through_the_whole_load) {
    write("A/MSGS.BIN", msg_bytes(3, {"Title", "First", "", "Third"}));
    std::string out = "stale";
    EXPECT_EQ(msg_read("MSGS", 1, out), msg_ok);
    EXPECT_EQ(out, "First");
    EXPECT_EQ(msg_read("MSGS", 2, out), msg_ok);
    EXPECT_EQ(out, "");
    // The count word is 3, the highest record number: record 3 is out of reach one at a time.
    out = "stale";
    EXPECT_EQ(msg_read("MSGS", 3, out), msg_read_error);
    EXPECT_EQ(out, "");
    std::vector<char> block;
    uint16_t n = 0;
    ASSERT_EQ(msg_load_all("MSGS", block, n), msg_ok);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(block.size(), 4u * 41u);
    EXPECT_EQ(msg_record_text(block, n, 3, msg_record_size), "Third");
    EXPECT_EQ(msg_record_text(block, n, 4, msg_record_size), "");
    EXPECT_EQ(msg_record_text(block, n, 60000, msg_record_size), "");
}

TEST_F(msg_test, compiled_message_files_reach_every_message_one_at_a_time) {
    // The compiler puts an empty record behind the highest message, so that the last one
    // is not out of reach of a single-record read.
    std::string out;
    EXPECT_EQ(msg_read("MSGS", 3, out), msg_ok);
    EXPECT_EQ(out, "Third");
    EXPECT_EQ(msg_read("MSGS", 4, out), msg_read_error);
    std::vector<char> block;
    uint16_t n = 0;
    ASSERT_EQ(msg_load_all("MSGS", block, n), msg_ok);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(msg_record_text(block, n, 3, msg_record_size), "Third");
    EXPECT_EQ(msg_record_text(block, n, 4, msg_record_size), "");
    // The largest message file still loads whole; one message more is refused.
    std::string src;
    for (int i = 0; i <= 1596; ++i) src += std::to_string(i) + ": m\n";
    ASSERT_EQ(compile("messages", src, "A/MOST.BIN"), 0);
    EXPECT_EQ(msg_load_all("MOST", block, n), msg_ok);
    EXPECT_EQ(msg_read("MOST", 1596, out), msg_ok);
    EXPECT_EQ(out, "m");
    EXPECT_NE(compile("messages", src + "1597: m\n", "A/MORE.BIN"), 0);
}

TEST_F(msg_test, short_texts_count_records) {
    std::string out;
    EXPECT_EQ(msg_read_short("SHORT", 2, out), msg_ok);
    EXPECT_EQ(out, "twelve chars");
    out = "stale";
    EXPECT_EQ(msg_read_short("SHORT", 3, out), msg_read_error);
    EXPECT_EQ(out, "");
}

TEST_F(msg_test, name_table_and_its_entries) {
    ASSERT_EQ(msg_load_names("NAMES", msg.names, msg.names_count), msg_ok);
    EXPECT_EQ(msg.names_count, 21);
    EXPECT_EQ(msg_name(0), "CONF");
    EXPECT_EQ(msg_name(20), "");
    EXPECT_EQ(msg_name(21), "ERRS");
    EXPECT_EQ(msg_name(22), "");
    EXPECT_EQ(msg_name(9999), "");
}

TEST_F(msg_test, prefix_order) {
    ASSERT_EQ(compile("messages", "0: from B\n1: B only\n", "B/MSGS.BIN"), 0);
    ASSERT_EQ(compile("messages", "0: only in B\n1: x\n", "B/ONLYB.BIN"), 0);
    std::string out;
    EXPECT_EQ(msg_read("MSGS", 0, out), msg_ok);
    EXPECT_EQ(out, "Title");  // both: prefix A wins
    EXPECT_EQ(msg_read("ONLYB", 0, out), msg_ok);
    EXPECT_EQ(out, "only in B");  // found under the second prefix only
    EXPECT_EQ(msg_read("NOSUCH", 0, out), msg_not_found);
    std::vector<char> block;
    uint16_t n = 0;
    EXPECT_EQ(msg_load_all("NOSUCH", block, n), msg_not_found);
    // An empty prefix is the current directory; the configuration directory is never used.
    msg.prefix[msg_prefix_a] = "";
    msg.prefix[msg_cnf_dir] = "T:\\B\\";
    ASSERT_EQ(compile("messages", "0: current\n1: x\n", "HERE.BIN"), 0);
    EXPECT_EQ(msg_read("HERE", 0, out), msg_ok);
    EXPECT_EQ(out, "current");
    EXPECT_EQ(msg_read("ONLYB", 0, out), msg_ok);
}

TEST_F(msg_test, count_zero_loads_record_zero) {
    write("A/ZERO.BIN", msg_bytes(0, {"lone"}));
    std::vector<char> block;
    uint16_t n = 7;
    ASSERT_EQ(msg_load_all("ZERO", block, n), msg_ok);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(msg_record_text(block, n, 0, msg_record_size), "lone");
    std::string out;
    EXPECT_EQ(msg_read("ZERO", 0, out), msg_read_error);
}

TEST_F(msg_test, damaged_files_give_read_errors_and_are_closed) {
    struct bad {
        const char* what;
        std::string bytes;
    };
    const bad cases[] = {
        {"one byte", std::string(1, '\x05')},
        {"count without records", std::string("\x05\x00", 2)},
        {"records cut short", std::string("\x02\x00", 2) + std::string(12, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write("A/BAD.BIN", c.bytes);
        const int fds = open_fds();
        std::vector<char> block;
        uint16_t n = 0;
        std::string out = "stale";
        EXPECT_EQ(msg_load_all("BAD", block, n), msg_read_error);
        EXPECT_EQ(msg_load_names("BAD", block, n), msg_read_error);
        EXPECT_EQ(msg_read("BAD", 0, out), msg_read_error);
        EXPECT_EQ(out, "");
        out = "stale";
        EXPECT_EQ(msg_read_short("BAD", 0, out), msg_read_error);
        EXPECT_EQ(out, "");
        EXPECT_EQ(open_fds(), fds);
    }
}

TEST_F(msg_test, unterminated_records_are_cut_at_the_record) {
    // Count 1, two records of 41 letters each without any NUL.
    write("A/RAW.BIN", std::string("\x01\x00", 2) + std::string(41, 'a') + std::string(41, 'b'));
    std::string out;
    ASSERT_EQ(msg_read("RAW", 0, out), msg_ok);
    EXPECT_EQ(out, std::string(40, 'a'));
    std::vector<char> block;
    uint16_t n = 0;
    ASSERT_EQ(msg_load_all("RAW", block, n), msg_ok);
    EXPECT_EQ(msg_record_text(block, n, 0, msg_record_size), std::string(40, 'a'));
    EXPECT_EQ(msg_record_text(block, n, 1, msg_record_size), std::string(40, 'b'));
}

TEST_F(msg_test, counts_beyond_the_layout_are_read_errors) {
    // 1,598 messages or 7,281 names would not fit a 16-bit block.
    write("A/BIG.BIN", std::string("\x3e\x06", 2) + std::string(1599 * 41, '\0'));
    std::vector<char> block;
    uint16_t n = 0;
    EXPECT_EQ(msg_load_all("BIG", block, n), msg_read_error);
    write("A/BIGN.BIN", std::string("\x71\x1c", 2) + std::string(7282 * 9, '\0'));
    EXPECT_EQ(msg_load_names("BIGN", block, n), msg_read_error);
    // A single read far out forms its offset in 32 bits and reaches the right record
    // (41 x 1650 is past 65,535).
    std::string far(2 + 1700 * 41, '\0');
    far[0] = char(1700 & 0xFF);
    far[1] = char(1700 >> 8);
    far.replace(2 + 1650 * 41, 4, "far!");
    write("A/FAR.BIN", far);
    std::string out;
    EXPECT_EQ(msg_read("FAR", 1650, out), msg_ok);
    EXPECT_EQ(out, "far!");
    // The compiler refuses a message file past the layout's limit.
    std::string src;
    for (int i = 0; i <= 1600; ++i) src += std::to_string(i) + ": m\n";
    EXPECT_NE(compile("messages", src, "A/HUGE.BIN"), 0);
}

TEST_F(msg_test, product_files_carry_the_addressed_entries) {
    msg.prefix[msg_prefix_a] = "";
    msg.prefix[msg_prefix_b] = "";
    const std::string product = test_product_drive();
    msg.prefix[msg_prefix_b] = product;
    ASSERT_EQ(msg_load_names("pomvel", msg.names, msg.names_count), msg_ok);
    EXPECT_EQ(msg_name(21), "MESERROR");
    for (uint16_t e : {0, 2, 12, 17, 21, 24, 27, 35, 39, 40})
        EXPECT_FALSE(msg_name(e).empty()) << e;
    std::vector<char> block;
    uint16_t n = 0;
    ASSERT_EQ(msg_load_all("PVMESDXF", block, n), msg_ok);
    EXPECT_EQ(msg_record_text(block, n, 36, msg_record_size).substr(0, 2), "ny");
    ASSERT_EQ(msg_load_all(msg_name(24).c_str(), block, n), msg_ok);
    EXPECT_GE(n, 15);
    std::string out;
    EXPECT_EQ(msg_read(msg_name(21).c_str(), 0, out), msg_ok);
    EXPECT_FALSE(out.empty());
    // The files read one message at a time (error messages, general messages) give every
    // message they hold that way, the highest one included.
    for (uint16_t e : {21, 12}) {
        SCOPED_TRACE(msg_name(e));
        ASSERT_EQ(msg_load_all(msg_name(e).c_str(), block, n), msg_ok);
        for (uint16_t i = 0; i <= n; ++i) {
            const std::string whole = msg_record_text(block, n, i, msg_record_size);
            if (whole.empty()) continue;
            EXPECT_EQ(msg_read(msg_name(e).c_str(), i, out), msg_ok) << i;
            EXPECT_EQ(out, whole);
        }
    }
    // The error texts that the converters' reports and error boxes address.
    for (uint16_t i : {1, 2, 4, 5, 10, 14, 16, 17, 36, 37, 41, 50}) {
        EXPECT_EQ(msg_read(msg_name(21).c_str(), i, out), msg_ok) << i;
        EXPECT_FALSE(out.empty()) << i;
    }
}

class rescomp_test : public res_test {};

TEST_F(rescomp_test, refuses_what_does_not_fit_or_does_not_match) {
    struct c {
        const char* kind;
        const char* source;
        bool ok;
    };
    const c cases[] = {
        {"messages", "1: 1234567890123456789012345678901234567890\n", true},
        {"messages", "1: 12345678901234567890123456789012345678901\n", false},
        {"short", "0: 123456789012\n", true},
        {"short", "0: 1234567890123\n", false},
        {"names", "0: ABCDEFGH\n", true},
        {"names", "0: ABCDEFGHI\n", false},
        {"names", "0: A.BIN\n", false},
        {"messages", "33 [l]: in line %ld\n", true},
        {"messages", "33 [l]: in line %d\n", false},
        {"messages", "33 [l]: in line %ld %s\n", false},
        {"messages", "14 [is]: %5d  %s\n", true},
        {"messages", "14 [is]: %s  %5d\n", false},
        {"messages", "5: 100%% done\n", true},
        {"messages", "5: sneaky %s\n", false},
        {"messages", "5 [x]: bad marker\n", false},
        {"messages", "1: a\n1: twice\n", false},
        {"messages", "no number\n", false},
        {"messages", "1: tab\there\n", false},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.source);
        EXPECT_EQ(compile(x.kind, x.source, "OUT.BIN") == 0, x.ok);
    }
}

TEST_F(rescomp_test, code_page_and_dump) {
    // Ä and ß are one CP437 byte each, so 40 of them still fit.
    std::string forty;
    for (int i = 0; i < 20; ++i) forty += "\xC3\x84\xC3\x9F";
    ASSERT_EQ(compile("messages",
                      "0: Gr\xC3\xB6\xC3\x9F"
                      "e\n2: " +
                          forty + "\n",
                      "CP.BIN"),
              0);
    const std::string bin = read("CP.BIN");
    ASSERT_EQ(bin.size(), 2u + 4u * 41u);  // records 0 to 2 and the empty one behind them
    EXPECT_EQ(bin.substr(0, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(bin.substr(2, 6), std::string("Gr\x94\xE1"
                                            "e\0",
                                            6));
    EXPECT_NE(compile("messages", "0: \xE2\x82\xAC\n", "EURO.BIN"), 0);  // no euro sign in CP437

    std::string cmd = rescomp_path() + " dump messages '" + (tmp / "CP.BIN").string() + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[256];
    while (size_t k = fread(buf, 1, sizeof buf, p)) text.append(buf, k);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(text, "0: Gr\xC3\xB6\xC3\x9F"
                    "e\n1: \n2: " +
                        forty + "\n3: \n");
}

}  // namespace
