// The command line, the source check and the run's target checks.
#include "convert/cvm_args.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "convert/cvm.h"
#include "convert/rep.h"
#include "data/fmt_checked.h"
#include "drivers/drv.h"
#include "files/fsel.h"
#include "files/path.h"
#include "forms/box.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "platform/pf_cp437.h"

cvm_cmd_state cvm_cmd;

namespace {

constexpr uint16_t cvm_error_messages = 21;  // name-table entry of the error-message file

bool cvm_has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

void cvm_fill_entry(dir_entry& e, const std::string& name, const std::string& ext) {
    e = dir_entry{};
    std::snprintf(e.name, sizeof e.name, "%.8s", name.c_str());
    std::snprintf(e.ext, sizeof e.ext, "%.3s", ext.c_str());
}

std::string cvm_error_text(uint16_t number) {
    std::string t;
    msg_read(msg_name(cvm_error_messages).c_str(), number, t);
    return t;
}

// The third argument after -R goes on without its extension: the '.' of its last component
// only, never one inside a directory name.
void cvm_cut_extension(std::string& arg) {
    size_t dot = arg.rfind('.');
    size_t sep = arg.find_last_of("\\/:");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) arg.resize(dot);
}

// A host name given on the command line, as the DOS path the routines work with (an
// existing file by its DOS name or alias, a new one through the alias of the name as typed);
// empty after the report, with the name as typed, when it can be neither found nor created.
// A DOS name typed in the shell (GüT.DXF, -SÄRGER) comes in UTF-8: the program works with
// its code-page letters, as the DOS view lists them.
void cvm_typed_dos_name(std::string& arg) { pf_cp437_from_utf8(arg, arg); }

std::string cvm_host_arg(const char* arg, const char* def_ext) {
    std::string d;
    if (int16_t e = dos_arg_path(arg, def_ext, d)) {
        rep_error(rep_text_mode, e, pf_cp437_shown(arg).c_str());
        d.clear();
    }
    return d;
}

}  // namespace

std::string cvm_left_out_text() {
    return fmt_checked(cvm_message(cvm_msg_left_out).c_str(), "i", int(cvm.file_list.left_out));
}

void cvm_log_left_out() {
    if (cvm.file_list.left_out <= 0) return;
    cvm.run_state = cvm_run_reported;
    const std::string first = fmt_checked(cvm_error_text(46).c_str(), "i", int(cvm_list_max));
    const std::string second = cvm_left_out_text();
    // Standard error has the line already: the source check reported the cut list there.
    rep_log(first.c_str(), second.c_str());
}

void cvm_scan_batch_switch(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        char* a = argv[i];
        if (!a) continue;
        // A host name keeps its case: a new file gets the name as typed, and the host's
        // names are matched as they are spelt there. So does the host path of -S.
        char* p = a;
        if (a[0] == '-' && (a[1] == 'S' || a[1] == 's') && std::strchr(a, '/')) {
            a[1] = 'S';
            p = a + std::strlen(a);
        } else if (a[0] != '-' && dos_arg_is_host(a)) {
            p = a + std::strlen(a);
        }
        for (; *p; ++p) *p = char(std::toupper(static_cast<unsigned char>(*p)));
        if (a[0] == '-' && a[1] == 'B') {
            cvm.batch = 1;
            cvm.logging = 1;
            cvm_set_protocol_switch(1);
        }
    }
}

int16_t cvm_split_arg(const char* arg, const char* def_ext, std::string& dir_field,
                      std::string& name_field, std::string& name_out, std::string& ext_out) {
    std::string drive, dir, name, ext;
    path_split(arg ? arg : "", drive, dir, name, ext);
    if (!drive.empty() || !dir.empty()) {
        std::string d = drive + dir;
        path_canonical(d);
        // A directory that does not fit its field is refused, never cut into another one.
        if (d.size() > cvm_dir_field_max) return 10;
        dir_field = d;
    }
    const size_t len = arg ? std::strlen(arg) : 0;
    if (ext.empty() && !(len > 0 && arg[len - 1] == '.')) ext = def_ext ? def_ext : "";
    name_field = name + "." + ext;
    name_out = name;
    ext_out = ext;
    return 0;
}

int16_t cvm_check_source(int16_t level, std::string& name_out, bool fill_target) {
    cvm_list& list = cvm.file_list;
    list.left_out = 0;
    const std::string path = cvm.source_dir + cvm.source_name;
    const std::string& src = cvm.source_name;
    if (cvm_has_wildcard(src)) {
        if (dir_read(path.c_str(), 0, &list.entry[1], cvm_list_max, list.count) == 1) {
            // More matches than the list takes: say so, and how many, rather than convert a
            // cut list silently. The search goes on from the match that did not fit.
            dos_find& buffer = *dir.find_buffer;
            dir_entry probe;
            int16_t scratch = 0;
            list.left_out = 1;
            while (dir_next(buffer, 0, probe, scratch) == 0) {
                scratch = 0;
                if (list.left_out < INT32_MAX) ++list.left_out;
            }
            const std::string first =
                fmt_checked(cvm_error_text(46).c_str(), "i", int(cvm_list_max));
            rep_report(level, first.c_str(), cvm_left_out_text().c_str());
        }
    } else if (!src.empty() && src[0] == '$') {
        cvm.source_name = "$" + cvm_message(31).substr(0, 10);
        const std::string pattern = std::string("*.") + cvm_cmd.source_ext;
        list.count = 0;
        const cvm_pick_fn pick = cvm_cmd.pick ? cvm_cmd.pick : fpick_run;
        const int16_t r =
            pick("PVMSKDXF", 1, cvm_message(cvm_cmd.pick_title_message).c_str(), pattern.c_str(),
                 cvm.source_dir, &list.entry[1], list.count, "", 0, 0);
        if (r != 0) {
            cvm.source_name.clear();
            list.count = 0;
            if (r != 7) err_report(r, "");
            return r;
        }
        if (list.count == 1) {
            cvm.source_name = std::string(list.entry[1].name) + "." + list.entry[1].ext;
            name_out = list.entry[1].name;
        }
        gd_delay(400);
    } else {
        list.count = dos_access(path.c_str(), 0) == 0 ? 1 : 0;
        std::string drive, dir, name, ext;
        path_split(src.c_str(), drive, dir, name, ext);
        cvm_fill_entry(list.entry[1], name, ext);
    }
    if (list.count == 0) {
        cvm.source_name.clear();
        rep_report(level, path.c_str(), cvm_message(cvm_cmd.no_file_message).c_str());
        return 17;
    }
    if (cvm.target_name.empty() && fill_target) {
        const std::string name =
            !cvm.source_name.empty() && cvm.source_name[0] == '$' ? "*" : name_out;
        cvm.target_name = name + "." + cvm_cmd.target_ext;
    }
    return 0;
}

int16_t cvm_parse_args(int argc, char** argv) {
    if (argc <= 1) return cvm_args_none;
    std::string name_out, ext_out, tname, text;
    // Arguments keep their places: the first name is the source, the second the target,
    // whether or not each was taken, so that a refused one never lets the next take its part.
    int positional = 0;
    bool refused = false, source_taken = false, target_refused = false;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        std::string arg = argv[i];
        if (cvm.restart) {
            if (cvm.restart_args.size() == 4) cvm_cut_extension(arg);
            cvm_restart_add(arg.c_str(), rep_text_mode);
            continue;
        }
        // Only '-' starts a switch: '/' starts a host path.
        if (arg[0] == '-') {
            const char letter = arg.size() > 1 ? arg[1] : 0;
            if (letter == 'S') {
                std::string d = arg.substr(2);
                if (d.find('/') != std::string::npos) {
                    // A host directory; one that no drive shows is refused, never cut, and
                    // said to be too long when it is there.
                    const std::string host = d;
                    if (int16_t e = dos_arg_dir(host, d)) {
                        rep_error(rep_text_mode, e, pf_cp437_shown(arg.substr(2)).c_str());
                        refused = true;
                        continue;
                    }
                } else {
                    cvm_typed_dos_name(d);
                }
                if (d.size() <= cvm_dir_field_max && path_canonical(d) == 0 &&
                    d.size() <= cvm_dir_field_max) {
                    cvm.symbol_dir = d;
                } else {
                    rep_error(rep_text_mode, 10, pf_cp437_shown(arg.substr(2)).c_str());
                    refused = true;
                }
            } else if (letter == 'R') {
                cvm.restart = 1;
            }
            continue;
        }
        const int place = positional++;
        if (place >= 2) {
            // The shell expanded an unquoted pattern into names that no field can take.
            rep_report(rep_text_mode, cvm_message(cvm_msg_too_many_args).c_str(),
                       pf_cp437_shown(arg).c_str());
            return cvm_args_too_many;
        }
        if (dos_arg_is_host(arg.c_str())) {
            arg = cvm_host_arg(arg.c_str(), place == 0 ? cvm_cmd.source_ext : cvm_cmd.target_ext);
            if (arg.empty()) {
                // Never another name in its place: without it the run converts nothing.
                refused = true;
                if (place == 1) target_refused = true;
                continue;
            }
        } else {
            cvm_typed_dos_name(arg);
        }
        int16_t r;
        if (place == 0)
            r = cvm_split_arg(arg.c_str(), cvm_cmd.source_ext, cvm.source_dir, cvm.source_name,
                              name_out, ext_out);
        else
            r = cvm_split_arg(arg.c_str(), cvm_cmd.target_ext, cvm.target_dir, cvm.target_name,
                              tname, text);
        if (r != 0) {
            rep_error(rep_text_mode, r, arg.c_str());
            refused = true;
            if (place == 1) target_refused = true;
        } else if (place == 0) {
            source_taken = true;
        }
    }
    if (!source_taken || cvm.source_name.empty()) return refused ? cvm_args_refused : cvm_args_none;
    // A refused target is not replaced by the default one: the run would write where nobody
    // asked.
    if (cvm_check_source(rep_text_mode, name_out, !target_refused) != 0) return cvm_args_refused;
    if (refused) return cvm_args_refused;
    if (cvm_check_targets(rep_text_mode) != 0) {
        // The run would destroy files or write several into one: nothing is left to start.
        cvm.file_list.count = 0;
        return cvm_args_refused;
    }
    return cvm_args_ok;
}

std::string cvm_target_of(const dir_entry& e) {
    std::string drive, dir, name, ext;
    path_split(cvm.target_name.c_str(), drive, dir, name, ext);
    path_apply_wildcard(name, e.name);
    path_apply_wildcard(ext, e.ext);
    return name + "." + ext;
}

namespace {

// A file as the host sees it: the resolved path, and its identity when it exists.
struct cvm_host_file {
    bool resolved = false, exists = false;
    std::string host;
    dev_t dev = 0;
    ino_t ino = 0;
};

cvm_host_file cvm_host_of(const std::string& dos_path) {
    cvm_host_file f;
    f.resolved = dos_resolve(dos_path.c_str(), f.host, false) == 0;
    struct stat st;
    if (f.resolved && stat(f.host.c_str(), &st) == 0) {
        f.exists = true;
        f.dev = st.st_dev;
        f.ino = st.st_ino;
    }
    return f;
}

bool cvm_same(const cvm_host_file& a, const cvm_host_file& b) {
    if (!a.resolved || !b.resolved) return false;
    return a.host == b.host || (a.exists && b.exists && a.dev == b.dev && a.ino == b.ino);
}

}  // namespace

bool cvm_same_file(const std::string& a, const std::string& b) {
    return cvm_same(cvm_host_of(a), cvm_host_of(b));
}

int16_t cvm_check_targets(int16_t level) {
    const cvm_list& list = cvm.file_list;
    if (list.count > 1 && !cvm_has_wildcard(cvm.target_name)) {
        rep_report(level, cvm_message(12).c_str(), "");
        return 12;
    }
    std::vector<cvm_host_file> sources, targets;
    std::vector<std::string> target_names;
    for (int16_t k = 1; k <= list.count; ++k) {
        const dir_entry& s = list.entry[size_t(k)];
        sources.push_back(cvm_host_of(cvm.source_dir + s.name + "." + s.ext));
    }
    // A DXF file under a symbol file's name would replace a symbol that drawings insert.
    const bool writes_drawings = strcasecmp(cvm_cmd.target_ext, cvm_drawing_ext) == 0;
    for (int16_t i = 1; i <= list.count; ++i) {
        const dir_entry& e = list.entry[size_t(i)];
        const std::string target = cvm.target_dir + cvm_target_of(e);
        std::string tdrive, tdir, tname, text;
        path_split(target.c_str(), tdrive, tdir, tname, text);
        // "OUT\" or "/" gives a name of nothing but its extension.
        if (tname.empty()) {
            rep_report(level, cvm_message(cvm_msg_no_name).c_str(), target.c_str());
            return cvm_msg_no_name;
        }
        if (!writes_drawings && strcasecmp(text.c_str(), cvm_symbol_ext) == 0) {
            rep_report(level, cvm_message(cvm_msg_symbol_target).c_str(), target.c_str());
            return cvm_msg_symbol_target;
        }
        const cvm_host_file t = cvm_host_of(target);
        // A pattern that makes two sources one name would keep only the last one's output.
        for (size_t k = 0; k < targets.size(); ++k) {
            if (cvm_same(t, targets[k]) || target_names[k] == target) {
                rep_report(level, cvm_message(cvm_msg_one_target).c_str(), target.c_str());
                return cvm_msg_one_target;
            }
        }
        targets.push_back(t);
        target_names.push_back(target);
        for (const cvm_host_file& s : sources) {
            if (cvm_same(t, s)) {
                rep_report(level, cvm_message(45).c_str(), target.c_str());
                return 45;
            }
        }
        // `pvdxf *.PIC` unquoted makes the shell's second drawing the target: a file of the
        // source's kind (its extension) that is there is never replaced by the other kind.
        std::string drive, dir, name, ext;
        path_split(target.c_str(), drive, dir, name, ext);
        if (t.exists && strcasecmp(ext.c_str(), e.ext) == 0) {
            rep_report(level, cvm_message(48).c_str(), target.c_str());
            return 48;
        }
    }
    return 0;
}
