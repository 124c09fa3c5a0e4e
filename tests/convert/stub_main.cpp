// Stand-in for the main CAD program in the restart tests: writes its working directory and
// arguments, one a line, to the file named by PV_STUB_LOG, and ends with status 0.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* log = std::getenv("PV_STUB_LOG");
    if (!log) return 2;
    FILE* f = std::fopen(log, "w");
    if (!f) return 2;
    char cwd[PATH_MAX];
    std::fprintf(f, "%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
    for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return 0;
}
