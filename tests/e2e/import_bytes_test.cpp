// The bytes both converters write, pinned: the bundled sample, generated drawings and DXF
// files of the benchmarks' kind, the DXF corpus, every line-end variant and damaged drawings go
// through pv_export_one and pv_import_one, and each output's hash must match the recorded one.
// PV_BYTES_RECORD=FILE writes the table afresh instead of comparing (only after a change that
// is meant to change output).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/dxf_sample_fixture.h"
#include "tests/support/pic_encoder.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as an empty string, so in hash_outputs it would count with its
// name and no content.
std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps CR, LF, NUL and Ctrl-Z as given, which the odd inputs depend on.
void put_bytes(const fs::path& p, const std::string& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// FNV-1a, 64 bits: enough to tell any changed byte apart.
void fnv(uint64_t& h, const std::string& b) {
    // The loop variable is unsigned so that a byte such as E9h changes the low eight bits alone;
    // as a negative char it would be sign-extended and flip the upper 56 bits too.
    for (unsigned char c : b) {
        h ^= c;
        // The product wraps modulo 2^64, which is defined for unsigned types and is part of
        // FNV-1a.
        h *= 1099511628211ULL;
    }
}

// Zero-padded to 16 digits, because the recorded table is split by position: the hash in columns 0
// to 15, a space, then the name.
std::string hex(uint64_t h) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// A converter that hangs is ended after 120 seconds, and timeout then exits with 124. Being above
// 1, that status makes hash_outputs leave the files out.
int run(const std::string& cmd) {
    std::string full = "timeout 120 " + cmd + " >/dev/null 2>&1";
    int st = std::system(full.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// A DXF text of the benchmarks' kind with LF line ends: tables, blocks and every entity kind
// the import converts, n entities.
std::string gen_dxf(long n) {
    // The text depends on n alone, with no clock or random number in it; the recorded hashes rest
    // on that. Any change to a value or to the order here changes the hashes of the imports built
    // from it.
    std::string s;
    char buf[96];
    // buf holds just the code line; the value is appended directly, so its length isn't bound by
    // buf and percent signs in it are not taken as a format.
    auto g = [&](int code, const char* v) {
        std::snprintf(buf, sizeof buf, "%3d\n", code);
        s += buf;
        s += v;
        s += '\n';
    };
    auto gd = [&](int code, double v) {
        std::snprintf(buf, sizeof buf, "%3d\n%.6f\n", code, v);
        s += buf;
    };
    auto gi = [&](int code, int v) {
        std::snprintf(buf, sizeof buf, "%3d\n%6d\n", code, v);
        s += buf;
    };
    // The head leaves the layer table open after layers "0" to "11", so WALLS can be added as one
    // more entry before ENDTAB and ENDSEC close the table and the section.
    dxf_sample_head(
        [&](const std::string& line) {
            s += line;
            s += '\n';
        },
        12);
    char name[32];
    g(0, "LAYER");
    g(2, "WALLS");
    gi(70, 0);
    // A negative colour number marks a DXF layer as switched off; its colour is the absolute
    // value, 3.
    gi(62, -3);
    g(6, "CONTINUOUS");
    g(0, "ENDTAB");
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "BLOCKS");
    // The INSERT entities below use DOOR and WINDOW. *U1 has the form of an anonymous block name
    // and is defined without being inserted.
    for (const char* b : {"DOOR", "WINDOW", "*U1"}) {
        g(0, "BLOCK");
        g(8, "0");
        g(2, b);
        gi(70, 0);
        gd(10, 0);
        gd(20, 0);
        g(0, "LINE");
        g(8, "0");
        gd(10, 0);
        gd(20, 0);
        gd(11, 1);
        gd(21, 1);
        g(0, "CIRCLE");
        g(8, "WALLS");
        gd(10, 0.5);
        gd(20, 0.25);
        gd(40, 0.125);
        g(0, "ENDBLK");
        g(8, "0");
    }
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "ENTITIES");
    // Positions repeat in a grid: for i = 1000, x is back at -17.5 and y is 1000 / 7 % 800 = 142,
    // divided by 3, so 47.333333 in the file.
    for (long i = 0; i < n; ++i) {
        double x = static_cast<double>(i % 1000) * 1.25 - 17.5,
               y = static_cast<double>(i / 7 % 800) / 3.0;
        // Numbers 0 to 11 are layers of the table, 12 becomes WALLS, and 13 names a layer that the
        // table doesn't hold, so the import meets an undeclared layer too. As 9 and 14 have no
        // common factor, each entity kind meets each of these layers within 126 entities.
        std::snprintf(name, sizeof name, "%ld", i % 14);
        if (i % 14 == 12) std::snprintf(name, sizeof name, "WALLS");
        switch (i % 9) {
        case 0:
            g(0, "LINE");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(30, 0);
            gd(11, x + 3);
            gd(21, y + 1);
            gd(31, 0);
            gi(62, static_cast<int>(i % 9));
            break;
        case 1:
            g(0, "CIRCLE");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(40, 2);
            break;
        case 2:
            g(0, "ARC");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(40, 2);
            gd(50, 10);
            gd(51, 200);
            break;
        case 3:
            g(0, "TEXT");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(40, 2.5);
            // The value carries DXF's degree code, two percent signs and a d, which g passes on
            // unchanged, and the byte E9h from outside ASCII.
            g(1, "Drawing text %%d 12 \xe9");
            gd(50, 15);
            gi(72, static_cast<int>(i % 3));
            break;
        case 4:
            // SOLID lists its corners crosswise: the third lies above the first and the fourth
            // above the second. The 3DFACE below goes round its outline instead, so the two corner
            // orders are both covered.
            g(0, "SOLID");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(11, x + 1);
            gd(21, y);
            gd(12, x);
            gd(22, y + 1);
            gd(13, x + 1);
            gd(23, y + 1);
            break;
        case 5:
            g(0, "POLYLINE");
            g(8, name);
            gi(66, 1);
            // Flag 1 closes the polyline. Successive polylines have i = 5, 14, 23, so closed and
            // open ones alternate.
            gi(70, static_cast<int>(i % 2));
            for (int v = 0; v < 4; ++v) {
                g(0, "VERTEX");
                g(8, name);
                gd(10, x + v);
                gd(20, y + (v & 1));
                // Group 42 is the bulge of the segment that starts at this vertex: 0.5 at the
                // third makes the way to the fourth an arc, while the others stay straight.
                gd(42, v == 2 ? 0.5 : 0.0);
            }
            g(0, "SEQEND");
            g(8, name);
            break;
        case 6:
            g(0, "INSERT");
            g(8, name);
            // INSERT comes at i = 6, 15, 24, 33 and so on; i % 18 is 6 and 15 by turns, which
            // alternates the two blocks.
            g(2, i % 18 == 6 ? "DOOR" : "WINDOW");
            gd(10, x);
            gd(20, y);
            gd(41, 1);
            gd(42, 1.5);
            gd(50, 30);
            break;
        case 7:
            g(0, "3DFACE");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(11, x + 2);
            gd(21, y);
            gd(12, x + 2);
            gd(22, y + 2);
            gd(13, x);
            gd(23, y + 2);
            break;
        default:
            g(0, "POINT");
            g(8, name);
            gd(10, x);
            gd(20, y);
            break;
        }
    }
    g(0, "ENDSEC");
    g(0, "EOF");
    return s;
}

// Line ends changed: every LF becomes ending (so "\r\n" is a DOS file).
std::string with_ends(const std::string& lf, const std::string& ending) {
    // With "\r" as the ending, "A\nB\n" becomes "A\rB\r", a text without any LF.
    std::string s;
    s.reserve(lf.size() * 2);
    for (char c : lf) {
        if (c == '\n')
            s += ending;
        else
            s += c;
    }
    return s;
}

// The n-th line (0-based) of an LF text replaced by text.
std::string with_line(const std::string& lf, long n, const std::string& text) {
    // For n = 1 in "a\nb\nc\n", at is 2 and end is 3, so b is replaced and its LF stays. n must
    // name a line that exists and ends in LF: past the last one find gives npos, and npos + 1
    // wraps to 0, back at the top.
    size_t at = 0;
    for (long i = 0; i < n; ++i) at = lf.find('\n', at) + 1;
    size_t end = lf.find('\n', at);
    return lf.substr(0, at) + text + lf.substr(end);
}

// The DXF files of odd shapes that the import must read as before.
std::map<std::string, std::string> odd_dxf_inputs() {
    // The keys become part of the case names in the recorded table, so a renamed entry no longer
    // finds its hash.
    std::map<std::string, std::string> m;
    const std::string base = gen_dxf(300);
    const std::string dos = with_ends(base, "\r\n");
    m["lf"] = base;
    m["crlf"] = dos;
    m["crcrlf"] = with_ends(base, "\r\r\n");
    m["crcrcrlf"] = with_ends(base, "\r\r\r\n");
    m["cr_only"] = with_ends(base, "\r");
    m["no_final_lf"] = base.substr(0, base.size() - 1);
    // Two bytes go here, CR and LF; the next entry drops the LF alone and leaves a CR as the last
    // byte.
    m["crlf_no_final_lf"] = dos.substr(0, dos.size() - 2);
    m["final_cr_only"] = dos.substr(0, dos.size() - 1);
    // 1Ah is Ctrl-Z, the end-of-file mark of DOS text files. The entries that follow put it before
    // further groups, in the middle of the text and right behind a lone CR.
    m["ctrl_z_end"] = dos + "\x1a";
    m["ctrl_z_trash"] = dos + "\x1a" + "  0\r\nLINE\r\n  8\r\n0\r\n";
    m["ctrl_z_mid"] = dos.substr(0, dos.size() / 2) + "\x1a" + dos.substr(dos.size() / 2);
    m["cr_before_ctrl_z"] = dos.substr(0, dos.size() - 2) + "\r\x1a";
    m["truncated_mid"] = dos.substr(0, dos.size() / 3);
    // Mixed line ends, line by line.
    {
        std::string s;
        long k = 0;
        for (char c : base) {
            if (c != '\n') {
                s += c;
                continue;
            }
            static const char* const ends[] = {"\n", "\r\n", "\r\r\n", "\n"};
            s += ends[k++ % 4];
        }
        m["mixed"] = s;
    }
    // NUL bytes, lone CRs, long lines and odd numbers: the entity section starts near line 190.
    const long text_value = [&] {
        // Counting the LFs before the first "Drawing text" gives its 0-based line number. Around
        // it gen_dxf writes the height value at text_value - 2, group code 1 at text_value - 1 and
        // the rotation value at text_value + 2; the edits below rely on these offsets, so the TEXT
        // groups must keep their order.
        size_t at = base.find("Drawing text");
        return static_cast<long>(
            std::count(base.begin(), base.begin() + static_cast<long>(at), '\n'));
    }();
    // The length 12 is given because a string built from the literal alone would end at the NUL,
    // after "Drawing".
    std::string nul_value = with_line(base, text_value, std::string("Drawing\0text", 12));
    m["nul_value"] = nul_value;
    m["nul_code"] = with_line(base, text_value - 1, std::string(" 1\0x", 4));
    m["nul_number"] = with_line(base, text_value - 2,
                                std::string("2.5\0"
                                            "99",
                                            6));
    // with_line replaces up to the LF, so in the DOS text the line's own CR goes as well: this
    // line has a CR inside and ends in LF alone.
    m["lone_cr_value"] = with_line(dos, text_value, "Drawing\rtext");
    // The lengths go in steps of one around 149 and around 511, so a change of one byte in how
    // long values are handled there can show; 200, 600 and 5000 lie clear of both.
    for (int len : {148, 149, 150, 200, 510, 511, 512, 600, 5000}) {
        m["long_value_" + std::to_string(len)] =
            with_line(base, text_value, std::string(static_cast<size_t>(len), 'W'));
        // Here the line is replaced before the ends are converted, so the long line gets its CR LF
        // like the rest.
        m["long_value_crlf_" + std::to_string(len)] = with_ends(
            with_line(base, text_value, std::string(static_cast<size_t>(len), 'W')), "\r\n");
    }
    m["long_number"] = with_line(base, text_value - 2, "2." + std::string(300, '5'));
    m["long_code"] = with_line(base, text_value - 1, std::string(200, ' ') + "1");
    // The line becomes empty but keeps its LF, so the pairing of codes and values after it is not
    // shifted.
    m["blank_code"] = with_line(base, text_value - 1, "");
    m["letters_code"] = with_line(base, text_value - 1, "abc");
    // Replacing one line by one line moves nothing, so the second edit may still use text_value.
    // The numbers are a signed one with exponent, 25, and one without a digit before the point.
    m["signed_numbers"] =
        with_line(with_line(base, text_value - 2, "  +2.5e1"), text_value + 2, "-.5");
    // C's strtod reads 0x1p3 as 8, and 1e999 is beyond the range of a double.
    m["odd_numbers"] = with_line(with_line(base, text_value - 2, "0x1p3"), text_value + 2, "1e999");
    m["nan_number"] = with_line(base, text_value - 2, "nan");
    m["int_overflow"] = with_line(gen_dxf(50), 12, "99999999");
    m["empty"] = "";
    m["only_eof"] = "  0\r\nEOF\r\n";
    // The signature of a binary DXF file has 22 bytes, the last a NUL; the length 23 takes in the
    // literal's closing NUL as well.
    m["binary_sentinel"] = std::string("AutoCAD Binary DXF\r\n\x1a\0", 23);
    return m;
}

struct bytes_case {
    std::string name;
    std::string hash;
};

class BytesPinned : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps two runs at the same time apart; remove_all then clears what an
        // earlier process with the same number may have left.
        dir = fs::temp_directory_path() / ("pv_bytes_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The status, and the hash of the outputs when the file was written whole.
    std::string hash_outputs(int status, const std::vector<fs::path>& files) {
        // The start value is FNV's 64-bit offset basis. The status goes in first, so even a failed
        // run has a hash to pin: for status 2 it is the hash of "status 2\n" and nothing else.
        uint64_t h = 14695981039346656037ULL;
        fnv(h, "status " + std::to_string(status) + "\n");
        if (status <= 1) {
            for (const auto& f : files) {
                // Just the file name is hashed and not the path, since dir contains the process
                // number and differs from run to run. With the name in, a symbol file written
                // under another name changes the hash.
                fnv(h, f.filename().string() + "\n");
                fnv(h, bytes_of(f));
            }
        }
        return hex(h);
    }

    std::string export_one(const std::string& name, const fs::path& drawing,
                           const fs::path& symbols) {
        fs::path out = dir / "OUT.DXF";
        // An output left by the case before must not be hashed as this one's when the converter
        // writes nothing.
        fs::remove(out);
        int st = run(std::string(PV_EXPORT_ONE) + " " + symbols.string() + " " + drawing.string() +
                     " " + out.string());
        std::string h = hash_outputs(st, {out});
        // Kept for the second half of the test, which imports these texts again. A damaged drawing
        // whose export ends with status 0 or 1 therefore adds an import case too.
        if (st <= 1) dxf_made[name] = bytes_of(out);
        fs::remove(out);
        return h;
    }

    std::string import_one(const std::string& dxf_text) {
        fs::path in = dir / "IN.DXF";
        put_bytes(in, dxf_text);
        return import_file(in);
    }
    // A DXF file read where it lies, under its own name.
    std::string import_file(const fs::path& in) {
        fs::path out = dir / "OUT.PIC", sym = dir / "isym";
        // Emptied for each import, so the listing below holds the symbol files of this run and
        // none from an earlier one.
        fs::remove_all(sym);
        fs::create_directories(sym);
        fs::remove(out);
        // The input path is quoted because corpus files come under their own names, which may hold
        // spaces; the other two paths are built from names fixed in this test.
        int st = run(std::string(PV_IMPORT_ONE) + " '" + in.string() + "' " + out.string() + " " +
                     sym.string());
        std::vector<fs::path> files{out};
        std::vector<fs::path> syms;
        for (const auto& e : fs::directory_iterator(sym)) syms.push_back(e.path());
        // Directory order is unspecified, and the hash depends on the order of the files, so the
        // symbols are sorted and follow the drawing.
        std::sort(syms.begin(), syms.end());
        files.insert(files.end(), syms.begin(), syms.end());
        std::string h = hash_outputs(st, files);
        fs::remove(out);
        return h;
    }

    fs::path dir;
    std::map<std::string, std::string> dxf_made;
};

penc_header on(int16_t layer, int16_t colour) {
    penc_header h;
    h.layer = layer;
    h.colour = colour;
    return h;
}

// A drawing of the benchmarks' kind: every record kind, symbols, n records.
penc_bytes gen_drawing(long n) {
    std::vector<penc_bytes> recs;
    // One set of text fields serves all text records; case 7 changes just its position.
    penc_text_fields t{10, 20, 2.5, 100, 60, 150, 0x4000};
    for (long i = 0; i < n; ++i) {
        // For i = 2500, x is 500 * 0.37 - 3 = 182 and y is 2 / 7. The sevenths have no finite
        // decimal form, so the rounding of written numbers is pinned as well.
        double x = static_cast<double>(i % 1000) * 0.37 - 3.0,
               y = static_cast<double>(i / 1000 % 1000) / 7.0;
        int16_t layer = static_cast<int16_t>(1 + i % 40), colour = static_cast<int16_t>(i % 8);
        switch (i % 11) {
        case 0:
            recs.push_back(
                penc_line(x, y, x + 3, y + 1, static_cast<int16_t>(i % 6), 0, on(layer, colour)));
            break;
        case 1: recs.push_back(penc_line(x, y, x + 3, y + 1, 0, 250, on(layer, colour))); break;
        case 2: recs.push_back(penc_arc(x, y, 2, 10, 200, 0, 0, on(layer, colour))); break;
        case 3: recs.push_back(penc_arc(x, y, 2, 0, 360, 0, 0, on(layer, colour))); break;
        // Extreme sizes on purpose: x reaches tens of millions while y is tiny and negative. In
        // the first 1000 records y is 0, and its product with -1e-7 is minus zero, so the sign of
        // a zero is covered too.
        case 4: recs.push_back(penc_point(x * 1e5, y * -1e-7, on(layer, colour))); break;
        case 5: recs.push_back(penc_fill('M', x, y, x + 1, y, x, y + 1, on(layer, colour))); break;
        case 6: recs.push_back(penc_rect(x, y, x + 2, y + 2, on(layer, colour))); break;
        case 7:
            t.x = x;
            t.y = y;
            // Holds the byte 81h from outside ASCII and the characters \U+, which in a DXF text
            // begin a Unicode escape.
            recs.push_back(penc_text('D', t, "Drawing text _G 12 \x81\\U+", on(layer, colour)));
            break;
        case 8:
            recs.push_back(
                penc_insert(x, y, 30, 1, 1, i % 22 == 8 ? "SA" : "SB", on(layer, colour)));
            break;
        case 9:
            recs.push_back(penc_fill('m', x, y, x + 0.5, y, x, y + 0.5, on(layer, colour)));
            break;
        default:
            recs.push_back(penc_ellipse(x, y, 3, 1, 20, 0, 90, 0, 0, on(layer, colour)));
            break;
        }
    }
    return penc_drawing(1216, 1000, recs);
}

std::string table_path() { return PV_SOURCE_DIR "/tests/e2e/golden/bytes.txt"; }

}  // namespace

// Collects one hash per case in got, exports first because their texts feed the imports, and then
// either records them or compares them by name.
TEST_F(BytesPinned, OutputsAreAsRecorded) {
    std::vector<bytes_case> got;
    // The export: the bundled sample, a generated drawing, damaged drawings.
    fs::path examples = fs::path(PV_SOURCE_DIR) / "examples";
    got.push_back(
        {"export sample", export_one("sample", examples / "SAMPLE.PIC", examples / "SYMBOLS")});
    fs::path sym = dir / "esym";
    fs::create_directories(sym);
    // SA itself inserts SB, so the export meets a symbol nested in another.
    penc_write_file((sym / "SA.SYB").string(),
                    penc_symbol(0, 0,
                                {penc_line(0, 0, 1, 1, 0, 0, on(1, 1)),
                                 penc_insert(0, 0, 0, 1, 1, "SB", on(0, 0))}));
    penc_write_file((sym / "SB.SYB").string(),
                    penc_symbol(0, 0, {penc_arc(0, 0, 1, 0, 360, 0, 0, on(2, 0))}));
    const penc_bytes drawing = gen_drawing(5000);
    penc_write_file((dir / "GEN.PIC").string(), drawing);
    got.push_back({"export generated", export_one("generated", dir / "GEN.PIC", sym)});
    std::map<std::string, penc_bytes> damaged;
    damaged["truncated"] =
        penc_bytes(drawing.begin(), drawing.begin() + static_cast<long>(drawing.size() / 2));
    damaged["no_end"] = penc_bytes(drawing.begin(), drawing.end() - 10);
    {
        // An unknown record letter between a good line and a good point: the hash shows whether
        // the records around it still come through.
        damaged["bad_letter"] =
            penc_join({penc_version(), penc_extent(10, 10), penc_line(0, 0, 1, 1),
                       penc_record('#', penc_bytes(16, 0)), penc_point(1, 1), penc_end()});
        penc_bytes z = penc_join({penc_version(), penc_extent(10, 10), penc_line(0, 0, 1, 1),
                                  penc_record('L', {}, {}, 0), penc_end()});
        damaged["zero_length"] = z;
        // Not-a-number and infinity stand between sound records, so what happens to the neighbours
        // is pinned along with the bad values.
        damaged["nan_coordinate"] = penc_drawing(10, 10,
                                                 {penc_line(0, 0, 1, 1), penc_line(NAN, 0, 1, 1),
                                                  penc_point(HUGE_VAL, 2), penc_point(3, 4)});
        // The directory esym holds SA.SYB and SB.SYB alone, so this insertion finds no symbol
        // file; a valid point follows it.
        damaged["missing_symbol"] =
            penc_drawing(10, 10, {penc_insert(1, 1, 0, 1, 1, "NOSUCH"), penc_point(1, 2)});
        damaged["no_version"] = penc_join({penc_extent(10, 10), penc_point(1, 1), penc_end()});
    }
    // Each damaged drawing overwrites the same BAD.PIC, so the cases differ in content and not in
    // file name.
    for (const auto& [name, b] : damaged) {
        penc_write_file((dir / "BAD.PIC").string(), b);
        got.push_back(
            {"export damaged " + name, export_one("damaged " + name, dir / "BAD.PIC", sym)});
    }

    // The import: what the export wrote, the generated DXF texts, the odd inputs, the corpus.
    for (const auto& [name, text] : dxf_made)
        got.push_back({"import of export " + name, import_one(text)});
    // 20000 entities carry x through its cycle of 1000 twenty times and y past its 800 steps,
    // since 19999 / 7 is 2857.
    const std::string big = gen_dxf(20000);
    got.push_back({"import generated lf", import_one(big)});
    got.push_back({"import generated crlf", import_one(with_ends(big, "\r\n"))});
    for (const auto& [name, text] : odd_dxf_inputs())
        got.push_back({"import odd " + name, import_one(text)});
    fs::path corpus = fs::path(PV_SOURCE_DIR) / ".." / "shared" / "dxf-corpus";
    std::vector<std::string> corpus_names;
    if (fs::is_directory(corpus))
        for (const auto& e : fs::directory_iterator(corpus))
            if (e.path().extension() == ".dxf" || e.path().extension() == ".DXF")
                corpus_names.push_back(e.path().filename().string());
    // Sorted so that the cases, and with them the lines of a recorded table, come in the same
    // order on every machine.
    std::sort(corpus_names.begin(), corpus_names.end());
    for (const auto& n : corpus_names)
        got.push_back({"import corpus " + n, import_file(corpus / n)});

    // Recording takes place after all conversions. GTEST_SKIP returns from the test here, so
    // nothing is compared and the run is reported as skipped, not as passed.
    if (const char* record = std::getenv("PV_BYTES_RECORD")) {
        std::ofstream out(record);
        for (const auto& c : got) out << c.hash << " " << c.name << "\n";
        GTEST_SKIP() << "recorded " << got.size() << " hashes in " << record;
    }
    std::map<std::string, std::string> want;
    std::ifstream in(table_path());
    // Stops at once if the table can't be read; otherwise the cases would be reported one by one
    // as having no hash, and the corpus ones not at all.
    ASSERT_TRUE(in) << table_path();
    std::string line;
    // Split by position and not at spaces, as names such as "export damaged no_end" contain them.
    // Lines of 17 characters or fewer have no name and are passed over.
    while (std::getline(in, line))
        if (line.size() > 17) want[line.substr(17)] = line.substr(0, 16);
    // The loop goes over the results and not the table, so recorded corpus files that are absent
    // on this machine are not reported.
    for (const auto& c : got) {
        auto it = want.find(c.name);
        if (it == want.end()) {
            // The corpus lies outside the checkout; a file added there has no hash yet.
            EXPECT_EQ(c.name.rfind("import corpus ", 0), 0u) << "no recorded hash for " << c.name;
            continue;
        }
        // EXPECT rather than ASSERT, so one run lists each case whose output changed.
        EXPECT_EQ(c.hash, it->second) << c.name;
    }
}
