// Helpers shared by the files of the DOS file view (not for use outside platform/).
#pragma once
#include <sys/stat.h>
#include <csignal>
#include <climits>
#include <string>
#include <vector>
#include "platform/dos_file.h"

// A DOS path worked out against the drive table: drive and components from the root, in
// the program's spelling, with "." and ".." and trailing dots already taken out.
struct dos_parsed {
    int drive = 0;
    std::vector<std::string> comps;
};
// Splits and normalises a DOS path; checks the drive and the DOS length limits. 0 or a DOS error.
int16_t dos_parse(const char* dos_path, dos_parsed& out);
// Before touching a drive: a drive made to fail asks the critical-error handler; false = fail.
bool dos_drive_gate(int drive);
// Host directory of the first n components (case-insensitive matching); 0 or a DOS error.
int16_t dos_host_dir(const dos_parsed& p, size_t n, std::string& host_out);
// Host name in dir matching a host-spelled name ignoring case (exact case first, else the
// smallest variant); false when none. Looks in the directory index, reading the directory only
// when it has changed behind the program's back.
bool dos_host_lookup(const std::string& dir_host, const std::string& name, std::string& found);
// Before the program creates, renames or deletes the entry at host_path: drops its directory's
// index when that no longer matches the directory.
void dos_index_check(const std::string& host_path);
// After the program has added (or removed) the entry at host_path: the index follows.
void dos_index_note(const std::string& host_path, bool added);
// The host spelling of a DOS name: code-page bytes of 80h and above as their UTF-8 form.
std::string dos_host_spelling(const std::string& dos_name);
// The DOS spelling of a host name; false when a character has no code-page byte of its own.
bool dos_name_from_host(const std::string& host_name, std::string& dos_name);
// "/a" + "b" -> "/a/b"; "/" + "b" -> "/b".
std::string dos_host_join(const std::string& dir, const std::string& name);
// ASCII upper case (code page 437 letters above 127 are left alone, as DOS did).
std::string dos_upper(std::string s);
// Writable as DOS sees it: some write permission bit set, and the user may write.
bool dos_host_writable(const std::string& host, const struct stat& st);
// The drive of a DOS path's text (its letter, else the current drive), without checking it.
int dos_path_drive(const char* dos_path);
// The one hook of the user's folder over a read-only program directory (dos_overlay.h): when
// dir is that directory, the host path of name (host spelling) in it, or a DOS error in
// result; false when dir is any other directory.
bool dos_overlay_resolve(const std::string& dir, const std::string& name, bool must_exist,
                         std::string& host_out, int16_t& result);

// The DOS names of a directory's host names: each listable name to its upper-case DOS
// spelling when it is a valid 8.3 name, else to its alias (derived from the name; a real clash
// takes the next form, in byte order of the names). Names without either are left out.
void dos_alias_assign(const std::string& dir_host, const std::vector<std::string>& names,
                      std::unordered_map<std::string, std::string>& host_to_dos);
// The host name in dir whose alias is `alias` (DOS spelling, upper case); false when none.
bool dos_alias_lookup(const std::string& dir_host, dos_dir_index& x, const std::string& alias,
                      std::string& found);
// The host name of a new file named on the command line under this alias; false when none.
bool dos_named_lookup(const std::string& dir_host, const std::string& alias, std::string& found);

// The temporary files of outputs not yet committed (dos_open_temp), by host path, so that a
// terminating signal removes them; fixed slots, readable from a signal handler.
struct dos_temp_state {
    struct slot {
        char host[PATH_MAX];
        volatile sig_atomic_t used;
    } slots[8];
    struct sigaction before[4];  // what SIGHUP, SIGINT, SIGQUIT, SIGTERM did before the handler
};
extern dos_temp_state dos_temps;
