// Import benchmark: a generated DXF file of at least 50 MB (tables, blocks, every entity kind
// the import converts) into a drawing; prints DXF megabytes per second and the peak memory
// after a small and after the large run, which must be about the same.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "import/imp_run.h"
#include "import/imp_state.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/process.h"
#include "tests/e2e/one_harness.h"

namespace {

// Streams a DXF file of about target bytes (never held whole in memory).
long bench_make_dxf(const std::string& path, long target)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) std::exit(3);
    auto g = [&](int code, const char* v) { std::fprintf(f, "%3d\n%s\n", code, v); };
    auto gd = [&](int code, double v) { std::fprintf(f, "%3d\n%.6f\n", code, v); };
    auto gi = [&](int code, int v) { std::fprintf(f, "%3d\n%6d\n", code, v); };
    g(0, "SECTION"); g(2, "HEADER");
    g(9, "$LIMMIN"); gd(10, 0); gd(20, 0); g(9, "$LIMMAX"); gd(10, 1000); gd(20, 800);
    g(9, "$FILLMODE"); gi(70, 1); g(0, "ENDSEC");
    g(0, "SECTION"); g(2, "TABLES");
    g(0, "TABLE"); g(2, "LTYPE"); gi(70, 2);
    g(0, "LTYPE"); g(2, "DASHED"); gi(70, 0); g(3, "__ __ __"); g(0, "LTYPE"); g(2, "CONTINUOUS"); g(3, "Solid line");
    g(0, "ENDTAB"); g(0, "TABLE"); g(2, "LAYER"); gi(70, 40);
    char name[32];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(name, sizeof name, "%d", i);
        g(0, "LAYER"); g(2, name); gi(70, 0); gi(62, i % 8 + 1); g(6, i % 2 ? "DASHED" : "CONTINUOUS");
    }
    g(0, "ENDTAB"); g(0, "ENDSEC");
    g(0, "SECTION"); g(2, "BLOCKS");
    for (const char* b : {"DOOR", "WINDOW", "*U1"}) {
        g(0, "BLOCK"); g(8, "0"); g(2, b); gi(70, 0); gd(10, 0); gd(20, 0);
        g(0, "LINE"); g(8, "0"); gd(10, 0); gd(20, 0); gd(11, 1); gd(21, 1);
        g(0, "ENDBLK"); g(8, "0");
    }
    g(0, "ENDSEC");
    g(0, "SECTION"); g(2, "ENTITIES");
    long i = 0;
    while (std::ftell(f) < target) {
        double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000 % 800);
        std::snprintf(name, sizeof name, "%ld", i % 40);
        switch (i % 8) {
        case 0: g(0, "LINE"); g(8, name); gd(10, x); gd(20, y); gd(30, 0); gd(11, x + 3); gd(21, y + 1); gd(31, 0); break;
        case 1: g(0, "CIRCLE"); g(8, name); gd(10, x); gd(20, y); gd(40, 2); break;
        case 2: g(0, "ARC"); g(8, name); gd(10, x); gd(20, y); gd(40, 2); gd(50, 10); gd(51, 200); break;
        case 3: g(0, "TEXT"); g(8, name); gd(10, x); gd(20, y); gd(40, 2.5); g(1, "Drawing text %%d 12"); gd(50, 15); break;
        case 4: g(0, "SOLID"); g(8, name); gd(10, x); gd(20, y); gd(11, x + 1); gd(21, y); gd(12, x); gd(22, y + 1); gd(13, x + 1); gd(23, y + 1); break;
        case 5:
            g(0, "POLYLINE"); g(8, name); gi(66, 1); gi(70, 1);
            for (int v = 0; v < 4; ++v) { g(0, "VERTEX"); g(8, name); gd(10, x + v); gd(20, y + (v & 1)); gd(42, v == 2 ? 0.5 : 0.0); }
            g(0, "SEQEND"); g(8, name); break;
        case 6: g(0, "INSERT"); g(8, name); g(2, i % 16 == 6 ? "DOOR" : "WINDOW"); gd(10, x); gd(20, y); gd(41, 1); gd(42, 1); gd(50, 30); break;
        default: g(0, "POINT"); g(8, name); gd(10, x); gd(20, y); break;
        }
        ++i;
    }
    g(0, "ENDSEC"); g(0, "EOF");
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

// A DXF file of n blocks, each of one line, and one INSERT of each. The names collide on their
// first eight characters ("BLOCK123" for BLOCK1230 to BLOCK1239), as long names of other
// programs do, so the lettered and numbered file names are made too.
void bench_make_blocks_dxf(const std::string& path, long n)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) std::exit(3);
    auto g = [&](int code, const char* v) { std::fprintf(f, "%3d\n%s\n", code, v); };
    auto gd = [&](int code, double v) { std::fprintf(f, "%3d\n%.6f\n", code, v); };
    char name[32];
    g(0, "SECTION"); g(2, "BLOCKS");
    for (long i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "BLOCK%ld", i);
        g(0, "BLOCK"); g(8, "0"); g(2, name); g(70, "0"); gd(10, 0); gd(20, 0);
        g(0, "LINE"); g(8, "0"); gd(10, 0); gd(20, 0); gd(11, 1); gd(21, static_cast<double>(i));
        g(0, "ENDBLK"); g(8, "0");
    }
    g(0, "ENDSEC");
    g(0, "SECTION"); g(2, "ENTITIES");
    for (long i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "BLOCK%ld", i);
        g(0, "INSERT"); g(8, "0"); g(2, name); gd(10, static_cast<double>(i % 100)); gd(20, static_cast<double>(i / 100));
    }
    g(0, "ENDSEC"); g(0, "EOF");
    std::fclose(f);
}

long bench_peak_kb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Processor seconds so far in the program itself and in the system (file and directory calls).
void bench_cpu(double& user, double& sys)
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    user = static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) / 1e6;
    sys = static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) / 1e6;
}

// One import by the import run's own per-file routine; seconds taken.
double bench_import(int& status)
{
    auto t0 = std::chrono::steady_clock::now();
    ent_run = {};
    status = imp_run_file() == imp_file_done ? 0 : 2;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    long mb = argc > 1 ? std::atol(argv[1]) : 60;
    if (mb < 1) mb = 60;
    char tmpl[] = "/tmp/pv_bench_import_XXXXXX";
    if (!mkdtemp(tmpl)) return 3;
    std::string host(tmpl);
    std::filesystem::create_directories(host + "/SYM");
    // Started as a batch run: memory screen, messages, reporters, the status window.
    if (!one_start(argc, argv, PV_PRODUCT_DIR, host + "/SYM", "bench_import")) return 3;
    cvm.source_dir = cvm.target_dir = one_dos_dir(host);
    cvm.current_source = "BENCH.DXF";
    cvm.current_target = "BENCH.PIC";
    dxf.value_max = dxf_value_max_import;
    cvw_open_status();

    int status = 0;
    bench_make_dxf(host + "/BENCH.DXF", 1L << 20);
    bench_import(status);
    long peak_small = bench_peak_kb();

    long size = bench_make_dxf(host + "/BENCH.DXF", mb << 20);
    double secs = bench_import(status);
    long peak_large = bench_peak_kb();
    long out = static_cast<long>(std::filesystem::file_size(host + "/BENCH.PIC"));
    std::printf("import: %.1f MB of DXF in %.3f s: %.1f MB/s; drawing %.1f MB; status %d\n",
                size / 1048576.0, secs, size / 1048576.0 / secs, out / 1048576.0, status);
    std::printf("peak memory: %ld KB after a 1 MB file, %ld KB after the %.0f MB file\n",
                peak_small, peak_large, size / 1048576.0);

    // Blocks into a fresh symbol folder each time: the time per block stays flat as their
    // number grows (the file names, the block map and the symbol files written).
    long blocks = argc > 2 ? std::atol(argv[2]) : 20000;
    double times[3] = {};
    for (int k = 0; k < 3; ++k) {
        long n = blocks >> (2 - k);
        std::filesystem::remove_all(host + "/SYM");
        std::filesystem::create_directories(host + "/SYM");
        bench_make_blocks_dxf(host + "/BENCH.DXF", n);
        double u0, s0, u1, s1;
        bench_cpu(u0, s0);
        times[k] = bench_import(status);
        bench_cpu(u1, s1);
        std::printf("%8ld blocks: %7.2f s = %7.1f us per block (program %.2f s, system %.2f s); status %d\n",
                    n, times[k], times[k] * 1e6 / static_cast<double>(n), u1 - u0, s1 - s0, status);
    }
    std::printf("blocks: time ratio %.2f for twice and %.2f for four times the number (linear: 2 and 4)\n",
                times[2] / times[1], times[2] / times[0]);

    cvw_close_status();
    one_finish();
    std::filesystem::remove_all(host);
    return status;
}
