// The graphics editor's two images, 88 x 16 dots: a bar of eight colour-box outlines in a frame
// when it opens, the frame with the boxes filled when it closes.
#include "setup/col.h"

namespace {

using col_image = std::array<uint8_t, 176>;

// Sets dot (x, y): cells of 8 x 8 dots, 11 across and 2 down, one byte a dot row, top bit left.
constexpr void col_dot(col_image& img, int x, int y) {
    const int cell = (y / 8) * 11 + x / 8;
    img[size_t(cell * 8 + y % 8)] = uint8_t(img[size_t(cell * 8 + y % 8)] | (0x80 >> (x % 8)));
}

constexpr col_image col_make_logo(bool filled) {
    col_image img{};
    for (int x = 0; x < 88; ++x) {
        col_dot(img, x, 0);
        col_dot(img, x, 15);
    }
    for (int y = 0; y < 16; ++y) {
        col_dot(img, 0, y);
        col_dot(img, 87, y);
    }
    // Eight boxes of 8 x 8 dots, 10 dots apart, from x = 5.
    for (int b = 0; b < 8; ++b)
        for (int y = 4; y < 12; ++y)
            for (int x = 5 + 10 * b; x < 13 + 10 * b; ++x)
                if (filled || y == 4 || y == 11 || x == 5 + 10 * b || x == 12 + 10 * b)
                    col_dot(img, x, y);
    return img;
}

}  // namespace

const std::array<std::array<uint8_t, 176>, 2> col_logo_bitmap = {col_make_logo(false),
                                                                 col_make_logo(true)};
