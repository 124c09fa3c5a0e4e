// Short aliases of host names that are no DOS names, and command-line names taken from the host.
#include <dirent.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <unordered_set>
#include "platform/dos_internal.h"
#include "platform/pf_cp437.h"

namespace {

// A host name as DOS would show it: upper case, when it is a valid 8.3 name; else empty.
std::string dos_short_form(const std::string& host_name) {
    std::string dn;
    if (!dos_name_from_host(host_name, dn) || !dos_valid_83(dn)) return {};
    return dos_upper(dn);
}

// The characters of a name part that DOS allows: letters upper-cased, code-page letters as
// their byte, blanks and dots dropped, anything else as '_'.
std::string dos_alias_chars(const std::string& part) {
    static constexpr const char* specials = "!#$%&'()-@^_`{}~";
    std::string out;
    for (size_t i = 0; i < part.size();) {
        unsigned char c = static_cast<unsigned char>(part[i]);
        if (c < 0x80) {
            ++i;
            if (c == ' ' || c == '.') continue;
            if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
            bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      (c != 0 && std::strchr(specials, c) != nullptr);
            out += ok ? static_cast<char>(c) : '_';
            continue;
        }
        const uint8_t b = pf_cp437_next(part, i);
        out += b != 0 ? static_cast<char>(b) : '_';
    }
    return out;
}

// A hash of the whole host name, so that the fallback forms are the name's own too.
uint16_t dos_alias_hash(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<uint16_t>(h ^ (h >> 16));
}

// The k-th alias form of a host name: "FLOORP~1.DXF" first, then two letters, four hex
// digits of the name's hash and ~1 to ~9, then plain numbers from ~2 on.
std::string dos_alias_form(const std::string& host_name, uint32_t k) {
    size_t lead = host_name.find_first_not_of('.');
    std::string rest = lead == std::string::npos ? std::string() : host_name.substr(lead);
    size_t dot = rest.rfind('.');
    std::string base = dos_alias_chars(rest.substr(0, dot));
    std::string ext =
        dot == std::string::npos ? std::string() : dos_alias_chars(rest.substr(dot + 1));
    if (ext.size() > 3) ext.resize(3);
    std::string stem;
    if (k == 0) {
        stem = base.substr(0, 6) + "~1";
    } else if (k <= 9) {
        static constexpr char hex[] = "0123456789ABCDEF";
        uint16_t h = dos_alias_hash(host_name);
        stem = base.substr(0, 2);
        for (int s = 12; s >= 0; s -= 4) stem += hex[(h >> s) & 15];
        stem += "~" + std::to_string(k);
    } else {
        std::string n = "~" + std::to_string(k - 8);
        stem = base.substr(0, n.size() < 8 ? 8 - n.size() : 0) + n;
    }
    return ext.empty() ? stem : stem + "." + ext;
}

std::string dos_named_key(const std::string& dir_host, const std::string& alias) {
    return dos_host_join(dir_host, alias);
}

// The host names of a directory as they are now; false when it cannot be read.
bool dos_read_names(const std::string& dir_host, std::vector<std::string>& names) {
    DIR* d = opendir(dir_host.c_str());
    if (!d) return false;
    ++dos.dir_reads;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(std::move(n));
    }
    closedir(d);
    return true;
}

// The alias of a new file: one that no name of the directory goes by now, so that the new
// name never takes the alias of a file that is there.
std::string dos_new_alias(const std::string& dir_host, const std::string& name) {
    std::vector<std::string> names;
    if (!dos_read_names(dir_host, names)) return {};
    std::unordered_map<std::string, std::string> map;
    dos_alias_assign(dir_host, names, map);
    std::unordered_set<std::string> taken;
    for (const auto& [host, dn] : map) taken.insert(dn);
    const std::string prefix = dos_host_join(dir_host, "");
    for (const auto& [key, host] : dos.named)
        if (key.compare(0, prefix.size(), prefix) == 0) taken.insert(key.substr(prefix.size()));
    for (uint32_t k = 0; k < 1000000; ++k) {
        std::string a = dos_alias_form(name, k);
        if (!dos_is_device(a.c_str()) && !taken.count(a)) return a;
    }
    return {};
}

}  // namespace

void dos_alias_assign(const std::string& dir_host, const std::vector<std::string>& names,
                      std::unordered_map<std::string, std::string>& host_to_dos) {
    host_to_dos.clear();
    std::unordered_set<std::string> taken;
    std::vector<const std::string*> longs;
    // Host names that differ only in case share one DOS spelling: the one that the path
    // resolution opens by it (the smallest in byte order, which is the upper-case spelling when
    // that is there) keeps it, and the others are shown under an alias like long names, so
    // that each stays reachable and none is opened in place of another.
    std::unordered_map<std::string, const std::string*> owner;
    for (const std::string& n : names) {
        std::string s = dos_short_form(n);
        if (s.empty()) {
            longs.push_back(&n);
            continue;
        }
        auto [it, fresh] = owner.emplace(s, &n);
        if (fresh) continue;
        if (n < *it->second) {
            longs.push_back(it->second);
            it->second = &n;
        } else {
            longs.push_back(&n);
        }
    }
    for (const auto& [s, n] : owner) {
        host_to_dos[*n] = s;
        taken.insert(s);
    }
    // A name given on the command line keeps the alias it was given while the run lasts.
    std::unordered_map<std::string, std::string> fixed;
    const std::string prefix = dos_host_join(dir_host, "");
    for (const auto& [key, host] : dos.named)
        if (key.compare(0, prefix.size(), prefix) == 0 && key.find('/', prefix.size()) == key.npos)
            fixed[host] = key.substr(prefix.size());
    std::sort(longs.begin(), longs.end(),
              [](const std::string* a, const std::string* b) { return *a < *b; });
    for (const std::string* n : longs) {
        auto f = fixed.find(*n);
        if (f != fixed.end() && taken.insert(f->second).second) host_to_dos[*n] = f->second;
    }
    for (const std::string* n : longs) {
        if (host_to_dos.count(*n)) continue;
        for (uint32_t k = 0; k < 1000000; ++k) {
            std::string a = dos_alias_form(*n, k);
            if (dos_is_device(a.c_str()) || !taken.insert(a).second) continue;
            host_to_dos[*n] = a;
            break;
        }
    }
}

bool dos_alias_lookup(const std::string& dir_host, dos_dir_index& x, const std::string& alias,
                      std::string& found) {
    if (!x.aliases_known) {
        std::vector<std::string> all;
        for (const auto& [folded, hosts] : x.names) all.insert(all.end(), hosts.begin(), hosts.end());
        std::unordered_map<std::string, std::string> map;
        dos_alias_assign(dir_host, all, map);
        x.aliases.clear();
        for (const auto& [host, dn] : map)
            if (dn != dos_short_form(host)) x.aliases[dn] = host;
        x.aliases_known = true;
    }
    auto it = x.aliases.find(alias);
    if (it == x.aliases.end()) return false;
    found = it->second;
    return true;
}

bool dos_named_lookup(const std::string& dir_host, const std::string& alias, std::string& found) {
    auto it = dos.named.find(dos_named_key(dir_host, alias));
    if (it == dos.named.end()) return false;
    found = it->second;
    return true;
}

std::string dos_short_name(const std::string& dir_host, const std::string& host_name) {
    std::string s = dos_short_form(host_name);
    std::string owner;
    if (!s.empty() && (!dos_host_lookup(dir_host, s, owner) || owner == host_name)) return s;
    std::vector<std::string> names;
    if (!dos_read_names(dir_host, names)) return {};
    if (std::find(names.begin(), names.end(), host_name) == names.end()) names.push_back(host_name);
    std::unordered_map<std::string, std::string> map;
    dos_alias_assign(dir_host, names, map);
    return map[host_name];
}

bool dos_arg_is_host(const char* arg) {
    if (!arg || !*arg) return false;
    std::string a = arg;
    if (a.find('/') != std::string::npos) return true;
    size_t cut = a.find_last_of("\\:");
    std::string last = cut == std::string::npos ? a : a.substr(cut + 1);
    if (last.empty() || last.find_first_of("*?") != std::string::npos) return false;
    // "NAME." is the DOS way of saying "no extension".
    if (last.back() == '.' && last.find('.') == last.size() - 1) last.pop_back();
    return dos_short_form(last).empty();
}

int16_t dos_arg_path(const char* arg, const char* def_ext, std::string& dos_out) {
    dos_out.clear();
    std::string a = arg ? arg : "";
    std::string dir_host, name, dos_dir;
    if (a.find('/') != std::string::npos) {
        size_t slash = a.rfind('/');
        std::string dir = a.substr(0, slash + 1);
        name = a.substr(slash + 1);
        if (dir[0] != '/') {
            char buf[PATH_MAX];
            if (!getcwd(buf, sizeof buf)) return dos.last_error = dos_err_path_not_found;
            dir = dos_host_join(buf, dir);
        }
        char buf[PATH_MAX];
        if (realpath(dir.c_str(), buf)) {
            dir_host = buf;
            dos_dir = dos_from_host(dir_host);
        } else {
            // Not spelt as on the host ("dxf/" for DXF): the DOS way, ignoring case.
            dos_dir = dos_from_host(dir);
            if (dos_dir.empty() || dos_resolve(dos_dir.c_str(), dir_host, true) != 0)
                return dos.last_error = dos_err_path_not_found;
        }
    } else {
        // A DOS directory (or none) before the last name.
        size_t cut = a.find_last_of("\\:");
        std::string dir = cut == std::string::npos ? std::string(".") : a.substr(0, cut + 1);
        if (dir.size() == 2 && dir[1] == ':') dir += ".";
        name = cut == std::string::npos ? a : a.substr(cut + 1);
        if (int16_t e = dos_resolve(dir.c_str(), dir_host, true)) return dos.last_error = e;
        if (int16_t e = dos_full_path(dir.c_str(), dos_dir)) return dos.last_error = e;
    }
    struct stat st;
    if (stat(dir_host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return dos.last_error = dos_err_path_not_found;
    // There, but deeper than a DOS path goes or through a name that the code page cannot spell.
    if (dos_dir.empty()) return dos.last_error = dos_err_name_too_long;
    if (dos_dir.back() != '\\') dos_dir += '\\';
    if (name.empty() || name == "." || name == "..") return dos.last_error = dos_err_path_not_found;
    if (name.find_first_of("*?") != std::string::npos) {
        // A pattern is matched against the DOS names of the directory.
        std::string dn;
        if (!dos_name_from_host(name, dn)) return dos.last_error = dos_err_path_not_found;
        dos_out = dos_dir + dos_upper(dn);
        return dos_ok;
    }
    if (def_ext && *def_ext && name.find('.', 1) == std::string::npos) {
        // No extension: the file of the default one, unless a file of just that name is there.
        std::string found;
        if (!dos_host_lookup(dir_host, name, found) ||
            stat(dos_host_join(dir_host, found).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            name += std::string(".") + def_ext;
    }
    std::string found;
    if (dos_host_lookup(dir_host, name, found)) {
        if (stat(dos_host_join(dir_host, found).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return dos.last_error = dos_err_access_denied;
        std::string s = dos_short_name(dir_host, found);
        if (s.empty()) return dos.last_error = dos_err_path_not_found;
        dos_out = dos_dir + s;
    } else {
        // A new file: the host name as typed, which the host must be able to hold.
        if (name.size() > NAME_MAX) return dos.last_error = dos_err_name_too_long;
        std::string s = dos_short_form(name);
        if (s.empty()) {
            s = dos_new_alias(dir_host, name);
            if (s.empty()) return dos.last_error = dos_err_path_not_found;
            dos.named[dos_named_key(dir_host, s)] = name;
        }
        dos_out = dos_dir + s;
    }
    if (dos_out.size() > static_cast<size_t>(dos_max_path)) {
        dos_out.clear();
        return dos.last_error = dos_err_name_too_long;
    }
    return dos_ok;
}

int16_t dos_arg_dir(const std::string& host_dir, std::string& dos_out) {
    dos_out = dos_from_host(host_dir);
    if (!dos_out.empty()) return dos_ok;
    struct stat st;
    const bool there = stat(host_dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return dos.last_error = there ? dos_err_name_too_long : dos_err_path_not_found;
}
