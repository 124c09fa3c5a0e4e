// The process as the programs see it: own path, PATH, exec, console, Ctrl-Break, start-up, usage.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/exits.h"

// The process module's state; tests reset it with `dos_proc = {};`.
struct dos_proc_state {
    bool break_check = true;   // DOS's Ctrl-Break checking flag (stored only)
    std::string program_host;  // host path of the running program, read at init
    // The last console text written to standard output before a terminal screen took the
    // terminal; the terminal presenter puts it on its screen as it starts, as the old
    // system's screen still showed what the console had said.
    std::string console_before;
};
extern dos_proc_state dos_proc;

// Where the process routines call out (each does nothing while unset).
struct dos_hooks {
    // Set by the terminal presenter while the terminal is in screen mode: console lines go to
    // it (it shows them and prints them again when the screen ends). Null: standard output.
    void (*console_line)(const char* text) = nullptr;
    // Set by the terminal presenter: restores the terminal before the program is replaced.
    void (*before_exec)() = nullptr;
};
extern dos_hooks dos_hook;

// Called first in every main: reopens closed descriptors 0-2 on /dev/null, maps the drives,
// lays the user's own folder over a program directory the user cannot write (dos_overlay.h),
// registers the in-process drivers. A bad PV_DRIVES entry, and a user folder that cannot be
// found or made, are reported on standard error.
void dos_platform_init(int argc, char** argv);

// The usage of a program: when its first argument is "-h" or "--help", prints usage and the
// environment variables the programs read to standard output. Gives back the exit status
// (0, or 1 when standard output does not take the text), or -1 when no help was asked for.
// Touches nothing else, so a program asks it before anything is set up.
int dos_usage(int argc, char** argv, const char* usage);

// The program's own path as a DOS path with drive ("C:\WORK\BUILD\PRODUCT\PVDXF"). A program
// directory that no drive shows gets the first free letter from D: on; empty only when none
// is free (the routines then look in the current directory and on PATH).
std::string dos_program_path();
// PATH as a ';'-separated list of DOS paths (entries that no drive shows are left out).
std::string dos_path_list();
// Environment variable (nullptr when unset).
const char* dos_getenv(const char* name);

// Finds a program as DOS did: a name with a directory there only, else the current directory,
// then each PATH entry; names ignoring case, with and without ".EXE". The host path, or "".
std::string dos_find_program(const char* program);
// Replaces the program by another (execv, never a shell), after flushing every stream and
// restoring the terminal. argv[0] is handed on as given. Returns only on failure, with the
// errno of the failure (ENOENT when the program is found nowhere).
int dos_exec(const char* program, const std::vector<std::string>& argv);

// Console lines: standard output, or through the screen while it is in screen mode.
void dos_console_write(const char* text);
// A console line (code-page bytes) printed on standard output, in the terminal's UTF-8.
void dos_console_print(const std::string& text);
void dos_console_flush();

// Ctrl-Break checking flag (stored only).
bool dos_get_break();
void dos_set_break(bool on);
