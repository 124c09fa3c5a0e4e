// Directory texts: canonical form, the program directory, changing and testing directories.
#include "files/path.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "platform/dos_file.h"
#include "platform/process.h"

path_state path_lib;

namespace {

// Current directory of a drive (0 = current) as "\A\B\" (the root "\"); false when unreadable.
bool path_drive_dir(int drive, std::string& out) {
    std::string cwd;
    if (dos_getcwd(drive, cwd) != 0) return false;
    if (cwd.empty() || cwd[0] != '\\') cwd.insert(cwd.begin(), '\\');
    if (cwd.back() != '\\') cwd += '\\';
    out = cwd;
    return true;
}

std::string path_current_drive_text() {
    return std::string(1, char('A' + dos_get_drive() - 1)) + ":";
}

}  // namespace

int16_t path_canonical(std::string& path) {
    if (path.empty()) return 1;
    std::string abs;
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') {
        abs = path;
    } else if (path.size() >= 2 && path[1] == ':') {
        std::string cwd;
        const int drive = std::toupper((unsigned char)path[0]) - 64;
        if (drive < 1 || drive > 26 || !path_drive_dir(drive, cwd)) return 1;
        abs = path.substr(0, 2) + cwd + path.substr(2);
    } else {
        std::string cwd;
        if (!path_drive_dir(0, cwd)) return 1;
        abs = path_current_drive_text();
        abs += path[0] == '\\' ? path : cwd + path;
    }
    // Components after "X:\"; "." is dropped, ".." takes the kept component before it and
    // stops at the root. Empty components (a trailing or doubled backslash) are not kept.
    std::vector<std::string> kept;
    size_t start = 3;
    while (start <= abs.size()) {
        size_t end = abs.find('\\', start);
        if (end == std::string::npos) end = abs.size();
        std::string comp = abs.substr(start, end - start);
        if (comp == "..") {
            if (!kept.empty()) kept.pop_back();
        } else if (!comp.empty() && comp != ".") {
            kept.push_back(comp);
        }
        start = end + 1;
    }
    std::string out = abs.substr(0, 3);
    for (const auto& c : kept) out += c + "\\";
    // The old work area held 82 bytes; a longer text is refused rather than cut.
    if (out.size() > path_canonical_max) return 1;
    path = out;
    return 0;
}

int16_t path_cut_entry(char* list) {
    char* semi = std::strchr(list, ';');
    if (!semi) return 0;
    *semi = '\0';
    return 1;
}

int16_t path_find_dir(std::string& dir, const char* file, const char* given) {
    if (given && given[0] && given[1] == ':') {
        std::string drive, d, name, ext;
        path_split(given, drive, d, name, ext);
        dir = drive + d;
        return 0;
    }
    if (dos_access(file, 0) == 0) {
        dir = path_lib.start_dir;
        if (dir.empty() || dir.back() != '\\') dir += '\\';
        return 0;
    }
    const std::string list = dos_path_list();
    if (list.size() > path_list_max) return 1;
    std::vector<char> copy(list.begin(), list.end());
    copy.push_back('\0');
    char* entry = copy.data();
    for (;;) {
        const int16_t more = path_cut_entry(entry);
        std::string e = entry;
        if (!e.empty()) {
            std::string canon = e;
            if (path_canonical(canon) != 0) canon = e;
            // An entry that does not fit the work area is skipped, never cut.
            const std::string probe = canon + file;
            if (canon.size() <= path_canonical_max && probe.size() <= path_canonical_max &&
                dos_access(probe.c_str(), 0) == 0) {
                dir = canon;
                return 0;
            }
        }
        if (!more) break;
        entry += std::strlen(entry) + 1;
    }
    dir.clear();
    return 0;
}

int16_t path_chdir(const char* dir) {
    std::string copy = dir ? dir : "";
    if (copy.size() > path_chdir_max) return 1;
    // The root of a drive keeps its backslash; any other directory text loses it.
    if (copy.size() != 3 && !copy.empty() && copy.back() == '\\') copy.pop_back();
    if (copy.empty() || dos_chdir(copy.c_str()) != 0) return 1;
    if (copy.size() >= 2 && copy[1] == ':') {
        const int drive = std::toupper((unsigned char)copy[0]) - 'A' + 1;
        if (dos_set_drive(drive) != 0) return 1;
    }
    return 0;
}

int16_t path_check_dir(std::string& dir) {
    // The saved directory is the current drive's own text (at most 64 characters, without
    // the backslashes that the drive text puts around it).
    std::string cwd;
    if (dos_getcwd(0, cwd) != 0 || cwd.size() > path_saved_dir_max) return 1;
    const std::string saved =
        path_current_drive_text() + (cwd.empty() || cwd[0] != '\\' ? "\\" : "") + cwd;
    if (path_canonical(dir) != 0) return 1;
    if (path_chdir(dir.c_str()) != 0) return 1;
    path_chdir(saved.c_str());
    return 0;
}
