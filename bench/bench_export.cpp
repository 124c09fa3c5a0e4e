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
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "export/exp_run.h"
#include "export/sty.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "platform/process.h"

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
    cvm.symbol_dir = cvm.source_dir = cvm.target_dir = dos_dir;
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
    ui_screen.text_mode = 1;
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
    std::filesystem::remove_all(host_dir);
    return 0;
}
