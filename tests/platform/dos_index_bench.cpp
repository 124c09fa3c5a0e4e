// New names into a big folder: what a run writing blocks into a folder of symbol files does
// (each name asked for in another case before it is created).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"

namespace {

void bench_new_names_into_big_folder(benchmark::State& state) {
    const int existing = static_cast<int>(state.range(0));
    temp_drive t;
    t.mkdir("SYM");
    for (int i = 0; i < existing; ++i) {
        int fd = ::open(t.host_path("SYM/s" + std::to_string(i) + ".syb").c_str(),
                        O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) ::close(fd);
    }
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            std::string name = "SYM\\N" + std::to_string(round) + "_" + std::to_string(i) + ".SYB";
            std::string lower = "sym\\n" + std::to_string(round) + "_" + std::to_string(i) + ".syb";
            std::string host;
            benchmark::DoNotOptimize(dos_resolve(t.dos(lower).c_str(), host, true));
            dos_file f(dos_fopen(t.dos(name).c_str(), "wb"));
            f.close();
        }
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(bench_new_names_into_big_folder)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
