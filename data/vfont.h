// The vector font T1.DAT: reading its glyphs and measuring the width of drawing texts.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/elem.h"

// The file's first 16 bytes (the last a blank, no terminator).
constexpr char vfont_signature[] = "Tarvo KX - 3.01 ";
constexpr int vfont_record_size = 16;
constexpr int vfont_first_code = 32;
constexpr int vfont_entries = 224;  // codes 32 to 255
constexpr double vfont_units_per_height = 200.0;
// How far the font's descenders reach below its base line, as a share of a DXF text height
// (a text size / 1.6): the roman's body is 32 units, its base line 7 above the body's bottom
// line, and a DXF height of 20 of those units draws its capitals (21) at about that height.
constexpr double vfont_descender_per_height = 7.0 / 20.0;

// A glyph as read: its n 16-byte records in one block, byte 0 replaced by the smallest x of
// its points and byte 2 by the largest. Points start at byte 3: pen flag ('m' = move), x, y.
struct vfont_glyph {
    std::vector<uint8_t> bytes;
    int min_x() const { return bytes.empty() ? 0 : bytes[0]; }
    int max_x() const { return bytes.size() < 3 ? 0 : bytes[2]; }
    int width() const { return max_x() - min_x(); }
    int points() const { return bytes.size() < 2 ? 0 : bytes[1]; }
};

// Entry k is the glyph of character code k + 32; an empty entry means no glyph.
struct vfont_table {
    std::unique_ptr<vfont_glyph> entry[vfont_entries];
    const vfont_glyph* glyph(unsigned char code) const {
        return code < vfont_first_code ? nullptr : entry[code - vfont_first_code].get();
    }
};

struct vfont_state {
    const vfont_table* font = nullptr;  // the table the texts are measured with (last read)
    std::string program_dir;            // where vfont_load looks first (DOS path, ends in '\')
    std::string main_dir;               // then here: the main program's directory
};
extern vfont_state vfont;

// vfont_read of program directory + name; when that gives 2, of main directory + name.
// The joined path holds at most 69 characters. The two-argument form takes the directories
// from vfont.program_dir and vfont.main_dir.
int16_t vfont_load(const char* name, vfont_table& table);
int16_t vfont_load(const char* name, vfont_table& table, const char* program_dir,
                   const char* main_dir);
// Reads a font file (DOS path) into the table and makes it the measuring font:
// 0 ok, 1 no memory, 2 not found, 4 read error or bad glyph, 1001 wrong signature.
int16_t vfont_read(const char* path, vfont_table& table);
// Sets bytes 0 and 2 of the glyph to its smallest and largest x; raises *largest when wider.
void vfont_glyph_extent(vfont_glyph& g, uint16_t* largest);
// A blank of two moves (0, 0) and (|width|, 0); null when memory runs out.
std::unique_ptr<vfont_glyph> vfont_default_space(int16_t width);
// Width of a text at the size with w1, w2 (percent) and the width flag; *count gets the
// number of characters that have a glyph. A backquote ends the text; '_' escapes the next.
double vfont_measure(const char* text, double size, int16_t w1, int16_t w2, int16_t text_font,
                     int8_t width_flag, int16_t* count);
// vfont_measure of a 'C', 'D' or 'd' record with its own fields.
double vfont_text_width(const elem_record& r, int16_t* count);
