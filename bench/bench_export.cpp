// Export benchmark: a generated drawing of a million records (every kind, symbols) to DXF;
// prints DXF megabytes per second and the peak memory after a small and after the large run.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/cvm.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "export/sty.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "platform/process.h"
#include "tests/support/pic_encoder.h"

namespace {

penc_header on(int16_t layer, int16_t colour)
{
    penc_header h;
    h.layer = layer;
    h.colour = colour;
    return h;
}

// Streams a drawing of n records to a host file (never held whole in memory).
void bench_make_drawing(const std::string& path, long n)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(3);
    auto put = [&](const penc_bytes& b) { std::fwrite(b.data(), 1, b.size(), f); };
    put(penc_version());
    put(penc_extent(1216, 1000));
    penc_text_fields t{10, 20, 2.5, 100, 60, 150, 0x4000};
    for (long i = 0; i < n; ++i) {
        double x = static_cast<double>(i % 1000), y = static_cast<double>(i / 1000 % 1000);
        int16_t layer = static_cast<int16_t>(1 + i % 40), colour = static_cast<int16_t>(i % 8);
        switch (i % 10) {
        case 0: put(penc_line(x, y, x + 3, y + 1, static_cast<int16_t>(i % 6), 0, on(layer, colour))); break;
        case 1: put(penc_line(x, y, x + 3, y + 1, 0, 250, on(layer, colour))); break;
        case 2: put(penc_arc(x, y, 2, 10, 200, 0, 0, on(layer, colour))); break;
        case 3: put(penc_arc(x, y, 2, 0, 360, 0, 0, on(layer, colour))); break;
        case 4: put(penc_point(x, y, on(layer, colour))); break;
        case 5: put(penc_fill('M', x, y, x + 1, y, x, y + 1, on(layer, colour))); break;
        case 6: put(penc_rect(x, y, x + 2, y + 2, on(layer, colour))); break;
        case 7: t.x = x; t.y = y; put(penc_text('D', t, "Drawing text _G 12", on(layer, colour))); break;
        case 8: put(penc_insert(x, y, 30, 1, 1, i % 20 == 8 ? "SA" : "SB", on(layer, colour))); break;
        default: put(penc_ellipse(x, y, 3, 1, 20, 0, 90, 0, 0, on(layer, colour))); break;
        }
    }
    put(penc_end());
    std::fclose(f);
}

long bench_peak_kb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// One DXF file from the drawing, in the order of the export run.
void bench_export_one(const std::string& dos_dir, const char* drawing, const char* out)
{
    cvm_file_scope scope;
    scan_reset();
    dxfw = {};
    dxf.main_file = dxf_open_text(dos_dir.c_str(), out, "wt");
    cvm.current_source = drawing;
    pic_open(dos_dir.c_str(), drawing, "rb");
    scan_all();
    pic_open(dos_dir.c_str(), drawing, "rb");
    FILE* o = dxf.main_file;
    if (dxfw_header() == 0) {
        dxf_write_string("ENDSEC", 0, o);
        for (void (*section)() : {dxfw_tables, dxfw_blocks, dxfw_entities}) {
            dxf_write_string("SECTION", 0, o);
            section();
            dxf_write_string("ENDSEC", 0, o);
        }
        dxf_write_string("EOF", 0, o);
    }
    dxf_close_file();
    pic_close();
    scan_reset();
}

double bench_run(const std::string& host_dir, const std::string& dos_dir, const char* drawing,
                 const char* out, long records)
{
    auto t0 = std::chrono::steady_clock::now();
    bench_export_one(dos_dir, drawing, out);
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
    std::vector<penc_bytes> recs;
    char name[24];
    for (long i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "S%ld", i % 10000000);
        penc_write_file(sym_host + name + ".SYB", penc_symbol(0, 0, {penc_point(1, 1, on(1, 1))}));
        recs.push_back(penc_insert(static_cast<double>(i % 100), static_cast<double>(i / 100), 0, 1, 1,
                                   name, on(1, 1)));
    }
    for (long i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "s%ld", i % 10000000);
        recs.push_back(penc_insert(static_cast<double>(i % 100), static_cast<double>(i / 100), 0, 1, 1,
                                   name, on(1, 1)));
    }
    penc_write_file(host_dir + "SYMS.PIC", penc_drawing(100, 100, recs));
    std::string saved = cvm.symbol_dir;
    cvm.symbol_dir = dos_dir + "SYM" + std::to_string(n) + "\\";
    auto t0 = std::chrono::steady_clock::now();
    bench_export_one(dos_dir, "SYMS.PIC", "SYMS.DXF");
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cvm.symbol_dir = saved;
    std::filesystem::remove_all(sym_host);
    std::printf("%8ld symbols: %6.2f s = %6.1f us per symbol\n", n, secs, secs * 1e6 / static_cast<double>(n));
    return secs;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("PV_SCREEN", "memory", 1);
    dos_platform_init(argc, argv);
    long large = argc > 1 ? std::atol(argv[1]) : 1000000;
    char tmpl[] = "/tmp/pvb_XXXXXX";
    if (!mkdtemp(tmpl)) return 3;
    std::string host_dir = std::string(tmpl) + "/";
    std::string dos_dir = dos_from_host(tmpl) + "\\";

    cvm.program_dir = dos_from_host(PV_PRODUCT_DIR) + "\\";
    cvm.main_dir = cvm.program_dir;
    cvm.symbol_dir = cvm.source_dir = dos_dir;
    for (auto& p : msg.prefix) p = cvm.program_dir;
    msg_load_names("POMVEL", msg.names, msg.names_count);
    msg_load_all("PVMESDXF", cvm.messages, cvm.message_count);
    cvm_install_hooks();
    cvm.logging = 1;
    cvm_set_protocol_switch(1);
    ad_open();
    dg_open();
    cvm.alpha_status = ad_init();
    dg_init();
    const char* font = nullptr;
    sty_load_font(&font);

    penc_write_file(host_dir + "SA.SYB", penc_symbol(0, 0, {penc_line(0, 0, 1, 1, 0, 0, on(1, 1)),
                                                          penc_insert(0, 0, 0, 1, 1, "SB", on(0, 0))}));
    penc_write_file(host_dir + "SB.SYB", penc_symbol(0, 0, {penc_arc(0, 0, 1, 0, 360, 0, 0, on(2, 0))}));
    bench_make_drawing(host_dir + "SMALL.PIC", large / 10);
    bench_make_drawing(host_dir + "LARGE.PIC", large);
    std::printf("drawing of %ld records: %.1f MB\n", large,
                static_cast<double>(std::filesystem::file_size(host_dir + "LARGE.PIC")) / 1e6);

    bench_run(host_dir, dos_dir, "SMALL.PIC", "SMALL.DXF", large / 10);
    bench_run(host_dir, dos_dir, "LARGE.PIC", "LARGE.DXF", large);

    // Symbol look-ups take constant time: the time per symbol stays flat as their number grows.
    long symbols = argc > 2 ? std::atol(argv[2]) : 40000;
    double t_quarter = bench_symbols(host_dir, dos_dir, symbols / 4);
    double t_half = bench_symbols(host_dir, dos_dir, symbols / 2);
    double t_all = bench_symbols(host_dir, dos_dir, symbols);
    std::printf("symbols: time ratio %.2f for twice and %.2f for four times the number (linear: 2 and 4)\n",
                t_all / t_half, t_all / t_quarter);
    std::filesystem::remove_all(host_dir);
    return 0;
}
