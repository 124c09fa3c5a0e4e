// The one-file harnesses run the export and the import over a list of one file: a missing
// input, a target that is its source, a full disk and a DXF file without EOF never destroy the
// earlier output, and the exit status says the file was not converted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/e2e_run.h"
#include "tests/support/pic_encoder.h"

namespace {

namespace fs = std::filesystem;

class HarnessRun : public ::testing::Test {
protected:
    // A fresh directory for each test, made in SetUp and removed with its contents in TearDown, so
    // no test sees another's outputs.
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/pv_hr_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "sym");
        fs::create_directories(dir / "out");
        ASSERT_TRUE(
            penc_write_file((dir / "D.PIC").string(),
                            penc_drawing(10, 10, {penc_line(0, 0, 5, 5), penc_line(1, 1, 2, 2)})));
        // Both targets start out holding the three bytes "OLD", so a run that touches its target,
        // even to empty it, shows up in a plain comparison.
        put("out/D.DXF", "OLD");
        put("out/D.PIC", "OLD");
    }
    void TearDown() override { fs::remove_all(dir); }
    void put(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    std::string get(const std::string& rel) {
        std::ifstream in(dir / rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // env goes in front of the command as a shell assignment such as PV_TEST_FILL=300 and may be
    // empty. The paths stand in single quotes because LongNamesBothWays uses names with spaces.
    // The string returned is what the harness printed on standard output.
    std::pair<int, std::string> export_one(const std::string& env, const std::string& drawing,
                                           const std::string& out) {
        return e2e_run(env + " " + PV_EXPORT_ONE + " '" + (dir / "sym").string() + "' '" +
                       (dir / drawing).string() + "' '" + (dir / out).string() + "'");
    }
    // The argument order differs from the export: input, output, then the symbol directory, which
    // comes first there.
    std::pair<int, std::string> import_one(const std::string& env, const std::string& in,
                                           const std::string& out) {
        return e2e_run(env + " " + PV_IMPORT_ONE + " '" + (dir / in).string() + "' '" +
                       (dir / out).string() + "' '" + (dir / "sym").string() + "'");
    }
    // rfind with position 0 can match at the start alone, so this is a prefix test: an extension
    // such as ".$$$" counts as a temporary, ".DXF" does not. The walk covers sym and out as well.
    bool no_temporaries() {
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.path().extension().string().rfind(".$", 0) == 0) return false;
        return true;
    }
};

// Each failing case must give status 2, its own message and an untouched target; the plain run at
// the end must then replace "OLD".
TEST_F(HarnessRun, ExportKeepsTheEarlierFile) {
    struct c {
        const char* what;
        const char* env;
        const char* drawing;
        const char* out;
        const char* protocol;
    };
    // The two fill values end differently: with 300 the protocol says "File abandoned", with 0
    // "Write error". In the last case the target is D.PIC itself, which is why the drawing's bytes
    // are compared too.
    const c cases[] = {
        {"missing drawing", "", "GONE.PIC", "out/D.DXF", "File not found"},
        {"full disk", "PV_TEST_FILL=300", "D.PIC", "out/D.DXF", "File abandoned"},
        {"empty disk", "PV_TEST_FILL=0", "D.PIC", "out/D.DXF", "Write error"},
        {"target is the source", "", "D.PIC", "D.PIC", "Target is a file the run reads"},
    };
    const std::string drawing = get("D.PIC");
    for (const c& x : cases) {
        SCOPED_TRACE(x.what);
        auto [st, proto] = export_one(x.env, x.drawing, x.out);
        EXPECT_EQ(st, 2) << proto;
        EXPECT_NE(proto.find(x.protocol), std::string::npos) << proto;
        EXPECT_EQ(proto.find("Finished without errors"), std::string::npos) << proto;
        EXPECT_EQ(get("out/D.DXF"), "OLD");
        EXPECT_EQ(get("D.PIC"), drawing);
        EXPECT_TRUE(no_temporaries());
    }
    // The same drawing and target without a fault: this shows that the status 2 results above come
    // from the cases and not from an input that can't be converted.
    auto [st, proto] = export_one("", "D.PIC", "out/D.DXF");
    EXPECT_EQ(st, 0) << proto;
    EXPECT_NE(get("out/D.DXF"), "OLD");
}

TEST_F(HarnessRun, ImportKeepsTheEarlierFile) {
    const std::string line = "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n";
    const std::string whole =
        "  0\nSECTION\n  2\nENTITIES\n" + line + line + "  0\nENDSEC\n  0\nEOF\n";
    put("D.DXF", whole);
    // Ends after one complete LINE, with neither ENDSEC nor EOF, so the entity itself is well
    // formed and just the end of the file is lacking.
    put("CUT.DXF", "  0\nSECTION\n  2\nENTITIES\n" + line);
    struct c {
        const char* what;
        const char* env;
        const char* in;
        const char* protocol;
    };
    const c cases[] = {
        {"missing DXF file", "", "GONE.DXF", "File not found"},
        {"DXF file cut inside its ENTITIES", "", "CUT.DXF", "File abandoned"},
        {"full disk", "PV_TEST_FILL=40", "D.DXF", "Write error"},
    };
    for (const c& x : cases) {
        SCOPED_TRACE(x.what);
        auto [st, proto] = import_one(x.env, x.in, "out/D.PIC");
        EXPECT_EQ(st, 2) << proto;
        EXPECT_NE(proto.find(x.protocol), std::string::npos) << proto;
        EXPECT_EQ(proto.find("Finished without errors"), std::string::npos) << proto;
        EXPECT_EQ(get("out/D.PIC"), "OLD");
        EXPECT_TRUE(no_temporaries());
    }
    auto [st, proto] = import_one("", "D.DXF", "out/D.PIC");
    EXPECT_EQ(st, 0) << proto;
    EXPECT_NE(get("out/D.PIC"), "OLD");
}

}  // namespace

namespace {

// Long host names on both sides: the outputs get the names as given, and a short file that a
// cut of the long name would give is left alone.
TEST_F(HarnessRun, LongNamesBothWays) {
    fs::copy_file(dir / "D.PIC", dir / "floor plan 2024.pic");
    // FLOORPLA is "floorplan-2024" cut to eight letters in capitals; its text must still be
    // "OTHER" after both runs.
    put("out/FLOORPLA.DXF", "OTHER");
    auto [st, out] = export_one("", "floor plan 2024.pic", "out/floorplan-2024.dxf");
    EXPECT_EQ(st, 0) << out;
    // A DXF text opens with group code 0, right-aligned in three columns; the CR behind it shows
    // DOS line ends.
    EXPECT_EQ(get("out/floorplan-2024.dxf").substr(0, 4), "  0\r");
    std::tie(st, out) = import_one("", "out/floorplan-2024.dxf", "out/Back Again.pic");
    EXPECT_EQ(st, 0) << out;
    EXPECT_GT(fs::file_size(dir / "out" / "Back Again.pic"), 0u);
    EXPECT_EQ(get("out/FLOORPLA.DXF"), "OTHER");
    EXPECT_EQ(get("out/D.PIC"), "OLD");
    EXPECT_TRUE(no_temporaries());
}

}  // namespace
