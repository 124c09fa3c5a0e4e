// Width of a drawing text in the vector font, as the export needs it to place justified texts.
#include "data/math.h"
#include "data/vfont.h"

double vfont_measure(const char* text, double size, int16_t w1, int16_t w2, int16_t text_font,
                     int8_t width_flag, int16_t* count)
{
    (void)text_font;  // every text font is measured with the one vector font
    double width = 0.0;
    int16_t n = 0;
    const double advance = math_percent(size, w2);
    const vfont_table* font = vfont.font;
    bool escaped = false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        if (*p == '`') break;
        if (*p == '_' && !escaped) {
            escaped = true;
            continue;
        }
        escaped = false;
        const vfont_glyph* g = font ? font->glyph(*p) : nullptr;
        if (!g) continue;
        width += advance;
        if (width_flag) width += g->width() * math_percent(size, w1) / vfont_units_per_height;
        if (n < 32767) ++n;
    }
    if (count) *count = n;
    return width;
}

double vfont_text_width(const elem_record& r, int16_t* count)
{
    int16_t flags = r.get_int16(30);
    std::string t = r.text();
    return vfont_measure(t.c_str(), r.get_double(16), r.get_int16(24), r.get_int16(26),
                         static_cast<int16_t>(flags & elem_flag_font_mask),
                         static_cast<int8_t>((flags & elem_flag_widths) ? 1 : 0), count);
}
