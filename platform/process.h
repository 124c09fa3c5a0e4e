// The process as the programs see it: own path, PATH, exec, console, Ctrl-Break, start-up.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/exits.h"

// Called first in every main: reopens closed descriptors 0-2 on /dev/null, maps the drives,
// registers the in-process drivers.
void dos_platform_init(int argc, char** argv);

// The program's own path as a DOS path with drive ("C:\WORK\BUILD\PRODUCT\PVDXF").
std::string dos_program_path();
// PATH as a ';'-separated list of DOS paths.
std::string dos_path_list();
// Environment variable (nullptr when unset).
const char* dos_getenv(const char* name);

// Replaces the program by another: searched as DOS searched it (current directory, then PATH,
// ignoring case, with and without ".EXE"), after flushing, with the terminal restored.
// Returns only on failure, with the errno of the failure.
int dos_exec(const char* program, const std::vector<std::string>& argv);

// Console lines: standard output, or through the screen while it is in screen mode.
void dos_console_write(const char* text);
void dos_console_flush();

// Ctrl-Break checking flag (stored only).
bool dos_get_break();
void dos_set_break(bool on);
