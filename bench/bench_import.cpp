// Import benchmark: generated DXF files of 1, 10 and 100 MB (tables, blocks, every entity kind
// the import converts), with CR LF line ends as this product writes them and with LF as other
// programs write them, each converted by the import run's own per-file routine with the
// progress display on (memory screen). In the same process and on the same file a bare
// tokenizer maps the file and splits it into groups; both speeds, their ratio and the peak
// memory of the conversion are printed. Then the block test: the time per block stays flat.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_measure.h"
#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "import/imp_run.h"
#include "import/imp_state.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/process.h"
#include "tests/e2e/one_harness.h"
#include "tests/e2e/dxf_sample_fixture.h"

namespace {

// Streams a DXF file of about target bytes with the line end given (never held whole).
long bench_make_dxf(const std::string& path, long target, const char* eol) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(3);
    char line[128];
    auto put = [&](const char* text) {
        std::fputs(text, f);
        std::fputs(eol, f);
    };
    auto g = [&](int code, const char* v) {
        std::snprintf(line, sizeof line, "%3d", code);
        put(line);
        put(v);
    };
    auto gd = [&](int code, double v) {
        std::snprintf(line, sizeof line, "%3d", code);
        put(line);
        std::snprintf(line, sizeof line, "%.6f", v);
        put(line);
    };
    auto gi = [&](int code, int v) {
        std::snprintf(line, sizeof line, "%3d", code);
        put(line);
        std::snprintf(line, sizeof line, "%6d", v);
        put(line);
    };
    dxf_sample_head([&](const std::string& text) { put(text.c_str()); }, 40);
    char name[32];
    g(0, "ENDTAB");
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "BLOCKS");
    for (const char* b : {"DOOR", "WINDOW", "*U1"}) {
        g(0, "BLOCK");
        g(8, "0");
        g(2, b);
        gi(70, 0);
        gd(10, 0);
        gd(20, 0);
        g(0, "LINE");
        g(8, "0");
        gd(10, 0);
        gd(20, 0);
        gd(11, 1);
        gd(21, 1);
        g(0, "ENDBLK");
        g(8, "0");
    }
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "ENTITIES");
    long i = 0;
    while (std::ftell(f) < target) {
        double x = static_cast<double>(i % 1000) * 0.25,
               y = static_cast<double>(i / 1000 % 800) * 0.125;
        std::snprintf(name, sizeof name, "%ld", i % 40);
        switch (i % 8) {
        case 0:
            g(0, "LINE");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(30, 0);
            gd(11, x + 3);
            gd(21, y + 1);
            gd(31, 0);
            break;
        case 1:
            g(0, "CIRCLE");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(40, 2);
            break;
        case 2:
            g(0, "ARC");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(40, 2);
            gd(50, 10);
            gd(51, 200);
            break;
        case 3:
            g(0, "TEXT");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(40, 2.5);
            g(1, "Drawing text %%d 12");
            gd(50, 15);
            break;
        case 4:
            g(0, "SOLID");
            g(8, name);
            gd(10, x);
            gd(20, y);
            gd(11, x + 1);
            gd(21, y);
            gd(12, x);
            gd(22, y + 1);
            gd(13, x + 1);
            gd(23, y + 1);
            break;
        case 5:
            g(0, "POLYLINE");
            g(8, name);
            gi(66, 1);
            gi(70, 1);
            for (int v = 0; v < 4; ++v) {
                g(0, "VERTEX");
                g(8, name);
                gd(10, x + v);
                gd(20, y + (v & 1));
                gd(42, v == 2 ? 0.5 : 0.0);
            }
            g(0, "SEQEND");
            g(8, name);
            break;
        case 6:
            g(0, "INSERT");
            g(8, name);
            g(2, i % 16 == 6 ? "DOOR" : "WINDOW");
            gd(10, x);
            gd(20, y);
            gd(41, 1);
            gd(42, 1);
            gd(50, 30);
            break;
        default:
            g(0, "POINT");
            g(8, name);
            gd(10, x);
            gd(20, y);
            break;
        }
        ++i;
    }
    g(0, "ENDSEC");
    g(0, "EOF");
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

// A DXF file of n blocks, each of one line, and one INSERT of each. The names collide on their
// first eight characters ("BLOCK123" for BLOCK1230 to BLOCK1239), as long names of other
// programs do, so the lettered and numbered file names are made too.
void bench_make_blocks_dxf(const std::string& path, long n) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) std::exit(3);
    auto g = [&](int code, const char* v) { std::fprintf(f, "%3d\n%s\n", code, v); };
    auto gd = [&](int code, double v) { std::fprintf(f, "%3d\n%.6f\n", code, v); };
    char name[32];
    g(0, "SECTION");
    g(2, "BLOCKS");
    for (long i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "BLOCK%ld", i);
        g(0, "BLOCK");
        g(8, "0");
        g(2, name);
        g(70, "0");
        gd(10, 0);
        gd(20, 0);
        g(0, "LINE");
        g(8, "0");
        gd(10, 0);
        gd(20, 0);
        gd(11, 1);
        gd(21, static_cast<double>(i));
        g(0, "ENDBLK");
        g(8, "0");
    }
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "ENTITIES");
    for (long i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "BLOCK%ld", i);
        g(0, "INSERT");
        g(8, "0");
        g(2, name);
        gd(10, static_cast<double>(i % 100));
        gd(20, static_cast<double>(i / 100));
    }
    g(0, "ENDSEC");
    g(0, "EOF");
    std::fclose(f);
}

// Processor seconds so far in the program itself and in the system (file and directory calls).
void bench_cpu(double& user, double& sys) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    user = static_cast<double>(u.ru_utime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec) / 1e6;
    sys = static_cast<double>(u.ru_stime.tv_sec) + static_cast<double>(u.ru_stime.tv_usec) / 1e6;
}

// An empty symbol folder and no drawing of an earlier round, as the first conversion of a
// file finds them (replacing a drawing of 70 MB would add the system's freeing of it).
void bench_fresh_symbols(const std::string& host) {
    std::filesystem::remove_all(host + "/SYM");
    std::filesystem::create_directories(host + "/SYM");
    std::filesystem::remove(host + "/BENCH.PIC");
}

// One import by the import run's own per-file routine; seconds taken.
double bench_import(int& status) {
    double t0 = bench_now();
    ent_run = {};
    status = imp_run_file() == imp_file_done ? 0 : 2;
    return bench_now() - t0;
}

// What the bare tokenizer found, so that none of its work can be left out.
struct bench_groups {
    long groups = 0;
    long code_sum = 0;
    size_t value_bytes = 0;
};

// The bare reference: the file mapped, split into lines, two lines a group, the code read as
// a number, the value's CR taken off.
bench_groups bench_tokenize(const std::string& host_path, double& seconds) {
    double t0 = bench_now();
    bench_map m(host_path);
    bench_groups s;
    const char* p = m.data();
    const char* end = p + m.size();
    while (p && p < end) {
        const char* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lf) lf = end;
        const char* q = p;
        while (q < lf && *q == ' ') ++q;
        bool neg = q < lf && *q == '-';
        if (neg) ++q;
        int code = 0;
        while (q < lf && *q >= '0' && *q <= '9') code = code * 10 + (*q++ - '0');
        p = lf + 1;
        if (p >= end) break;
        lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lf) lf = end;
        const char* ve = lf > p && lf[-1] == '\r' ? lf - 1 : lf;
        s.value_bytes += static_cast<size_t>(ve - p);
        s.code_sum += neg ? -code : code;
        ++s.groups;
        p = lf + 1;
    }
    seconds = bench_now() - t0;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // bench_import [MB ...]: the sizes of the DXF files (default 1 10 100).
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        if (long mb = std::atol(argv[i]); mb > 0) sizes.push_back(mb);
    if (sizes.empty()) sizes = {1, 10, 100};
    char tmpl[] = "/tmp/pv_bench_import_XXXXXX";
    if (!mkdtemp(tmpl)) return 3;
    std::string host(tmpl);
    std::filesystem::create_directories(host + "/SYM");
    // Started as a batch run: memory screen, messages, reporters, the status window.
    if (!one_start(1, argv, PV_PRODUCT_DIR, host + "/SYM", "bench_import")) return 3;
    cvm.source_dir = cvm.target_dir = one_dos_dir(host);
    cvm.current_source = "BENCH.DXF";
    cvm.current_target = "BENCH.PIC";
    dxf.value_max = dxf_value_max_import;
    cvw_open_status();
    std::printf("machine load (1, 5, 15 minutes): %s\n", bench_load().c_str());

    int status = 0;
    for (long mb : sizes) {
        for (const char* eol : {"\r\n", "\n"}) {
            long size = bench_make_dxf(host + "/BENCH.DXF", mb << 20, eol);
            double real = 1e9, bare = 1e9, peak = 0;
            bench_groups groups;
            // The best of three of each, taken in turns, so that both meet the same machine.
            for (int round = 0; round < 3; ++round) {
                bench_peak_reset();
                bench_fresh_symbols(host);
                real = std::min(real, bench_import(status));
                peak = std::max(peak, bench_peak_mb());
                double t = 0;
                groups = bench_tokenize(host + "/BENCH.DXF", t);
                bare = std::min(bare, t);
            }
            std::string what = std::string("import ") + (eol[0] == '\r' ? "CR LF" : "LF") +
                               " status " + std::to_string(status);
            bench_print(what.c_str(), static_cast<double>(size) / 1048576.0, real, bare, peak);
            if (groups.groups == 0) return 3;
        }
    }

    // Blocks into a fresh symbol folder each time: the time per block stays flat as their
    // number grows (the file names, the block map and the symbol files written).
    long blocks = 20000;
    double times[3] = {};
    for (int k = 0; k < 3; ++k) {
        long n = blocks >> (2 - k);
        bench_fresh_symbols(host);
        bench_make_blocks_dxf(host + "/BENCH.DXF", n);
        double u0, s0, u1, s1;
        bench_cpu(u0, s0);
        times[k] = bench_import(status);
        bench_cpu(u1, s1);
        std::printf("%8ld blocks: %7.2f s = %7.1f us per block (program %.2f s, system %.2f s); "
                    "status %d\n",
                    n, times[k], times[k] * 1e6 / static_cast<double>(n), u1 - u0, s1 - s0, status);
    }
    std::printf(
        "blocks: time ratio %.2f for twice and %.2f for four times the number (linear: 2 and 4)\n",
        times[2] / times[1], times[2] / times[0]);
    std::printf("machine load (1, 5, 15 minutes): %s\n", bench_load().c_str());

    cvw_close_status();
    one_finish();
    std::filesystem::remove_all(host);
    return status;
}
