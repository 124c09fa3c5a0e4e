// Timing, peak memory and mapped files for the benchmarks.
#include "bench/bench_measure.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

double bench_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void bench_peak_reset() {
    // What the benchmark itself freed goes back first, so that it is not counted as the run's.
    malloc_trim(0);
    // "5" resets the peak resident set size of the process (VmHWM) to its current size.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double bench_peak_mb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

bench_map::bench_map(const std::string& host_path) {
    int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            data_ = static_cast<const char*>(p);
            size_ = static_cast<size_t>(st.st_size);
            madvise(p, size_, MADV_SEQUENTIAL);
        }
    }
    ::close(fd);
}

bench_map::~bench_map() {
    if (data_) munmap(const_cast<char*>(data_), size_);
}

std::string bench_load() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

void bench_print(const char* what, double mb, double real_s, double bare_s, double peak_mb) {
    std::printf("%-26s %7.1f MB: routine %7.3f s %7.1f MB/s | bare %7.3f s %7.1f MB/s | ratio "
                "%5.2f | peak %6.1f MB\n",
                what, mb, real_s, mb / real_s, bare_s, mb / bare_s, real_s / bare_s, peak_mb);
    std::fflush(stdout);
}
