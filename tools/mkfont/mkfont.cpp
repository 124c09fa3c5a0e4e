// mkfont: builds the vector font T1.DAT from a Hershey font in the .jhf text form.
//
// A .jhf line holds a glyph: a 5-column number, a 3-column vertex count, then pairs of
// characters, each coordinate being its letter minus 'R'. The first pair is the glyph's left
// and right margin, " R" lifts the pen. Lines in the order of the file stand for the codes
// 32, 33, ...; a glyph after code 126 (the Hershey degree ring) goes to the CP437 degree sign.
//
// Font units: the font's whole body, 32 Hershey units from its top line to its bottom line,
// is one text height (a text record's size) of 200 units. The DXF height of a text is its
// size / 1.6, which is close to this roman's capital height of 21 units, so measured widths
// fit the texts as a DXF reader draws them.
// x runs from the glyph's left margin, y upward from the body's bottom line (0 to 200).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr char mkf_signature[] = "Tarvo KX - 3.01 ";
constexpr double mkf_scale = 200.0 / 32.0;
constexpr int mkf_degree_code = 248;

struct mkf_point {
    bool move;
    int x, y;
};

int mkf_unit(double v)
{
    long r = std::lround(v * mkf_scale);
    return r < 0 ? 0 : (r > 255 ? 255 : static_cast<int>(r));
}

// One glyph's records: code, point count, record count, the points, padding to 16 bytes.
bool mkf_encode(int code, const std::vector<mkf_point>& pts, std::vector<uint8_t>& out)
{
    if (pts.size() > 255) return false;
    size_t bytes = 3 + 3 * pts.size();
    size_t n = (bytes + 15) / 16;
    if (n > 255) return false;
    std::vector<uint8_t> g(n * 16, 0);
    g[0] = static_cast<uint8_t>(code);
    g[1] = static_cast<uint8_t>(pts.size());
    g[2] = static_cast<uint8_t>(n);
    for (size_t i = 0; i < pts.size(); ++i) {
        g[3 + 3 * i] = pts[i].move ? 'm' : 'd';
        g[4 + 3 * i] = static_cast<uint8_t>(pts[i].x);
        g[5 + 3 * i] = static_cast<uint8_t>(pts[i].y);
    }
    out.insert(out.end(), g.begin(), g.end());
    return true;
}

// Parses one .jhf line into points; false when the line is not a glyph.
bool mkf_parse(const std::string& line, std::vector<mkf_point>& pts)
{
    if (line.size() < 10) return false;
    int count = std::atoi(line.substr(5, 3).c_str());
    if (count < 1 || line.size() < 8 + 2 * static_cast<size_t>(count)) return false;
    int left = line[8] - 'R';
    int right = line[9] - 'R';
    pts.clear();
    bool pen_up = true;
    for (int i = 1; i < count; ++i) {
        char cx = line[8 + 2 * i], cy = line[9 + 2 * i];
        if (cx == ' ' && cy == 'R') {
            pen_up = true;
            continue;
        }
        int hx = cx - 'R', hy = cy - 'R';
        pts.push_back({pen_up, mkf_unit(hx - left), mkf_unit(16 - hy)});
        pen_up = false;
    }
    // A glyph without strokes (the blank) spans its advance with two moves, so that its
    // width is the space it takes.
    if (pts.empty()) {
        pts.push_back({true, 0, 0});
        pts.push_back({true, mkf_unit(right - left), 0});
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkfont FONT.jhf T1.DAT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "mkfont: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> out(mkf_signature, mkf_signature + 16);
    std::string line;
    int code = 32;
    int lineno = 0;
    std::vector<mkf_point> pts;
    while (std::getline(in, line)) {
        ++lineno;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!mkf_parse(line, pts)) {
            std::fprintf(stderr, "mkfont: %s:%d: not a glyph line\n", argv[1], lineno);
            return 1;
        }
        int c = code <= 126 ? code : (code == 127 ? mkf_degree_code : -1);
        ++code;
        if (c < 0) continue;
        if (!mkf_encode(c, pts, out)) {
            std::fprintf(stderr, "mkfont: %s:%d: glyph too large\n", argv[1], lineno);
            return 1;
        }
    }
    out.insert(out.end(), 16, 0);   // the end record
    std::string tmp = std::string(argv[2]) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "mkfont: cannot write %s\n", tmp.c_str());
        return 1;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), argv[2]) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "mkfont: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
