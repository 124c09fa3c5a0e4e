// The vector font: reading the font file into the glyph table, and measuring texts with it.
#include <cstring>
#include <new>
#include <string>

#include "data/math.h"
#include "data/vfont.h"
#include "platform/dos_file.h"

// Loads glyph records into a caller's table and adds up text widths from them. vfont_load tries
// two directories through vfont_read, which checks the signature, reads glyph after glyph and
// makes sure of a blank. vfont_read also leaves a pointer to the table in this shared state, where
// vfont_measure finds it, so the table must outlive the measuring.
vfont_state vfont;

namespace {
constexpr int vfont_max_path = 69;

// Reads one glyph whose first record is first; 0, 1 (no memory) or 4 (short or bad).
int16_t vfont_read_glyph(FILE* f, const uint8_t* first, vfont_table& table, uint16_t* largest) {
    // Byte 0 is the character code, byte 1 the number of points and byte 2 the number of records,
    // this first one included. One record has room for four points (3 + 3 * 4 = 15 bytes of 16); a
    // fifth would need 18.
    int n = first[2];
    int p = first[1];
    if (n == 0) return 4;
    std::unique_ptr<vfont_glyph> g;
    try {
        g = std::make_unique<vfont_glyph>();
        g->bytes.resize(static_cast<size_t>(n) * vfont_record_size);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    std::memcpy(g->bytes.data(), first, vfont_record_size);
    size_t rest = static_cast<size_t>(n - 1) * vfont_record_size;
    if (rest && fread(g->bytes.data() + vfont_record_size, 1, rest, f) != rest) return 4;
    // The points must lie inside the glyph's own records.
    if (3 + 3 * p > n * vfont_record_size) return 4;
    int code = first[0];
    // Runs before the code is tested, so a glyph that is passed over still counts towards the
    // largest width.
    vfont_glyph_extent(*g, largest);
    // Codes below 32 have no place in the table: their records are passed over.
    if (code >= vfont_first_code) table.entry[code - vfont_first_code] = std::move(g);
    return 0;
}
}  // namespace

void vfont_glyph_extent(vfont_glyph& g, uint16_t* largest) {
    if (g.bytes.size() < 3) return;  // no record: no place for the extent
    int p = g.points();
    int lo = 255, hi = 0;
    for (int i = 0; i < p; ++i) {
        size_t at = 3 + 3 * static_cast<size_t>(i) + 1;
        if (at >= g.bytes.size()) break;
        int x = g.bytes[at];
        if (x < lo) lo = x;
        if (x > hi) hi = x;
    }
    // A glyph without points is an empty advance: no width of its own.
    if (lo > hi) lo = hi = 0;
    // The code and record count are lost here, but byte 1 and the points stay, so a second call
    // finds the same extent.
    g.bytes[0] = static_cast<uint8_t>(lo);
    g.bytes[2] = static_cast<uint8_t>(hi);
    if (largest && hi - lo > *largest) *largest = static_cast<uint16_t>(hi - lo);
}

std::unique_ptr<vfont_glyph> vfont_default_space(int16_t width) {
    // Widened to int first, so that -32768 can be negated; the cap then makes it fit a byte.
    int w = width < 0 ? -width : width;
    if (w > 255) w = 255;
    std::unique_ptr<vfont_glyph> g;
    try {
        g = std::make_unique<vfont_glyph>();
        g->bytes.assign(vfont_record_size, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    uint8_t* b = g->bytes.data();
    b[0] = 0;
    b[1] = 2;
    b[2] = static_cast<uint8_t>(w);
    b[3] = 'm';
    b[4] = 0;
    b[5] = 0;
    b[6] = 'm';
    b[7] = static_cast<uint8_t>(w);
    b[8] = 0;
    return g;
}

int16_t vfont_read(const char* path, vfont_table& table) {
    dos_file f(dos_fopen(path, "rb"));
    if (!f) return 2;
    // The table is cleared only once the file is open, so answer 2 leaves it and the measuring
    // font as they were.
    for (auto& e : table.entry) e.reset();
    vfont.font = &table;
    int16_t result = 0;
    uint8_t rec[vfont_record_size];
    if (fread(rec, 1, vfont_record_size, f.get()) != vfont_record_size) {
        result = 4;
    } else if (std::memcmp(rec, vfont_signature, vfont_record_size) != 0) {
        result = 1001;
    } else {
        uint16_t largest = 0;
        for (;;) {
            if (fread(rec, 1, vfont_record_size, f.get()) != vfont_record_size) {
                result = 4;
                break;
            }
            // Code 0 ends the glyphs; running out of data before it is a read error.
            if (rec[0] == 0) break;
            result = vfont_read_glyph(f.get(), rec, table, &largest);
            if (result != 0) break;
        }
        // Done even after a failed glyph, so the table still gets a blank: a third of the largest
        // width, 30 for 90.
        if (!table.entry[0]) {
            table.entry[0] = vfont_default_space(static_cast<int16_t>(largest / 3));
            if (!table.entry[0]) result = 1;
        }
    }
    f.close();
    return result;
}

int16_t vfont_load(const char* name, vfont_table& table, const char* program_dir,
                   const char* main_dir) {
    auto read_in = [&](const char* dir) -> int16_t {
        std::string path = std::string(dir ? dir : "") + (name ? name : "");
        // Too long a path counts as not found, which lets the second directory be tried.
        if (path.size() > static_cast<size_t>(vfont_max_path)) return 2;
        return vfont_read(path.c_str(), table);
    };
    int16_t r = read_in(program_dir);
    // Only 2 leads on to the main directory; a damaged file in the first is reported, not passed
    // over.
    if (r == 2) r = read_in(main_dir);
    return r;
}

int16_t vfont_load(const char* name, vfont_table& table) {
    return vfont_load(name, table, vfont.program_dir.c_str(), vfont.main_dir.c_str());
}

double vfont_measure(const char* text, double size, int16_t w1, int16_t w2, int16_t text_font,
                     int8_t width_flag, int16_t* count) {
    (void)text_font;  // every text font is measured with the one vector font
    double width = 0.0;
    int16_t n = 0;
    const double advance = math_percent(size, w2);
    const vfont_table* font = vfont.font;
    bool escaped = false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p;
         ++p) {
        // Tested before the escape, so a backquote ends the text even after an underscore.
        if (*p == '`') break;
        if (*p == '_' && !escaped) {
            escaped = true;
            continue;
        }
        escaped = false;
        const vfont_glyph* g = font ? font->glyph(*p) : nullptr;
        // A character without a glyph adds neither width nor count.
        if (!g) continue;
        width += advance;
        // With size 10, w1 100, w2 20 and a glyph 100 units wide, the character adds 2 + 100 * 10
        // / 200 = 7.
        if (width_flag) width += g->width() * math_percent(size, w1) / vfont_units_per_height;
        if (n < 32767) ++n;
    }
    if (count) *count = n;
    return width;
}

double vfont_text_width(const elem_record& r, int16_t* count) {
    int16_t flags = r.get_int16(30);
    std::string t = r.text();
    return vfont_measure(t.c_str(), r.get_double(16), r.get_int16(24), r.get_int16(26),
                         static_cast<int16_t>(flags & elem_flag_font_mask),
                         static_cast<int8_t>((flags & elem_flag_widths) ? 1 : 0), count);
}
