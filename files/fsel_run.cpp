// The file selector: its mask and fields, the dialog loop, confirming a name.
#include "files/fsel.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "drivers/ui.h"
#include "files/fname.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "platform/dos_file.h"

// Lets the user pick one name from a directory list or type it, and keeps the dialog open until
// the name is acceptable or the user cancels. fsel_run resets the single shared state, loads the
// mask, settles on a directory that can be entered and has fsel_setup read the list and define the
// fields. In the loop, flist_input calls back fsel_enter for list entries, while edited fields go
// through fsel_field_changed. The record points at the caller's directory and name, so both change
// during the dialog and keep their last values even after a cancel.
fsel_state fsel;

namespace {

void fsel_upper(std::string& s) {
    // The cast keeps characters above 127 from reaching toupper as negative values, for which its
    // behaviour is undefined.
    for (char& c : s) c = char(std::toupper((unsigned char)c));
}

// The name field and the caller's name text change together.
void fsel_show_name(const std::string& text) {
    if (fsel.d.rec.file_name != nullptr) *fsel.d.rec.file_name = text;
    fsel_copy_text(fsel.name, sizeof fsel.name, text);
}

}  // namespace

// The field numbers differ from the pick dialog's: the directory is 4 here and 6 there. The fields
// are tied to the buffers of the global state, whatever record is passed. Field 9 carries
// mask_cancel, which fsel_run takes as the confirmation in spite of its name; mask_cancel_button
// on field 8 is the real cancel.
int16_t fsel_setup(dir_entry* list, fsel_record& rec, msk_field* table, const char* title) {
    if (!fsel_first_read(list, rec)) return fsel_too_long;
    fsel_read_sort_names(fsel.d, msg_name(fsel_short_entry));
    fsel_def_head(table, title, rec);
    msk_def_field(table, 4, 'a', 62, "%-62s", 'S', msk_text(fsel.d.directory, fsel_dir_field_max));
    msk_def_field(table, 5, 'a', 14, "%-14s", 'S', msk_text(fsel.d.pattern, 14));
    msk_def_field(table, 6, 'a', 11, "%11s", 'm',
                  msk_choice(&fsel.d.sort_choice, rec.sort_names, 4));
    msk_def_field(table, 7, 'a', 14, "%-14s", 'S', msk_text(fsel.name, 14));
    msk_def_field(table, 8, '*', 12, "", cmd::mask_cancel_button);
    msk_def_field(table, 9, '*', 12, "", cmd::mask_cancel);
    return 0;
}

int16_t fsel_check_name(fsel_record& rec, const char* ext, int16_t forced) {
    std::string name = rec.file_name != nullptr ? *rec.file_name : std::string();
    // A pattern names no file: confirmed, it would reach the caller as a file name.
    if (name.empty() || name.find_first_of("*?") != std::string::npos) return 1;
    std::string e = ext ? ext : "";
    // Trailing spaces do not count. For an extension of spaces alone the search finds nothing,
    // npos + 1 gives 0 and the whole text is erased, so no extension rule applies.
    e.erase(e.find_last_not_of(' ') + 1);
    if (e.empty() || !forced) return 0;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        fsel_apply_ext(name, e, true);
        if (rec.file_name != nullptr) fsel_show_name(name);
        return 0;
    }
    return name.substr(dot + 1) == e ? 0 : 1;
}

// Joins directory and name without a separator, so the directory must end with a backslash. Access
// mode 0 asks only whether the entry exists, not whether it can be read or written.
int16_t fsel_access(const fsel_record& rec) {
    const std::string dir = rec.directory != nullptr ? *rec.directory : std::string();
    const std::string name = rec.file_name != nullptr ? *rec.file_name : std::string();
    return dos_access((dir + name).c_str(), 0) == 0 ? 0 : -1;
}

void fsel_field_changed(msk_field* table, int16_t* current, fsel_record& rec, flist_state&,
                        const char* ext, int16_t forced) {
    const std::string old = rec.directory != nullptr ? *rec.directory : std::string();
    // A field left with Esc keeps its value: there is nothing to act on.
    if (msk_edit_field(table, *current) != 0) return;
    const std::string e = ext ? ext : "";
    switch (*current) {
    case 4:
        // The next field becomes current only when the directory was accepted; otherwise the user
        // stays on this one with the old text back.
        if (fsel_dir_typed(fsel.d, old) == 0) *current = 5;
        break;
    case 5:
        fsel_pattern_typed(fsel.d, e, forced != 0);
        *current = 6;
        break;
    case 6: fsel_resort(fsel.d); break;
    case 7: {
        // Completes the typed name by the extension rule and then moves two fields on, from 7 to
        // 9, past the cancel button to the confirming one.
        std::string name = fsel.name;
        fsel_apply_ext(name, e, forced != 0);
        fsel_show_name(name.substr(0, fsel_text_size - 1));
        *current = int16_t(*current + 2);
        break;
    }
    default: break;
    }
}

void fsel_enter(msk_field* table, flist_state& fl) {
    // An empty list or a position outside it makes Enter do nothing; fsel_enter_dir depends on
    // this check and makes none of its own.
    if (fl.current < 0 || fl.rec == nullptr || fl.current >= fl.rec->count) return;
    const dir_entry& e = fl.entries[fl.current];
    if ((e.attribute & dos_attr_directory) && fl.rec->mode != 'd') {
        // Reads the list again into the same array, so e may then stand for another entry and must
        // not be used after this call.
        fsel_enter_dir(fl);
        for (int16_t i = 1; i <= 3; ++i) msk_draw_field(table, i, uint8_t(cnf_current_colour(1)));
        msk_draw_field(table, 4, uint8_t(cnf_current_colour(2)));
        return;
    }
    fsel_show_name(std::string(e.name) + "." + e.ext);
    msk_draw_field(table, 7, uint8_t(cnf_current_colour(2)));
}

void fsel_enter_dir(flist_state& fl) {
    const dir_entry& e = fl.entries[fl.current];
    std::string text = (fl.rec->directory != nullptr ? *fl.rec->directory : std::string()) + e.name;
    if (e.ext[0] != '\0') text += std::string(".") + e.ext;
    // A directory that cannot be entered (too deep for DOS, or refused) is reported and the
    // dialog stays where it was: its list and its directory text still agree.
    std::string entered = text;
    if (fsel_enter_text(entered) != 0) {
        err_report(50, text.c_str());
        return;
    }
    fsel_show_dir(fsel.d, entered);
    flist_reread(fl);
}

int16_t fsel_run(const char* title, const char* pattern, std::string& directory, std::string& name,
                 const char* ext, char mode, int16_t long_view, int16_t sort_order) {
    fsel = {};
    fsel.forced = fname_ext_rule(ext, fsel.ext);
    fsel_center_title(fsel.d.title, title);
    mode = char(std::tolower((unsigned char)mode));
    // The zero test is needed because strchr also finds the terminator of the string. Nothing is
    // loaded yet at this point, so there is nothing to close.
    if (mode == '\0' || std::strchr("erwod", mode) == nullptr) return fsel_too_long;

    fsel_record& rec = fsel.d.rec;
    rec.search_attr = dir_attr_dirs;
    rec.mode = mode;
    rec.sort_order = sort_order;
    // The sort field offers four names, so an order outside 0 to 3 selects the first of them.
    fsel.d.sort_choice = uint8_t(sort_order >= 0 && sort_order <= 3 ? sort_order : 0);
    rec.pattern = std::string(pattern ? pattern : "").substr(0, fsel_pattern_max);
    fsel_copy_text(fsel.d.pattern, sizeof fsel.d.pattern, rec.pattern);
    fsel_upper(directory);
    fsel_upper(name);
    rec.directory = &directory;
    rec.file_name = &name;
    fsel_show_name(name.substr(0, fsel_text_size - 1));
    flist_state& fl = fsel.d.fl;
    fl.entries = fsel.list.data();
    fl.rec = &rec;
    fl.long_view = long_view;
    flist_layout(fl);

    int16_t last = 0;
    const std::string mask_file = msg_name(fsel_mask_entry);
    if (const int16_t r = fsel_load_mask(mask_file.c_str(), fsel.fields, fsel_mask_id,
                                         fsel_field_count - 1, &last))
        return r;

    std::string start = directory;
    // Unlike the pick dialog, a directory that cannot be entered does not end the call: it is
    // reported and the start directory takes its place.
    if (!start.empty() && fsel_enter_text(start) != 0) {
        err_report(50, directory.c_str());
        start.clear();
    }
    if (start.empty()) {
        start = path_lib.start_dir;
        path_chdir(start.c_str());
    }
    // Must precede fsel_setup, which reads the directory from the record.
    fsel_show_dir(fsel.d, start);

    if (fsel_setup(fsel.list.data(), rec, fsel.fields, fsel.d.title) != 0) {
        // Said, not swallowed: the caller would otherwise take it for a cancel by the user.
        err_report(44, (directory + rec.pattern).c_str());
        fsel_close();
        return fsel_too_long;
    }
    if (rec.count > 0) {
        dir_sort(fl.entries, rec.count, rec.sort_order);
        fl.first = 0;
        flist_draw(fl);
        flist_draw_buttons(fl);
    }

    // With last equal to 9, the dialog starts on field 7, the name.
    int16_t current = int16_t(last - 2);
    int16_t result = fsel_ok;
    for (;;) {
        msk_draw_fields(fsel.fields, last);
        const int16_t r = flist_input(fsel.fields, last, &current, fl, fsel_enter);
        // The name check runs before the existence test because it may append the extension that
        // the test has to see. Only mode 'r' demands an existing file here; a refusal leaves the
        // dialog open.
        if (r == cmd::mask_cancel) {
            // OK, and Esc in the list or the fields: the name is confirmed.
            if (fsel_check_name(rec, fsel.ext.c_str(), fsel.forced) != 0 ||
                (mode == 'r' && fsel_access(rec) != 0)) {
                err_report(22, "");
                continue;
            }
            // In mode 'w' an existing file is confirmed with the user first; the answer 0 returns
            // to the dialog with the name still in its field.
            if (mode == 'w' && fsel_access(rec) == 0 && fname_ask_overwrite(name.c_str()) == 0)
                continue;
            result = fsel_ok;
            break;
        }
        if (r == cmd::mask_cancel_button) {
            result = fsel_cancelled;
            break;
        }
        ui_click();
        fsel_field_changed(fsel.fields, &current, rec, fl, fsel.ext.c_str(), fsel.forced);
    }
    fsel_close();
    return result;
}
