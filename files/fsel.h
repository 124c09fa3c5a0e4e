// The file dialogs: the file selector, a full-screen dialog over the directory list that picks
// one file (or, in mode 'd', a directory), and the pick dialog that marks any number of files
// of one directory. Both run the file list above their mask fields.
//
// Routines:
//   fsel_run (title, pattern, dir, name, ext, mode, long view, sort) -> 0, 7, 1, 2, 10
//   fsel_setup (list, rec, table, title) -> 0, or 10 directory and pattern too long
//   fsel_field_changed (table, current, rec, fl, ext, forced)   after an action field
//   fsel_check_name (rec, ext, forced) -> 0 acceptable          fsel_access (rec) -> 0 exists
//   fsel_enter (table, fl), fsel_enter_dir (fl)                  Enter on a list entry
//   fpick_run (mask file, id, title, pattern, dir, list, count, ext, long view, sort)
//       -> 0, 7, 1, 2, 10, 17
//   fpick_build (list, rec, table, title) -> 0, or 10
//   fpick_field_changed (table, current, rec, fl, ext)
//   fpick_toggle (table, fl), fpick_mark_all (table, fl), fpick_unmark_all (table, fl)
//   and the pieces both dialogs share (fsel_dialog, fsel_center_title, ...).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "files/dir.h"
#include "files/flist.h"
#include "files/path.h"
#include "forms/msg.h"
#include "forms/msk.h"

constexpr int16_t fsel_field_count = 10;
constexpr int16_t fpick_field_count = 13;
constexpr int16_t fsel_mask_id = 14;       // of the selector's mask file
constexpr uint16_t fsel_mask_entry = 2;    // name-table entry of the selector's mask file
constexpr uint16_t fsel_short_entry = 27;  // name-table entry of the short-text file
constexpr int16_t fsel_title_width = 40;
// Directory and pattern together may not be longer than this when a dialog starts.
constexpr size_t fsel_dir_pattern_max = 64;
// The directory field takes what the list can make of it: a directory entered through the
// list may be as long as a directory that can be changed into (79 characters).
constexpr int16_t fsel_dir_field_max = int16_t(path_chdir_max);
constexpr size_t fsel_dir_size = path_canonical_max + 1;
constexpr size_t fsel_text_size = 20;  // pattern and name: 19 characters
constexpr size_t fsel_pattern_max = fsel_text_size - 1;

// Results of the dialogs.
enum fsel_result : int16_t {
    fsel_ok = 0,
    fsel_bad_mask = 1,
    fsel_no_mask = 2,
    fsel_cancelled = 7,
    fsel_too_long = 10,
    fsel_no_dir = 17,
};

// The commands of the pick dialog's buttons.
enum fpick_button : int16_t {
    fpick_ok = 2000,
    fpick_cancel = 2001,
    fpick_unmark = 2009,
    fpick_mark = 2011,
};

// What the two dialogs share: the record, the list's state, the centred title, the sort names
// and the texts the mask fields edit. The record's directory is the caller's own text; the
// field shows the copy in `directory`, which every change goes through fsel_show_dir to keep.
struct fsel_dialog {
    fsel_record rec;
    flist_state fl;
    char title[fsel_title_width + 1] = {};
    char sort_names[4][msg_short_size] = {};
    char directory[fsel_dir_size] = {};
    char pattern[fsel_text_size] = {};
    uint8_t sort_choice = 0;
};

struct fsel_state {
    fsel_dialog d;
    std::array<dir_entry, dir_list_max> list{};
    msk_field fields[fsel_field_count];
    char name[fsel_text_size] = {};
    std::string ext;      // the extension argument in upper case
    bool forced = false;  // the extension replaces a typed one
};
extern fsel_state fsel;

struct fpick_state {
    fsel_dialog d;
    msk_field fields[fpick_field_count];
    std::string ext;  // the extension argument as the caller gave it
};
extern fpick_state fpick;

// ---- The file selector ---------------------------------------------------------------------
// 0 confirmed (directory absolute with a trailing backslash, name the chosen name), 7
// cancelled, 1 the mask has not its 10 fields, 2 mask missing, 10 bad mode letter (no
// message) or a directory and pattern too long together (the error box says so).
int16_t fsel_run(const char* title, const char* pattern, std::string& directory, std::string& name,
                 const char* ext, char mode, int16_t long_view, int16_t sort_order);
// Reads the list and the sort names and defines the 10 fields; 0, or 10 (nothing read) when
// directory and pattern are too long together.
int16_t fsel_setup(dir_entry* list, fsel_record& rec, msk_field* table, const char* title);
// Edits the current action field and acts on the new value: a directory entered, the pattern
// or the name completed by the extension rule, the list re-sorted.
void fsel_field_changed(msk_field* table, int16_t* current, fsel_record& rec, flist_state& fl,
                        const char* ext, int16_t forced);
// 0 when the name can be confirmed (a missing forced extension is appended), else non-zero:
// an empty name, a name with '*' or '?', or another extension than a forced one.
int16_t fsel_check_name(fsel_record& rec, const char* ext, int16_t forced);
// 0 when directory + name exists, -1 otherwise.
int16_t fsel_access(const fsel_record& rec);
// Enter on a list entry: a directory is entered (in any mode but 'd'), a file becomes the name.
void fsel_enter(msk_field* table, flist_state& fl);
// Enters the current directory entry; a directory that cannot be entered is reported (error
// box 50) and the old directory stays.
void fsel_enter_dir(flist_state& fl);

// ---- The pick dialog -------------------------------------------------------------------------
// Marks files of one directory; on 0 the marked entries stand at the front of list and count
// says how many. 7 cancelled, 1 wrong field count, 2 mask missing, 10 directory and pattern too
// long, 17 the directory cannot be entered (no message for 10 and 17; count 0 on all but 0).
int16_t fpick_run(const char* mask_file, int16_t mask_id, const char* title, const char* pattern,
                  std::string& directory, dir_entry* list, int16_t& count, const char* ext,
                  int16_t long_view, int16_t sort_order);
int16_t fpick_build(dir_entry* list, fsel_record& rec, msk_field* table, const char* title);
void fpick_field_changed(msk_field* table, int16_t* current, fsel_record& rec, flist_state& fl,
                         const char* ext);
// Enter on a list entry: its mark flips and the marked totals follow.
void fpick_toggle(msk_field* table, flist_state& fl);
void fpick_mark_all(msk_field* table, flist_state& fl);
void fpick_unmark_all(msk_field* table, flist_state& fl);

// ---- Shared by both dialogs -------------------------------------------------------------------
// Copies a text into a field buffer of `size` bytes, cut to fit.
void fsel_copy_text(char* out, size_t size, const std::string& text);
// The title centred in 40 characters (a longer title is cut to them).
void fsel_center_title(char* out, const char* title);
// Makes the text canonical and changes into it; 0, or 1 (text unchanged) when refused.
int16_t fsel_enter_text(std::string& text);
// The dialog's directory becomes the text: the caller's text and the field's copy.
void fsel_show_dir(fsel_dialog& d, const std::string& text);
// Loads the mask and checks that its last field index is `want_last`: 0, 1 (error box 41, the
// mask closed again) or 2 (the loader reported it).
int16_t fsel_load_mask(const char* file, std::span<msk_field> table, int16_t id, int16_t want_last,
                       int16_t* last);
// Reads the four sort names into the dialog; a failed read shows error box 4 with err_text.
void fsel_read_sort_names(fsel_dialog& d, const std::string& err_text);
// Free space and the list for a dialog's first read; false (nothing read) when directory and
// pattern are too long together.
bool fsel_first_read(dir_entry* list, fsel_record& rec);
// Defines the four output fields both masks begin with: title, entries, total and free space.
void fsel_def_head(msk_field* table, const char* title, fsel_record& rec);
// The typed directory in the field: entered and the list re-read (0), or error box 50 with
// the typed text and the old text back (1).
int16_t fsel_dir_typed(fsel_dialog& d, const std::string& old);
// The list sorted by the order in the sort field and drawn again.
void fsel_resort(fsel_dialog& d);
// The extension rule on a typed pattern or name: a forced extension replaces the text's own
// (cut at its last '.'), a default one is added to a text without '.'; no extension, no change.
void fsel_apply_ext(std::string& text, const std::string& ext, bool forced);
// The typed pattern, completed by the extension rule, into the record; the list read again.
void fsel_pattern_typed(fsel_dialog& d, const std::string& ext, bool forced);
// Closes the mask and changes back into the start directory.
void fsel_close();
