// Meshes: a polyface mesh becomes the visible edges of its faces, each drawn once; a polygon
// mesh the lines of its M by N grid. Their vertices are points, never a chain of their own.
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "data/dat_hooks.h"
#include "data/elem_fields.h"
#include "import/imp_read.h"

namespace {

constexpr int16_t pl_vf_frame = 16;
constexpr int16_t pl_vf_mesh = 64;
constexpr int16_t pl_vf_face = 128;
constexpr int16_t pl_head_spline = 4;
constexpr int16_t pl_head_closed_n = 32;
constexpr int16_t pl_head_polyface = 64;
constexpr size_t pl_edges_first = 1024;     // slots of a new edge table (a power of two)
constexpr size_t pl_keep_capacity = 65536;  // larger stores are given back after their mesh

bool pl_is_polyface() { return (pl_state.mesh & pl_head_polyface) != 0; }

// The line type an edge of the current VERTEX or SEQEND takes: its own, else its layer's.
int16_t pl_edge_line_type(int16_t layer) {
    return ent.entity_ltype == -2 ? ent_layer_ltype(layer) : ent.entity_ltype;
}

void pl_write_edge(const pl_mesh_edge& e, int16_t chain) {
    elem_record& s = ent_slot();
    s.clear();
    s.set_chain(chain);
    s.set_colour(e.colour);
    s.set_layer(e.layer);
    s.set_type('L');
    s.put_point(elem_line_from, e.x1, e.y1);
    s.put_point(elem_line_to, e.x2, e.y2);
    s.put_int16(elem_line_ltype, e.line_type);
    s.put_int16(elem_line_width, 0);
    ++ent.slot_index;
    ent.no_record = 0;
}

// An edge of the mesh: the one held back before it is written, this one held back in turn,
// so that the last one can be marked as the end of the chain.
void pl_edge_out(const pl_mesh_edge& e) {
    pl_mesh_rec& g = pl_state.grid;
    if (g.pending) {
        pl_write_edge(g.held, pl_state.chain);
        pl_state.chain = 8;
    }
    g.held = e;
    g.pending = true;
}

pl_mesh_edge pl_edge(const pl_mesh_point& a, const pl_mesh_point& b, int16_t colour,
                     int16_t layer, int16_t line_type) {
    return {a.x, a.y, b.x, b.y, colour, layer, line_type};
}

// A grid line from a to b in the colour and layer of a, as a polyline's segment has its
// start vertex's.
void pl_grid_edge(const pl_mesh_point& a, const pl_mesh_point& b) {
    pl_edge_out(pl_edge(a, b, a.colour, a.layer, pl_edge_line_type(a.layer)));
}

size_t pl_edge_slot(const std::vector<uint32_t>& t, uint32_t key) {
    size_t mask = t.size() - 1;
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (t[i] != 0 && t[i] != key) i = (i + 1) & mask;
    return i;
}

// True when the edge of the vertex numbers a and b (1 to 32767) is not drawn yet; it then
// counts as drawn. Past the limit, edges are still looked up but no longer remembered.
bool pl_edge_is_new(int32_t a, int32_t b) {
    pl_mesh_rec& g = pl_state.grid;
    if (a > b) std::swap(a, b);
    uint32_t key = static_cast<uint32_t>(a) << 15 | static_cast<uint32_t>(b);
    if (g.edges.empty()) g.edges.assign(pl_edges_first, 0);
    size_t i = pl_edge_slot(g.edges, key);
    if (g.edges[i] == key) return false;
    if (g.edge_count >= ent_run.mesh_edge_limit) {
        if (!g.edges_full) {
            g.edges_full = true;
            dat_rep_report(0, dat_prog_msg(92).c_str(), dat_prog_msg(93).c_str());
        }
        return true;
    }
    if (static_cast<size_t>(g.edge_count + 1) * 2 > g.edges.size()) {
        std::vector<uint32_t> bigger(g.edges.size() * 2, 0);
        for (uint32_t k : g.edges)
            if (k != 0) bigger[pl_edge_slot(bigger, k)] = k;
        g.edges.swap(bigger);
        i = pl_edge_slot(g.edges, key);
    }
    g.edges[i] = key;
    ++g.edge_count;
    return true;
}

// A face record: vertex numbers 1 to 4 (0: none), negative where the edge that starts at
// that vertex is invisible. Its visible edges not drawn yet are drawn in the face's colour,
// layer and line type.
void pl_face(const int16_t face[4], int16_t colour, int16_t layer, int16_t line_type) {
    const pl_mesh_rec& g = pl_state.grid;
    int32_t v[4];
    int k = 0;
    for (int i = 0; i < 4; ++i)
        if (face[i] != 0) v[k++] = face[i];
    if (k < 2) return;
    const int32_t known = static_cast<int32_t>(g.points.size());
    // Two vertices are one edge, not two.
    const int edges = k == 2 ? 1 : k;
    for (int j = 0; j < edges; ++j) {
        if (v[j] < 0) continue;
        int32_t a = v[j], b = std::abs(v[(j + 1) % k]);
        // A number no vertex has (or the same vertex twice) draws nothing.
        if (a > known || b > known || a == b) continue;
        if (!pl_edge_is_new(a, b)) continue;
        pl_edge_out(pl_edge(g.points[static_cast<size_t>(a - 1)],
                            g.points[static_cast<size_t>(b - 1)], colour, layer, line_type));
    }
}

// A vertex of a polygon mesh: the lines to the vertex before it in its row and to the one
// above it in the row before, and the row's closing line.
void pl_grid_vertex(const pl_mesh_point& p) {
    pl_mesh_rec& g = pl_state.grid;
    const int64_t w = g.width;
    const size_t n = static_cast<size_t>(g.count % w);
    const bool first_row = g.count < w;
    if (g.points.empty()) {
        g.points.resize(static_cast<size_t>(w));
        g.first_row.resize(static_cast<size_t>(w));
    }
    if (first_row) g.first_row[n] = p;
    if (n > 0) pl_grid_edge(g.points[n - 1], p);
    if (!first_row) pl_grid_edge(g.points[n], p);
    g.points[n] = p;
    if (n + 1 == static_cast<size_t>(w) && g.closed_n && w >= 3) pl_grid_edge(p, g.points[0]);
    ++g.count;
}

void pl_release(std::vector<pl_mesh_point>& v) {
    if (v.capacity() > pl_keep_capacity)
        std::vector<pl_mesh_point>().swap(v);
    else
        v.clear();
}

}  // namespace

void pl_mesh_begin() {
    pl_mesh_rec& g = pl_state.grid;
    g.m = g.n = g.m_density = g.n_density = 0;
    g.closed_n = false;
    g.width = 1;
    g.count = 0;
    pl_release(g.points);
    pl_release(g.first_row);
    if (g.edges.capacity() > pl_keep_capacity)
        std::vector<uint32_t>().swap(g.edges);
    else
        g.edges.clear();
    g.edge_count = 0;
    g.edges_full = false;
    g.pending = false;
}

void pl_mesh_head() {
    pl_mesh_rec& g = pl_state.grid;
    if (pl_is_polyface()) return;
    g.closed_n = (pl_state.head_flags & pl_head_closed_n) != 0;
    // A smoothed mesh gives the grid of its surface (its frame points are left out).
    int16_t n = g.n;
    if ((pl_state.head_flags & pl_head_spline) && g.n_density >= 2) n = g.n_density;
    // Without a row length the vertices make one column: a chain.
    g.width = n < 1 ? 1 : n;
}

void pl_mesh_vertex(double x, double y, int16_t flags, const int16_t face[4]) {
    pl_mesh_rec& g = pl_state.grid;
    const elem_record& s = ent_slot();
    pl_mesh_point p{x, y, s.colour(), s.layer()};
    if (pl_is_polyface()) {
        if ((flags & pl_vf_face) && !(flags & pl_vf_mesh)) {
            pl_face(face, p.colour, p.layer, pl_edge_line_type(p.layer));
        } else if (g.points.size() < static_cast<size_t>(pl_mesh_max_vertices)) {
            // Vertices past the largest face number can never be part of a face.
            g.points.push_back(p);
        }
        return;
    }
    if (flags & pl_vf_frame) return;
    pl_grid_vertex(p);
}

void pl_mesh_end() {
    pl_mesh_rec& g = pl_state.grid;
    // A grid closed in M joins its last row to its first, when the rows are complete.
    const int64_t w = g.width;
    if (!pl_is_polyface() && pl_state.closed && g.count % w == 0 && g.count / w >= 3)
        for (size_t n = 0; n < static_cast<size_t>(w); ++n) pl_grid_edge(g.points[n], g.first_row[n]);
    if (g.pending) {
        pl_write_edge(g.held, 9);
        g.pending = false;
    }
    pl_state.chain = 9;
}
