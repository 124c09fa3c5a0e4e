// The process: start-up, usage, own path, PATH, exec without a shell, console lines, Ctrl-Break.
#include "platform/process.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/dos_internal.h"
#include "platform/dos_overlay.h"
#include "platform/pf_cp437.h"
#include "platform/pf_drivers.h"

dos_proc_state dos_proc;
dos_hooks dos_hook;

namespace {

// Keeps descriptors 0-2 taken, so that no file opened later lands on them and is then
// written by a stray console line.
void dos_reopen_std() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int n = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (n >= 0 && n != fd) {
            dup2(n, fd);
            close(n);
        }
    }
}

bool dos_is_program(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

// The names a program may have on the host: as given, and with ".EXE" added or taken off.
std::vector<std::string> dos_program_names(const std::string& name) {
    std::vector<std::string> names{name};
    std::string up = dos_upper(name);
    if (up.size() > 4 && up.compare(up.size() - 4, 4, ".EXE") == 0)
        names.push_back(name.substr(0, name.size() - 4));
    else if (up.find('.') == std::string::npos)
        names.push_back(name + ".EXE");
    return names;
}

std::string dos_program_in(const std::string& dir_host, const std::string& name) {
    for (const auto& n : dos_program_names(name)) {
        std::string found;
        if (dos_host_lookup(dir_host, n, found) && dos_is_program(dos_host_join(dir_host, found)))
            return dos_host_join(dir_host, found);
    }
    return {};
}

}  // namespace

void dos_platform_init(int argc, char** argv) {
    (void)argc;
    (void)argv;
    dos_reopen_std();
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) dos_proc.program_host.assign(buf, static_cast<size_t>(n));
    std::string problems = dos_drives_init();
    if (!problems.empty()) std::fputs(problems.c_str(), stderr);
    // Without a current drive every relative name would go astray: the program does not start.
    if (dos.drive == 0) std::exit(1);
    const size_t slash = dos_proc.program_host.rfind('/');
    if (slash != std::string::npos) {
        problems = dos_overlay_init(dos_proc.program_host.substr(0, slash ? slash : 1));
        if (!problems.empty()) std::fputs(problems.c_str(), stderr);
    }
    pf_register_drivers();
}

namespace {

// What every program reads from the environment, after its own usage.
constexpr char dos_usage_environment[] =
    "\nPaths are DOS paths: the host root is drive C:, so /home/anna is C:\\HOME\\ANNA.\n"
    "\nEnvironment:\n"
    "  PV_DRIVES=D=/mnt/data;E=/srv/cad  maps drive letters to host directories\n"
    "  PV_SCREEN=auto|terminal|memory    the screen (auto: the terminal when standard\n"
    "                                    input and output are one)\n"
    "  PV_SCREEN_DUMP=FILE               the last screen written to FILE at the end\n"
    "  PV_GRAPHICS_DUMP=FILE.png         the last graphics screen written as PNG\n"
    "  PV_KEYS=FILE|KEYS                 a key script, in place of the keyboard\n"
    "  PV_PRINTER=FILE                   the file or device the printer (PRN, LPTn) writes to\n"
    "  XDG_DATA_HOME                     where your own product folder pv-tools lies when\n"
    "                                    the install is read-only (~/.local/share unset)\n";

}  // namespace

int dos_usage(int argc, char** argv, const char* usage) {
    if (argc < 2 || !argv[1] ||
        (std::strcmp(argv[1], "-h") != 0 && std::strcmp(argv[1], "--help") != 0))
        return -1;
    const bool ok =
        std::fputs(usage, stdout) >= 0 && std::fputs(dos_usage_environment, stdout) >= 0;
    return std::fflush(stdout) == 0 && ok && !std::ferror(stdout) ? 0 : 1;
}

std::string dos_program_path() {
    std::string host = dos_proc.program_host;
    if (host.empty()) {
        char buf[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
        if (n <= 0) return {};
        host.assign(buf, static_cast<size_t>(n));
    }
    std::string path = dos_from_host(host);
    if (path.empty()) {
        // A program lying deeper than a DOS path reaches still finds itself (and the files
        // beside it): its directory gets a drive of its own.
        size_t slash = host.rfind('/');
        if (slash != std::string::npos && dos_map_free_drive(host.substr(0, slash ? slash : 1)))
            path = dos_from_host(host);
    }
    return path;
}

namespace {

// The absolute entries of the host PATH, in order; a relative entry means nothing here.
std::vector<std::string> dos_host_path_dirs() {
    std::vector<std::string> dirs;
    const char* path = std::getenv("PATH");
    if (!path) return dirs;
    std::string list = path;
    size_t i = 0;
    while (i <= list.size()) {
        size_t j = list.find(':', i);
        if (j == std::string::npos) j = list.size();
        std::string entry = list.substr(i, j - i);
        i = j + 1;
        if (!entry.empty() && entry[0] == '/') dirs.push_back(entry);
    }
    return dirs;
}

}  // namespace

std::string dos_path_list() {
    std::string out;
    for (const std::string& entry : dos_host_path_dirs()) {
        std::string d = dos_from_host(entry);
        if (d.empty()) continue;
        if (!out.empty()) out += ';';
        out += d;
    }
    return out;
}

const char* dos_getenv(const char* name) { return name ? std::getenv(name) : nullptr; }

std::string dos_find_program(const char* program) {
    if (!program || !*program) return {};
    std::string p = program;
    size_t cut = p.find_last_of("\\/:");
    if (cut != std::string::npos) {
        // A directory was named: look there only.
        std::string dir = p.substr(0, cut + 1), host;
        if (dir.size() == 2 && dir[1] == ':') dir += '.';
        if (dos_resolve(dir.c_str(), host, true) != 0) return {};
        return dos_program_in(host, p.substr(cut + 1));
    }
    std::string here;
    if (dos_resolve(".", here, true) == 0) {
        std::string found = dos_program_in(here, p);
        if (!found.empty()) return found;
    }
    for (const std::string& entry : dos_host_path_dirs()) {
        std::string found = dos_program_in(entry, p);
        if (!found.empty()) return found;
    }
    return {};
}

int dos_exec(const char* program, const std::vector<std::string>& argv) {
    std::string host = dos_find_program(program);
    if (host.empty()) return ENOENT;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    if (args.empty()) args.push_back(const_cast<char*>(program));
    args.push_back(nullptr);
    std::fflush(nullptr);
    if (dos_hook.before_exec) {
        dos_hook.before_exec();
        std::fflush(nullptr);  // what restoring the terminal wrote
    }
    execv(host.c_str(), args.data());
    return errno;
}

void dos_console_write(const char* text) {
    if (!text) return;
    if (dos_hook.console_line) {
        dos_hook.console_line(text);
        return;
    }
    dos_console_print(text);
    // The last lines are enough for a screen of 25 rows.
    constexpr size_t keep = 4096;
    dos_proc.console_before += text;
    if (dos_proc.console_before.size() > keep)
        dos_proc.console_before.erase(0, dos_proc.console_before.size() - keep);
}

void dos_console_print(const std::string& text) {
    std::fputs(pf_utf8_from_cp437(text).c_str(), stdout);
}

void dos_console_flush() { std::fflush(stdout); }

bool dos_get_break() { return dos_proc.break_check; }
void dos_set_break(bool on) { dos_proc.break_check = on; }
