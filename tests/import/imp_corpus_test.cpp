// Files written by other programs: each imports without a crash or a hang; the binary one
// is refused, the others give a drawing that ends with 'E' and the record counts below.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "imp_fixture.h"
#include "import/imp_read.h"

namespace {

// The path starts from the compiled-in source directory, not the working directory, so the test
// finds the corpus wherever it is started. The folder is a sibling of the source tree and may be
// absent, in which case the test skips.
std::string corpus_dir() { return PV_SOURCE_DIR "/../shared/dxf-corpus"; }

struct corpus_counts {
    bool binary = false;
    std::map<char, int> kinds;  // records of the drawing by kind, 'V' and the size record included
    int symbols = 0;            // symbol files written
};

// The map iterates in key order, so equal maps give equal strings, and a mismatch shows as
// readable text such as "L=4 Q=1 V=1 ". A kind listed with count 0 would print and fail to match,
// since the counting loop only makes entries for kinds it meets.
std::string describe(const std::map<char, int>& m) {
    std::string s;
    for (auto& [k, n] : m) s += std::string(1, k) + "=" + std::to_string(n) + " ";
    return s;
}

}  // namespace

TEST(ImpCorpus, EveryFileImports) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(corpus_dir())) GTEST_SKIP() << "no DXF corpus at " << corpus_dir();
    const std::map<std::string, corpus_counts> expected = {
        {"ezdxf__bin_dxf_r12.dxf", {true, {}, 0}},
        {"ezdxf__ASCII_R12.dxf", {false, {{'A', 1}, {'L', 2}, {'Q', 1}, {'V', 1}}, 3}},
        {"dxfparser__polylines.dxf", {false, {{'L', 304}, {'Q', 1}, {'V', 1}}, 0}},
        {"ezdxf__R12_with_trash_beyond_EOF.dxf", {false, {{'K', 1}, {'Q', 1}, {'V', 1}}, 0}},
        {"ezdxf__Minimal_DXF_AC1009.dxf", {false, {{'Q', 1}, {'V', 1}}, 0}},
        // A polyface of 5 edges and a smoothed polygon mesh of 20 by 10 surface vertices
        // (370 lines) among them.
        {"netdxf__sample.dxf",
         {false,
          {{'A', 1}, {'D', 1}, {'K', 5}, {'L', 431}, {'O', 1}, {'Q', 1}, {'V', 1}, {'m', 2}},
          19}},
        // 85 polyline segments and the four edges of a face.
        {"ezdxf__POLI-ALL210_12.DXF", {false, {{'K', 31}, {'L', 58}, {'Q', 1}, {'V', 1}}, 2}},
        {"ezdxf__small_r13.dxf", {false, {{'L', 30}, {'Q', 1}, {'V', 1}}, 2}},
        {"ezdxf__cc_dxflib.dxf", {false, {{'L', 4}, {'Q', 1}, {'V', 1}}, 3}},
    };
    auto open_descriptors = [] {
        int n = 0;
        for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
            (void)e;
            ++n;
        }
        return n;
    };
    const int fds = open_descriptors();
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(corpus_dir())) {
        std::string name = entry.path().filename().string();
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.size() < 4 || lower.substr(lower.size() - 4) != ".dxf") continue;
        ++seen;
        imp_fixture fx;
        auto r = fx.run_file(entry.path().string(), "CORPUS.PIC");
        std::map<char, int> kinds;
        for (auto& rec : r.recs) ++kinds[rec.type];
        int symbols = 0;
        for (const auto& s : fs::directory_iterator(fx.drive.host_path("SYM"))) {
            (void)s;
            ++symbols;
        }
        auto it = expected.find(name);
        if (it == expected.end()) {
            ADD_FAILURE() << name << ": no expectation; got " << describe(kinds)
                          << " symbols=" << symbols << " ended=" << r.ended
                          << " abandoned=" << r.abandoned;
            continue;
        }
        if (it->second.binary) {
            EXPECT_TRUE(r.abandoned) << name;
            EXPECT_FALSE(r.ended) << name;
            ASSERT_FALSE(r.reports.empty()) << name;
            EXPECT_EQ(r.reports.back().number, 4) << name;
            EXPECT_EQ(r.reports.back().level, 2) << name;
            EXPECT_EQ(symbols, 0) << name;
            continue;
        }
        EXPECT_TRUE(r.ended) << name;
        EXPECT_FALSE(r.abandoned) << name;
        EXPECT_EQ(describe(kinds), describe(it->second.kinds)) << name;
        EXPECT_EQ(symbols, it->second.symbols) << name;
    }
    EXPECT_GT(seen, 0);
    // Every file the conversions opened is closed again, abandoned ones included.
    EXPECT_EQ(open_descriptors(), fds);
}
