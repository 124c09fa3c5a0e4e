// End to end through pv_import_one: drawings of every record kind go out through pv_export_one and come back
// with their geometry within 1e-6, layers 1 to n and their symbols; the DXF corpus through the harness.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/pic_encoder.h"
#include "tests/support/test_reset.h"

namespace {

namespace fs = std::filesystem;

struct rt_rec {
    char type = 0;
    int16_t chain = 0, colour = 0, layer = 0;
    std::vector<uint8_t> p;
    double d(int off) const {
        if (off + 8 > static_cast<int>(p.size())) return NAN;
        uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = (u << 8) | p[static_cast<size_t>(off + i)];
        double v;
        std::memcpy(&v, &u, 8);
        return v;
    }
    int16_t i16(int off) const {
        if (off + 2 > static_cast<int>(p.size())) return 0;
        return static_cast<int16_t>(p[static_cast<size_t>(off)] |
                                    (p[static_cast<size_t>(off + 1)] << 8));
    }
    std::string str(int off) const {
        std::string s;
        for (size_t i = static_cast<size_t>(off); i < p.size() && p[i]; ++i)
            s.push_back(static_cast<char>(p[i]));
        return s;
    }
};

// Every record of a stored file before 'E'; ended tells whether 'E' came.
std::vector<rt_rec> rt_decode(const penc_bytes& b, bool& ended) {
    std::vector<rt_rec> out;
    ended = false;
    size_t at = 0;
    while (at + 9 <= b.size()) {
        rt_rec r;
        auto h = [&](size_t o) { return static_cast<int16_t>(b[at + o] | (b[at + o + 1] << 8)); };
        r.chain = h(0);
        r.colour = h(2);
        r.layer = h(4);
        r.type = static_cast<char>(b[at + 8]);
        if (r.type == 'E') {
            ended = true;
            break;
        }
        if (at + 10 > b.size()) break;
        size_t len = b[at + 9];
        if (at + 10 + len > b.size()) break;
        r.p.assign(b.begin() + static_cast<long>(at + 10),
                   b.begin() + static_cast<long>(at + 10 + len));
        out.push_back(std::move(r));
        at += 10 + len;
    }
    return out;
}

int rt_run(const std::string& cmd, std::string& out) {
    out.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    // A sanitizer's report ends a program with status 1, which alone would pass for "converted
    // with reports".
    EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// The exit status of a command whose output does not matter.
int rt_run_quiet(const std::string& cmd) {
    std::string out;
    return rt_run(cmd, out);
}

// A DXF text written as IN in dir, imported to BACK.PIC with its symbols in back/, exported
// again as OUT; what both harnesses said, for the failure messages.
std::string rt_there_and_back(const fs::path& dir, const std::string& dxf, const char* in,
                              const char* out_name) {
    {
        std::ofstream f(dir / in, std::ios::binary);
        f.write(dxf.data(), static_cast<std::streamsize>(dxf.size()));
        EXPECT_TRUE(f.good()) << in;
    }
    std::string log, out;
    EXPECT_LE(rt_run(std::string(PV_IMPORT_ONE) + " " + (dir / in).string() + " " +
                         (dir / "BACK.PIC").string() + " " + (dir / "back").string() + " 2>&1",
                     out),
              1)
        << out;
    log += out;
    EXPECT_LE(rt_run(std::string(PV_EXPORT_ONE) + " " + (dir / "back").string() + " " +
                         (dir / "BACK.PIC").string() + " " + (dir / out_name).string() + " 2>&1",
                     out),
              1)
        << out;
    return log + out;
}

penc_header on(int16_t layer, int16_t colour = 0, int16_t chain = 0) {
    penc_header h;
    h.layer = layer;
    h.colour = colour;
    h.chain = chain;
    return h;
}

class ImportOne : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_all();
        dir = fs::temp_directory_path() / ("pv_rt_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sym");
        fs::create_directories(dir / "back");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Exports the drawing and imports the DXF again; the drawing read back.
    std::vector<rt_rec> round_trip(const penc_bytes& drawing, std::string& log) {
        penc_write_file((dir / "IN.PIC").string(), drawing);
        std::string out;
        int st = rt_run(std::string(PV_EXPORT_ONE) + " " + (dir / "sym").string() + " " +
                            (dir / "IN.PIC").string() + " " + (dir / "OUT.DXF").string() + " 2>&1",
                        out);
        log = out;
        EXPECT_LE(st, 1) << out;
        st = rt_run(std::string(PV_IMPORT_ONE) + " " + (dir / "OUT.DXF").string() + " " +
                        (dir / "BACK.PIC").string() + " " + (dir / "back").string() + " 2>&1",
                    out);
        log += out;
        EXPECT_LE(st, 1) << out;
        bool ended = false;
        auto recs = rt_decode(penc_read_file((dir / "BACK.PIC").string()), ended);
        EXPECT_TRUE(ended) << log;
        return recs;
    }
    fs::path dir;
};

}  // namespace

// The real harness, with its windows on the memory screen, over the files of other programs:
// the binary one is abandoned with its protocol line, the others end with 'E'.
TEST_F(ImportOne, CorpusThroughTheHarness) {
    fs::path corpus = fs::path(PV_SOURCE_DIR) / ".." / "shared" / "dxf-corpus";
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "no DXF corpus at " << corpus;
    int files = 0;
    for (const auto& e : fs::directory_iterator(corpus)) {
        std::string name = e.path().filename().string();
        if (name.size() < 4 ||
            (name.substr(name.size() - 4) != ".dxf" && name.substr(name.size() - 4) != ".DXF"))
            continue;
        ++files;
        // Read where it lies, under its own long name.
        std::string out;
        int st = rt_run("timeout 60 " + std::string(PV_IMPORT_ONE) + " '" + e.path().string() +
                            "' " + (dir / "CORPUS.PIC").string() + " " + (dir / "back").string() +
                            " 2>&1",
                        out);
        bool ended = false;
        rt_decode(penc_read_file((dir / "CORPUS.PIC").string()), ended);
        if (name.find("bin_dxf") != std::string::npos) {
            EXPECT_EQ(st, 2) << name << "\n" << out;
            EXPECT_NE(out.find("File abandoned"), std::string::npos) << out;
            EXPECT_FALSE(ended) << name;
        } else {
            EXPECT_LE(st, 1) << name << "\n" << out;
            EXPECT_NE(out.find("Finished without errors"), std::string::npos) << name << "\n"
                                                                              << out;
            EXPECT_TRUE(ended) << name;
        }
        if (name == "netdxf__sample.dxf") {
            EXPECT_NE(out.find("Entities not converted - MTEXT"), std::string::npos) << out;
        }
        fs::remove(dir / "CORPUS.PIC");
    }
    EXPECT_GT(files, 0);
}

// Which records come back for each one sent: thin and thick lines, circles and arcs, points,
// triangles and the four-corner fills as two triangles, ellipses as a chain of lines, texts of
// every kind as 'D', insertions with their symbols.
TEST_F(ImportOne, EveryRecordKindComesBack) {
    const double tol = 1e-6;
    std::vector<penc_bytes> recs;
    for (int16_t layer = 1; layer <= 6; ++layer)
        recs.push_back(
            penc_line(layer, 2, 3.25, -4.5, static_cast<int16_t>(layer - 1), 0, on(layer, layer)));
    recs.push_back(penc_line(0, 5, 10, 5, 0, 500, on(3, 4)));
    recs.push_back(
        penc_line(0, 5, 10, 5, 0, 1001, on(3, 4)));  // its trace is 1.0009999999999994 wide
    recs.push_back(penc_arc(5, 5, 2, 0, 360, 0, 0, on(1, 5)));
    recs.push_back(penc_arc(5, 5, 2, 30, 120, 0, 0, on(1, 5)));
    recs.push_back(penc_point(7, 8, on(4, 6)));
    recs.push_back(penc_fill('m', 0, 0, 10, 0, 0, 10, on(1, 7)));
    recs.push_back(penc_fill('M', 0, 0, 10, 0, 2, 10, on(1, 7)));
    recs.push_back(penc_rect(0, 0, 10, 5, on(1, 7)));
    recs.push_back(penc_ellipse(1, 1, 4, 2, 0, 0, 360, 0, 0, on(2, 8)));
    recs.push_back(penc_text('D', {1, 2, 4.0, 75, 25, 450, 0x0100}, "HELLO", on(1, 9)));
    recs.push_back(penc_text('C', {3, 4, 2.0, 75, 25, 0, 0x0100}, "C TEXT", on(1, 9)));
    recs.push_back(penc_text('d', {5, 6, 1.0, 75, 25, 0, 0x0100}, "d text", on(1, 9)));
    recs.push_back(penc_insert(20, 30, 45, 2, 3, "DOOR", on(1, 10)));
    penc_write_file(
        (dir / "sym" / "DOOR.SYB").string(),
        penc_symbol(0.5, 0.25,
                    {penc_line(0, 0, 1, 1, 0, 0, on(1, 1)), penc_point(1, 2, on(1, 2))}));
    std::string log;
    auto back = round_trip(penc_drawing(100, 80, recs), log);
    ASSERT_GE(back.size(), 2u) << log;
    EXPECT_EQ(back[1].type, 'Q');
    EXPECT_NEAR(back[1].d(8), 100, tol);
    EXPECT_NEAR(back[1].d(0), 80, tol);
    size_t i = 2;
    auto next = [&](char type) -> const rt_rec& {
        static const rt_rec none;
        if (i >= back.size()) {
            ADD_FAILURE() << "missing " << type << "\n" << log;
            return none;
        }
        EXPECT_EQ(back[i].type, type) << "record " << i;
        return back[i++];
    };
    for (int16_t layer = 1; layer <= 6; ++layer) {
        const rt_rec& l = next('L');
        EXPECT_EQ(l.layer, layer);
        EXPECT_EQ(l.colour, layer);
        EXPECT_EQ(l.i16(32), layer - 1);
        EXPECT_NEAR(l.d(8), layer, tol);
        EXPECT_NEAR(l.d(0), 2, tol);
        EXPECT_NEAR(l.d(24), 3.25, tol);
        EXPECT_NEAR(l.d(16), -4.5, tol);
    }
    const rt_rec& thick = next('L');
    EXPECT_NEAR(thick.d(8), 0, tol);
    EXPECT_NEAR(thick.d(0), 5, tol);
    EXPECT_NEAR(thick.d(24), 10, tol);
    EXPECT_NEAR(thick.d(16), 5, tol);
    EXPECT_EQ(thick.i16(34), 500);
    EXPECT_EQ(thick.layer, 3);
    EXPECT_EQ(next('L').i16(34), 1001);
    for (auto [s, e] : {std::pair{0.0, 360.0}, std::pair{30.0, 120.0}}) {
        const rt_rec& k = next('K');
        EXPECT_NEAR(k.d(8), 5, tol);
        EXPECT_NEAR(k.d(0), 5, tol);
        EXPECT_NEAR(k.d(36), 2, tol);
        EXPECT_NEAR(k.d(24), s, tol);
        EXPECT_NEAR(k.d(16), e, tol);
    }
    const rt_rec& o = next('O');
    EXPECT_NEAR(o.d(8), 7, tol);
    EXPECT_NEAR(o.d(0), 8, tol);
    EXPECT_EQ(o.layer, 4);
    const rt_rec& m = next('m');
    double want[] = {0, 0, 0, 10, 10, 0};  // y, x of P0, P1, P2
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(m.d(8 * k), want[k], tol) << k;
    // A parallelogram and a rectangle: two triangles whose corners are the four corners.
    auto corners_of_pair = [&](std::vector<std::pair<double, double>> expect) {
        const rt_rec& a = next('m');
        const rt_rec& b = next('m');
        EXPECT_EQ(a.chain, 131);
        EXPECT_EQ(b.chain, 133);
        for (const rt_rec* t : {&a, &b})
            for (int k = 0; k < 3; ++k) {
                double y = t->d(16 * k), x = t->d(16 * k + 8);
                bool found = false;
                for (auto& c : expect)
                    found |= std::fabs(c.first - x) < tol && std::fabs(c.second - y) < tol;
                EXPECT_TRUE(found) << x << " " << y;
            }
    };
    corners_of_pair({{0, 0}, {10, 0}, {2, 10}, {12, 10}});
    corners_of_pair({{0, 0}, {10, 0}, {0, 5}, {10, 5}});
    // The ellipse: a closed chain of lines whose points lie on it.
    int pieces = 0;
    while (i < back.size() && back[i].type == 'L') {
        const rt_rec& l = back[i++];
        EXPECT_EQ(l.chain, pieces == 0 ? 7 : (i < back.size() && back[i].type == 'L' ? 8 : 9));
        double x = l.d(8) - 1, y = l.d(0) - 1;
        EXPECT_NEAR(x * x / 16 + y * y / 4, 1.0, 1e-6);
        ++pieces;
    }
    EXPECT_GT(pieces, 8);
    struct {
        double x, y, size;
        int rot;
        const char* text;
    } texts[] = {
        {1, 2, 4.0, 450, "HELLO"},
        {3, 4, 2.0, 0, "C TEXT"},
        {5, 6, 1.0, 0, "d text"},
    };
    for (auto& t : texts) {
        const rt_rec& d = next('D');
        EXPECT_NEAR(d.d(8), t.x, tol);
        EXPECT_NEAR(d.d(0), t.y, tol);
        EXPECT_NEAR(d.d(16), t.size, tol);
        EXPECT_EQ(d.i16(24), 75);
        EXPECT_EQ(d.i16(26), 25);
        EXPECT_EQ(d.i16(28), t.rot);
        EXPECT_EQ(d.str(32), t.text);
    }
    const rt_rec& a = next('A');
    EXPECT_NEAR(a.d(8), 20, tol);
    EXPECT_NEAR(a.d(0), 30, tol);
    EXPECT_NEAR(a.d(16), 45, tol);
    EXPECT_NEAR(a.d(24), 3, tol);
    EXPECT_NEAR(a.d(32), 2, tol);
    EXPECT_EQ(a.str(40), "DOOR");
    EXPECT_EQ(i, back.size());

    // The symbol comes back with its base point and records, on layer 0.
    bool ended = false;
    auto sym = rt_decode(penc_read_file((dir / "back" / "DOOR.SYB").string()), ended);
    EXPECT_TRUE(ended);
    ASSERT_EQ(sym.size(), 4u) << log;
    EXPECT_EQ(sym[1].type, 'X');
    EXPECT_NEAR(sym[1].d(8), 0.5, tol);
    EXPECT_NEAR(sym[1].d(0), 0.25, tol);
    EXPECT_EQ(sym[2].type, 'L');
    EXPECT_NEAR(sym[2].d(24), 1, tol);
    EXPECT_EQ(sym[3].type, 'O');
    EXPECT_NEAR(sym[3].d(0), 2, tol);
}

// Texts of every byte of the code page go out in Windows-1252 and escapes and come back as
// they were (line ends and the end-of-file byte, which no DXF value can hold, and the text
// codes '%' and '_' aside).
TEST_F(ImportOne, EveryTextByteComesBack) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != '\n' && b != '\r' && b != 0x1a && b != '%' && b != '_')
            all += static_cast<char>(b);
    all += "\\U+0041";  // a text that reads like an escape
    std::vector<std::string> texts;
    for (size_t at = 0; at < all.size(); at += 60) texts.push_back(all.substr(at, 60));
    std::vector<penc_bytes> recs;
    for (const auto& t : texts)
        recs.push_back(penc_text('D', {1, 2, 4.0, 75, 25, 0, 0x0100}, t, on(1, 9)));
    std::string log;
    auto back = round_trip(penc_drawing(100, 80, recs), log);
    std::vector<std::string> got;
    for (const auto& r : back)
        if (r.type == 'D') got.push_back(r.str(32));
    EXPECT_EQ(got, texts) << log;
}

// Texts aligned by their middle or top (or placed by "middle") come back where they stood: imported, exported again
// and measured by ezdxf, each text's box lies within a tenth of its height of the source's.
TEST_F(ImportOne, AlignedTextsKeepTheirBoxes) {
    std::string probe;
    if (rt_run("/usr/bin/python3 -c 'import ezdxf' 2>&1", probe) != 0)
        GTEST_SKIP() << "python3-ezdxf (Debian's, /usr/bin/python3) is missing";
    auto g = [](int code, const std::string& v) { return std::to_string(code) + "\n" + v + "\n"; };
    auto text = [&](const std::string& s, double h, double rot, int h72, int v73) {
        return g(0, "TEXT") + g(8, "0") + g(10, "0.0") + g(20, "0.0") + g(40, std::to_string(h)) +
               g(1, s) + g(50, std::to_string(rot)) + g(72, std::to_string(h72)) + g(11, "20.0") +
               g(21, "30.0") + g(73, std::to_string(v73));
    };
    const std::string src = g(0, "SECTION") + g(2, "ENTITIES") +
                            text("MIDDLE", 10, 0, 0, 2) + text("TOP", 4, 0, 0, 3) +
                            text("Top centre", 2.5, 0, 1, 3) + text("Middle turned", 5, 30, 0, 2) +
                            text("Middle of the whole text", 3, 0, 4, 0) +
                            g(0, "ENDSEC") + g(0, "EOF");
    const std::string log = rt_there_and_back(dir, src, "SRC.DXF", "AGAIN.DXF");
    // "T|text|height|min x min y max x max y" per text.
    auto boxes = [&](const fs::path& file) {
        std::string lines;
        EXPECT_EQ(rt_run("/usr/bin/python3 " PV_SOURCE_DIR "/tests/e2e/dxf_readback.py boxes " +
                             file.string() + " 2>&1",
                         lines),
                  0)
            << lines;
        std::vector<std::pair<std::string, std::vector<double>>> got;
        size_t at = 0;
        while (at < lines.size()) {
            size_t end = lines.find('\n', at);
            std::string line = lines.substr(at, end - at);
            at = end == std::string::npos ? lines.size() : end + 1;
            size_t a = line.find('|', 2), b = line.find('|', a + 1);
            if (line.rfind("T|", 0) != 0 || b == std::string::npos) continue;
            std::vector<double> v{std::strtod(line.c_str() + a + 1, nullptr)};
            const char* p = line.c_str() + b + 1;
            for (int k = 0; k < 4; ++k) v.push_back(std::strtod(p, const_cast<char**>(&p)));
            got.emplace_back(line.substr(2, a - 2), v);
        }
        return got;
    };
    auto want = boxes(dir / "SRC.DXF"), got = boxes(dir / "AGAIN.DXF");
    ASSERT_EQ(want.size(), 5u) << log;
    ASSERT_EQ(got.size(), want.size()) << log;
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].first);
        EXPECT_EQ(got[i].first, want[i].first);
        const double h = want[i].second[0];
        EXPECT_NEAR(got[i].second[0], h, 1e-6);
        for (int k = 1; k <= 4; ++k) EXPECT_NEAR(got[i].second[k], want[i].second[k], h / 10) << k;
    }
}

namespace {

// A DXF text from group pairs.
std::string rt_dxf(std::initializer_list<std::pair<int, const char*>> groups) {
    std::string s;
    for (const auto& [code, value] : groups) s += std::to_string(code) + "\n" + value + "\n";
    return s;
}

}  // namespace

// A DXF file of another program through the import and the export: every entity keeps the
// colour that ezdxf resolves (BYLAYER as its layer's, BYBLOCK inside a block) and stays on a
// switched-off layer when it was on one.
TEST_F(ImportOne, ColoursSurviveTheRoundTrip) {
    if (rt_run_quiet("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-ezdxf (Debian's, /usr/bin/python3) is missing";
    auto layer = [](const char* name, const char* colour) {
        return rt_dxf({{0, "LAYER"}, {2, name}, {70, "0"}, {62, colour}, {6, "CONTINUOUS"}});
    };
    auto line = [](const char* layer, const char* colour, const char* y) {
        std::string c = colour ? rt_dxf({{62, colour}}) : "";
        return rt_dxf({{0, "LINE"}, {8, layer}}) + c +
               rt_dxf({{10, "0.0"}, {20, y}, {11, "5.0"}, {21, y}});
    };
    std::string dxf =
        rt_dxf({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "5"}}) +
        layer("0", "7") + layer("RED", "1") + layer("WHITE", "7") + layer("OFF", "-5") +
        layer("BLUEOFF", "-140") + rt_dxf({{0, "ENDTAB"}, {0, "ENDSEC"}}) +
        rt_dxf({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "SYM"}, {70, "0"},
                {10, "0.0"}, {20, "0.0"}}) +
        line("0", "0", "1.0") + line("RED", "256", "2.0") + line("0", "3", "3.0") +
        line("RED", nullptr, "4.0") + rt_dxf({{0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}}) +
        rt_dxf({{0, "SECTION"}, {2, "ENTITIES"}}) + line("WHITE", "256", "1.0") +
        line("RED", nullptr, "2.0") + line("RED", "0", "3.0") + line("WHITE", "200", "4.0") +
        line("OFF", "256", "5.0") + line("OFF", "2", "6.0") + line("OFF", nullptr, "7.0") +
        line("BLUEOFF", nullptr, "8.0") +
        rt_dxf({{0, "CIRCLE"}, {8, "RED"}, {62, "256"}, {10, "1.0"}, {20, "1.0"}, {40, "2.0"},
                {0, "INSERT"}, {8, "WHITE"}, {62, "4"}, {2, "SYM"}, {10, "9.0"}, {20, "9.0"},
                {0, "INSERT"}, {8, "RED"}, {2, "SYM"}, {10, "19.0"}, {20, "9.0"}}) +
        rt_dxf({{0, "ENDSEC"}, {0, "EOF"}});
    const std::string log = rt_there_and_back(dir, dxf, "IN.DXF", "OUT.DXF");
    std::string before, after;
    std::string reader = "/usr/bin/python3 " PV_SOURCE_DIR "/tests/e2e/dxf_readback.py colours ";
    EXPECT_EQ(rt_run(reader + (dir / "IN.DXF").string(), before), 0) << before;
    EXPECT_EQ(rt_run(reader + (dir / "OUT.DXF").string(), after), 0) << after;
    // The source's own lines, so that a reader that saw nothing cannot pass.
    EXPECT_NE(before.find("C|*MODEL|LINE|7|0\nC|*MODEL|LINE|1|0\nC|*MODEL|LINE|1|0\n"),
              std::string::npos)
        << before;
    EXPECT_NE(before.find("C|SYM|LINE|0|0"), std::string::npos) << before;
    EXPECT_EQ(after, before) << log;
}
