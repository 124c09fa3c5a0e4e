// File names typed by the user: the check that completes and tests them, the prompt around
// it, the default directories by extension, the device test and the overwrite question.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One row of the program's table of default directories by extension.
struct fname_dir_row {
    char ext[4] = {};                  // upper case; "" matches a name without extension
    const std::string* dir = nullptr;  // the directory text, owned by the program
    std::string spare;                 // the program's own use; the library never reads it
};

// The file selector as the check opens it (same arguments as fsel_run).
using fname_selector_fn = int16_t (*)(const char* title, const char* pattern,
                                      std::string& directory, std::string& name, const char* ext,
                                      char mode, int16_t long_view, int16_t sort_order);

struct fname_state {
    // 0: a name without drive and directory goes to its table directory at once; 1: it is
    // looked up in the start directory first (and in the table directory for 'e' and 'r'
    // when missing there).
    uint8_t cwd_first = 0;
    std::vector<fname_dir_row> dir_table;  // set by the program at start
    fname_selector_fn selector = nullptr;  // null: fsel_run
    // 1: a typed directory that cannot be entered opens the selector there. 0 (the set-up
    // tools): only an empty or wildcard name opens it; a missing directory then shows through
    // the existence test, and mode 'w' refuses it, since the save would fail there later.
    uint8_t dir_test = 1;
};
extern fname_state fname;

// Results of the check and the prompt.
enum fname_result : int16_t {
    fname_ok = 0,
    fname_retry = 1,
    fname_cancelled = 7,
    fname_refused = 8
};

// Completes and checks a typed name for the file-mode letter ('e' may exist, 'r' must exist,
// 'w' asks before overwriting, 'o' no test; upper case also accepts an empty name) and the
// extension argument (forced when it has no lower-case letter, else a default).
// 0 ok (name holds the completed path or the bare device name), 1 retry (a message was shown
// or a critical error was failed), 7 the selector was cancelled, 8 overwriting refused.
int16_t fname_check(const char* title, char mode, std::string& name, const char* ext);
// Line input at the cursor until fname_check accepts: 0 accepted, 7 Esc or selector cancelled.
// name holds at most 64 typed characters.
int16_t fname_prompt(int16_t edit_colour, int16_t done_colour, int16_t width, const char* title,
                     char mode, std::string& name, const char* ext);
// The default directory for an extension: the first table row with exactly that extension,
// when its directory is not empty, else the start directory.
void fname_default_dir(const char* ext, std::string& dir);
// 1 when a bare name (no drive, directory or extension) is a DOS device and the mode letter
// is one of e, r, w, o. Decided by name alone: nothing is opened.
int16_t fname_is_device(const std::string& drive, const std::string& dir, const std::string& name,
                        const std::string& ext, char mode);
// The extension rule: upper receives the extension in upper case; true when it is forced
// (the argument has no lower-case letter, the empty text included) and so replaces a typed
// extension, false when it is a default added only to a name typed without one.
bool fname_ext_rule(const char* ext, std::string& upper);
// Asks before an existing file is overwritten: 1 yes (Enter too), 0 no.
int16_t fname_ask_overwrite(const char* path);
