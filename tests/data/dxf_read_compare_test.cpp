// The DXF reader against the earlier one (tests/data/dxf_read_ref_fixture): every odd line end,
// Ctrl-Z, NUL bytes, long lines, block edges and random bytes read alike, group by group,
// with the same line counts, reports and end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "tests/data/dxf_read_ref_fixture.h"
#include "tests/support/temp_drive.h"

namespace {

std::vector<std::string> g_log;

int16_t log_error(int16_t level, int16_t number, const char* text) {
    g_log.push_back("error " + std::to_string(level) + " " + std::to_string(number) + " " +
                    (text ? text : ""));
    if (level == 2) throw file_abort{-2};
    return level;
}

int16_t log_report(int16_t level, const char* t1, const char* t2) {
    g_log.push_back("report " + std::to_string(level) + " " + (t1 ? t1 : "") + " " +
                    (t2 ? t2 : ""));
    if (level == 2) throw file_abort{-2};
    return level;
}

std::string log_msg(int16_t n) {
    if (n == 33) return "Line %ld:";
    if (n == 34) return "longer than %d";
    return "";
}

// Everything a reader gives for a file: each group's result, code and value of its kind, the
// line count after it, the reports, and how it ended.
std::string read_all(FILE* f, bool reference, int max_groups) {
    g_log.clear();
    std::string out;
    int32_t ref_lines = 0;
    dxf_reset_reader();
    char buf[64];
    for (int i = 0; i < max_groups; ++i) {
        dxf_group g;
        int16_t r;
        try {
            r = reference ? ref_dxf_read_group(g, f, ref_lines) : dxf_read_group(g, f);
        } catch (const file_abort&) {
            out += "abandoned\n";
            break;
        }
        out += std::to_string(r) + " " + std::to_string(g.code) + " ";
        if (g.code < 10) {
            out += g.value;
            // The length the reader gives with a string value is the text's own.
            if (!reference && g.length != std::strlen(g.value))
                out += " (length " + std::to_string(g.length) + ")";
        } else if (g.code < 60) {
            std::snprintf(buf, sizeof buf, "%a", g.real);
            out += buf;
        } else {
            out += std::to_string(g.integer);
        }
        out += " @" + std::to_string(reference ? ref_lines : dxf.line_count) + "\n";
        for (const auto& l : g_log) out += l + "\n";
        g_log.clear();
    }
    for (const auto& l : g_log) out += l + "\n";
    return out;
}

class DxfReadCompare : public ::testing::Test {
protected:
    temp_drive td{'T'};
    void SetUp() override {
        dxf = {};
        dat_hook = {};
        dat_hook.rep_error = log_error;
        dat_hook.rep_report = log_report;
        dat_hook.prog_msg = log_msg;
    }
    void TearDown() override { dat_hook = {}; }

    // Both readers over the same bytes, through a DOS stream of the mode given.
    void compare(const std::string& name, const std::string& bytes, const char* mode = "rt",
                 int max_groups = 1 << 20) {
        SCOPED_TRACE(name + " " + mode);
        td.write("IN.DXF", bytes);
        FILE* a = dos_fopen(td.dos("IN.DXF").c_str(), mode);
        ASSERT_NE(a, nullptr);
        std::string want = read_all(a, true, max_groups);
        dos_fclose(a);
        FILE* b = dos_fopen(td.dos("IN.DXF").c_str(), mode);
        ASSERT_NE(b, nullptr);
        std::string got = read_all(b, false, max_groups);
        dos_fclose(b);
        EXPECT_EQ(got, want);
    }
};

std::string ends(const std::string& lf, const std::string& ending) {
    std::string s;
    for (char c : lf) {
        if (c == '\n')
            s += ending;
        else
            s += c;
    }
    return s;
}

const std::string sample =
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nWALLS\n 10\n1.5\n 20\n-2.25e1\n 62\n     7\n"
    "  0\nTEXT\n  1\nsome text\n 40\n 0x1p2\n 70\n+12\n  0\nENDSEC\n  0\nEOF\n";

}  // namespace

TEST_F(DxfReadCompare, LineEndsCtrlZAndNulBytes) {
    const std::string dos = ends(sample, "\r\n");
    // NUL bytes in short values with more than a block of line feeds after them: read where
    // they lie, as most groups of a file are.
    std::string nuls("  1\nab\0cd\n  8\nL\0Y\n  8\n\0\n  1\n123456789abcde\0\n 10\n1.\0"
                     "5\n  0\nX\0\n",
                     60);
    for (int i = 0; i < 12; ++i) nuls += "  8\nLAYER" + std::to_string(i) + "\n";
    nuls += "  0\nEOF\n";
    struct named {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"LF", sample},
        {"CR LF", dos},
        {"CR CR LF", ends(sample, "\r\r\n")},
        {"CR CR CR LF", ends(sample, "\r\r\r\n")},
        {"CR only", ends(sample, "\r")},
        {"LF CR", ends(sample, "\n\r")},
        {"no final LF", sample.substr(0, sample.size() - 1)},
        {"no final CR LF", dos.substr(0, dos.size() - 2)},
        {"final CR alone", dos.substr(0, dos.size() - 1)},
        {"final CR CR", dos.substr(0, dos.size() - 2) + "\r\r"},
        {"Ctrl-Z at the end", dos + "\x1a"},
        {"Ctrl-Z then more", dos + "\x1a  0\r\nLINE\r\n"},
        {"Ctrl-Z inside", dos.substr(0, 60) + "\x1a" + dos.substr(60)},
        {"CR before Ctrl-Z", dos.substr(0, dos.size() - 2) + "\r\x1a"},
        {"CR CR before Ctrl-Z", dos.substr(0, dos.size() - 2) + "\r\r\x1a"},
        {"Ctrl-Z first", "\x1a" + dos},
        {"NUL in values", ends(std::string("  1\nab\0cd\n 10\n1.\0"
                                           "5\n  0\nX\0\n",
                                           25),
                               "\r\n")},
        {"NUL in values, more after", nuls},
        {"NUL in values, more after, CR LF", ends(nuls, "\r\n")},
        {"NUL in code", std::string("  1\0"
                                    "9\r\nv\r\n  0\r\nEOF\r\n",
                                    19)},
        {"empty", ""},
        {"only blanks", "   \r\n \r\n"},
        {"empty lines", "\n\n\n\n"},
        {"lone CR in value", "  1\r\na\rb\r\n  1\r\n\r\r\n  0\r\nEOF\r\n"},
        {"end inside a group", "  0\r\nLINE\r\n  8\r\n"},
        {"numbers",
         " 10\r\n  1e999\r\n 20\r\nnan\r\n 30\r\n-0\r\n 40\r\n12345678901234567890.5\r\n"
         " 41\r\n.\r\n 42\r\n1e\r\n 43\r\n--1\r\n 44\r\n 0.000001e6\r\n 45\r\n9007199254740993\r\n"
         " 70\r\n99999\r\n 71\r\n-\r\n 72\r\n \t-5x\r\n"},
        // Near the shape DXF writers give coordinates, "%.6f".
        {"six decimals",
         " 10\n-0.000000\n 20\n12345678.000000\n 30\n123456789.000000\n 11\n1.0000000\n"
         " 21\n+1.000000\n 31\n-12.500000\r\n 12\n1.5x0000\n 22\n.000000\n 13\n-.500000\n"
         " 23\n 1.000000\n 14\n1.000000 \n 24\n--1.000000\n 15\n00000001.250000\n"},
        {"codes and short strings",
         "  0\r\r\nLINE\n  8\r\n123456789012345\n  8\n1234567890123456\n 08\nX\n  8 \nY\n"
         "008\nZ\n -8\nW\n  0\nEOFX\n  0\nENDSEC\r\r\n"},
    };
    for (const auto& c : cases) {
        compare(c.name, c.bytes, "rt");
        compare(c.name, c.bytes, "rb");
    }
}

TEST_F(DxfReadCompare, LongLinesAtEveryLimit) {
    for (int value_max : {dxf_value_max_export, dxf_value_max_import}) {
        dxf.value_max = value_max;
        for (int len : {126, 127, 128, 148, 149, 150, 510, 511, 512, 5000, 200000}) {
            for (const char* end : {"\n", "\r\n", "\r\r\n", "\r\r\r\n"}) {
                std::string text(static_cast<size_t>(len), 'v');
                std::string number = "1." + std::string(static_cast<size_t>(len), '5');
                std::string code = std::string(static_cast<size_t>(len), ' ') + "1";
                std::string b = std::string("  1") + end + text + end + " 10" + end + number + end +
                                code + end + "x" + end + "  1" + end +
                                std::string(static_cast<size_t>(len), '\r') + end;
                compare("len " + std::to_string(len) + " max " + std::to_string(value_max), b);
                compare("unterminated " + std::to_string(len), std::string("  1") + end + text);
                compare("unterminated CR " + std::to_string(len),
                        std::string("  1") + end + text + "\r");
            }
        }
        dxf = {};
    }
}

// Files of many blocks' length: lines and CR LF pairs split by the buffer's edges, a Ctrl-Z
// far in, random bytes of the characters that matter.
TEST_F(DxfReadCompare, RandomFilesAcrossBlockEdges) {
    std::mt19937 rng(1234);
    const char alphabet[] = {'0', '1', '9', ' ', '\r', '\n', '\r', '\n', '.',  '-',
                             'E', 'N', 'D', 'S', 'C',  'O',  'F',  'e',  '\0', '\t'};
    for (int round = 0; round < 40; ++round) {
        std::string b;
        size_t size = round < 20 ? 2000 : 300000 + static_cast<size_t>(rng() % 100000);
        while (b.size() < size) {
            switch (rng() % 7) {
            case 0: b += alphabet[rng() % sizeof alphabet]; break;
            case 1:
                b += "  0\r\nLINE\r\n 10\r\n" + std::to_string(rng() % 100000) + ".125\r\n";
                break;
            case 2:
                b += "  1\r\n" + std::string(rng() % 700, 'w') + (rng() % 2 ? "\r\n" : "\n");
                break;
            case 3:
                b += " 70\n" + std::to_string(static_cast<int>(rng() % 80000) - 40000) + "\r\r\n";
                break;
            case 5: {
                // Coordinates as DXF writers put them, some too long for the short path.
                char num[40];
                std::snprintf(num, sizeof num, "%.6f",
                              (static_cast<double>(rng()) - 2147483648.0) /
                                  static_cast<double>(1u << (rng() % 31)));
                b += std::string(" 2") + static_cast<char>('0' + rng() % 10) + "\n" + num +
                     std::string(rng() % 3, '\r') + "\n";
                break;
            }
            case 6:
                b += std::string(rng() % 2 ? "  0" : "  1") + std::string(rng() % 2, '\r') + "\n" +
                     std::string(12 + rng() % 6, 'E') + "\n";
                break;
            default: b += std::string(rng() % 3, '\r') + "\n"; break;
            }
        }
        if (round % 4 == 1) b[b.size() * 3 / 4] = '\x1a';
        compare("random " + std::to_string(round), b, round % 3 == 2 ? "rb" : "rt");
        // A CR LF split by the block edge: the CR last in one block, the LF first in the next.
        std::string edge(dxf_input_block - 1 - 5, 'a');
        compare("edge " + std::to_string(round),
                "  1\r\n" + edge.substr(0, edge.size() - static_cast<size_t>(round % 4)) +
                    "\r\n  0\r\nEOF\r\n");
    }
}

// The binary-file check looks at the first line without taking it: the reader gives it again.
TEST_F(DxfReadCompare, PeekLeavesTheLine) {
    td.write("IN.DXF", "  0\r\nSECTION\r\n");
    FILE* f = dos_fopen(td.dos("IN.DXF").c_str(), "rt");
    ASSERT_NE(f, nullptr);
    dxf_reset_reader();
    char line[8];
    ASSERT_TRUE(dxf_peek_line(f, line, sizeof line));
    EXPECT_STREQ(line, "  0\r\n");
    dxf_group g;
    EXPECT_EQ(dxf_read_group(g, f), 0);
    EXPECT_STREQ(g.value, "SECTION");
    EXPECT_EQ(dxf.line_count, 2);
    dos_fclose(f);
}
