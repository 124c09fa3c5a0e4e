// The user's own product directory: a read-only install seen through a folder of the user's.
#pragma once
#include <string>

// When the program directory cannot be written (an install shared by every user), the
// program directory the programs see is the user's folder laid over the installed one: a
// name is read from the user's folder when it is there and from the install otherwise, and
// everything written there goes to the user's folder. Inactive (user empty) for a writable
// product directory, which is used as it is. Tests set it up or reset it with
// `dos_overlay = {};`.
struct dos_overlay_state {
    std::string install;       // the install's host directory, as the DOS view resolves it
    std::string install_real;  // the same directory by its physical path
    std::string user;          // the user's folder (host path); empty: no overlay
};
extern dos_overlay_state dos_overlay;

// The user's folder for this environment: $XDG_DATA_HOME/pv-tools when XDG_DATA_HOME is an
// absolute path, else $HOME/.local/share/pv-tools; empty when neither can be used.
std::string dos_overlay_user_dir();
// At start, for the program directory's host path: when it is not writable, makes the user's
// folder (and the folders above it) and lays it over the program directory. Gives back a
// line for standard error when the folder can be neither found nor made (the programs then
// work on the install as it is), else an empty text.
std::string dos_overlay_init(const std::string& program_dir_host);
