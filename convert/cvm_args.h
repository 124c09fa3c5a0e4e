// The converters' command line, the source check that fills the run's file list, and the
// checks of a run's targets against its sources.
#pragma once
#include <cstdint>
#include <string>

#include "files/dir.h"

// What cvm_parse_args made of the command line.
constexpr int16_t cvm_args_ok = 0;        // a source was given and found, its targets accepted
constexpr int16_t cvm_args_none = 1;      // no source was given
constexpr int16_t cvm_args_refused = 2;   // an argument, the source or a target was refused
constexpr int16_t cvm_args_too_many = 3;  // more names than source and target

// The extensions of drawings and of symbol files.
constexpr const char* cvm_drawing_ext = "PIC";
constexpr const char* cvm_symbol_ext = "SYB";

// Longest directory text that the directory fields (source, target, symbol) hold.
constexpr size_t cvm_dir_field_max = 64;

// The multi-file pick dialog as the source check opens it (fpick_run's arguments): the mask
// file and number, the title, the pattern, the directory (which the dialog may change), the
// entries and their count, the extension, long view and sort order; 0 when files were chosen.
using cvm_pick_fn = int16_t (*)(const char* mask_file, int16_t mask, const char* title,
                                const char* pattern, std::string& directory, dir_entry* entries,
                                int16_t& count, const char* ext, int16_t long_view,
                                int16_t sort_order);

// What the command line and the source check know of the program they serve (PVDXF's values
// by default; DXFPV sets "DXF", "PIC", 18, 23), and the pick dialog's hook.
struct cvm_cmd_state {
    const char* source_ext = "PIC";
    const char* target_ext = "DXF";
    int16_t no_file_message = 32;             // nothing matches the source
    int16_t pick_title_message = 29;          // title of the pick dialog
    const char* protocol_file = "PVDXF.PRO";  // in the program directory
    cvm_pick_fn pick = nullptr;               // null: fpick_run
};
extern cvm_cmd_state cvm_cmd;

// Upper-cases every argument in place (a host path, which starts with '/', keeps its case);
// "-B" switches batch mode, logging and the protocol switch on.
void cvm_scan_batch_switch(int argc, char** argv);
// Reads the command line: -S symbol directory, -R and the restart arguments, source and
// target; a '/' argument is a host path. The first name is the source and the second the
// target: a refused one (reported) leaves its field as it was and takes no other's place,
// and a refused target is not defaulted. A third name is refused at once (program message
// cvm_msg_too_many_args and the name). Reports are console warnings. One of cvm_args_*.
int16_t cvm_parse_args(int argc, char** argv);
// Splits a path argument: directory part (canonical) into dir_field when there is one, the
// extension completed with def_ext unless the argument ends in '.', "NAME.EXT" into
// name_field; name and extension also into name_out and ext_out. 0, or 10 (nothing changed)
// when the directory would not fit its field.
int16_t cvm_split_arg(const char* arg, const char* def_ext, std::string& dir_field,
                      std::string& name_field, std::string& name_out, std::string& ext_out);
// Fills cvm.file_list from cvm.source_dir + cvm.source_name: a wildcard pattern (more than
// cvm_list_max matches are cut with a warning that says how many are left out, their number
// kept in the list), '$' the pick dialog, or one file. Reports at the given level. 0, 17
// nothing found, or the pick dialog's code. Fills an empty target name when fill_target.
int16_t cvm_check_source(int16_t level, std::string& name_out, bool fill_target = true);
// The text of how many matches the list left out (program message cvm_msg_left_out).
std::string cvm_left_out_text();
// At the start of a run over a cut list: the cut in the protocol (and on standard error when
// nobody watches), and the run counts as reported. Nothing for a whole list.
void cvm_log_left_out();
// The output name of a list entry: cvm.target_name's name and extension with their
// wildcards filled from the entry's ("%s.%s").
std::string cvm_target_of(const dir_entry& e);
// True when the two DOS paths name the same file (same host file, also through a link).
bool cvm_same_file(const std::string& a, const std::string& b);
// Checks the run's targets before anything is opened: several files need a wildcard target
// (program message 12); every target needs a file name (cvm_msg_no_name and the path); a DXF
// target may not have the symbol extension (cvm_msg_symbol_target); no two sources may get
// one target (cvm_msg_one_target); no target may be one of the list's sources (program
// message 45 and the path), nor an existing file with its source's extension (program
// message 48 and the path). Reports at the given level. 0 acceptable, else the message
// number of the refusal.
int16_t cvm_check_targets(int16_t level);
