// The DXF writer of the export: HEADER from the template, TABLES, BLOCKS and ENTITIES.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/dxf.h"
#include "data/elem.h"

// One replaceable header variable: the groups written in place of the template's values.
struct dxfw_header_var {
    char name[25] = {};
    char done = 0;      // 1 once replaced in the current file
    int16_t count = 0;  // stored groups in use (1 or 2)
    dxf_group groups[2];
};

// One table template: its head and the groups of its own entries.
constexpr int dxfw_template_groups = 64;
struct dxfw_table_template {
    char name[26] = {};
    int16_t count = 0;  // group 70 of the table head
    int16_t group_count = 0;
    dxf_group groups[dxfw_template_groups];
};

enum dxfw_var_index : int {
    dxfw_var_extmax = 0,
    dxfw_var_limmax,
    dxfw_var_viewctr,
    dxfw_var_viewsize
};
enum dxfw_template_index : int {
    dxfw_tpl_ltype = 0,
    dxfw_tpl_layer,
    dxfw_tpl_style,
    dxfw_tpl_view
};

std::array<dxfw_header_var, 4> dxfw_initial_header_vars();
std::array<dxfw_table_template, 4> dxfw_initial_templates();

// Per-file writer state; `dxfw = {}` puts back the stored defaults.
struct dxfw_state {
    std::array<dxfw_header_var, 4> dxfw_header_vars = dxfw_initial_header_vars();
    std::array<dxfw_table_template, 4> dxfw_templates = dxfw_initial_templates();
    // The records being written are a symbol's block: colour 0 there is the inserting
    // entity's colour (BYBLOCK), not the drawing's "no colour set".
    bool in_block = false;
};
extern dxfw_state dxfw;

// The DXF output every writer below writes to (the converter's main DXF file).
inline FILE* dxfw_out() { return dxf.main_file; }

// --- header and tables ---
// HEADER from "PVDXF.HDR" of the program directory with the four variables replaced;
// 1 when the template cannot be opened (nothing written), else 0.
int16_t dxfw_header();
// Index 0 to 3 of the first variable not yet done whose name occurs in value (marked done),
// -1 when none.
int16_t dxfw_header_var_index(const char* value);
// Writes the variable's (9, name) group and stored groups, then drops the template's own
// value groups up to the next group 9 or 0, which is pushed back.
void dxfw_header_var_write(FILE* tmpl, const dxf_group& read, int16_t index, int16_t* remaining);
// Sets the size variables from a drawing extent (width X, height Y).
void dxfw_set_size(double x, double y);
// The TABLES section body (LTYPE, LAYER, STYLE, VIEW).
void dxfw_tables();
// (0, "TABLE"), (2, name), (70, count).
void dxfw_table_head(const char* name, int16_t count);

// --- blocks and entities ---
// A text written as a DXF string value: CR, LF and the end-of-file byte 1Ah become blanks.
std::string dxfw_clean_text(const std::string& text);
// Writes a drawing's text or name as a string group: cleaned, and never cut to the length
// that the group reader keeps.
void dxfw_string(const std::string& text, int16_t code);
// The BLOCKS section body: one block per symbol of the pre-scan's list.
void dxfw_blocks();
// The ENTITIES section body from the drawing opened for the entity pass.
void dxfw_entities();
// Common head of an entity of the record in the buffer: (0, name), (8, layer), colour and
// line type when they differ from the layer's. The layer number is int: a record's layer - 1
// reaches -32769.
void dxfw_entity_head(const char* name, int layer);
void dxfw_block_head(const char* symbol);
// Makes a symbol record's layer absolute: negative -n is n, else the inserting 'A' layer added.
void dxfw_block_layer(elem_record& rec, const elem_record& insert);
// Entity handlers over the record in the buffer.
void dxfw_base_point();
void dxfw_insert();
void dxfw_text();
void dxfw_circle();
void dxfw_ellipse();
void dxfw_ellipse_vertices(int16_t closed);
void dxfw_vertex(double x, double y);
void dxfw_line();
void dxfw_trace();
void dxfw_point();
void dxfw_solid();
// Handler of a record kind, null for kinds that give no output.
using dxfw_handler = void (*)();
dxfw_handler dxfw_find_handler(char kind);
// Text of a 'C', 'D' or 'd' record as written in group 1: prefix and "_G"/"_D"/"_+" codes.
std::string dxfw_text_value(const std::string& text, int16_t flags);
