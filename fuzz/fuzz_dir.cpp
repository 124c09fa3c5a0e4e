// The fuzz targets' work directory, mapped as a drive.
#include "fuzz/fuzz_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/dos_file.h"

fuzz_dir_state fuzz_dir;

namespace {

bool fuzz_writable_dir(const char* d) {
    struct stat st;
    return d && *d && stat(d, &st) == 0 && S_ISDIR(st.st_mode) && access(d, W_OK | X_OK) == 0;
}

// Where the work directory goes: TMPDIR when it names a usable directory, else /dev/shm,
// else /tmp. Every input is written and closed there; on a disk each close starts writeback,
// which came to most of a target's time, while in memory it costs next to nothing.
std::string fuzz_work_base() {
    const char* const bases[] = {std::getenv("TMPDIR"), "/dev/shm", "/tmp"};
    for (const char* d : bases) {
        if (!fuzz_writable_dir(d)) continue;
        std::string base = d;
        if (base.back() != '/') base += '/';
        return base;
    }
    return "/tmp/";
}

}  // namespace

void fuzz_dir_init(const char* prefix) {
    setenv("PV_SCREEN", "memory", 1);
    dos_drives_init();
    std::string tmpl = fuzz_work_base() + prefix + "_XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    fuzz_dir.host_dir = tmpl + "/";
    fuzz_dir.dos_dir = dos_map_drive(26, tmpl) ? std::string("Z:\\") : dos_from_host(tmpl) + "\\";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(fuzz_dir.host_dir, ec);
    });
}

void fuzz_dir_write(const std::string& name, std::string_view bytes) {
    std::string path = fuzz_dir.host_dir + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // An empty input may come without any storage: nothing is handed to fwrite then.
    if (!f || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) ||
        std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

std::string fuzz_product_dir() {
    std::string d = dos_from_host(PV_PRODUCT_DIR);
    // A build too deep for a DOS path (a deep checkout) gets a drive of its own for it.
    if (d.empty() || d.size() - 3 + 1 > static_cast<size_t>(dos_max_dir)) {
        int drive = dos_map_free_drive(PV_PRODUCT_DIR);
        d = drive ? std::string(1, char('A' + drive - 1)) + ":\\" : "";
    }
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}
