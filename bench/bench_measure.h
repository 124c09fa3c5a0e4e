// What both benchmarks measure with: wall time, the peak memory of one run, a file mapped whole.
#pragma once
#include <cstddef>
#include <string>

// Seconds on the steady clock.
double bench_now();
// Starts a new peak-memory window (the kernel's high-water mark of resident memory is reset);
// bench_peak_mb gives the peak since, in MB.
void bench_peak_reset();
double bench_peak_mb();
// A file mapped read-only, unmapped when it goes.
class bench_map {
public:
    explicit bench_map(const std::string& host_path);
    ~bench_map();
    bench_map(const bench_map&) = delete;
    bench_map& operator=(const bench_map&) = delete;
    const char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
};
// The machine's load averages, as uptime shows them.
std::string bench_load();
// One result line: what ran, its size, both times, both speeds, the ratio and the peak memory.
void bench_print(const char* what, double mb, double real_s, double bare_s, double peak_mb);
