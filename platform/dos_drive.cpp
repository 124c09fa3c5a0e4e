// Drive table and per-drive current directories of the DOS file view.
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include "platform/dos_internal.h"

namespace {

// An absolute, physical host directory for a drive root; empty when it is no directory.
std::string dos_real_dir(const std::string& dir) {
    char buf[PATH_MAX];
    if (!realpath(dir.c_str(), buf)) return {};
    struct stat st;
    if (stat(buf, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return buf;
}

// Splits a DOS directory text "HOME\ANNA" into components.
std::vector<std::string> dos_split_dir(const std::string& dir) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < dir.size()) {
        size_t j = dir.find('\\', i);
        if (j == std::string::npos) j = dir.size();
        if (j > i) out.push_back(dir.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// Keeps the host working directory at the current drive's current directory, so that a
// program started from here begins where this one stands. A failure changes nothing.
void dos_sync_host_cwd() {
    dos_parsed p;
    p.drive = dos.drive;
    p.comps = dos_split_dir(dos.cwd[dos.drive]);
    std::string host;
    if (dos_host_dir(p, p.comps.size(), host) == 0) (void)chdir(host.c_str());
}

}  // namespace

bool dos_drive_valid(int drive) { return drive >= 1 && drive <= 26 && !dos.host[drive].empty(); }

bool dos_map_drive(int drive, const std::string& host_dir) {
    if (drive < 1 || drive > 26) return false;
    if (host_dir.empty()) {
        dos.host[drive].clear();
        dos.cwd[drive].clear();
        return true;
    }
    std::string real = dos_real_dir(host_dir);
    if (real.empty()) return false;
    dos.host[drive] = real;
    dos.cwd[drive].clear();
    return true;
}

int dos_map_free_drive(const std::string& host_dir) {
    for (int drive = 4; drive <= 26; ++drive)
        if (dos.host[drive].empty()) return dos_map_drive(drive, host_dir) ? drive : 0;
    return 0;
}

std::string dos_drives_init() {
    std::string problems;
    if (const char* env = std::getenv("PV_DRIVES")) {
        std::string list = env;
        size_t i = 0;
        while (i <= list.size()) {
            size_t j = list.find(';', i);
            if (j == std::string::npos) j = list.size();
            std::string item = list.substr(i, j - i);
            i = j + 1;
            if (item.empty()) continue;
            int letter = static_cast<unsigned char>(item[0]);
            int drive = (letter >= 'a' && letter <= 'z')   ? letter - 'a' + 1
                        : (letter >= 'A' && letter <= 'Z') ? letter - 'A' + 1
                                                           : 0;
            bool ok = drive != 0 && item.size() > 2 && item[1] == '=' && item[2] == '/' &&
                      dos_map_drive(drive, item.substr(2));
            if (!ok)
                problems += "PV_DRIVES: entry \"" + item +
                            "\" is not a letter and an existing absolute directory\n";
        }
    }
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf)) {
        std::string here = dos_from_host(buf);
        // The current directory must fit DOS's directory buffer, as a change of directory
        // makes sure.
        if (here.size() >= 3 && here.size() - 3 + 1 <= static_cast<size_t>(dos_max_dir)) {
            int drive = here[0] - 'A' + 1;
            dos.drive = drive;
            dos.cwd[drive] = here.substr(3);
        } else {
            // A start directory that no drive can show gets a drive of its own: relative names
            // must never resolve against some other directory (C:\ would be the host root).
            if (int drive = dos_map_free_drive(buf)) {
                dos.drive = drive;
                problems += std::string("the working directory ") + buf +
                            " is too deep for a DOS path or no DOS name: it is drive " +
                            static_cast<char>('A' + drive - 1) + ":\n";
            } else {
                dos.drive = 0;
                problems += std::string("the working directory ") + buf +
                            " lies on no drive, and no drive letter is free for it\n";
            }
        }
    }
    return problems;
}

int dos_get_drive() { return dos.drive; }

int16_t dos_set_drive(int drive) {
    if (!dos_drive_valid(drive)) return dos.last_error = dos_err_invalid_drive;
    dos.drive = drive;
    dos_sync_host_cwd();
    return dos_ok;
}

int16_t dos_getcwd(int drive, std::string& out) {
    if (drive == 0) drive = dos.drive;
    // The current directory is kept here, as DOS kept it: reading it touches no disk.
    if (!dos_drive_valid(drive)) return dos.last_error = dos_err_invalid_drive;
    out = dos.cwd[drive];
    return dos_ok;
}

int16_t dos_chdir(const char* dos_path) {
    dos_parsed p;
    if (int16_t e = dos_parse(dos_path, p)) return dos.last_error = e;
    std::string dir;
    for (const auto& c : p.comps) dir += (dir.empty() ? "" : "\\") + c;
    // The directory itself must fit DOS's directory buffer, not only the path.
    if (dir.size() + 1 > static_cast<size_t>(dos_max_dir))
        return dos.last_error = dos_err_path_not_found;
    if (!dos_drive_gate(p.drive)) return dos.last_error;
    std::string host;
    if (int16_t e = dos_host_dir(p, p.comps.size(), host)) return dos.last_error = e;
    dos.cwd[p.drive] = dos_upper(dir);
    if (p.drive == dos.drive) dos_sync_host_cwd();
    return dos_ok;
}
