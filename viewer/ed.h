// The full-screen text editor over the text of viewer/txt.h: its windows, status line, view
// and prompt strip (ed_screen.cpp, ed_prompt.cpp), the command loop (ed_loop.cpp), the
// movement and editing commands (ed_edit.cpp) and the block marks.
//
// Routines:
//   ed_run (ed) -> 1 when the caller should take over the text, else 0
//   ed_begin / ed_end                          open and close the editor's screen
//   ed_open_windows / ed_close_windows         the status line, prompt strip and text window
//   ed_show_position                           line and column on the status line
//   ed_update_view                             keeps the cursor in the window, draws what changed
//   ed_draw_rows / ed_draw_line                text rows with the block highlight
//   ed_prompt_strip / ed_message / ed_prompt / ed_error   the two-row strip below the text
//   ed_command_loop                            reads and carries out commands
//   ed_char_left, ed_char_right, ed_line_up, ed_line_down, ed_scroll,
//   ed_word_pos, ed_word_move                  cursor movement
//   ed_type_char, ed_enter, ed_tab, ed_delete, ed_join_lines   editing
//   ed_ask_quit / ed_ask_escape                the questions when leaving a changed text
//   ed_mark_block, ed_copy_block               the block marks, copying and moving the block
//   ed_read_file, ed_write_block, ed_save      files (ed_files.cpp)
//   ed_find, ed_search, ed_find_text           finding and replacing (ed_search.cpp)
//   ed_print                                   printing the text (ed_print.cpp)
#pragma once
#include <cstdint>
#include <string>

#include "viewer/txt.h"

// The editor's window ids: the text window, the status line above it, the prompt strip on
// the text window's last row and the row below it.
constexpr int16_t ed_win_text = 1;
constexpr int16_t ed_win_status = 2;
constexpr int16_t ed_win_strip = 3;

// Kinds of ed_prompt.
enum ed_prompt_kind : int16_t {
    ed_ask_text = 0,        // text input into data: 0 Enter, 1 Esc
    ed_ask_yes_no = 1,      // 1 yes, 2 no, 0 Esc
    ed_ask_ack = 2,         // waits for Esc; 0
    ed_ask_read_name = 4,   // a file name to read (it must exist): 0 accepted, 7 cancelled
    ed_ask_write_name = 5,  // a file name to write (asks before overwriting): 0, 7
};

// Editor result codes besides the shared err_code values that ed_error shows.
constexpr int16_t ed_not_found = -1;
constexpr int16_t ed_cancelled = -2;
constexpr int16_t ed_not_readable = -3;
constexpr int16_t ed_no_printer = -4;
constexpr int16_t ed_no_block = -10;

// Library state of the editor: the screen row below the text window while the prompt strip
// covers it, and the page of the running command loop.
struct ed_state {
    uint8_t saved_row[80 * 2] = {};
    int16_t page = 17;
};
extern ed_state ed_lib;

// Where the editor calls out; set by the program.
struct ed_hooks {
    // The file-name prompt of the read, write and save commands: line input at the cursor
    // until the name passes the file-name check for the mode letter ('r' must exist, 'w' asks
    // before overwriting); 0 accepted, 7 cancelled. The program sets it to the file-name
    // check's prompt; without one every file-name question counts as cancelled.
    int16_t (*name_prompt)(int16_t edit_colour, int16_t done_colour, int16_t width,
                           const char* title, char mode, std::string& name,
                           const char* ext) = nullptr;
};
extern ed_hooks ed_hook;

int16_t ed_run(ed_record* ed);
int16_t ed_begin(ed_record* ed, int16_t* switched);
int16_t ed_end(ed_record* ed, int16_t switched);
int16_t ed_open_windows(ed_record* ed);
void ed_close_windows();
void ed_show_position(ed_record* ed);
void ed_update_view(ed_record* ed);
// Window rows first_row..last_row show the lines from first_line (on window row 1) on.
void ed_draw_rows(ed_record* ed, int16_t first_line, int16_t first_row, int16_t last_row,
                  int16_t offset);
void ed_draw_line(ed_record* ed, int16_t line, int16_t row, int16_t offset);
// Adds window rows first..last to the rows the next display update redraws.
void ed_request_rows(ed_record* ed, int16_t first, int16_t last);

void ed_prompt_strip(ed_record* ed, int16_t open);
// Message number of the general message file; on failure the error box, out empty, the code.
int16_t ed_message(int16_t number, std::string& out);
int16_t ed_prompt(ed_record* ed, int16_t kind, int16_t message1, int16_t message2,
                  std::string& data);
void ed_error(ed_record* ed, int16_t code);

int16_t ed_command_loop(ed_record* ed);
void ed_char_left(ed_record* ed);
void ed_char_right(ed_record* ed, int16_t append);
void ed_line_up(ed_record* ed, int16_t to_end);
void ed_line_down(ed_record* ed, int16_t to_start);
void ed_scroll(ed_record* ed, int16_t down);
void ed_word_pos(ed_record* ed, int16_t* line, int16_t* col, int16_t forward);
void ed_word_move(ed_record* ed, int16_t forward);
void ed_type_char(ed_record* ed, char c);
void ed_enter(ed_record* ed);
void ed_tab(ed_record* ed);
// Kinds: 0 Del, 1 Backspace, 2 word right, 4 the line, 5 to the line's end, 6 to its start,
// 7 the block.
void ed_delete(ed_record* ed, int16_t kind);
void ed_join_lines(ed_record* ed, int16_t n);
int16_t ed_ask_quit(ed_record* ed);
int16_t ed_ask_escape(ed_record* ed);
// The block's start (start 1) or end mark at the cursor.
void ed_mark_block(ed_record* ed, int16_t start);
// The block deletion of ed_delete kind 7 (the caller has checked the modes); nothing when the
// block is not shown or its end does not come after its start.
void ed_delete_block(ed_record* ed);
// Copies (copy 1) or moves (copy 0) the shown block to the cursor; nothing for an empty block.
void ed_copy_block(ed_record* ed, int16_t copy);
void ed_read_file(ed_record* ed);
void ed_write_block(ed_record* ed);
// 0, 4 read-only, or the code of the save.
int16_t ed_save(ed_record* ed);
// Asks the search text (replace: and the replacement) and the options, then searches;
// 6 when a replacement is not allowed, -2 cancelled, else the result of ed_search.
int16_t ed_find(ed_record* ed, int16_t replace);
// Searches (and replaces) with the stored texts and options from the cursor; 0, or -1 not found.
int16_t ed_search(ed_record* ed);
// Offset of the first (forward) or last (backward) occurrence of pattern in text, or -1.
int16_t ed_find_text(const char* pattern, const char* text, int16_t forward);
void ed_print(ed_record* ed);
