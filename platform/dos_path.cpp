// DOS path resolution: DOS paths to host paths and back, ignoring case, within the DOS limits.
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include "platform/dos_internal.h"

namespace {

// The backslash is not in the list: dos_parse has already split at it, and dos_from_host, whose
// host names may hold one, tests for it separately.
bool dos_bad_char(unsigned char c) { return c < 0x20 || std::strchr("\"*?<>|:", c) != nullptr; }

// Lexical normalisation of an absolute host path into its components.
std::vector<std::string> dos_host_components(const std::string& path) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string c = path.substr(i, j - i);
        i = j + 1;
        if (c.empty() || c == ".") continue;
        // Purely textual, so "/a/./b/../c" gives a, c without asking what b is on the host; a ".."
        // at the root is dropped.
        if (c == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

// Only a to z change. Bytes above 127 stay as they are, so the length never changes.
std::string dos_upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

std::string dos_host_join(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool dos_host_writable(const std::string& host, const struct stat& st) {
    // The permission bits decide first, so that a file without write bits is read-only even
    // for a user (root) whom the host would let write it anyway.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    // dos_fopen reads the errno that access leaves here to tell a read-only file system (EROFS)
    // from a refused permission, so nothing that changes errno may follow this call.
    return access(host.c_str(), W_OK) == 0;
}

// Drives count from 1, so "c:x" gives 3. A path without a drive, also a null or empty one, gives
// the current drive; a colon after something other than a letter gives -1, which dos_parse has to
// refuse before it uses the number as an index.
int dos_path_drive(const char* dos_path) {
    if (dos_path && dos_path[0] && dos_path[1] == ':') {
        unsigned char c = static_cast<unsigned char>(dos_path[0]);
        if (c >= 'a' && c <= 'z') return c - 'a' + 1;
        if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
        return -1;
    }
    return dos.drive;
}

// Works on the text and the drive's current directory alone and never looks at the host. With WORK
// current on C:, "C:sub\..\a.txt" leaves the components WORK and a.txt; case is kept as given.
int16_t dos_parse(const char* dos_path, dos_parsed& out) {
    out = {};
    if (!dos_path || !*dos_path) return dos_err_path_not_found;
    const char* s = dos_path;
    out.drive = dos_path_drive(dos_path);
    if (s[0] && s[1] == ':') s += 2;
    if (!dos_drive_valid(out.drive)) return dos_err_invalid_drive;
    if (*s != '\\' && *s != '/') {
        // Relative: from the drive's current directory.
        const std::string& cwd = dos.cwd[out.drive];
        size_t i = 0;
        while (i < cwd.size()) {
            size_t j = cwd.find('\\', i);
            if (j == std::string::npos) j = cwd.size();
            if (j > i) out.comps.push_back(cwd.substr(i, j - i));
            i = j + 1;
        }
    }
    std::string comp;
    auto take = [&]() -> bool {
        // Empty components come from doubled or trailing separators and count for nothing, so
        // "A\\B\" is A, B.
        if (comp.empty() || comp == ".") return true;
        if (comp == "..") {
            if (!out.comps.empty()) out.comps.pop_back();  // stops at the drive root
            return true;
        }
        // DOS drops trailing dots: "OUT." names OUT.
        while (!comp.empty() && comp.back() == '.') comp.pop_back();
        // A name made of three or more dots has nothing left by now and is refused.
        if (comp.empty()) return false;
        for (unsigned char c : comp)
            if (dos_bad_char(c)) return false;
        out.comps.push_back(comp);
        return true;
    };
    for (; *s; ++s) {
        if (*s == '\\' || *s == '/') {
            if (!take()) return dos_err_path_not_found;
            comp.clear();
        } else {
            comp += *s;
        }
    }
    // The last component has no separator after it, so the loop has not taken it yet.
    if (!take()) return dos_err_path_not_found;
    // The DOS limits: refuse what does not fit rather than cut it and reach another file.
    size_t whole = 3, dir = 1;
    // whole starts with the three characters of "C:\" and dir with the leading backslash. For
    // C:\AB\CD.TXT whole becomes 3 + 2 + 7 = 12, while dir leaves out the last component and stays
    // at 1 + 2 = 3.
    for (size_t i = 0; i < out.comps.size(); ++i) {
        whole += out.comps[i].size() + (i ? 1 : 0);
        if (i + 1 < out.comps.size()) dir += out.comps[i].size() + (i ? 1 : 0);
    }
    if (whole > static_cast<size_t>(dos_max_path) || dir > static_cast<size_t>(dos_max_dir))
        return dos_err_path_not_found;
    return dos_ok;
}

// True lets the call go on. Each retry granted by the critical-error handler tests the drive's
// flag again, so the loop lasts until the flag is cleared or the handler gives up.
bool dos_drive_gate(int drive) {
    while (drive >= 1 && drive <= 26 && dos.failing[drive]) {
        if (!dos_critical(2, drive)) return false;
    }
    return true;
}

// Follows the first n components one by one, taking the spelling found on the host each time. stat
// follows symbolic links, so a link to a directory passes. host_out is written only on success.
int16_t dos_host_dir(const dos_parsed& p, size_t n, std::string& host_out) {
    std::string host = dos.host[p.drive];
    for (size_t i = 0; i < n && i < p.comps.size(); ++i) {
        std::string found;
        if (!dos_host_lookup(host, dos_host_spelling(p.comps[i]), found))
            return dos_err_path_not_found;
        host = dos_host_join(host, found);
        struct stat st;
        if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dos_err_path_not_found;
    }
    host_out = host;
    return dos_ok;
}

int16_t dos_resolve(const char* dos_path, std::string& host_out, bool must_exist) {
    dos_parsed p;
    if (int16_t e = dos_parse(dos_path, p)) return dos.last_error = e;
    if (!dos_drive_gate(p.drive)) return dos.last_error;
    // The drive root has no last component to look up, and the code below relies on there being
    // one.
    if (p.comps.empty()) {
        host_out = dos.host[p.drive];
        return dos_ok;
    }
    std::string dir;
    // Every folder above the last component must exist, even when the file itself is to be
    // created.
    if (int16_t e = dos_host_dir(p, p.comps.size() - 1, dir)) return dos.last_error = e;
    std::string found, spelled = dos_host_spelling(p.comps.back());
    int16_t overlaid = dos_ok;
    // In the program directory the overlay's answer is final and the lookups below are not
    // reached. dos_overlay_init clears the overlay before it calls this function, so it gets the
    // install's own path.
    if (dos_overlay_resolve(dir, spelled, must_exist, host_out, overlaid))
        return overlaid ? dos.last_error = overlaid : int16_t(dos_ok);
    if (dos_host_lookup(dir, spelled, found)) {
        host_out = dos_host_join(dir, found);
        return dos_ok;
    }
    if (must_exist) return dos.last_error = dos_err_file_not_found;
    // A new file named on the command line by its host name, through the alias it was given.
    if (dos_named_lookup(dir, dos_upper(p.comps.back()), found)) {
        host_out = dos_host_join(dir, found);
        return dos_ok;
    }
    // A new entry gets the name as the program spells it (its code-page letters in UTF-8).
    host_out = dos_host_join(dir, spelled);
    return dos_ok;
}

// Gives an empty text whenever the path has no DOS form: outside every drive root, a name that
// cannot be converted, or over the length limits.
std::string dos_from_host(const std::string& host_path) {
    if (host_path.empty()) return {};
    std::string abs = host_path;
    if (abs[0] != '/') {
        char buf[PATH_MAX];
        if (!getcwd(buf, sizeof buf)) return {};
        abs = dos_host_join(buf, abs);
    }
    // Drive roots are physical directories; an existing path is compared physically too.
    char buf[PATH_MAX];
    std::vector<std::string> comps;
    if (realpath(abs.c_str(), buf)) {
        comps = dos_host_components(buf);
    } else {
        // For a file not yet made, only its parent can be resolved physically; the last name is
        // then put back. If the parent is missing too, the textual components stand.
        comps = dos_host_components(abs);
        if (!comps.empty()) {
            std::string last = comps.back();
            comps.pop_back();
            std::string parent = "/";
            for (const auto& c : comps) parent = dos_host_join(parent, c);
            if (realpath(parent.c_str(), buf)) comps = dos_host_components(buf);
            comps.push_back(last);
        }
    }
    int best = 0;
    size_t best_len = 0;
    for (int d = 1; d <= 26; ++d) {
        if (dos.host[d].empty()) continue;
        std::vector<std::string> root = dos_host_components(dos.host[d]);
        if (root.size() > comps.size()) continue;
        if (!std::equal(root.begin(), root.end(), comps.begin())) continue;
        if (best == 0 || root.size() > best_len) {
            best = d;
            best_len = root.size();
        }
    }
    if (best == 0) return {};
    std::string out;
    out += static_cast<char>('A' + best - 1);
    out += ":\\";
    size_t dir_len = 1;
    for (size_t i = best_len; i < comps.size(); ++i) {
        std::string name;
        if (!dos_name_from_host(comps[i], name)) return {};
        for (unsigned char c : name)
            if (dos_bad_char(c) || c == '\\') return {};
        if (i > best_len) out += '\\';
        out += dos_upper(name);
        // Counted as in dos_parse, without the last component, so that a path given back here also
        // fits when it is parsed again.
        if (i + 1 < comps.size()) dir_len += name.size() + (i > best_len ? 1 : 0);
    }
    if (out.size() > static_cast<size_t>(dos_max_path) ||
        dir_len > static_cast<size_t>(dos_max_dir))
        return {};
    return out;
}

// Only dos_parse decides here, so the path need not exist and a failing drive raises no critical
// error. On an error out keeps its old content.
int16_t dos_full_path(const char* dos_path, std::string& out) {
    dos_parsed p;
    if (int16_t e = dos_parse(dos_path, p)) return dos.last_error = e;
    out.clear();
    out += static_cast<char>('A' + p.drive - 1);
    out += ":\\";
    for (size_t i = 0; i < p.comps.size(); ++i) {
        if (i) out += '\\';
        out += dos_upper(p.comps[i]);
    }
    return dos_ok;
}
