// The text editor's record and its line store: the table of lines, one buffer per line, and
// the operations that create, read, insert, re-flow, remove, write and free the text.
#pragma once
#include <cstdint>
#include <string>

// One line of the table. A line lives in a buffer of the record's maximum line length + 1
// bytes taken with mem_alloc; an empty entry holds no buffer.
enum line_kind : uint8_t { line_empty = 0, line_heap = 1 };
struct line_entry {
    uint8_t kind = line_empty;
    char* text = nullptr;
};

// The state of one editor. Defaults are those of txt_init; the fields that txt_init leaves
// alone (the view fields, modified, replace mode, insert indicator) are set when the editor
// opens or by the commands.
struct ed_record {
    int16_t max_len = 128;  // characters per line
    int16_t left = 1;       // text window: left column, top row (status line above it)
    int16_t top = 2;
    int16_t width = 80;
    int16_t height = 23;
    int16_t max_lines = 2000;     // capacity of the line table
    int16_t count = 0;            // lines 1 to count exist
    line_entry* lines = nullptr;  // max_lines + 1 entries; entry 0 is never used
    int16_t change_col = -1;      // column that gets '!' after typing in overwrite mode; -1 off
    int16_t line = 0;             // cursor line, 1-based
    int16_t prev_line = 0;        // cursor at the last display update
    int16_t col = 0;              // cursor column, 0-based character index
    int16_t prev_col = 0;
    int16_t offset = 0;   // first text column shown, 0-based
    int16_t cur_col = 0;  // cursor position in the window, 1-based
    int16_t cur_row = 0;
    int16_t blk_start_col = 0;   // block from (start line, start col) up to (end line, end col)
    int16_t blk_start_line = 0;  // 0 = mark not set
    int16_t blk_end_col = 0;
    int16_t blk_end_line = 0;
    int16_t restricted = 0;    // cursor and editing confined to the block
    int16_t insert = 1;        // 1 insert, 0 overwrite
    int16_t redraw_first = 0;  // window rows the next display update redraws
    int16_t redraw_last = 0;
    int16_t modified = 0;  // 0 or 1; + 10 when left with the leave command
    int16_t block_shown = 0;
    std::string file_name;  // file of the save command (at most 80 characters)
    std::string search;     // last search text, replacement text, option letters
    std::string replacement;
    std::string options;
    int16_t replace_mode = 0;  // 1 when the last search was a replacement
    int16_t read_only = 0;
    std::string insert_text;  // status-line text while insert mode is on
};

// Sets the defaults (geometry, limits, modes, empty texts, no lines, no marks); 0.
int16_t txt_init(ed_record* ed);
// Allocates the line table for max_lines + 1 empty entries; 0, or 1 when there is no memory.
int16_t txt_alloc_lines(ed_record* ed);
// Frees lines 1 to count; count, cursor and block marks become 0; the table stays.
void txt_free_lines(ed_record* ed);
// Frees the line table (the pointer becomes null).
void txt_free_table(ed_record* ed);

// A line buffer of size bytes; 0, or 1 when there is no memory.
int16_t line_alloc(line_entry* e, int16_t size);
// The line's text, or null for an empty entry.
char* line_text(const line_entry* e);
// Frees the line's buffer and empties the entry.
void line_free(line_entry* e);
// The text of line n (1..count); "" for a line that does not exist.
const char* txt_line(const ed_record* ed, int16_t n);
// Length of line n; 0 for a line that does not exist.
int16_t txt_length(const ed_record* ed, int16_t n);
// Replaces the text of line n (1..count), cut to the maximum line length.
void txt_set_line(ed_record* ed, int16_t n, const std::string& text);

// Inserts a new line before line at (1..count + 1) with at most max_len characters of text;
// 0, 1 no memory, 16 table full or at out of range.
int16_t txt_insert_line(ed_record* ed, int16_t at, const char* text);
// Inserts text into line *line at col and re-flows what passes the maximum line length onto
// new lines; with brk the text after the insertion point continues on a line of its own.
// *line becomes the last line written. 0, 16 (out of range, or the table cannot take the
// lines the re-flow needs: nothing is changed), or the code of txt_insert_line.
int16_t txt_insert_text(ed_record* ed, int16_t* line, int16_t col, int16_t brk, const char* text);
// Adds the text as new last line(s); 0 or the code of the insert operations.
int16_t txt_append(ed_record* ed, const char* text);
// Removes line n; the line count before the removal, or, for n outside 1..count, n clamped
// into that range without removing anything.
int16_t txt_delete_line(ed_record* ed, int16_t n);

// Reads a text file: line 0 appends its lines, else the file is inserted at (line, col).
// 0, 2 not opened, 4 read error, or the code of the insert operations.
int16_t txt_load(ed_record* ed, int16_t line, int16_t col, const char* name);
// Writes (line1, col1) up to (line2, col2), or the whole text when line1 is 0; every line but
// the last with a newline. The file is committed only when written completely (a device is
// written directly). 0, 2 not created, 5 write error.
int16_t txt_save(ed_record* ed, int16_t line1, int16_t col1, int16_t line2, int16_t col2,
                 const char* name);
