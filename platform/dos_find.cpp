// Directory search (find first / find next), DOS pattern matching, DOS date and time words.
#include <dirent.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include "platform/dos_internal.h"

namespace {

// A listing entry before sorting: its DOS name and the host name it came from.
struct dos_found {
    std::string dos_name;
    std::string host_name;
    dos_find_entry entry;
};

void dos_fill_entry(dos_find_entry& e, const std::string& name, const std::string& host,
                    const struct stat& st) {
    std::snprintf(e.name, sizeof e.name, "%s", name.c_str());
    if (S_ISDIR(st.st_mode))
        e.attrib = dos_attr_directory;
    else
        e.attrib = dos_host_writable(host, st) ? dos_attr_archive : dos_attr_readonly;
    e.time = dos_time_word(st.st_mtime);
    e.date = dos_date_word(st.st_mtime);
    e.size = S_ISDIR(st.st_mode)      ? 0
             : st.st_size > INT32_MAX ? INT32_MAX
                                      : static_cast<int32_t>(st.st_size);
}

bool dos_template_match(const std::string& pattern, const std::string& name) {
    for (size_t i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

}  // namespace

bool dos_valid_83(const std::string& name) {
    static constexpr const char* specials = "!#$%&'()-@^_`{}~";
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    for (const std::string* part : {&base, &ext})
        for (unsigned char c : *part) {
            // Code-page bytes of 80h and above are letters of DOS names too.
            bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c >= 0x80 || (c != 0 && std::strchr(specials, c) != nullptr);
            if (!ok) return false;
        }
    return true;
}

std::string dos_template(const char* name) {
    std::string t(11, ' ');
    std::string s = dos_upper(name ? name : "");
    if (s == "." || s == "..") {
        t.replace(0, s.size(), s);
        return t;
    }
    size_t dot = s.find('.');
    std::string base = s.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    auto fill = [&](const std::string& part, size_t at, size_t width) {
        for (size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {  // the rest of the field matches anything
                for (size_t k = i; k < width; ++k) t[at + k] = '?';
                return;
            }
            t[at + i] = part[i];
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return t;
}

bool dos_match(const char* pattern, const char* name) {
    return dos_template_match(dos_template(pattern), dos_template(name));
}

uint16_t dos_date_word(int64_t unix_time) {
    time_t t = static_cast<time_t>(unix_time);
    struct tm tm {};
    if (!localtime_r(&t, &tm) || tm.tm_year < 80) return (0 << 9) | (1 << 5) | 1;  // 1.1.1980
    if (tm.tm_year > 207) return (127 << 9) | (12 << 5) | 31;
    return static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
}

uint16_t dos_time_word(int64_t unix_time) {
    time_t t = static_cast<time_t>(unix_time);
    struct tm tm {};
    if (!localtime_r(&t, &tm) || tm.tm_year < 80) return 0;
    if (tm.tm_year > 207) return (23 << 11) | (59 << 5) | 29;
    int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    return static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (sec / 2));
}

int16_t dos_find_first(const char* dos_pattern, uint8_t attrib, dos_find& f) {
    f = {};
    std::string text = dos_pattern ? dos_pattern : "";
    size_t cut = text.find_last_of("\\/");
    if (cut == std::string::npos && text.size() >= 2 && text[1] == ':') cut = 1;
    std::string dir = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? text : text.substr(cut + 1);
    if (pattern.empty()) return dos.last_error = dos_err_no_more_files;
    std::string pat = dos_template(pattern.c_str());
    // The directory: "" and "C:" mean the current directory of the drive.
    std::string dir_path = dir.empty() ? "." : (dir.size() == 2 && dir[1] == ':') ? dir + "." : dir;
    dos_parsed p;
    if (int16_t e = dos_parse(dir_path.c_str(), p)) return dos.last_error = e;
    if (!dos_drive_gate(p.drive)) return dos.last_error;
    std::string host;
    if (int16_t e = dos_host_dir(p, p.comps.size(), host)) return dos.last_error = e;
    DIR* d = opendir(host.c_str());
    if (!d) return dos.last_error = dos_err_path_not_found;
    ++dos.dir_reads;
    bool want_dirs = (attrib & dos_attr_directory) != 0;
    std::vector<dos_found> found;
    auto consider = [&](const std::string& host_name, const std::string& dos_name,
                        const std::string& full) {
        struct stat st;
        if (stat(full.c_str(), &st) != 0) return;
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return;
        if (S_ISDIR(st.st_mode) && !want_dirs) return;
        if (!dos_template_match(pat, dos_template(dos_name.c_str()))) return;
        dos_found x{dos_name, host_name, {}};
        dos_fill_entry(x.entry, dos_name, full, st);
        found.push_back(std::move(x));
    };
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(std::move(n));
    }
    closedir(d);
    // Names listed under their DOS spelling (UTF-8 letters as their code-page bytes), or
    // under their alias when they are no DOS names.
    std::unordered_map<std::string, std::string> dos_names;
    dos_alias_assign(host, names, dos_names);
    for (const std::string& n : names) {
        auto it = dos_names.find(n);
        if (it == dos_names.end()) continue;
        // A host file named like a device could never be opened as itself: whatever the
        // program wrote to it would go to the device.
        if (dos_is_device(it->second.c_str())) continue;
        consider(n, it->second, dos_host_join(host, n));
    }
    if (!p.comps.empty()) {
        // A subdirectory lists itself and its parent, as DOS did; the root has neither.
        consider(".", ".", host);
        consider("..", "..", dos_host_join(host, ".."));
    }
    // Sorted by DOS name; of several host names with one DOS name the one the path resolution
    // would open stands: the exact spelling, else the smallest in byte order.
    std::sort(found.begin(), found.end(), [](const dos_found& a, const dos_found& b) {
        if (a.dos_name != b.dos_name) return a.dos_name < b.dos_name;
        bool ax = a.host_name == dos_host_spelling(a.dos_name),
             bx = b.host_name == dos_host_spelling(b.dos_name);
        if (ax != bx) return ax;
        return a.host_name < b.host_name;
    });
    for (size_t i = 0; i < found.size(); ++i)
        if (i == 0 || found[i].dos_name != found[i - 1].dos_name)
            f.entries.push_back(found[i].entry);
    return dos_find_next(f);
}

int16_t dos_find_next(dos_find& f) {
    if (f.next >= f.entries.size()) return dos.last_error = dos_err_no_more_files;
    static_cast<dos_find_entry&>(f) = f.entries[f.next++];
    return dos_ok;
}
