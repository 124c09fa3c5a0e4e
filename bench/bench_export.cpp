// Export benchmark: generated drawings (every record kind, symbols) whose DXF files are about
// 1, 10 and 100 MB, each converted by the export run's own per-file routine with the progress
// display on (memory screen). In the same process a bare writer produces the same bytes from
// the decoded groups (the export's output read back into memory beforehand); both speeds,
// their ratio and the peak memory of the conversion are printed. The export writes DXF files
// as this product does, with CR LF. Then the symbol test: the time per symbol stays flat.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_drawing.h"
#include "bench/bench_measure.h"
#include "convert/cvm.h"
#include "convert/cvw.h"
#include "export/exp_run.h"
#include "export/sty.h"
#include "platform/dos_file.h"
#include "platform/process.h"
#include "tests/e2e/one_harness.h"

namespace {

double bench_export(const char* drawing, const char* out) {
    cvm.current_source = drawing;
    cvm.current_target = out;
    double t0 = bench_now();
    exp_run_file();
    return bench_now() - t0;
}

// One group of the export's output, decoded: the code and its value of the code's kind.
struct bench_group {
    int16_t code = 0;
    int16_t integer = 0;
    uint32_t text_at = 0, text_len = 0;  // in the text pool
    double real = 0.0;
};

struct bench_decoded {
    std::vector<bench_group> groups;
    std::string texts;
};

bool bench_decode(const std::string& host_path, bench_decoded& d) {
    bench_map m(host_path);
    const char* p = m.data();
    const char* end = p + m.size();
    d = {};
    while (p && p < end) {
        const char* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lf) return false;
        bench_group g;
        g.code = static_cast<int16_t>(std::atoi(std::string(p, lf).c_str()));
        p = lf + 1;
        lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lf) return false;
        const char* ve = lf > p && lf[-1] == '\r' ? lf - 1 : lf;
        if (g.code < 10) {
            g.text_at = static_cast<uint32_t>(d.texts.size());
            g.text_len = static_cast<uint32_t>(ve - p);
            d.texts.append(p, ve);
        } else if (g.code < 60) {
            std::from_chars(p, ve, g.real);
        } else {
            g.integer = static_cast<int16_t>(std::atoi(std::string(p, ve).c_str()));
        }
        d.groups.push_back(g);
        p = lf + 1;
    }
    return true;
}

// The bare reference: the groups formatted as the export formats them ("%3d", "%s", "%.6lf",
// "%6d", CR LF) into a 64 KiB buffer and written to the file in blocks.
double bench_bare_write(const bench_decoded& d, const std::string& host_path) {
    double t0 = bench_now();
    int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::exit(3);
    constexpr size_t cap = 64 * 1024;
    std::vector<char> buf(cap + 1024);
    size_t used = 0;
    auto flush = [&] {
        if (used && ::write(fd, buf.data(), used) != static_cast<ssize_t>(used)) std::exit(3);
        used = 0;
    };
    auto right = [&](int v, int width) {
        char tmp[16];
        auto r = std::to_chars(tmp, tmp + sizeof tmp, v);
        int n = static_cast<int>(r.ptr - tmp);
        for (int i = n; i < width; ++i) buf[used++] = ' ';
        std::memcpy(buf.data() + used, tmp, static_cast<size_t>(n));
        used += static_cast<size_t>(n);
    };
    for (const bench_group& g : d.groups) {
        if (used > cap) flush();
        right(g.code, 3);
        buf[used++] = '\r';
        buf[used++] = '\n';
        if (g.code < 10) {
            if (used + g.text_len > buf.size() - 4) flush();
            std::memcpy(buf.data() + used, d.texts.data() + g.text_at, g.text_len);
            used += g.text_len;
        } else if (g.code < 60) {
            used = static_cast<size_t>(std::to_chars(buf.data() + used, buf.data() + buf.size(),
                                                     g.real, std::chars_format::fixed, 6)
                                           .ptr -
                                       buf.data());
        } else {
            right(g.integer, 6);
        }
        buf[used++] = '\r';
        buf[used++] = '\n';
    }
    flush();
    ::close(fd);
    return bench_now() - t0;
}

bool bench_same_bytes(const std::string& a, const std::string& b) {
    bench_map x(a), y(b);
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size()) == 0;
}

// A drawing that inserts n distinct symbols, each a file of its own in the symbol folder, and
// each a second time in lower case (one symbol, found in the list); seconds for the export.
double bench_symbols(const std::string& host_dir, const std::string& dos_dir, long n) {
    std::string sym_host = host_dir + "SYM" + std::to_string(n) + "/";
    std::filesystem::create_directories(sym_host);
    std::string saved = cvm.symbol_dir;
    cvm.symbol_dir = dos_dir + "SYM" + std::to_string(n) + "\\";
    if (!bench_write_symbol_drawing(dos_dir, cvm.symbol_dir, "SYMS.PIC", n)) std::exit(3);
    double secs = bench_export("SYMS.PIC", "SYMS.DXF");
    cvm.symbol_dir = saved;
    std::filesystem::remove_all(sym_host);
    std::printf("%8ld symbols: %6.2f s = %6.1f us per symbol\n", n, secs,
                secs * 1e6 / static_cast<double>(n));
    return secs;
}

}  // namespace

int main(int argc, char** argv) {
    // bench_export [MB ...]: the sizes of the DXF files (default 1 10 100).
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        if (long mb = std::atol(argv[i]); mb > 0) sizes.push_back(mb);
    if (sizes.empty()) sizes = {1, 10, 100};
    char tmpl[] = "/tmp/pvb_XXXXXX";
    if (!mkdtemp(tmpl)) return 3;
    std::string host_dir = std::string(tmpl) + "/";
    // Started as a batch run: memory screen, messages, reporters; the symbols lie beside the
    // drawings.
    if (!one_start(1, argv, PV_PRODUCT_DIR, tmpl, "bench_export")) return 3;
    std::string dos_dir = cvm.symbol_dir;
    cvm.source_dir = cvm.target_dir = dos_dir;
    const char* font = nullptr;
    sty_load_font(&font);
    cvw_open_status();
    std::printf("machine load (1, 5, 15 minutes): %s\n", bench_load().c_str());
    if (!bench_write_symbols(dos_dir)) return 3;

    // DXF bytes per record, from a small drawing.
    const long probe = 20000;
    if (!bench_write_drawing(dos_dir, "PROBE.PIC", probe)) return 3;
    bench_export("PROBE.PIC", "PROBE.DXF");
    double per_record =
        static_cast<double>(std::filesystem::file_size(host_dir + "PROBE.DXF")) / probe;

    for (long mb : sizes) {
        long records = static_cast<long>(static_cast<double>(mb << 20) / per_record);
        if (!bench_write_drawing(dos_dir, "BENCH.PIC", records)) return 3;
        bench_peak_reset();
        double real = bench_export("BENCH.PIC", "BENCH.DXF");
        double peak = bench_peak_mb();
        bench_decoded d;
        if (!bench_decode(host_dir + "BENCH.DXF", d)) return 3;
        double bare = 1e9;
        // The best of three of each, taken in turns, so that both meet the same machine.
        for (int round = 0; round < 3; ++round) {
            bare = std::min(bare, bench_bare_write(d, host_dir + "BARE.DXF"));
            if (round < 2) real = std::min(real, bench_export("BENCH.PIC", "BENCH.DXF"));
        }
        double size =
            static_cast<double>(std::filesystem::file_size(host_dir + "BENCH.DXF")) / 1048576.0;
        std::string what =
            "export CR LF (" + std::to_string(records) + " rec)" +
            (bench_same_bytes(host_dir + "BENCH.DXF", host_dir + "BARE.DXF") ? "" : " DIFFERS");
        bench_print(what.c_str(), size, real, bare, peak);
    }

    // Symbol look-ups take constant time: the time per symbol stays flat as their number grows.
    long symbols = 40000;
    double t_quarter = bench_symbols(host_dir, dos_dir, symbols / 4);
    double t_half = bench_symbols(host_dir, dos_dir, symbols / 2);
    double t_all = bench_symbols(host_dir, dos_dir, symbols);
    std::printf(
        "symbols: time ratio %.2f for twice and %.2f for four times the number (linear: 2 and 4)\n",
        t_all / t_half, t_all / t_quarter);
    std::printf("machine load (1, 5, 15 minutes): %s\n", bench_load().c_str());
    cvw_close_status();
    one_finish();
    std::filesystem::remove_all(host_dir);
    return 0;
}
