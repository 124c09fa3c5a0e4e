// The benchmarks' drawing generator: drawings and symbol files written record by record
// through the product's own record buffer and writer, never held whole in memory.
#pragma once
#include <string>

// A drawing of n records of every kind (lines, arcs, circles, points, fills, rectangles,
// texts, ellipses, insertions of the symbols SA and SB) on 40 layers: dir + name.
bool bench_write_drawing(const std::string& dos_dir, const char* name, long n);
// The symbols SA (a line and an insertion of SB) and SB (a circle) in dos_dir.
bool bench_write_symbols(const std::string& dos_dir);
// n symbol files S0.SYB ... (one point each) in sym_dir, and the drawing dir + name that
// inserts each of them twice, as S<i> and as s<i>.
bool bench_write_symbol_drawing(const std::string& dos_dir, const std::string& sym_dir,
                                const char* name, long n);
