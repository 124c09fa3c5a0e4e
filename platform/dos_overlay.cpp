// The user's own product directory laid over a read-only install (see dos_overlay.h).
#include "platform/dos_overlay.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include "platform/dos_internal.h"

dos_overlay_state dos_overlay;

namespace {

// Writable as the rest of the DOS view judges it: a directory without any write bit is
// read-only even for a user (root) whom the host would let write it.
bool dos_overlay_writable(const std::string& dir) {
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && dos_host_writable(dir, st) &&
           access(dir.c_str(), X_OK) == 0;
}

// mkdir -p: every missing folder on the way is made for the user alone. 0 or the errno.
int dos_overlay_make(const std::string& dir) {
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/') continue;
        const std::string part = dir.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (access(dir.c_str(), W_OK | X_OK) != 0) return errno;
    return 0;
}

}  // namespace

std::string dos_overlay_user_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return dos_host_join(xdg, "pv-tools");
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return dos_host_join(dos_host_join(home, ".local/share"), "pv-tools");
    return {};
}

std::string dos_overlay_init(const std::string& program_dir_host) {
    dos_overlay = {};
    if (program_dir_host.empty() || dos_overlay_writable(program_dir_host)) return {};
    const std::string user = dos_overlay_user_dir();
    if (user.empty())
        return "the program directory " + program_dir_host +
               " is read-only and neither XDG_DATA_HOME nor HOME names a folder of yours:"
               " settings and protocols cannot be saved\n";
    if (int e = dos_overlay_make(user))
        return "the folder " + user + " for your settings and protocols cannot be made (" +
               std::strerror(e) + "): they cannot be saved\n";
    // The program directory as the DOS view builds its host path, so that the hook knows it
    // by one comparison; the physical path as well, for a view that reaches it another way.
    const std::string dos_dir = dos_from_host(program_dir_host);
    std::string install;
    if (dos_dir.empty() || dos_resolve(dos_dir.c_str(), install, true) != 0)
        install = program_dir_host;
    char buf[PATH_MAX];
    dos_overlay.install = install;
    dos_overlay.install_real = realpath(program_dir_host.c_str(), buf) ? buf : program_dir_host;
    dos_overlay.user = user;
    return {};
}

bool dos_overlay_resolve(const std::string& dir, const std::string& name, bool must_exist,
                         std::string& host_out, int16_t& result) {
    if (dos_overlay.user.empty() || (dir != dos_overlay.install && dir != dos_overlay.install_real))
        return false;
    result = dos_ok;
    std::string found;
    if (dos_host_lookup(dos_overlay.user, name, found)) {
        host_out = dos_host_join(dos_overlay.user, found);
    } else if (!must_exist) {
        // Whatever is written in the program directory is the user's own.
        host_out = dos_host_join(dos_overlay.user, name);
    } else if (dos_host_lookup(dir, name, found)) {
        host_out = dos_host_join(dir, found);
    } else {
        result = dos_err_file_not_found;
    }
    return true;
}
