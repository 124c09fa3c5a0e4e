// The library's small dialogs: the error box, the answer letters and their parser, the popup
// box, the information window, and the help viewer with its file format.
//
// Routines:
//   err_box (file, code, text), err_report (code, text)
//   box_parse_yes_no (answer) -> 1 yes, 0 no, 27 Esc, -1 anything else
//   box_set_answer_letters (text)
//   box_open (title, rows, colour, fill) -> 0, or 1 no box;  box_close ()
//   info_open (t1, t2, t3), info_close (), info_show (count, t1, t2, t3)
//   ui_text_screen_if_allowed ()
//   help_show (file, topic, entry) -> 0, 2 no file, 16 topic or entry out of range
//   help_locate (file, topic, entry, out offset, out count), help_view (file, offset, count)
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Help files: 500 topics of 30 entries; a line holds at most 98 characters.
constexpr int help_topics = 500;
constexpr int help_entries = 30;
constexpr int help_line_max = 98;
constexpr int help_directory_size = help_entries * 4 + help_entries * 2;  // 180 bytes
// The places the viewer remembers for paging back.
constexpr int help_marks_max = 100;

struct box_state {
    // The DOS error that the error box shows under codes 10 to 13.
    int16_t err_dos_number = 0;
    std::string err_dos_text;
    // The national letters for no and yes (index = the boolean value), lower case.
    char answer_letters[2] = {'n', 'j'};
    // The error-message file by its base name; empty: the file of name-table entry 21.
    std::string err_file;
};
extern box_state box;
// The national no and yes letters under their library name.
inline char (&box_answer_letters)[2] = box.answer_letters;

// The error box with message record `code` of the message file `file` (-1: no message line);
// waits for Enter. Falls back to the graphics text line when no window can be opened.
void err_box(const char* file, int16_t code, const char* text);
// The error box with the error-message file (box.err_file, else name-table entry 21).
void err_report(int16_t code, const char* text);

// Parses an answer: leading blanks and tabs skipped, the next character lower-cased: Esc 27,
// Enter or the yes letter 1, the no letter 0, anything else (the end of the text too) -1.
int16_t box_parse_yes_no(const char* answer);
// Takes the no and yes letters from the first two characters of a text (a message or two
// short texts joined), lower-cased; a letter the text does not have keeps its default, and a
// blank or control character never becomes a letter.
void box_set_answer_letters(const char* text);

// Opens window 1 centred in height, column 10, 60 wide, framed; 0, or 1 when there is no
// text screen or no window. The caller writes into it and closes it with box_close.
int16_t box_open(const char* title, int16_t rows, uint8_t colour, uint8_t fill);
void box_close();

// The information window (id 1002, rows 20 to 24) with three texts.
void info_open(const char* t1, const char* t2, const char* t3);
void info_close();
// Shows the window: count < 0 a fixed wait of -count x 100 delay units, 0 until Enter, > 0 up
// to count waits of 100 units that end early when a key is waiting (the key stays).
void info_show(int16_t count, const char* t1, const char* t2, const char* t3);

// Switches to the text screen when the text-window mode is off and switching is allowed.
void ui_text_screen_if_allowed();

// Shows entry `entry` of topic `topic` of the help file `file` (prefix A, else prefix B).
int16_t help_show(const char* file, int16_t topic, int16_t entry);
// The offset and line count of an entry; both 0 when the file cannot be positioned or its
// directory is cut short.
void help_locate(FILE* f, int16_t topic, int16_t entry, int32_t* offset, uint16_t* count);
// Pages through count lines from offset; shows nothing when they cannot all be read.
void help_view(FILE* f, int32_t offset, uint16_t count);
