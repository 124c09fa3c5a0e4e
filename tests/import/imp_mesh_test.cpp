// Meshes: a polyface becomes the visible edges of its faces, each once; a polygon mesh the
// lines of its grid. Counts that lie are no crash and no growth without bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "imp_fixture.h"
#include "import/imp_read.h"

namespace {

std::string head(int flags, const std::string& extra = "") {
    return G(0, "POLYLINE") + G(8, "0") + G(66, "1") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
           G(70, std::to_string(flags)) + extra;
}
std::string seqend() { return G(0, "SEQEND") + G(8, "0"); }
std::string point(double x, double y, double z, int flags) {
    return G(0, "VERTEX") + G(8, "0") + G(10, x) + G(20, y) + G(30, z) +
           G(70, std::to_string(flags));
}
std::string face(std::vector<int> v, const std::string& extra = "") {
    std::string s = G(0, "VERTEX") + G(8, "0") + extra + G(10, 0.0) + G(20, 0.0) + G(30, 0.0) +
                    G(70, "128");
    for (size_t i = 0; i < v.size(); ++i) s += G(71 + static_cast<int>(i), std::to_string(v[i]));
    return s;
}

std::string pt(double x, double y) {
    char b[64];
    std::snprintf(b, sizeof b, "%g,%g", x, y);
    return b;
}
// The lines of a drawing as "x,y x,y" with the smaller end first, sorted.
std::vector<std::string> lines_of(const std::vector<imp_rec>& recs) {
    std::vector<std::string> out;
    for (const imp_rec& r : recs) {
        EXPECT_EQ(r.type, 'L');
        std::string a = pt(r.x(0), r.y(0)), b = pt(r.x(16), r.y(16));
        out.push_back(std::min(a, b) + " " + std::max(a, b));
    }
    std::sort(out.begin(), out.end());
    return out;
}
// Lines written "x,y x,y" in either order, in the form and order of lines_of.
std::vector<std::string> sorted(std::vector<std::string> v) {
    for (std::string& l : v) {
        size_t blank = l.find(' ');
        std::string a = l.substr(0, blank), b = l.substr(blank + 1);
        l = std::min(a, b) + " " + std::max(a, b);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// A cube (its top moved by (3, 2) so that no two corners meet in the plan): bottom 1-4, top
// 5-8; its top split into two triangles whose shared diagonal 5-7 is invisible.
std::string cube(const std::string& first_face_extra = "") {
    std::string s = head(64, G(71, "8") + G(72, "7"));
    const double xy[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int z = 0; z < 2; ++z)
        for (auto& p : xy) s += point(p[0] + 3 * z, p[1] + 2 * z, 10.0 * z, 192);
    s += face({1, 2, 3, 4}, first_face_extra) + face({1, 2, 6, 5}) + face({2, 3, 7, 6}) +
         face({3, 4, 8, 7}) + face({4, 1, 5, 8}) + face({5, 6, -7}) + face({7, 8, -5});
    return s + seqend();
}
const std::vector<std::string> cube_edges = sorted({
    "0,0 10,0", "10,0 10,10", "0,10 10,10", "0,0 0,10",   // bottom
    "3,2 13,2", "13,2 13,12", "3,12 13,12", "3,12 3,2",   // top
    "0,0 3,2", "10,0 13,2", "10,10 13,12", "0,10 3,12"}); // sides

}  // namespace

TEST(ImpMesh, PolyfaceCubeGivesItsTwelveEdgesOnce) {
    imp_fixture fx;
    auto r = fx.run(imp_entities(cube(G(62, "3"))));
    ASSERT_TRUE(r.ended);
    auto b = r.body();
    EXPECT_EQ(lines_of(b), cube_edges);
    ASSERT_EQ(b.size(), 12u);
    // One chain in the order the faces give the edges; the first face's in its colour.
    EXPECT_EQ(b[0].chain, 7);
    for (size_t i = 1; i + 1 < b.size(); ++i) EXPECT_EQ(b[i].chain, 8) << i;
    EXPECT_EQ(b[11].chain, 9);
    EXPECT_EQ(b[0].colour, 3);
    EXPECT_NE(b[4].colour, 3);
    EXPECT_TRUE(r.reports.empty());
}

TEST(ImpMesh, FacesThatNameNoVertexDrawNothing) {
    imp_fixture fx;
    std::string s = head(64);
    for (int i = 0; i < 3; ++i) s += point(i, i * i, 0, 192);
    // numbers past the vertices, the same vertex twice, a face of one and of two vertices,
    // and -32768, whose size no int16 holds
    s += face({1, 9, 2}) + face({3, 3}) + face({2}) + face({2, 3}) + face({-32768, 1, 2}) + seqend();
    auto r = fx.run(imp_entities(s + G(0, "POINT") + G(8, "0") + G(10, 5.0) + G(20, 5.0)));
    auto b = r.body();
    ASSERT_EQ(b.size(), 3u);
    b.pop_back();
    EXPECT_EQ(lines_of(b), sorted({"1,1 2,4", "0,0 1,1"}));
    EXPECT_EQ(b[1].chain, 9);
}

TEST(ImpMesh, ThePolyfaceEdgeLimitIsReportedAndLosesNoEdge) {
    imp_fixture fx;
    ent_run.mesh_edge_limit = 5;
    auto r = fx.run(imp_entities(cube() + cube()));
    ent_run.mesh_edge_limit = pl_mesh_edge_limit;
    auto b = r.body();
    // Each cube: five edges remembered, the others drawn as often as their faces name them.
    std::vector<std::string> got = lines_of(b), distinct = got;
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct, cube_edges);
    EXPECT_GT(b.size(), 24u);
    EXPECT_LE(b.size(), 2 * 24u);
    ASSERT_EQ(r.reports.size(), 2u);  // once per mesh
    EXPECT_EQ(r.reports[0].level, 0);
    EXPECT_EQ(r.reports[0].text1, "M92");
}

TEST(ImpMesh, PolygonMeshGivesTheLinesOfItsGrid) {
    // Vertex (m, n) lies at (10 n, 100 m).
    auto grid = [](int rows, int cols) {
        std::string s;
        for (int m = 0; m < rows; ++m)
            for (int n = 0; n < cols; ++n) s += point(10 * n, 100 * m, m + n, 64);
        return s;
    };
    const std::vector<std::string> open32 = {"0,0 10,0",     "0,100 10,100", "0,200 10,200",
                                             "0,0 0,100",    "0,100 0,200",  "10,0 10,100",
                                             "10,100 10,200"};
    auto with = [&](std::vector<std::string> v) {
        v.insert(v.end(), open32.begin(), open32.end());
        return sorted(v);
    };
    const struct {
        const char* what;
        int flags, m, n;
        std::string vertices;
        std::vector<std::string> lines;
    } cases[] = {
        {"3 by 2", 16, 3, 2, grid(3, 2), sorted(open32)},
        {"closed in M", 17, 3, 2, grid(3, 2), with({"0,0 0,200", "10,0 10,200"})},
        {"closed in N: two columns are one line", 48, 3, 2, grid(3, 2), sorted(open32)},
        {"closed in N", 48, 2, 3, grid(2, 3),
         sorted({"0,0 10,0", "10,0 20,0", "0,0 20,0", "0,100 10,100", "10,100 20,100",
                 "0,100 20,100", "0,0 0,100", "10,0 10,100", "20,0 20,100"})},
        {"closed in M, last row cut short", 17, 3, 2, grid(3, 2) + point(0, 300, 0, 64),
         with({"0,200 0,300"})},
        {"no row length: one column", 16, 0, 0, grid(3, 1), sorted({"0,0 0,100", "0,100 0,200"})},
        {"a row longer than the vertices", 16, 2, 32767, grid(1, 3),
         sorted({"0,0 10,0", "10,0 20,0"})},
        // A smoothed mesh draws the grid of its surface, not its frame.
        {"smoothed", 20, 5, 5,
         point(500, 500, 0, 80) + grid(3, 2) + point(600, 600, 0, 80),
         sorted(open32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        imp_fixture fx;
        std::string h = head(c.flags, G(71, std::to_string(c.m)) + G(72, std::to_string(c.n)) +
                                          (c.flags & 4 ? G(73, "3") + G(74, "2") : ""));
        auto r = fx.run(imp_entities(h + c.vertices + seqend()));
        ASSERT_TRUE(r.ended);
        auto b = r.body();
        EXPECT_EQ(lines_of(b), c.lines);
        ASSERT_FALSE(b.empty());
        EXPECT_EQ(b.back().chain, 9);
    }
}
