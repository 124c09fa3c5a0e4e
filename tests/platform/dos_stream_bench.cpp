// Throughput of the text-mode streams on DXF-like text (the converters' 50-100 MB files).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"

namespace {

// Times writing and reading the same kind of text, pairs of a " 10" line and a number line,
// through dos_fopen streams in text mode. Each benchmark maps its own temporary drive and prepares
// its data before the timed loop, which opens, streams and closes the file once per iteration.
// Both report bytes as they lie on disk, with CR LF line ends.
constexpr int bench_lines = 4 * 1024 * 1024;  // about 40 MB of text

void bench_write_text(benchmark::State& state) {
    temp_drive t;
    std::string path = t.dos("BENCH.DXF");
    std::vector<std::string> values;
    int64_t size = 0;
    for (int i = 0; i < 1000; ++i) values.push_back(std::to_string(i * 0.5) + "\n");
    // The " 10" line takes 5 bytes with its CR LF; a value such as "1.000000\n" counts 9, plus 1
    // for the CR added on writing.
    for (int i = 0; i < bench_lines; i += 2)
        size += 5 + static_cast<int64_t>(values[i % 1000].size()) + 1;
    int64_t bytes = 0;
    for (auto _ : state) {
        dos_file f(dos_fopen(path.c_str(), "wt"));
        for (int i = 0; i < bench_lines; i += 2) {
            std::fputs(" 10\n", f.get());
            std::fputs(values[i % 1000].c_str(), f.get());
        }
        // Closing inside the timed loop brings the final flush into the measurement.
        f.close();
        bytes += size;
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(bench_write_text)->Unit(benchmark::kMillisecond);

void bench_read_text(benchmark::State& state) {
    temp_drive t;
    std::string text;
    for (int i = 0; i < bench_lines; i += 2) text += " 10\r\n" + std::to_string(i * 0.5) + "\r\n";
    t.write("BENCH.DXF", text);
    std::string path = t.dos("BENCH.DXF");
    int64_t bytes = 0;
    for (auto _ : state) {
        dos_file f(dos_fopen(path.c_str(), "rt"));
        char line[256];
        int64_t n = 0;
        while (std::fgets(line, sizeof line, f.get())) ++n;
        benchmark::DoNotOptimize(n);
        bytes += static_cast<int64_t>(text.size());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(bench_read_text)->Unit(benchmark::kMillisecond);

}  // namespace
