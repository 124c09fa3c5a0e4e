// Payload offsets of each record kind's fields (from the first payload byte), named once for
// the reader, the writer and every encoder. Points are stored y first, then x: a point field
// named here is its y; its x follows 8 bytes on (elem_record::put_point, get_x).
#pragma once

// 'Q' drawing extent, 'X' symbol base point, 'O' point.
constexpr int elem_point_at = 0;  // 'Q': height at +0, width at +8

// 'V' version: the text, the FFh byte, three zero bytes.
constexpr int elem_version_text = 0;
constexpr int elem_version_marker = 5;

// 'L' line.
constexpr int elem_line_from = 0;
constexpr int elem_line_to = 16;
constexpr int elem_line_ltype = 32;  // elem_line_type
constexpr int elem_line_width = 34;  // thousandths of a unit, 0 thin

// 'K' circle or arc and 'k' elliptic arc share centre, angles and line type.
constexpr int elem_arc_centre = 0;
constexpr int elem_arc_end = 16;  // degrees, counter-clockwise
constexpr int elem_arc_start = 24;
constexpr int elem_arc_ltype = 32;
constexpr int elem_arc_width = 34;   // 'K'; in 'k' a word that nothing interprets
constexpr int elem_arc_radius = 36;  // 'K'
constexpr int elem_ellipse_a = 36;   // 'k': semi-axes and rotation of the axes
constexpr int elem_ellipse_b = 44;
constexpr int elem_ellipse_rotation = 52;
// The line type lies at one place in every kind that has one ('L', 'K', 'k').
static_assert(elem_line_ltype == elem_arc_ltype);

// 'm', 'M' three points; 'N' two opposite corners.
constexpr int elem_fill_p0 = 0;
constexpr int elem_fill_p1 = 16;
constexpr int elem_fill_p2 = 32;

// 'C', 'D', 'd' texts (the text itself at elem_text_offset, elem.h).
constexpr int elem_text_at = 0;
constexpr int elem_text_size = 16;
constexpr int elem_text_w1 = 24;        // glyph width scale, percent
constexpr int elem_text_w2 = 26;        // fixed advance, percent of the size
constexpr int elem_text_rotation = 28;  // tenths of a degree
constexpr int elem_text_flags_at = 30;  // elem_text_flags

// 'A' symbol insertion (the name at elem_insert_name_offset, elem.h).
constexpr int elem_insert_at = 0;
constexpr int elem_insert_rotation = 16;
constexpr int elem_insert_scale_y = 24;
constexpr int elem_insert_scale_x = 32;
