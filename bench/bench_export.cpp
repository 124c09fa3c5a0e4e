// Export benchmark: a generated drawing of a million records (every kind, symbols) to DXF;
// prints DXF megabytes per second and the peak memory after a small and after the large run.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_drawing.h"
#include "convert/cvm.h"
#include "convert/cvw.h"
#include "export/exp_run.h"
#include "export/sty.h"
#include "platform/dos_file.h"
#include "platform/process.h"
#include "tests/e2e/one_harness.h"

namespace {

long bench_peak_kb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

double bench_run(const std::string& host_dir, const char* drawing, const char* out, long records)
{
    cvm.current_source = drawing;
    cvm.current_target = out;
    auto t0 = std::chrono::steady_clock::now();
    exp_run_file();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double mb = static_cast<double>(std::filesystem::file_size(host_dir + out)) / 1e6;
    std::printf("%8ld records: %8.1f MB of DXF in %6.2f s = %7.1f MB/s, peak memory %6.1f MB\n", records,
                mb, s, mb / s, static_cast<double>(bench_peak_kb()) / 1024.0);
    return mb / s;
}

// A drawing that inserts n distinct symbols, each a file of its own in the symbol folder, and
// each a second time in lower case (one symbol, found in the list); seconds for the export.
double bench_symbols(const std::string& host_dir, const std::string& dos_dir, long n)
{
    std::string sym_host = host_dir + "SYM" + std::to_string(n) + "/";
    std::filesystem::create_directories(sym_host);
    std::string saved = cvm.symbol_dir;
    cvm.symbol_dir = dos_dir + "SYM" + std::to_string(n) + "\\";
    if (!bench_write_symbol_drawing(dos_dir, cvm.symbol_dir, "SYMS.PIC", n)) std::exit(3);
    cvm.current_source = "SYMS.PIC";
    cvm.current_target = "SYMS.DXF";
    auto t0 = std::chrono::steady_clock::now();
    exp_run_file();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cvm.symbol_dir = saved;
    std::filesystem::remove_all(sym_host);
    std::printf("%8ld symbols: %6.2f s = %6.1f us per symbol\n", n, secs, secs * 1e6 / static_cast<double>(n));
    return secs;
}

}  // namespace

int main(int argc, char** argv)
{
    long large = argc > 1 ? std::atol(argv[1]) : 1000000;
    char tmpl[] = "/tmp/pvb_XXXXXX";
    if (!mkdtemp(tmpl)) return 3;
    std::string host_dir = std::string(tmpl) + "/";
    // Started as a batch run: memory screen, messages, reporters; the symbols lie beside the
    // drawings.
    if (!one_start(argc, argv, PV_PRODUCT_DIR, tmpl, "bench_export")) return 3;
    std::string dos_dir = cvm.symbol_dir;
    cvm.source_dir = cvm.target_dir = dos_dir;
    const char* font = nullptr;
    sty_load_font(&font);
    cvw_open_status();

    if (!bench_write_symbols(dos_dir) || !bench_write_drawing(dos_dir, "SMALL.PIC", large / 10) ||
        !bench_write_drawing(dos_dir, "LARGE.PIC", large))
        return 3;
    std::printf("drawing of %ld records: %.1f MB\n", large,
                static_cast<double>(std::filesystem::file_size(host_dir + "LARGE.PIC")) / 1e6);

    bench_run(host_dir, "SMALL.PIC", "SMALL.DXF", large / 10);
    bench_run(host_dir, "LARGE.PIC", "LARGE.DXF", large);

    // Symbol look-ups take constant time: the time per symbol stays flat as their number grows.
    long symbols = argc > 2 ? std::atol(argv[2]) : 40000;
    double t_quarter = bench_symbols(host_dir, dos_dir, symbols / 4);
    double t_half = bench_symbols(host_dir, dos_dir, symbols / 2);
    double t_all = bench_symbols(host_dir, dos_dir, symbols);
    std::printf("symbols: time ratio %.2f for twice and %.2f for four times the number (linear: 2 and 4)\n",
                t_all / t_half, t_all / t_quarter);
    cvw_close_status();
    one_finish();
    std::filesystem::remove_all(host_dir);
    return 0;
}
