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
//
// The code page's letters with accents (80h to A5h) are composed from their base letter and
// the accent drawn above it (the cedilla below), centred on the letter's strokes; i loses its
// dot first. So texts with such letters are measured by the widths they are drawn with.
#include <algorithm>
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

int mkf_unit(double v) {
    long r = std::lround(v * mkf_scale);
    return r < 0 ? 0 : (r > 255 ? 255 : static_cast<int>(r));
}

// One glyph's records: code, point count, record count, the points, padding to 16 bytes.
bool mkf_encode(int code, const std::vector<mkf_point>& pts, std::vector<uint8_t>& out) {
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
bool mkf_parse(const std::string& line, std::vector<mkf_point>& pts) {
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
enum mkf_accent {
    mkf_acute,
    mkf_grave,
    mkf_circumflex,
    mkf_diaeresis,
    mkf_ring,
    mkf_tilde,
    mkf_cedilla
};

struct mkf_composed {
    int code;
    char base;
    mkf_accent accent;
};

// The code page's accented letters.
constexpr mkf_composed mkf_composed_letters[] = {
    {0x80, 'C', mkf_cedilla},    {0x81, 'u', mkf_diaeresis}, {0x82, 'e', mkf_acute},
    {0x83, 'a', mkf_circumflex}, {0x84, 'a', mkf_diaeresis}, {0x85, 'a', mkf_grave},
    {0x86, 'a', mkf_ring},       {0x87, 'c', mkf_cedilla},   {0x88, 'e', mkf_circumflex},
    {0x89, 'e', mkf_diaeresis},  {0x8A, 'e', mkf_grave},     {0x8B, 'i', mkf_diaeresis},
    {0x8C, 'i', mkf_circumflex}, {0x8D, 'i', mkf_grave},     {0x8E, 'A', mkf_diaeresis},
    {0x8F, 'A', mkf_ring},       {0x90, 'E', mkf_acute},     {0x93, 'o', mkf_circumflex},
    {0x94, 'o', mkf_diaeresis},  {0x95, 'o', mkf_grave},     {0x96, 'u', mkf_circumflex},
    {0x97, 'u', mkf_grave},      {0x98, 'y', mkf_diaeresis}, {0x99, 'O', mkf_diaeresis},
    {0x9A, 'U', mkf_diaeresis},  {0xA0, 'a', mkf_acute},     {0xA1, 'i', mkf_acute},
    {0xA2, 'o', mkf_acute},      {0xA3, 'u', mkf_acute},     {0xA4, 'n', mkf_tilde},
    {0xA5, 'N', mkf_tilde},
};

int mkf_clamp(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// The strokes of a glyph without those that lie wholly above the rest (the dot of i).
std::vector<mkf_point> mkf_without_dot(const std::vector<mkf_point>& pts) {
    std::vector<std::vector<mkf_point>> strokes;
    for (const mkf_point& p : pts) {
        if (p.move || strokes.empty()) strokes.emplace_back();
        strokes.back().push_back(p);
    }
    int low_top = 0;  // the top of the stroke that reaches lowest
    int lowest = 256;
    for (const auto& st : strokes) {
        int lo = 256, hi = 0;
        for (const mkf_point& p : st) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        if (lo < lowest) {
            lowest = lo;
            low_top = hi;
        }
    }
    std::vector<mkf_point> out;
    for (const auto& st : strokes) {
        int lo = 256;
        for (const mkf_point& p : st) lo = std::min(lo, p.y);
        if (lo > low_top) continue;
        out.insert(out.end(), st.begin(), st.end());
    }
    return out;
}

// The base letter's points with the accent's strokes added.
std::vector<mkf_point> mkf_compose(const std::vector<mkf_point>& base_pts, char base,
                                   mkf_accent accent) {
    std::vector<mkf_point> pts = base == 'i' ? mkf_without_dot(base_pts) : base_pts;
    int min_x = 255, max_x = 0, min_y = 255, max_y = 0;
    for (const mkf_point& p : pts) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    int cx = (min_x + max_x) / 2;
    int y0 = max_y + 16;  // the accent's foot, a little above the letter
    auto move = [&](int x, int y) { pts.push_back({true, mkf_clamp(x), mkf_clamp(y)}); };
    auto draw = [&](int x, int y) { pts.push_back({false, mkf_clamp(x), mkf_clamp(y)}); };
    auto dot = [&](int x, int y) {
        move(x - 3, y);
        draw(x + 3, y);
        draw(x + 3, y + 6);
        draw(x - 3, y + 6);
        draw(x - 3, y);
    };
    switch (accent) {
    case mkf_acute:
        move(cx - 6, y0);
        draw(cx + 10, y0 + 22);
        break;
    case mkf_grave:
        move(cx + 6, y0);
        draw(cx - 10, y0 + 22);
        break;
    case mkf_circumflex:
        move(cx - 16, y0);
        draw(cx, y0 + 18);
        draw(cx + 16, y0);
        break;
    case mkf_diaeresis:
        dot(cx - 14, y0 + 4);
        dot(cx + 14, y0 + 4);
        break;
    case mkf_ring:
        move(cx - 4, y0);
        draw(cx + 4, y0);
        draw(cx + 9, y0 + 5);
        draw(cx + 9, y0 + 13);
        draw(cx + 4, y0 + 18);
        draw(cx - 4, y0 + 18);
        draw(cx - 9, y0 + 13);
        draw(cx - 9, y0 + 5);
        draw(cx - 4, y0);
        break;
    case mkf_tilde:
        move(cx - 18, y0 + 2);
        draw(cx - 9, y0 + 12);
        draw(cx + 9, y0 + 2);
        draw(cx + 18, y0 + 12);
        break;
    case mkf_cedilla:
        move(cx, min_y);
        draw(cx, min_y - 8);
        draw(cx + 8, min_y - 14);
        draw(cx, min_y - 22);
        draw(cx - 6, min_y - 20);
        break;
    }
    return pts;
}

}  // namespace

int main(int argc, char** argv) {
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
    std::vector<std::vector<mkf_point>> ascii(
        128);  // the points of codes 32 to 126, kept for composing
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
        if (c < 128) ascii[static_cast<size_t>(c)] = pts;
        if (!mkf_encode(c, pts, out)) {
            std::fprintf(stderr, "mkfont: %s:%d: glyph too large\n", argv[1], lineno);
            return 1;
        }
    }
    for (const mkf_composed& m : mkf_composed_letters) {
        const std::vector<mkf_point>& base = ascii[static_cast<size_t>(m.base)];
        if (base.empty()) continue;  // a font without the letter has no accented form either
        if (!mkf_encode(m.code, mkf_compose(base, m.base, m.accent), out)) {
            std::fprintf(stderr, "mkfont: composed glyph %02Xh too large\n", m.code);
            return 1;
        }
    }
    out.insert(out.end(), 16, 0);  // the end record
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
