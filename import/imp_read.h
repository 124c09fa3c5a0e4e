// The import's section and entity readers: header, tables, blocks, entities, polylines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "import/imp_state.h"

// Header and tables.
int16_t hdr_read_header();  // HEADER up to its ENDSEC: origin, size record, fill mode; -3
int16_t tbl_read_tables();  // TABLES up to its ENDSEC; -3
void tbl_read_ltype();      // one LTYPE table up to ENDTAB
void tbl_read_layer();      // one LAYER table up to ENDTAB
void tbl_skip_style();      // STYLE table read over
void tbl_skip_view();       // VIEW table read over
void tbl_skip_to_entry();   // up to the next code 0 (or ENDTAB), pushed back
void tbl_ltype_by_name(const char* name);        // classifies the current line type by its name
void tbl_ltype_by_pattern(const char* desc);     // ... or by its description
int16_t tbl_classify_pattern(const char* desc);  // the description rule alone (0 to 5)
int16_t ent_ltype_find(const char* name);        // line type of a named LTYPE entry; -2 when none
bool imp_target_is_symbol();                     // the output's extension is SYB

// Entity reading, slots and REPEAT.
int16_t ent_read_entities();  // entities up to ENDSEC (-3) or ENDBLK (-5)
// A group common to all entities (code 0, 6, 8, 38, 39 or 62) taken: true when the entity
// ends with it (its code-0 group, or a frozen layer read over).
bool ent_common_group();
// The next group not common to all entities; 0 ends the entity. Inline: it runs for nearly
// every group of a file, and the common groups are taken out of line.
inline int16_t ent_next_group() {
    for (;;) {
        dxf_read_group(ent.group, imp_input());
        switch (int16_t code = ent.group.code) {
        case 0:
        case 6:
        case 8:
        case 38:
        case 39:
        case 62:
            if (ent_common_group()) return 0;
            break;
        default: return code;
        }
    }
}
int16_t ent_set_layer(const char* name, size_t n);  // 0, or 1 if frozen; 8 bytes readable
void ent_set_colour(int16_t colour);                // current slot's colour
void ent_elevation(double z);                       // group 38: nothing
int16_t ent_to_thousandths(double v);               // width in thousandths, saturated, not below 0
int16_t ent_saturate16(
    double v);     // double to int16: truncated (not below a near whole number), saturated, NaN 0
void ent_skip();   // reads the entity over
void ent_flush();  // writes the pending records (array copies)
void ent_offset(elem_record& r, double dx, double dy);  // moves a record by an array offset
void ent_repeat();                                      // REPEAT handler
void ent_endrep();                                      // ENDREP handler
elem_record& ent_slot_grow(int32_t i);        // slot i of a store too small for it: the store grows
inline elem_record& ent_slot_at(int32_t i) {  // slot i (the store grows)
    if (static_cast<size_t>(i) >= ent.slots.size()) return ent_slot_grow(i);
    return ent.slots[static_cast<size_t>(i)];
}
inline elem_record& ent_slot() { return ent_slot_at(ent.slot_index); }  // slot ent_slot_index
void ent_begin_record(char type);        // current slot: a fresh record of that kind, header kept
int16_t ent_layer_ltype(int16_t layer);  // line type of a layer entry (0 when none)
constexpr int32_t ent_flush_limit = 1000000;   // most records one flush may write
constexpr int32_t ent_collect_limit = 100000;  // most records one REPEAT group may collect
constexpr double ent_whole_tolerance = 1e-6;   // how near a whole number a product counts as it

// Points, lines, circles, arcs, solids, traces, faces.
void ent_line();
void ent_point();
void ent_circle_arc();
void ent_solid();
void ent_trace();
void ent_3dface();
void ent_outline(const double xs[4], const double ys[4], int16_t count);

// Text.
void ent_text();
void ent_text_prefix(const char*& cursor, int16_t& flags);
int16_t ent_text_chunk(const char*& cursor);
// Places the parts of a text cut into records first on (their visible counts given) one after
// another along its line, from the text's point and justification in the first.
void ent_text_place_parts(int32_t first, const std::vector<int16_t>& counts, double rot_deg);

// Polylines.
void pl_polyline();
void pl_vertex();
void pl_seqend();
void pl_emit_segment(const pl_vertex_rec& from, const pl_vertex_rec& to);
void pl_line_segment(const pl_vertex_rec& from, const pl_vertex_rec& to);
void pl_arc_segment(const pl_vertex_rec& from, const pl_vertex_rec& to);
// Meshes: a polyface (head flag 64) becomes the visible edges of its faces, each once; a
// polygon mesh (flag 16) the lines of its M by N grid.
void pl_mesh_begin();  // POLYLINE: no mesh yet
void pl_mesh_head();   // POLYLINE of a mesh, its groups read
// A VERTEX of the mesh (x, y less the origin): a point, or a face by its vertex numbers.
void pl_mesh_vertex(double x, double y, int16_t flags, const int16_t face[4]);
void pl_mesh_end();  // SEQEND: closing lines of the grid, the last edge

// Blocks, the block map and INSERT.
int16_t ent_read_blocks();                     // BLOCKS up to its ENDSEC; -3
int16_t ent_read_block();                      // one block; -3 when its section ended inside it
void ent_open_symbol_file(std::string& name);  // opens the block's symbol file (temporary name)
void ent_symbol_name(std::string& out, const std::string& block);  // symbol base name of a block
std::string ent_symbol_stem(const std::string& block);             // DOS-safe first candidate
void ent_block_progress(const std::string& name);                  // one progress line
void ent_block_map_add(const char* block, const char* file);       // (null, null): new map
const ent_block_node* ent_block_map_find_block(const std::string& block);
const ent_block_node* ent_block_map_find_file(const std::string& file);  // ignoring case
void ent_block_map_free();
void ent_insert();        // INSERT handler
void ent_close_symbol();  // file loop: closes and drops an unfinished symbol file

// One file's sections, from the first group to the end-of-file value, after which the
// caller writes 'E'. A binary DXF file is refused first (error 4, level 2).
void imp_read_sections();
// True when the stream starts with the sentinel line of a binary DXF file.
bool imp_is_binary_dxf(const char* first_line);
