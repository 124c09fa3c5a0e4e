// End to end: a drawing with every record kind, nested symbols and relative layers goes through
// pv_export_one; ezdxf and ogrinfo read the DXF back and must find what the drawing holds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_run.h"
#include "tests/support/pic_encoder.h"
#include "tests/support/test_reset.h"

namespace {

// Checks the DXF export by what other programs read in its output. Drawings and symbols are built
// from penc_ records in a temporary directory, the PV_EXPORT_ONE program converts them, and
// rb_read has a Python script read the result and parses the lines it prints. Entities are
// compared by position, so the order of the records in a drawing is part of the expectation. The
// exit status tells the outcomes apart: 0 for a clean run, 1 for a DXF written with errors
// reported, 2 for an abandoned file.
const double pi = 3.14159265358979323846;

// Layers count from 1 in the drawing but from 0 in the DXF: on(1) is expected back as layer "0",
// on(5) as "4".
penc_header on(int16_t layer, int16_t colour = 0) {
    penc_header h;
    h.layer = layer;
    h.colour = colour;
    return h;
}

// What a reader reported of one entity.
struct rb_entity {
    // space is "*MODEL" or the name of the block that holds the entity. The meaning of v depends
    // on type: x, y and radius for a CIRCLE, x, y, two scales and the angle for an INSERT.
    std::string space, type, layer, text;
    std::vector<double> v;
};

// Both counters start at -1, so a run that printed no AUDIT line cannot pass for one with zero
// errors. raw keeps the whole output for the failure messages.
struct rb_result {
    int status = -1;
    std::vector<rb_entity> entities;
    std::map<std::string, std::pair<double, double>> blocks;
    int audit_errors = -1;
    std::string raw;
};

std::vector<std::string> rb_split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep)) out.push_back(cur);
    // getline yields nothing after a final separator, so the empty last field is added here.
    // "E|S1|POINT|3||" thus gives six fields, the number rb_read asks for; without this an entity
    // with no numbers would be dropped.
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

// Reading stops at the first token that is not a number; what follows is lost and shows up as a
// vector that is too short. An empty field gives an empty vector.
std::vector<double> rb_numbers(const std::string& s) {
    std::vector<double> v;
    std::istringstream in(s);
    double d;
    while (in >> d) v.push_back(d);
    return v;
}

std::pair<int, std::string> rb_run(const std::string& cmd) { return e2e_run(cmd); }

// reader picks the library the script uses, "ezdxf" or "ogr". The script's error output is merged
// into its standard output, so a Python traceback ends up in raw.
rb_result rb_read(const std::string& reader, const std::string& dxf) {
    rb_result r;
    auto [st, out] = rb_run("/usr/bin/python3 " PV_SOURCE_DIR "/tests/e2e/dxf_readback.py " +
                            reader + " '" + dxf + "' 2>&1");
    r.status = st;
    r.raw = out;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        auto f = rb_split(line, '|');
        if (f.empty()) continue;
        // A line is told by its tag and its field count. E names the space of its entity; O has no
        // such field and is filed under "*MODEL"; B carries a block's base point and AUDIT the
        // number of errors. A line of another form is skipped and remains only in raw.
        if (f[0] == "E" && f.size() == 6)
            r.entities.push_back({f[1], f[2], f[3], f[4], rb_numbers(f[5])});
        else if (f[0] == "O" && f.size() == 5)
            r.entities.push_back({"*MODEL", f[1], f[2], f[3], rb_numbers(f[4])});
        else if (f[0] == "B" && f.size() == 4)
            r.blocks[f[1]] = {std::stod(f[2]), std::stod(f[3])};
        else if (f[0] == "AUDIT" && f.size() == 3)
            r.audit_errors = std::stoi(f[1]);
    }
    return r;
}

// The fixture: what goes in, and what a reader must find.
struct rb_expect {
    // An empty v tells the comparing loop to check type and layer only; the test looks at the
    // numbers of such an entity separately.
    std::string type, layer;
    std::vector<double> v;  // the points (and values) the ezdxf line carries
};

class ExportReadback : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        test_reset_all();
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a pointer to a literal.
        char t[] = "/tmp/pve_XXXXXX";
        ASSERT_NE(mkdtemp(t), nullptr);
        dir = t;
        std::filesystem::create_directory(dir + "/sym");
    }
    void TearDown() override {
        // Setting PVE_KEEP, even to an empty value, leaves the directory in place for a look at
        // the files.
        if (!std::getenv("PVE_KEEP")) std::filesystem::remove_all(dir);
    }
};

// Vertices of an elliptic arc from polar angle s to e (degrees), as the drawing defines it.
std::vector<double> ellipse_points(double cx, double cy, double a, double b, double rot, double s,
                                   double e, int n, bool closed) {
    // Turns a polar angle into the ellipse parameter p, for which the point is (a cos p, b sin p).
    // The two differ off the axes: with a = 4 and b = 2, 45 degrees gives atan2(4, 2), about 63.4
    // degrees. atan2 may return a negative angle, which is moved into the range from 0 to 2 pi.
    auto param = [&](double t) {
        double r = t * pi / 180;
        double p = std::atan2(a * std::sin(r), b * std::cos(r));
        return p < 0 ? p + 2 * pi : p;
    };
    // The end must lie after the start for the steps to run forward, so an arc that passes 0
    // degrees gets a full turn added to t1: from 300 to 30 degrees it ends at the parameter of
    // 390.
    double t0 = closed ? 0 : param(s), t1 = closed ? 2 * pi : param(e);
    while (t1 <= t0) t1 += 2 * pi;
    std::vector<double> v;
    double cr = std::cos(rot * pi / 180), sr = std::sin(rot * pi / 180);
    // An open arc needs n + 1 vertices to include both ends, while vertex n of a closed one would
    // repeat vertex 0. Ten open steps give 22 numbers, forty closed ones 80.
    for (int i = 0; i < (closed ? n : n + 1); ++i) {
        double t = t0 + i * (t1 - t0) / n;
        // The point is computed on the unrotated ellipse first, then turned by rot and moved to
        // the centre.
        double u = a * std::cos(t), w = b * std::sin(t);
        v.push_back(cx + cr * u - sr * w);
        v.push_back(cy + sr * u + cr * w);
    }
    return v;
}

}  // namespace

TEST_F(ExportReadback, EzdxfAndOgrinfoFindWhatTheDrawingHolds) {
    // The probe uses the same /usr/bin/python3 as rb_read, since another Python on the PATH may
    // have different modules. With either tool missing the test is skipped, not failed.
    if (rb_run("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").first != 0 ||
        rb_run("ogrinfo --version >/dev/null 2>&1").first != 0)
        GTEST_SKIP() << "python3-ezdxf (Debian's, /usr/bin/python3) or ogrinfo is missing";

    // The size 3.2 of left is expected back as 2, and the angle 900 of mid as 90, so angles are in
    // tenths of a degree. The flag value of mid is above the int16_t maximum and needs the cast to
    // be allowed inside braces.
    penc_text_fields left{1, 40, 3.2, 100, 0, 0, 0};
    penc_text_fields right{30, 40, 1.6, 100, 60, 0, 0x4000};
    penc_text_fields mid{50, 40, 1.6, 100, 0, 900, static_cast<int16_t>(0x8000 | 0x0800)};
    // These 17 records must give the 15 entities of model in the same order, as the penc_base and
    // 'z' records yield none. A record added here needs its entry there and shifts the fixed
    // indexes used further down.
    std::vector<penc_bytes> recs = {
        penc_point(1.5, 2.5, on(1)),
        penc_line(0, 0, 10, 5, 3, 0, on(2, 5)),
        penc_line(0, 10, 10, 10, 0, 500, on(2)),
        penc_arc(5, 5, 2, 0, 360, 0, 0, on(2)),
        penc_arc(5, 5, 3, 30, 120, 1, 0, on(2)),
        penc_ellipse(20, 20, 4, 2, 30, 0, 90, 2, 0, on(1)),
        penc_ellipse(30, 30, 3, 1, 0, 0, 360, 0, 0, on(1)),
        penc_fill('m', 0, 0, 4, 0, 0, 3, on(5)),
        penc_fill('M', 10, 0, 14, 0, 10, 3, on(5)),
        penc_rect(20, 0, 25, 4, on(5)),
        penc_text('C', left, "Left_G", on(1)),
        penc_text('D', right, "Right", on(1)),
        penc_text('d', mid, "Mid", on(1)),
        penc_base(99, 99),                    // no output outside a symbol
        penc_record('z', penc_bytes(20, 0)),  // a kind that gives no output
        penc_insert(50, 50, 45, 2, 2, "S1", on(3)),
        penc_insert(60, 60, 0, 1, 1, "S1", on(5)),
    };
    ASSERT_TRUE(penc_write_file(dir + "/D.PIC", penc_drawing(200, 100, recs)));
    // S1: relative layers (1 -> the inserting layer 3 + 1 = 4, -2 -> 2), and S2 inside it.
    ASSERT_TRUE(
        penc_write_file(dir + "/sym/S1.SYB",
                        penc_symbol(1, 1,
                                    {penc_point(0, 0, on(1)), penc_line(0, 0, 1, 1, 0, 0, on(-2)),
                                     penc_insert(2, 2, 0, 1, 1, "S2", on(0))})));
    ASSERT_TRUE(penc_write_file(dir + "/sym/S2.SYB",
                                penc_symbol(0, 0, {penc_arc(0, 0, 1, 0, 360, 0, 0, on(2))})));

    std::string dxf = dir + "/OUT.DXF";
    auto [st, proto] =
        rb_run(std::string(PV_EXPORT_ONE) + " '" + dir + "/sym' '" + dir + "/D.PIC' '" + dxf + "'");
    ASSERT_EQ(st, 0) << proto;

    // The line of width 500 becomes a TRACE half a unit wide, 0.25 to each side of y = 10. SOLID
    // corners run in zigzag, not round the outline. The 'm' triangle repeats its last corner; 'M'
    // gets a fourth one that completes the parallelogram: (14, 0) + (10, 3) - (10, 0) = (14, 3).
    const std::vector<rb_expect> model = {
        {"POINT", "0", {1.5, 2.5}},
        {"LINE", "1", {0, 0, 10, 5}},
        {"TRACE", "1", {0, 9.75, 0, 10.25, 10, 9.75, 10, 10.25}},
        {"CIRCLE", "1", {5, 5, 2}},
        {"ARC", "1", {5, 5, 3, 30, 120}},
        {"POLYLINE", "0", ellipse_points(20, 20, 4, 2, 30, 0, 90, 10, false)},
        {"POLYLINE", "0", ellipse_points(30, 30, 3, 1, 0, 0, 360, 40, true)},
        {"SOLID", "4", {4, 0, 0, 0, 0, 3, 0, 3}},
        {"SOLID", "4", {14, 0, 10, 0, 14, 3, 10, 3}},
        {"SOLID", "4", {25, 4, 25, 0, 20, 4, 20, 0}},
        {"TEXT", "0", {1, 40, 2, 0}},
        {"TEXT", "0", {}},
        {"TEXT", "0", {}},
        {"INSERT", "2", {50, 50, 2, 2, 45}},
        {"INSERT", "4", {60, 60, 1, 1, 0}},
    };

    // ezdxf, recover mode, audited.
    rb_result ez = rb_read("ezdxf", dxf);
    ASSERT_EQ(ez.status, 0) << ez.raw;
    EXPECT_EQ(ez.audit_errors, 0) << ez.raw;
    // Entities are sorted by the space they lie in, keeping their order; whatever is in neither
    // the model nor S1 lands in s2, so a stray block would upset the size check there.
    std::vector<rb_entity> ms, s1, s2;
    for (const auto& e : ez.entities)
        (e.space == "*MODEL" ? ms : e.space == "S1" ? s1 : s2).push_back(e);
    ASSERT_EQ(ms.size(), model.size()) << ez.raw;
    for (size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE(ez.raw);
        SCOPED_TRACE(i);
        EXPECT_EQ(ms[i].type, model[i].type);
        EXPECT_EQ(ms[i].layer, model[i].layer);
        if (model[i].v.empty()) continue;
        ASSERT_EQ(ms[i].v.size(), model[i].v.size());
        for (size_t k = 0; k < model[i].v.size(); ++k)
            EXPECT_NEAR(ms[i].v[k], model[i].v[k], 1e-6) << k;
    }
    // For a polyline the reader uses the text field to say whether it is closed.
    EXPECT_EQ(ms[5].text, "open");
    EXPECT_EQ(ms[6].text, "closed");
    // The _G of the drawing text comes out as %%d, the DXF code for the degree sign.
    EXPECT_EQ(ms[10].text, "Left%%d");
    EXPECT_EQ(ms[12].text, "%%uMid");
    // Justified texts keep their drawing point as the alignment point.
    ASSERT_EQ(ms[11].v.size(), 6u);
    EXPECT_NEAR(ms[11].v[4], 30, 1e-6);
    EXPECT_NEAR(ms[11].v[5], 40, 1e-6);
    // The start point depends on the width of the letters, so the test only asks that it lies left
    // of the alignment point.
    EXPECT_LT(ms[11].v[0], 30);
    ASSERT_EQ(ms[12].v.size(), 6u);
    EXPECT_NEAR(ms[12].v[4], 50, 1e-6);
    EXPECT_NEAR(ms[12].v[5], 40, 1e-6);
    EXPECT_NEAR(ms[12].v[3], 90, 1e-6);

    // Blocks: base points, relative layers, the nested symbol.
    ASSERT_EQ(ez.blocks.count("S1"), 1u);
    ASSERT_EQ(ez.blocks.count("S2"), 1u);
    // The count checks come first because operator[] would otherwise create a missing block with
    // base point 0, 0.
    EXPECT_NEAR(ez.blocks["S1"].first, 1, 1e-6);
    EXPECT_NEAR(ez.blocks["S1"].second, 1, 1e-6);
    ASSERT_EQ(s1.size(), 3u);
    // Type and layer are joined to compare them in one go. The point has relative layer 1 and S1
    // is first inserted on layer 3, so it lands on 4, DXF "3"; the line's -2 means layer 2 itself,
    // DXF "1". The later INSERT of S1 on layer 5 does not change them, as the block is defined
    // once.
    EXPECT_EQ(s1[0].type + s1[0].layer, "POINT3");
    EXPECT_EQ(s1[1].type + s1[1].layer, "LINE1");
    EXPECT_EQ(s1[2].type + s1[2].layer + s1[2].text, "INSERT2S2");
    ASSERT_EQ(s2.size(), 1u);
    // S2 was first named inside S1 by an 'A' on layer 0: its relative layer 2 stays 2.
    EXPECT_EQ(s2[0].type + s2[0].layer, "CIRCLE1");

    // ogrinfo: one feature per entity, on the same layers, at the same points.
    rb_result og = rb_read("ogr", dxf);
    ASSERT_EQ(og.status, 0) << og.raw;
    ASSERT_EQ(og.entities.size(), model.size()) << og.raw;
    std::set<std::string> layers;
    for (size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE(og.raw);
        SCOPED_TRACE(i);
        EXPECT_EQ(og.entities[i].layer, model[i].layer);
        layers.insert(og.entities[i].layer);
    }
    EXPECT_EQ(layers, (std::set<std::string>{"0", "1", "2", "4"}));
    // Compares only the leading numbers, so want may be shorter than what the reader reported. The
    // ASSERT leaves just the lambda, and the calls after it still run.
    auto near_pts = [&](size_t i, std::vector<double> want) {
        SCOPED_TRACE(og.raw);
        SCOPED_TRACE(i);
        ASSERT_GE(og.entities[i].v.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(og.entities[i].v[k], want[k], 1e-6) << k;
    };
    near_pts(0, {1.5, 2.5});
    near_pts(1, {0, 0, 10, 5});
    near_pts(5, model[5].v);
    near_pts(6, model[6].v);
    // ogrinfo gives a TRACE or SOLID as an outline, so the last two corners come in the opposite
    // order from model: 10, 10.25 before 10, 9.75.
    near_pts(2, {0, 9.75, 0, 10.25, 10, 10.25, 10, 9.75});
    near_pts(7, {4, 0, 0, 0, 0, 3});
    near_pts(9, {25, 4, 25, 0, 20, 0, 20, 4});
    near_pts(10, {1, 40});
    // The right-justified text is expected at its start point, taken from what ezdxf found, and
    // the middle one at its drawing point.
    near_pts(11, {ms[11].v[0], 40});
    near_pts(12, {50, 40});
    near_pts(13, {50, 50});
    near_pts(14, {60, 60});
    EXPECT_EQ(og.entities[13].text, "S1");
}

// Runs three failing exports on one output path, and their order matters: the last step needs the
// DXF that the first one wrote.
TEST_F(ExportReadback, ABadDrawingStillGivesAReadableFile) {
    if (rb_run("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").first != 0)
        GTEST_SKIP() << "python3-ezdxf (Debian's, /usr/bin/python3) is missing";
    // A drawing whose first record is not 'V': reported, yet the DXF has every section.
    ASSERT_TRUE(penc_write_file(dir + "/D.PIC", penc_join({penc_point(1, 1), penc_end()})));
    std::string dxf = dir + "/OUT.DXF";
    auto [st, proto] =
        rb_run(std::string(PV_EXPORT_ONE) + " '" + dir + "/sym' '" + dir + "/D.PIC' '" + dxf + "'");
    EXPECT_EQ(st, 1) << proto;
    rb_result ez = rb_read("ezdxf", dxf);
    ASSERT_EQ(ez.status, 0) << ez.raw;
    EXPECT_EQ(ez.audit_errors, 0) << ez.raw;
    // The point after the missing 'V' record is not converted either, so the file is well formed
    // but holds no entity.
    EXPECT_TRUE(ez.entities.empty()) << ez.raw;

    // A missing symbol abandons the file: the protocol says so.
    ASSERT_TRUE(penc_write_file(dir + "/D.PIC",
                                penc_drawing(1, 1, {penc_insert(0, 0, 0, 1, 1, "NOSUCH")})));
    auto [st2, proto2] =
        rb_run(std::string(PV_EXPORT_ONE) + " '" + dir + "/sym' '" + dir + "/D.PIC' '" + dxf + "'");
    EXPECT_EQ(st2, 2) << proto2;
    EXPECT_NE(proto2.find("NOSUCH.SYB"), std::string::npos) << proto2;

    // Esc in the progress display abandons the file; the earlier DXF file stays as it was.
    ASSERT_TRUE(
        penc_write_file(dir + "/D.PIC", penc_drawing(1, 1, {penc_point(1, 1), penc_point(2, 2)})));
    // file_size throws when the file does not exist, so this line also needs the abandoned run
    // above to have left a DXF in place.
    const auto earlier = std::filesystem::file_size(dxf);
    auto [st3, proto3] = rb_run("PV_KEYS=Esc " + std::string(PV_EXPORT_ONE) + " '" + dir +
                                "/sym' '" + dir + "/D.PIC' '" + dxf + "'");
    EXPECT_EQ(st3, 2) << proto3;
    EXPECT_EQ(std::filesystem::file_size(dxf), earlier);
}

// Covers characters outside ASCII, a coordinate that is not a number, symbol names that differ
// only in case, and two symbols that insert each other.
TEST_F(ExportReadback, TextsSymbolsAndDamagedRecordsAsOtherProgramsReadThem) {
    if (rb_run("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null").first != 0)
        GTEST_SKIP() << "python3-ezdxf (Debian's, /usr/bin/python3) is missing";
    penc_text_fields left{1, 2, 1.6, 100, 0, 0, 0x0100};
    penc_text_fields right{50, 2, 1.6, 100, 0, 0, 0x4100};
    // The text bytes are in the DOS character set and the reader prints UTF-8: \x81 here must come
    // back as \xc3\xbc. The six records give five entities, because the point with the NAN
    // coordinate is dropped.
    ASSERT_TRUE(penc_write_file(
        dir + "/D.PIC",
        penc_drawing(100, 100,
                     {
                         penc_text('D', left, "\x8e\x99\x81\xf8\xf1 \xc4\xe0", on(1)),
                         penc_text('D', right, "\x8e\x99\x9a", on(1)),
                         penc_point(NAN, 1, on(1)),
                         penc_point(3, 4, on(2, -1)),
                         penc_insert(0, 0, 0, 1, 1, "S1", on(1)),
                         penc_insert(5, 5, 0, 1, 1, "s1", on(1)),
                     })));
    // S1 and S2 insert each other.
    ASSERT_TRUE(penc_write_file(dir + "/sym/S1.SYB",
                                penc_symbol(0, 0, {penc_insert(0, 0, 0, 1, 1, "S2")})));
    ASSERT_TRUE(
        penc_write_file(dir + "/sym/S2.SYB",
                        penc_symbol(0, 0, {penc_point(1, 1), penc_insert(0, 0, 0, 1, 1, "S1")})));
    std::string dxf = dir + "/OUT.DXF";
    auto [st, proto] =
        rb_run(std::string(PV_EXPORT_ONE) + " '" + dir + "/sym' '" + dir + "/D.PIC' '" + dxf + "'");
    EXPECT_EQ(st, 1) << proto;  // the damaged point and the cycle are reported
    rb_result ez = rb_read("ezdxf", dxf);
    ASSERT_EQ(ez.status, 0) << ez.raw;
    EXPECT_EQ(ez.audit_errors, 0) << ez.raw;  // no block refers to itself
    // The contents of S1 are left aside here; the cycle is judged by what remains in S2.
    std::vector<rb_entity> ms, s2;
    for (const auto& e : ez.entities) {
        if (e.space == "*MODEL") ms.push_back(e);
        if (e.space == "S2") s2.push_back(e);
    }
    ASSERT_EQ(ms.size(), 5u) << ez.raw;
    EXPECT_EQ(ms[0].text, "\xc3\x84\xc3\x96\xc3\xbc\xc2\xb0\xc2\xb1 \xe2\x94\x80\xce\xb1")
        << ez.raw;
    EXPECT_EQ(ms[1].text, "\xc3\x84\xc3\x96\xc3\x9c");
    // The right-aligned text starts by its letters' width left of its point.
    ASSERT_EQ(ms[1].v.size(), 6u);
    EXPECT_LT(ms[1].v[0], 49.0);
    EXPECT_EQ(ms[2].type, "POINT");  // the damaged one is left out
    EXPECT_EQ(ms[3].text + ms[4].text, "S1S1");
    // "S1" and "s1" name the same symbol, so with S2 there are two blocks and not three.
    EXPECT_EQ(ez.blocks.size(), 2u) << ez.raw;
    ASSERT_EQ(s2.size(), 1u) << ez.raw;  // S2's INSERT of S1 closed the cycle
    EXPECT_EQ(s2[0].type, "POINT");
    // Neither the protocol nor the DXF may show the damaged value as a number.
    EXPECT_EQ(proto.find("nan"), std::string::npos);
    std::string text;
    {
        // Binary mode keeps the CR LF pairs that the code page check looks for.
        std::ifstream f(dxf, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_NE(text.find("$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n"), std::string::npos);
}
