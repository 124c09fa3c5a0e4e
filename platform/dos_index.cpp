// Host spellings of DOS names (code page 437 <-> UTF-8) and the case-folded name index of the
// host directories, so that a name not in exact case is found without rereading its directory.
#include <dirent.h>
#include <algorithm>
#include "platform/dos_internal.h"
#include "platform/pf_cp437.h"

namespace {

// More directories than a run works in at once: past this the index starts afresh.
constexpr size_t dos_index_max_dirs = 256;

// ASCII case folding, as the DOS names are compared (bytes of 80h and above stay).
std::string dos_fold(const std::string& s) { return dos_upper(s); }

bool dos_same_time(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The directory's identity and change time as they are now; false when it cannot be read.
bool dos_dir_stamp(const std::string& dir, dos_dir_index& stamp) {
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    stamp.dev = st.st_dev;
    stamp.ino = st.st_ino;
    stamp.ctime = st.st_ctim;
    return true;
}

// True when the index still shows the directory: same directory, unchanged since it was taken.
// The change time is the kernel's: where it is kept in coarse ticks and not refined once it
// has been looked at, a change by another program within the tick of the program's own look
// stays unseen until the directory next changes.
bool dos_index_current(const dos_dir_index& x, const dos_dir_index& now) {
    return x.dev == now.dev && x.ino == now.ino && dos_same_time(x.ctime, now.ctime);
}

// Reads a directory into a fresh index; null when it cannot be read.
dos_dir_index* dos_index_build(const std::string& dir, const dos_dir_index& stamp) {
    DIR* d = opendir(dir.c_str());
    if (!d) {
        dos.index.erase(dir);
        return nullptr;
    }
    ++dos.dir_reads;
    if (dos.index.size() >= dos_index_max_dirs && !dos.index.count(dir)) dos.index.clear();
    dos_dir_index& x = dos.index[dir];
    x = stamp;
    x.names.clear();
    x.aliases.clear();
    x.aliases_known = false;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        x.names[dos_fold(n)].push_back(std::move(n));
    }
    closedir(d);
    return &x;
}

// "/a/b" -> "/a" and "b"; "/b" -> "/" and "b".
bool dos_host_parent(const std::string& path, std::string& dir, std::string& name) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return false;
    dir.assign(path, 0, slash ? slash : 1);
    name.assign(path, slash + 1, std::string::npos);
    return true;
}

}  // namespace

std::string dos_host_spelling(const std::string& dos_name) {
    std::string out;
    for (unsigned char c : dos_name) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
            pf_utf8_append(out, pf_cp437_to_unicode(c));
    }
    return out;
}

bool dos_name_from_host(const std::string& host_name, std::string& dos_name) {
    dos_name.clear();
    for (size_t i = 0; i < host_name.size();) {
        unsigned char c = static_cast<unsigned char>(host_name[i]);
        if (c < 0x80) {
            dos_name += static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t u = pf_utf8_next(host_name, i);
        uint8_t b = pf_unicode_to_cp437(u);
        // Only characters that come back as themselves: the name must lead to the same file.
        if (b < 0x80 || pf_cp437_to_unicode(b) != u) return false;
        dos_name += static_cast<char>(b);
    }
    return true;
}

bool dos_host_lookup(const std::string& dir_host, const std::string& name, std::string& found) {
    struct stat st;
    if (lstat(dos_host_join(dir_host, name).c_str(), &st) == 0) {
        found = name;
        return true;
    }
    dos_dir_index now;
    if (!dos_dir_stamp(dir_host, now)) return false;
    auto it = dos.index.find(dir_host);
    dos_dir_index* x = it != dos.index.end() && dos_index_current(it->second, now)
                           ? &it->second
                           : dos_index_build(dir_host, now);
    if (!x) return false;
    auto n = x->names.find(dos_fold(name));
    if (n != x->names.end() && !n->second.empty()) {
        found = *std::min_element(n->second.begin(), n->second.end());
        return true;
    }
    // A name that is no DOS name is reached through its alias.
    std::string dn;
    if (name.find('~') == std::string::npos || !dos_name_from_host(name, dn)) return false;
    dn = dos_upper(dn);
    if (dos_alias_lookup(dir_host, *x, dn, found)) return true;
    return dos_named_lookup(dir_host, dn, found) &&
           lstat(dos_host_join(dir_host, found).c_str(), &st) == 0;
}

void dos_index_check(const std::string& host_path) {
    std::string dir, name;
    if (!dos_host_parent(host_path, dir, name)) return;
    auto it = dos.index.find(dir);
    if (it == dos.index.end()) return;
    dos_dir_index now;
    if (!dos_dir_stamp(dir, now) || !dos_index_current(it->second, now)) dos.index.erase(it);
}

void dos_index_note(const std::string& host_path, bool added) {
    std::string dir, name;
    if (!dos_host_parent(host_path, dir, name)) return;
    auto it = dos.index.find(dir);
    if (it == dos.index.end()) return;
    dos_dir_index& x = it->second;
    dos_dir_index now;
    if (!dos_dir_stamp(dir, now) || x.dev != now.dev || x.ino != now.ino) {
        dos.index.erase(it);
        return;
    }
    std::vector<std::string>& v = x.names[dos_fold(name)];
    auto at = std::find(v.begin(), v.end(), name);
    if (added && at == v.end()) v.push_back(name);
    if (!added && at != v.end()) v.erase(at);
    x.aliases_known = false;
    // The index was current before this change (dos_index_check) and now holds it too.
    x.ctime = now.ctime;
}
