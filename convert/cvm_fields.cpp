// The settings mask's field definitions, the run fields and the checks of edited fields.
#include "convert/cvm_fields.h"

#include <cstdio>
#include <cstring>

#include "convert/cvm.h"
#include "convert/cvm_args.h"
#include "convert/rep.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "files/path.h"
#include "forms/cnf.h"
#include "platform/dos_file.h"

// One buffer that the field table points into, so it has to outlive each table defined by
// cvm_define_fields. The converter's own strings stay the master copy: cvm_fields_load overwrites
// this buffer before a draw or an edit, so a value set only here is lost at the next load.
cvf_state cvf;

namespace {

// Program message for a printer name that is neither a device nor an existing file.
constexpr int16_t cvf_msg_no_device = 55;

template <size_t N>
void cvf_put(char (&field)[N], const std::string& s) {
    // Text longer than the array is cut to N-1 characters and still terminated: a 67-byte field
    // keeps 66, the printer field 10. The "%s" keeps a percent sign in a path from being read as a
    // format.
    std::snprintf(field, N, "%s", s.c_str());
}

// Mask text and field colours of the current colour set.
uint8_t cvf_text_colour() { return uint8_t(cnf_current_colour(1)); }
uint8_t cvf_field_colour() { return uint8_t(cnf_current_colour(2)); }

// All fields are reloaded, but only the edited one is copied back, and only on result 0. Any other
// result leaves the converter state as it was, and callers take it as the edit being left.
int16_t cvf_edit(msk_field* table, int16_t field) {
    cvm_fields_load();
    const int16_t r = msk_edit_field(table, field);
    if (r == 0) cvm_fields_store(field);
    return r;
}

// A directory field: edited; a directory that cannot be entered (or that grew past the
// field when made absolute) is refused and the old text comes back. 0 accepted.
int16_t cvf_dir_field(msk_field* table, int16_t field, std::string& dir, bool report_dir) {
    // Saved before the edit because cvf_edit writes the new text straight into dir. That works
    // only if dir is the very member cvm_fields_store sets for this field number; with another
    // string the old text would be checked.
    const std::string old = dir;
    if (cvf_edit(table, field) != 0) return 1;
    // The check works on a copy because it may rewrite the path to its absolute form; dir keeps
    // the text as typed for the message.
    std::string d = dir;
    if (path_check_dir(d) != 0) {
        rep_error(rep_warning, 50, report_dir ? dir.c_str() : "");
        dir = old;
        return 1;
    }
    // Measured after the check, since a short relative entry can become a long absolute path. The
    // limit of 64 matches the length given to msk_text, and 64 characters plus the terminator fit
    // the 67-byte arrays.
    if (d.size() > cvm_dir_field_max) {
        rep_error(rep_warning, 10, d.c_str());
        dir = old;
        return 1;
    }
    dir = d;
    return 0;
}

bool cvf_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

}  // namespace

void cvm_define_fields(msk_field* t) {
    msk_def_field(t, 0, 'o', 4, "%s", 'S', msk_text(cvf.version, 4));
    msk_def_field(t, 1, 'a', 14, "%s", 'S', msk_text(cvf.source_name, 14));
    msk_def_field(t, 2, 'a', 14, "%s", 'S', msk_text(cvf.target_name, 14));
    // Three digits: a list or a run of 100 files and more must fit its cell.
    msk_def_field(t, 3, 'o', 3, "%3i", 'i', msk_int(&cvf.count, 0, cvm_count_max));
    msk_def_field(t, 4, 'a', 48, "%s", 'S', msk_text(cvf.source_dir, 64));
    msk_def_field(t, 5, 'a', 48, "%s", 'S', msk_text(cvf.target_dir, 64));
    msk_def_field(t, 6, 'a', 48, "%s", 'S', msk_text(cvf.symbol_dir, 64));
    msk_def_field(t, 7, 'o', 3, "%3i", 'i', msk_int(&cvf.file_number, 0, cvm_count_max));
    msk_def_field(t, 8, 'o', 14, "%s", 'S', msk_text(cvf.current_source, 14));
    msk_def_field(t, 9, 'o', 14, "%s", 'S', msk_text(cvf.current_target, 14));
    msk_def_field(t, 10, 'a', 1, "%1c", 'B', msk_flag(&cvf.protocol));
    msk_def_field(t, 11, 'a', 8, "%s", 'S', msk_text(cvf.printer, 8));
    msk_def_field(t, 12, 'a', 45, "%s", 'S', msk_text(cvf.main_dir, 64));
    // Pairs of field number and the code handed to msk_def_field. Fields 13 and 14 are 22 wide, 15
    // and 16 are 12; with 0 to 12 above they make up cvm_field_count.
    const int16_t buttons[4][2] = {{13, 2005}, {14, 2002}, {15, 2019}, {16, 2000}};
    for (const auto& b : buttons) msk_def_field(t, b[0], '*', b[0] <= 14 ? 22 : 12, "", b[1]);
}

void cvm_fields_load() {
    cvf_put(cvf.source_name, cvm.source_name);
    cvf_put(cvf.target_name, cvm.target_name);
    cvf.count = cvm.file_list.count;
    cvf_put(cvf.source_dir, cvm.source_dir);
    cvf_put(cvf.target_dir, cvm.target_dir);
    cvf_put(cvf.symbol_dir, cvm.symbol_dir);
    cvf.file_number = cvm.file_number;
    cvf_put(cvf.current_source, cvm.current_source);
    cvf_put(cvf.current_target, cvm.current_target);
    cvf.protocol = uint8_t(cvm_protocol_switch());
    cvf_put(cvf.printer, ui.printer);
    cvf_put(cvf.main_dir, cvm.main_dir);
}

// Fields without a case, such as the counts and the current file's names, are display only:
// storing them changes nothing. The protocol switch goes through its setter rather than a plain
// assignment.
void cvm_fields_store(int16_t field) {
    switch (field) {
    case 1: cvm.source_name = cvf.source_name; break;
    case 2: cvm.target_name = cvf.target_name; break;
    case 4: cvm.source_dir = cvf.source_dir; break;
    case 5: cvm.target_dir = cvf.target_dir; break;
    case 6: cvm.symbol_dir = cvf.symbol_dir; break;
    case 10: cvm_set_protocol_switch(cvf.protocol); break;
    case 11: ui.printer = cvf.printer; break;
    case 12: cvm.main_dir = cvf.main_dir; break;
    default: break;
    }
}

void cvw_show_fields(msk_field* table, int16_t last) {
    cvm_fields_load();
    msk_draw_field(table, 0, cvf_text_colour());
    for (int16_t i = 1; i <= last; ++i)
        if (i != 8 && i != 9) msk_draw_field(table, i, cvf_field_colour());
}

void cvw_show_current(msk_field* table) {
    cvm_fields_load();
    // cvm_run_files opens the status windows before its first file, so the mask is brought forward
    // before its fields are drawn.
    win_raise(win_id_mask);
    for (int16_t i = 7; i <= 9; ++i) msk_draw_field(table, i, cvf_field_colour());
}

// Unlike cvf_dir_field this edits nothing and has no earlier text to return to, so a refused
// directory becomes the start directory.
int16_t cvm_check_dir_field(msk_field* table, std::string& dir, int16_t field) {
    (void)table;
    (void)field;
    std::string d = dir;
    const int16_t r = path_check_dir(d);
    if (r == 0 && d.size() <= cvm_dir_field_max) {
        dir = d;
        return 0;
    }
    rep_error(rep_warning, 50, dir.c_str());
    dir = path_lib.start_dir;
    // A directory that passes the check but is longer than 64 characters has r == 0; it returns 1
    // so that the caller still sees a refusal.
    return r != 0 ? r : 1;
}

void cvm_check_field(msk_field* table, int16_t* current) {
    switch (*current) {
    case 1:
        for (;;) {
            if (cvf_edit(table, 1) != 0) break;
            // cvm_check_source fills only an empty target name, so the old one is cleared to let
            // the new source supply its own.
            cvm.target_name.clear();
            std::string typed = cvm.source_name;
            // For an all-blank entry find_first_not_of gives npos, and erase then removes the
            // whole text. "   " thus becomes empty and next "$", which opens the pick dialog.
            typed.erase(0, typed.find_first_not_of(' '));
            if (typed.empty()) typed = "$";
            std::string name_out, ext_out;
            if (int16_t r = cvm_split_arg(typed.c_str(), cvm_cmd.source_ext, cvm.source_dir,
                                          cvm.source_name, name_out, ext_out)) {
                rep_error(rep_warning, r, typed.c_str());
                continue;
            }
            // Only 17, nothing found, asks again. Success and the pick dialog's other codes both
            // end the edit.
            if (cvm_check_source(rep_warning, name_out) != 17) break;
        }
        break;
    case 2:
        for (;;) {
            if (cvf_edit(table, 2) != 0) break;
            // Several sources need a pattern to get different names: with three files "OUT.DXF" is
            // refused and "*.DXF" passes. The edit has already stored the refused text, and
            // leaving the next edit keeps it; cvm_run_files has the targets checked again before
            // it opens anything.
            if (cvm.file_list.count > 1 && !cvf_wildcard(cvm.target_name)) {
                rep_report(rep_warning, cvm_message(12).c_str(), "");
                continue;
            }
            // A copy, because cvm_split_arg writes the completed name into cvm.target_name while
            // the message needs what was typed.
            const std::string typed = cvm.target_name;
            std::string name_out, ext_out;
            if (int16_t r = cvm_split_arg(typed.c_str(), cvm_cmd.target_ext, cvm.target_dir,
                                          cvm.target_name, name_out, ext_out)) {
                rep_error(rep_warning, r, typed.c_str());
                continue;
            }
            break;
        }
        break;
    case 4:
        // The list's entries are names within the old directory, so accepting a directory, even an
        // unchanged one, drops them along with both names. A refused or abandoned edit keeps them.
        if (cvf_dir_field(table, 4, cvm.source_dir, false) == 0) {
            cvm.source_name.clear();
            cvm.target_name.clear();
            cvm.file_list.count = 0;
        }
        break;
    case 5: cvf_dir_field(table, 5, cvm.target_dir, false); break;
    case 6: cvf_dir_field(table, 6, cvm.symbol_dir, false); break;
    case 10:
        cvf_edit(table, 10);
        if (!cvm.protocol_file) {
            rep_error(rep_warning, 2, (cvm.program_dir + cvm_cmd.protocol_file).c_str());
            cvm_set_protocol_switch(0);
        }
        break;
    case 11: {
        // Only a device is a printer: the check decides by the name and never opens it, so
        // that a file given as the printer is neither truncated nor accepted. A refused name
        // never takes effect, not even when the edit is then left with Esc.
        const std::string old = ui.printer;
        for (;;) {
            if (cvf_edit(table, 11) != 0) break;
            if (dos_is_device(ui.printer.c_str())) break;
            const std::string refused = ui.printer;
            // Put back before the message and the next edit, so the field reloads with the last
            // accepted printer; the refused name survives only in the copy.
            ui.printer = old;
            // Mode 0 asks only whether the name exists, which picks the message: 22 for an
            // existing file, 55 for a name that is neither file nor device.
            if (dos_access(refused.c_str(), 0) == 0)
                rep_report(rep_warning, cvm_message(22).c_str(), refused.c_str());
            else
                rep_report(rep_warning, refused.c_str(), cvm_message(cvf_msg_no_device).c_str());
        }
        break;
    }
    // Here the refusal message names the directory typed; the other directory fields pass an empty
    // text.
    case 12: cvf_dir_field(table, 12, cvm.main_dir, true); break;
    default: break;
    }
    // Advances after an accepted, refused or abandoned edit alike, and for numbers without a case.
    // Nothing here stops at the last field, so the caller has to keep the number in range.
    ++*current;
}
