// Throughput of the DXF group writer and reader and of the record reader; run by hand.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "platform/dos_file.h"
#include "tests/support/pic_encoder.h"
#include "tests/support/temp_drive.h"

namespace {

// One LINE entity as the export writes it.
void bench_write_line(FILE* f, int i) {
    // In DXF, code 0 starts an entity, 8 names its layer and 62 gives its colour; the points are
    // the line's two ends. One call writes seven groups, that is 14 lines.
    dxf_write_string("LINE", 0, f);
    dxf_write_string("1", 8, f);
    dxf_write_int(3, 62, f);
    dxf_write_point(i * 0.125, 1000.0 - i * 0.5, 10, 20, f);
    dxf_write_point(i * 0.25 + 3.0, -i * 1.75, 11, 21, f);
}

// Opening and closing the file are part of the measured time, and each pass writes the same file
// anew.
void BM_WriteGroups(benchmark::State& state) {
    temp_drive td('T');
    int64_t bytes = 0;
    for (auto _ : state) {
        FILE* f = dxf_open_text(td.root().c_str(), "OUT.DXF", "wt");
        for (int i = 0; i < 100000; ++i) bench_write_line(f, i);
        // The position has to be taken before the close, after which the stream cannot be asked.
        bytes += ftell(f);
        dos_fclose(f);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteGroups)->Unit(benchmark::kMillisecond);

void BM_ReadGroups(benchmark::State& state) {
    temp_drive td('T');
    FILE* f = dxf_open_text(td.root().c_str(), "IN.DXF", "wt");
    for (int i = 0; i < 100000; ++i) bench_write_line(f, i);
    // The reading loop below stops at this group; without it the reader would run into the end of
    // the file and report an error.
    dxf_write_string("EOF", 0, f);
    dos_fclose(f);
    int64_t size = static_cast<int64_t>(td.read("IN.DXF").size());
    int64_t bytes = 0;
    dxf_group g;
    for (auto _ : state) {
        FILE* in = dxf_open_text(td.root().c_str(), "IN.DXF", "rt");
        // Sets the line count back to 0 and drops a pushed-back group, so passes do not affect
        // each other.
        dxf_reset_reader();
        while (dxf_read_group(g, in) != dxf_res_eof) {}
        bytes += size;
        dos_fclose(in);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadGroups)->Unit(benchmark::kMillisecond);

void BM_ReadRecords(benchmark::State& state) {
    temp_drive td('T');
    std::vector<penc_bytes> recs;
    for (int i = 0; i < 100000; ++i) recs.push_back(penc_line(i, i, i + 1, i + 2));
    penc_bytes file = penc_drawing(100, 100, recs);
    penc_write_file(td.host_path("D.PIC"), file);
    int64_t bytes = 0;
    for (auto _ : state) {
        pic_open(td.root().c_str(), "D.PIC", "rb");
        // Stops at the first read that fails or at a record of type E, whichever comes first.
        while (elem_read() == 0 && elem.rec.type() != 'E') {}
        bytes += static_cast<int64_t>(file.size());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

}  // namespace
