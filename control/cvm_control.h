// The converters' main control: start-up, the settings mask and its commands, the settings
// file and the protocol viewer. A program hands its description (cvm_program.h) to cvm_main.
//
// Routines:
//   cvm_main (program, argc, argv)      start-up and command loop; never returns
//   cvm_find_dirs (argv0)               start directory and program directory
//   cvm_open_drivers ()                 drivers opened, configured and initialised
//   cvm_run_command ()                  command 2019: a run over the file list
//   set_open_read (name) -> FILE*       settings file: version line and main directory
//   set_read_rest (f)                   the rest of the settings file, then closed
//   set_save (name)                     the settings file written anew
//   cvw_show_protocol ()                the protocol in the read-only text viewer
//   cvm_usage (program, name, ...)      what -h and --help print
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "control/cvm_program.h"
#include "convert/cvm_fields.h"
#include "forms/msk.h"

// The settings mask's last field index (fields 0 to 16).
constexpr int16_t cvm_field_last = 16;
// The mask's buttons.
constexpr int16_t cvm_cmd_end = 2000;
constexpr int16_t cvm_cmd_protocol = 2002;
constexpr int16_t cvm_cmd_save = 2005;
constexpr int16_t cvm_cmd_run = 2019;

// Longest texts the settings file gives its values (the fields' texts hold them whole): the
// directories, the printer.
constexpr int16_t cvm_dir_max = 65;
constexpr int16_t cvm_printer_max = 9;

struct cvm_control_state {
    const cvm_program* prog = nullptr;
    msk_field fields[cvm_field_count] = {};
    int16_t last = 0;     // the mask's last field index
    int16_t current = 1;  // the mask's current field
};
extern cvm_control_state cvm_ctl;

// The program's description, or PVDXF's when none was handed over (tests of the pieces).
const cvm_program& cvm_prog();
// The protocol's path: the program directory and the protocol file's name.
std::string cvm_protocol_path();

[[noreturn]] void cvm_main(const cvm_program& program, int argc, char** argv);
void cvm_find_dirs(const char* argv0);
void cvm_open_drivers();
void cvm_run_command();

FILE* set_open_read(const char* name);
void set_read_rest(FILE* f);
void set_save(const char* name);

void cvw_show_protocol();

// The usage that -h and --help print: the program's name and summary, what its source and
// target arguments take, then the switches and files both converters share.
std::string cvm_usage(const cvm_program& program, const char* name, const char* summary,
                      const char* source_help, const char* target_help);
