// Text-font list: filled from the settings file, consulted by the TEXT reader, saved back.
#include "import/fnt_list.h"

fnt_state fnt;

int16_t fnt_list_init(std::string&) {
    // The import loads no vector font; this step only keeps the settings reader's shape.
    return 0;
}

int16_t fnt_list_add(int16_t font, const char* style) {
    if (font < 0 || font > 7) return 37;
    fnt_node n;
    n.font = font;
    n.style = style ? style : "";
    if (n.style.size() > fnt_style_max) n.style.resize(fnt_style_max);
    fnt.list.push_back(std::move(n));
    return 0;
}

// Only A-Z and a-z fold; code-page letters beyond ASCII compare as bytes.
static bool fnt_equal_fold(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (y == 0) return false;
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return b[i] == 0;
}

int16_t fnt_list_find(const char* style) {
    if (!style) return 0;
    for (const fnt_node& n : fnt.list)
        if (fnt_equal_fold(n.style, style)) return n.font;
    return 0;
}

int16_t fnt_list_write(FILE* f) {
    for (const fnt_node& n : fnt.list)
        if (std::fprintf(f, "%d\t%s\n", n.font + 1, n.style.c_str()) < 0) return 5;
    return 0;
}
