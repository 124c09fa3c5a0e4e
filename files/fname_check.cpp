// The file-name check: completes a typed name into a path, accepts bare device names, opens
// the selector for wildcards, empty names and directories that cannot be entered, and tests
// the file against the access mode.
#include "files/fname.h"

#include <cctype>
#include <cstring>

#include "files/fsel.h"
#include "files/path.h"
#include "drivers/ui.h"
#include "platform/dos_file.h"
#include "forms/box.h"

fname_state fname;

namespace {

std::string fname_upper(const char* s) {
    std::string u = s;
    for (char& c : u) c = char(std::toupper((unsigned char)c));
    return u;
}

bool fname_has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Whether the directory text can be entered. The current directory of the current drive is
// the same afterwards, and so is that of the directory's own drive when it is another: a
// relative directory typed for another drive ("U:SUB\") is resolved again by the later open,
// which must find that drive where the user left it.
bool fname_dir_enterable(const std::string& dir_text) {
    std::string here = ".";
    const bool have_here = path_canonical(here) == 0;
    std::string there;
    if (dir_text.size() >= 2 && dir_text[1] == ':' &&
        std::toupper((unsigned char)dir_text[0]) - 64 != dos_get_drive()) {
        there = dir_text.substr(0, 2) + ".";
        if (path_canonical(there) != 0) there.clear();
    }
    std::string target = dir_text;
    const bool ok = path_canonical(target) == 0 && path_chdir(target.c_str()) == 0;
    // The other drive first: changing into it also selects it, and the change back into the
    // remembered directory selects the current drive again.
    if (!there.empty()) path_chdir(there.c_str());
    if (have_here) path_chdir(here.c_str());
    return ok;
}

// Existence test; `failed` tells whether the user answered a critical error by failing the call.
bool fname_exists(const std::string& path, bool& failed) {
    ui_screen.crit_answer = 0;
    const bool exists = dos_access(path.c_str(), 0) == 0;
    failed = ui_screen.crit_answer != 0;
    return exists;
}

}  // namespace

bool fname_ext_rule(const char* ext, std::string& upper) {
    upper = fname_upper(ext ? ext : "");
    return upper == (ext ? ext : "");
}

void fname_default_dir(const char* ext, std::string& dir) {
    dir = path_lib.start_dir;
    for (const fname_dir_row& row : fname.dir_table) {
        if (std::strcmp(row.ext, ext) != 0) continue;
        if (row.dir != nullptr && !row.dir->empty()) dir = *row.dir;
        return;
    }
}

int16_t fname_is_device(const std::string& drive, const std::string& dir, const std::string& name,
                        const std::string& ext, char mode) {
    if (!drive.empty() || !dir.empty() || !ext.empty() || name.empty()) return 0;
    if (mode == '\0' || std::strchr("erwo", mode) == nullptr) return 0;
    // Decided by the name: a probe that opened the name for writing would create or truncate
    // a file of that name when it is no device.
    return dos_is_device(name.c_str()) ? 1 : 0;
}

int16_t fname_check(const char* title, char mode, std::string& name, const char* ext) {
    const bool may_be_empty = std::isupper((unsigned char)mode) != 0;
    mode = char(std::tolower((unsigned char)mode));
    if (may_be_empty && name.empty()) return fname_ok;
    std::string ext_upper;
    const bool forced = fname_ext_rule(ext, ext_upper);

    std::string text = name;
    const size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    std::string drive, dir, base, extension;
    path_split(text.c_str(), drive, dir, base, extension);

    if (fname_is_device(drive, dir, base, extension, mode)) {
        name = base;
        return fname_ok;
    }
    if (!ext_upper.empty() && (forced || extension.empty())) extension = ext_upper;

    const bool dir_typed = !drive.empty() || !dir.empty();
    if (!dir_typed) {
        std::string table_dir;
        if (fname.cwd_first)
            table_dir = path_lib.start_dir;
        else
            fname_default_dir(extension.c_str(), table_dir);
        text = table_dir + base + "." + extension;
        path_split(text.c_str(), drive, dir, base, extension);
    }

    const bool dir_ok = fname.dir_test == 0 || fname_dir_enterable(drive + dir);
    if (!dir_ok || base.empty() || fname_has_wildcard(base) || fname_has_wildcard(extension)) {
        const std::string pattern_ext = extension.empty() ? "*" : extension;
        const std::string pattern = (base.empty() ? "*" : base) + "." + pattern_ext;
        std::string sel_dir = drive + dir;
        std::string sel_name;
        const fname_selector_fn selector = fname.selector != nullptr ? fname.selector : fsel_run;
        if (selector(title, pattern.c_str(), sel_dir, sel_name, ext, mode, 0, 0) != 0)
            return fname_cancelled;
        name = sel_dir + sel_name;
        return fname_ok;
    }

    std::string path = drive + dir + base + "." + extension;
    bool failed = false;
    bool exists = fname_exists(path, failed);
    if (failed) return fname_retry;

    switch (mode) {
    case 'e':
    case 'r':
        if (!exists && fname.cwd_first && !dir_typed) {
            std::string table_dir;
            fname_default_dir(extension.c_str(), table_dir);
            path = table_dir + base + "." + extension;
            exists = fname_exists(path, failed);
            if (failed) return fname_retry;
        }
        if (mode == 'r' && !exists) {
            err_report(2, path.c_str());
            return fname_retry;
        }
        name = path;
        return fname_ok;
    case 'o': name = path; return fname_ok;
    case 'w':
        if (!exists && fname.dir_test == 0 && !fname_dir_enterable(drive + dir)) {
            err_report(17, path.c_str());
            return fname_retry;
        }
        if (exists && fname_ask_overwrite(path.c_str()) == 0) return fname_refused;
        name = path;
        return fname_ok;
    default: err_report(43, ""); return fname_ok;
    }
}
