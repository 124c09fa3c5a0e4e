// The converter state shared by the converters' parts, the program end and restart, and the
// installation of the data layer's report hooks.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/dir.h"

// Run states.
constexpr int16_t cvm_run_ok = 0;
constexpr int16_t cvm_run_reported = -2;  // a report was made (every report sets it)
constexpr int16_t cvm_run_stopped = -3;   // the user stopped the run without a report

// Program messages of the command line's and the run's refusals and accounts.
constexpr int16_t cvm_msg_done = 17;           // a file or a run without errors
constexpr int16_t cvm_msg_too_many_args = 60;  // more arguments than the command line takes
constexpr int16_t cvm_msg_one_target = 61;     // two sources would get one target (and path)
constexpr int16_t cvm_msg_no_name = 62;        // a target without a file name (and path)
constexpr int16_t cvm_msg_symbol_target = 63;  // a DXF target named as a symbol file (and path)
constexpr int16_t cvm_msg_left_out = 64;       // "%d" files past the list's room
constexpr int16_t cvm_msg_stopped = 65;        // a file that a stopped run never tried
constexpr int16_t cvm_msg_protocol_at = 66;    // the label of the protocol's host path

// The restart vector: "POMVEL.EXE", "-S", then at most three arguments that followed -R.
constexpr const char* cvm_main_program = "POMVEL.EXE";
constexpr size_t cvm_restart_room = 3;

// The files of the next run: entries 1 to count; entry 0 is never used.
constexpr int16_t cvm_list_max = dir_list_max;
struct cvm_list {
    int16_t count = 0;
    int32_t left_out = 0;  // matches past the last entry, which the list could not take
    std::array<dir_entry, cvm_list_max + 1> entry{};
};

struct cvm_state {
    int16_t run_state = cvm_run_ok;
    int16_t file_reported = 0;  // per-file report flag (-2 after a report)
    int16_t batch = 0;          // 1 after -B
    int16_t logging = 0;        // 1 while reports also go to the protocol
    int16_t restart = 0;        // 1 after -R
    int16_t file_number = 0;    // file being converted (1 to count), 0 outside a run
    std::string program_dir;    // also prefix A of the resource look-up
    std::string main_dir;       // main CAD program's directory; also prefix B
    std::string cnf_dir;        // configuration directory (the program directory)
    std::string symbol_dir;
    std::string source_dir, target_dir;
    std::string source_name, target_name;
    std::string current_source, current_target;
    cvm_list file_list;  // the source check fills it, the runs convert it
    std::vector<std::string> restart_args{cvm_main_program, "-S"};
    FILE* protocol_file = nullptr;  // the protocol text stream; null while it is not open
    // A batch run that could not keep its protocol has failed at what it was asked, whatever
    // its files gave: it ends with status 1.
    bool protocol_lost = false;
    int16_t alpha_status = 1;  // ad_init's result word at start-up; 1 until it ran
    // True while a file loop converts a file: only then may a report or the progress
    // display abandon the file (throw file_abort); outside it nothing would catch it.
    bool in_file = false;
    // The program message file, loaded whole at start.
    std::vector<char> messages;
    uint16_t message_count = 0;
};
extern cvm_state cvm;

// The protocol switch is the library's confirmation-skip flag (ui.confirm_skip); the printer
// name is the library's too (ui.printer), which the text viewer's printing opens.
int16_t cvm_protocol_switch();
void cvm_set_protocol_switch(int16_t on);

// Program message n (empty when it is not loaded or past the loaded count).
std::string cvm_message(int16_t n);
// Sets the data layer's hooks (dat_hook) to the converters' reporter and message reader.
void cvm_install_hooks();

// Marks a file loop's file as running while it lives: reports of level 2 and Esc in the
// progress display abandon the file only inside it.
class cvm_file_scope {
public:
    cvm_file_scope() : was_(cvm.in_file) { cvm.in_file = true; }
    ~cvm_file_scope() { cvm.in_file = was_; }
    cvm_file_scope(const cvm_file_scope&) = delete;
    cvm_file_scope& operator=(const cvm_file_scope&) = delete;

private:
    bool was_;
};

// Adds an argument that followed -R to the restart vector, as given (cutting the third one's
// extension is the command line's business); a fourth and later one is dropped with a
// warning (a report of the given level, 0 or 4: program message 44 and the argument);
// 0 added, 1 dropped.
int16_t cvm_restart_add(const char* arg, int16_t warn_level = 0);

// Ends the converter: cursor shape, protocol closed, drivers closed, restart of the main
// program when -R asked for it, batch end line (and, when nobody watches the run, the
// protocol's host path); throws program_exit with status 1 when a report was made since the
// last run started, and in batch mode also when a file was left unconverted or the protocol
// could not be kept; else 0. Never returns.
[[noreturn]] void cvm_exit();
// The exit status that cvm_exit would give now.
int cvm_exit_status();
