// State of the DXF import: origin, fill mode, tables, slots, block map and polyline.
// Each DXF file starts from imp_reset_file_state(); only the font list and ent_run outlive a file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/dxf.h"
#include "data/dxf_text.h"
#include "data/elem.h"
#include "data/vfont.h"

// Header values and the drawing being written.
struct imp_state {
    double origin_x = 0.0, origin_y = 0.0;  // imp_origin ($LIMMIN; (0, 0) inside BLOCKS)
    int16_t fill_mode = 0;                  // imp_fill_mode ($FILLMODE)
    std::string output_base;                // imp_output_base: base name of the drawing (8 at most)
    std::string output_ext;                 // imp_output_ext: its extension (3 at most)
    FILE* in = nullptr;                     // the DXF input (dxf.main_file unless a test sets it)
    // How the file's string values are coded: from $ACADVER and $DWGCODEPAGE.
    std::string acadver, code_page;
    dxf_text_decoder text_decoder;
    int64_t array_records = 0;  // records that arrays and REPEAT wrote in this file
};
extern imp_state imp;
// A string value of the file in code page 437, the drawings' own.
std::string imp_text(const char* value);

// Line and layer tables. Names are kept whole; they are cut only for display.
struct tbl_ltype {
    std::string name;
    int16_t line_type = -1;  // 0 to 5, or -1 while not classified
};
struct tbl_layer {
    std::string name;
    // DXF colour number as read; a layer that states none has DXF's default colour, 7.
    int16_t colour = 7;
    int16_t line_type = 0;
    bool frozen = false;  // flag 1 of group 70
};
constexpr int tbl_ltype_slots = 16;        // the last one is never named: fifteen are kept
constexpr int tbl_layer_slots = 128;       // entries 1 to 127; entry 0 is never filled
constexpr int tbl_layer_hash_slots = 256;  // twice the entries: probes stay short
// A slot of the layer hash: the first eight bytes of a name (zeros after its end), its length
// and its entry (0: a free slot).
struct tbl_layer_slot {
    uint64_t key = 0;
    uint32_t length = 0;
    int16_t index = 0;
};
struct tbl_state {
    tbl_ltype ltypes[tbl_ltype_slots];
    int16_t ltype_last = -1;  // tbl_ltype_last
    tbl_layer layers[tbl_layer_slots];
    int16_t layer_count = 0;  // tbl_layer_count
    // The entry of layer "0", which every entity starts on: looked up once per table
    // (0: not looked up since the table last changed).
    int16_t zero_index = 0;
    bool zero_frozen = false;
    // The first entry of each layer name by a hash of the name (open addressing, 0: free),
    // made when first needed after the table changed.
    tbl_layer_slot layer_of[tbl_layer_hash_slots] = {};
    bool layer_of_ready = false;
};
extern tbl_state tbl;

// The array of the next flush (a count below 1 counts as 1).
struct ent_array_rec {
    int16_t columns = 0, rows = 0;
    double col_spacing = 0.0, row_spacing = 0.0;
    // The direction of the columns: a rotated INSERT lays its rows and columns out along its
    // own axes (sine 0, cosine 1 along the drawing's).
    double sin_r = 0.0, cos_r = 1.0;
};

// One pair of the block map: a DXF block name and its symbol file's base name.
struct ent_block_node {
    std::string block;  // whole DXF block name
    std::string file;   // symbol base name, upper case, at most 8
};

// Entities of one kind that the import reads over, counted for the file's protocol line.
struct ent_unknown_kind {
    std::string name;
    int64_t count = 0;
};
// Most kinds a file's protocol line names; the kinds after them are counted as one, "...".
constexpr size_t ent_unknown_kinds_max = 64;

// Entity reading: slots, REPEAT, common groups, blocks.
struct ent_state {
    std::vector<elem_record> slots;  // ent_slots: grows as an entity or REPEAT needs
    int32_t slot_index = 0;          // ent_slot_index
    int16_t collecting = 0;          // ent_collecting: between REPEAT and ENDREP
    ent_array_rec array;             // ent_array
    int16_t no_record = 0;           // ent_no_record
    int16_t entity_ltype = -2;       // ent_entity_ltype: -2 = the layer's
    bool dropped = false;            // the current entity lies on a frozen layer
    bool layer_seen = false;         // the current entity gave its group 8
    bool default_frozen = false;     // layer "0", which an entity without group 8 takes, is frozen
    const char* entity_name = "";    // name of the entity being read
    dxf_group group;                 // ent_group
    // The current entity's group 62, which the layer resolves whatever the order of the groups
    // (kept behind the group, which the reader fills on every step, so that its place stays).
    bool colour_seen = false;
    int16_t colour_given = 0;
    std::vector<ent_unknown_kind> unknown_kinds;  // this file's, in the order first met
    int16_t in_blocks = 0;           // ent_in_blocks
    // Block map of the current file.
    std::vector<ent_block_node> block_map;
    std::unordered_map<std::string, size_t> map_by_block;  // first entry of each block name
    std::unordered_map<std::string, size_t>
        map_by_file;  // first entry of each file name, upper case
    std::unordered_map<std::string, int64_t> map_next_number;  // numbered forms tried per stem
    bool map_can_grow = false;
    int32_t block_count = 0;  // ent_block_count: blocks of this BLOCKS section
    // The symbol file being written (a temporary name until its ENDBLK).
    bool symbol_open = false;
    FILE* symbol_file = nullptr;         // its stream while elem writes to it
    std::string symbol_temp;             // DOS path of the temporary file
    std::string symbol_final;            // DOS path it takes at ENDBLK
    FILE* saved_write_handle = nullptr;  // the drawing's handle, kept aside meanwhile
    // The drawing's name (target_of) as the last part of its full path (upper case, trailing
    // dots dropped), empty where only the full path tells (a name with a folder, or dots only).
    std::string target_of, target_last;
};
extern ent_state ent;

constexpr int64_t ent_file_array_limit = 10000000;  // most array records of one file
constexpr int32_t pl_mesh_edge_limit = 2000000;     // most edges a polyface mesh remembers

// What lives for a whole run of files.
struct ent_run_state {
    int32_t unknown_count = 0;  // ent_unknown_count: entities of unknown names
    int32_t anon_count = 0;     // anonymous symbol names made in this run
    // Most records that arrays (INSERT rows and columns, REPEAT) may write in one file; past
    // it each further array is written once. Tests lower it to reach it quickly.
    int64_t file_array_limit = ent_file_array_limit;
    // Which block each symbol name of this run was given to (upper case): a later drawing's
    // different block never takes it, so it cannot replace an earlier drawing's symbol.
    std::unordered_map<std::string, std::string> symbol_owner;
    // Most distinct edges a polyface mesh is checked against; tests lower it.
    int32_t mesh_edge_limit = pl_mesh_edge_limit;
    // The export's vector font, which measures the parts of a text too long for one record
    // (read when first needed; null when it cannot be read).
    std::shared_ptr<vfont_table> part_font;
    bool part_font_tried = false;
};
extern ent_run_state ent_run;

// One vertex of a polyline.
struct pl_vertex_rec {
    int16_t colour = 0, layer = 0;
    double x = 0.0, y = 0.0;
    double start_width = 0.0, end_width = 0.0, bulge = 0.0;
    int16_t flags = 0;
    double tangent = 0.0;
};
// A point of a mesh, with the colour and layer of its VERTEX.
struct pl_mesh_point {
    double x = 0.0, y = 0.0;
    int16_t colour = 0, layer = 0;
};
// An edge of a mesh as it will be written.
struct pl_mesh_edge {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    int16_t colour = 0, layer = 0, line_type = 0;
};
// A mesh being read: a polyface's vertices and the edges drawn so far, or a polygon mesh's
// first row and the last N vertices. Vertex indices of faces are int16, so a polyface keeps
// at most 32767 vertices; a polygon mesh keeps two rows of at most 32767.
struct pl_mesh_rec {
    int16_t m = 0, n = 0;                  // groups 71 and 72 of the head
    int16_t m_density = 0, n_density = 0;  // groups 73 and 74: the grid of a smoothed mesh
    bool closed_n = false;                 // flag 32: closed in N (flag 1: in M)
    int32_t width = 1;                     // vertices per row of a polygon mesh
    int64_t count = 0;                     // vertices of the mesh read
    std::vector<pl_mesh_point> points;     // polyface: vertex k at k - 1; grid: the last row
    std::vector<pl_mesh_point> first_row;  // polygon mesh
    // Edges of a polyface already drawn, by their two vertex numbers (open addressing, 0 free).
    std::vector<uint32_t> edges;
    int32_t edge_count = 0;
    bool edges_full = false;  // the limit was met (reported once per mesh)
    bool pending = false;     // an edge is held back: the last one is marked the chain's end
    pl_mesh_edge held;
};
constexpr int32_t pl_mesh_max_vertices = 32767;

struct pl_state_rec {
    bool open = false;  // a POLYLINE head was read and its SEQEND not yet
    int16_t closed = 0, curve_fit = 0;
    int16_t mesh = 0;  // bits 16 and 64 of the head (meshes and polyfaces)
    int16_t head_flags = 0;
    pl_mesh_rec grid;  // the mesh of a head with bit 16 or 64
    double default_start = 0.0, default_end = 0.0;
    int16_t counter = 0;  // 1 after POLYLINE, 2 after the first vertex, 3 on
    double first_x = 0.0, first_y = 0.0;
    pl_vertex_rec buf[3];
    int fill = 0, older = 1, newer = 2;  // roles of the three buffers
    int16_t chain = 7;
    int16_t colour = 7;  // the POLYLINE's, for vertices that give none of their own
};
extern pl_state_rec pl_state;

// Resets everything a DXF file starts from (not the font list, not ent_run).
void imp_reset_file_state();
// The DXF input the readers use.
inline FILE* imp_input() { return imp.in ? imp.in : dxf.main_file; }
