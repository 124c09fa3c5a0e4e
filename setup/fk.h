// The function-key editor: its table of 40 key names and the KBD files it reads and writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int fk_keys = 40;
constexpr int fk_name_max = 9;  // characters of a name; a slot holds them and a NUL

// Slot i holds the name of key i + 1; an empty slot an empty text.
struct fk_table {
    char name[fk_keys][fk_name_max + 1];
};
static_assert(sizeof(fk_table) == 400);

struct fk_state {
    // The name of the last KBD file read or written, offered again by the load and save commands.
    std::string last_name;
    // The table the editor's fields point into; from its first allocation to the end of the run.
    fk_table* table = nullptr;
    std::string start_dir;    // the directory current at start, absolute
    std::string program_dir;  // where the program and its resource files lie
    std::string no_dir;       // the directory of the default-directory rows the tool never fills
    // The general message file, loaded whole: titles, prompts and questions of the editor.
    std::vector<char> messages;
    uint16_t messages_count = 0;
    uint8_t break_saved = 1;  // the Ctrl-Break checking flag at start
};
extern fk_state fk;

// One line of a KBD file, up to a NUL: blanks, a key number 1 to 40, blanks, then the name: the
// rest of the line with tabs as blanks, cut to 9 characters, trailing blanks dropped, letters a to z
// upper-cased (so a name with inner blanks survives). The key number, or 0 when the line has
// no key number or one outside 1 to 40 however large: such a line ends the reading.
int fk_parse_line(const std::string& line, char name[fk_name_max + 1]);

// Reads a KBD file into *table (allocated through mem_alloc when null): every slot cleared, then
// the lines up to the first that ends the reading. The file name is remembered. 0 read, 1 no
// memory for a new table, 2 not opened, 4 a read error or no valid first line (the table and
// the remembered name as they were).
int16_t fk_read_kbd(const char* name, fk_table** table);
// Writes the 40 lines "%2d %-10s\n" under a temporary name and then gives the file its name in
// one step; the name is remembered. 0 written, 2 not created, 5 not written (the old file as it was).
int16_t fk_write_kbd(const char* name, const fk_table* table);

// Name-table entries and messages the editor uses.
constexpr uint16_t fk_entry_messages = 12;  // the general message file
constexpr uint16_t fk_entry_crit = 24;      // the critical-error texts
constexpr uint16_t fk_entry_short = 27;     // the short texts with the answer letters
constexpr uint16_t fk_entry_mask = 40;      // the editing mask's file
constexpr uint16_t fk_msg_title = 31, fk_msg_load = 163, fk_msg_save = 165, fk_msg_quit = 82,
                   fk_msg_leave = 152;
constexpr uint16_t fk_short_yes = 282, fk_short_no = 283;
// A command-line name longer than the prompt edits is refused, never cut into another name.
constexpr size_t fk_name_arg_max = 64;
// Button codes of the editing mask.
constexpr int16_t fk_cmd_load = 80, fk_cmd_save = 81, fk_cmd_quit = 2001, fk_cmd_leave = 2000;

// The program: resources, drivers, Ctrl-Break off, the critical-error handler, the optional
// KBD file of the command line, the editor, then everything given back. The exit status: the
// first resource read's error code, 1 after a driver failure (the drivers' own line), else
// whether the start directory could be entered again (0 yes, 1 no). The Ctrl-Break flag is
// restored on every way out, a thrown program end included.
int16_t fk_main(int argc, char** argv);
// Runs the editing mask until the user leaves or quits. A failed save is shown and the mask
// stays, with the edits.
void fk_edit();
// The yes/no question in its own box: 1 yes, 0 no, -1 cancelled (Esc). A box that cannot be
// opened asks nothing and counts as cancelled, so no edits are ever thrown away unasked.
int16_t fk_ask(const char* question);
// The question at the top window's cursor: 1 yes, 0 no; Esc sets the pointer's cancel flag
// and gives 0. Enter alone answers yes; any other letter sounds the warning and asks again.
int16_t fk_ask_inline(const char* question);
// The small file-name dialog: title, prompt and the name prompt of the given mode and
// extension in a box of 5 rows. 0 a valid name is in `name`, 2 cancelled or failed.
int16_t fk_file_prompt(const char* title, const char* prompt, char mode, std::string& name,
                       const char* ext);
// The DOS Ctrl-Break checking flag: 0 off, 1 on.
int16_t fk_break_get();
void fk_break_set(int16_t state);
// Message i of the general message file as loaded at start (empty past its end).
std::string fk_message(uint16_t i);
// The file-name check's selector for this tool: a directory that cannot be entered ends it
// at once with 17 (the prompt then ends as cancelled), without a message and without falling
// back to the start directory; otherwise the shared selector.
int16_t fk_fsel_run(const char* title, const char* pattern, std::string& directory,
                    std::string& name, const char* ext, char mode, int16_t long_view,
                    int16_t sort_order);
// The tool's settings of the file routines: the default-directory table of 17 extensions,
// names looked up in the start directory first, no directory test, this selector, the
// overflow notice's messages from "MESERROR".
void fk_file_settings();
