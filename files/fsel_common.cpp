// What the file selector and the pick dialog share: the title, entering directories, the mask
// and its field count, the sort names, the first read and the fields both masks begin with.
#include "files/fsel.h"

#include <algorithm>
#include <cstring>

#include "drivers/ui.h"
#include "forms/box.h"
#include "forms/cnf.h"

namespace {

// The short texts that name the sort orders 0 to 3.
constexpr uint16_t fsel_sort_records[4] = {66, 316, 317, 318};

}  // namespace

// The size must be at least 1, since size - 1 would wrap around at 0. The result is always
// terminated: a buffer of 20 bytes takes 19 characters.
void fsel_copy_text(char* out, size_t size, const std::string& text) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void fsel_center_title(char* out, const char* title) {
    const std::string t = std::string(title ? title : "").substr(0, size_t(fsel_title_width));
    string_center(out, t.c_str(), fsel_title_width);
}

// Works on a copy, so the text changes only when both steps succeed. Success also changes the
// current directory, which fsel_close sets back at the end.
int16_t fsel_enter_text(std::string& text) {
    std::string canon = text;
    if (path_canonical(canon) != 0 || path_chdir(canon.c_str()) != 0) return 1;
    text = canon;
    return 0;
}

void fsel_show_dir(fsel_dialog& d, const std::string& text) {
    if (d.rec.directory != nullptr) *d.rec.directory = text;
    fsel_copy_text(d.directory, sizeof d.directory, text);
}

int16_t fsel_load_mask(const char* file, std::span<msk_field> table, int16_t id, int16_t want_last,
                       int16_t* last) {
    if (msk_load(file, table, id, last) != 0) return fsel_no_mask;
    if (*last != want_last) {
        // The mask is open by now, and the dialogs return on this result without calling
        // fsel_close, so it has to be closed here.
        err_report(41, "");
        msk_close(ui_screen.text_mode == 0 ? 1 : 0);
        return fsel_bad_mask;
    }
    return 0;
}

// A failed read is reported but does not stop the others; its name stays as the buffer had it. The
// record's pointers lead into this dialog's own buffers, so the dialog must stay in place while
// they are used.
void fsel_read_sort_names(fsel_dialog& d, const std::string& err_text) {
    const std::string file = msg_name(fsel_short_entry);
    for (int i = 0; i < 4; ++i) {
        std::string text;
        if (msg_read_short(file.c_str(), fsel_sort_records[i], text) != 0)
            err_report(4, err_text.c_str());
        else
            fsel_copy_text(d.sort_names[i], sizeof d.sort_names[i], text);
        d.rec.sort_names[i] = d.sort_names[i];
    }
}

bool fsel_first_read(dir_entry* list, fsel_record& rec) {
    const std::string directory = rec.directory != nullptr ? *rec.directory : std::string();
    // The limit itself is allowed: 60 + 4 characters pass, 61 + 4 do not.
    if (directory.size() + rec.pattern.size() > fsel_dir_pattern_max) return false;
    rec.free_kb = dir_free_kb(directory.c_str());
    dir_scan(list, rec);
    return true;
}

void fsel_def_head(msk_field* table, const char* title, fsel_record& rec) {
    msk_def_field(table, 0, 'o', fsel_title_width, "%s", 's',
                  msk_text(const_cast<char*>(title), fsel_title_width));
    msk_def_field(table, 1, 'o', 3, "%3d", 'i', msk_int(&rec.count, 0, dir_list_max));
    // Totals and free space stay inside their columns: beyond these limits the largest value
    // that fits is shown.
    msk_def_field(table, 2, 'o', 5, "%7.1f", 'r', msk_real(&rec.total_kb, 0.0, 99999.9));
    msk_def_field(table, 3, 'o', 6, "%8.1f", 'r', msk_real(&rec.free_kb, 0.0, 999999.9));
}

int16_t fsel_dir_typed(fsel_dialog& d, const std::string& old) {
    std::string text = d.directory;
    if (fsel_enter_text(text) != 0) {
        err_report(50, d.directory);
        // Comes after the error box, because the field's buffer still holds the refused text that
        // the box shows.
        fsel_show_dir(d, old);
        return 1;
    }
    fsel_show_dir(d, text);
    flist_reread(d.fl);
    return 0;
}

void fsel_resort(fsel_dialog& d) {
    // Stored before the test for an empty list, so the chosen order is kept even when there is
    // nothing to sort.
    d.rec.sort_order = d.sort_choice;
    if (d.rec.count <= 0) return;
    dir_sort(d.fl.entries, d.rec.count, d.rec.sort_order);
    flist_draw(d.fl);
}

// With the extension DAT, REPORT becomes REPORT.DAT in both cases, while REPORT.TXT becomes
// REPORT.DAT when forced and stays unchanged otherwise. Only the last dot counts: A.B.C, forced,
// gives A.B.DAT.
void fsel_apply_ext(std::string& text, const std::string& ext, bool forced) {
    const size_t dot = text.rfind('.');
    if (ext.empty() || (!forced && dot != std::string::npos)) return;
    if (dot != std::string::npos) text.erase(dot);
    text += "." + ext;
}

void fsel_pattern_typed(fsel_dialog& d, const std::string& ext, bool forced) {
    std::string pattern = d.pattern;
    fsel_apply_ext(pattern, ext, forced);
    // Cut after the extension has been added, so that record and field agree on a text of at most
    // 19 characters.
    d.rec.pattern = pattern.substr(0, fsel_pattern_max);
    fsel_copy_text(d.pattern, sizeof d.pattern, d.rec.pattern);
    flist_reread(d.fl);
}

// Needed on every exit once fsel_load_mask has succeeded, since the dialogs change the program's
// current directory.
void fsel_close() {
    msk_close(ui_screen.text_mode == 0 ? 1 : 0);
    path_chdir(path_lib.start_dir.c_str());
}
