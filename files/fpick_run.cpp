// The pick dialog: marks any number of files of one directory and hands them back in list order.
#include "files/fsel.h"

#include <cctype>
#include <string>

#include "drivers/ui.h"
#include "forms/box.h"
#include "forms/cnf.h"

// Runs a dialog over one directory in which files are marked, and on OK moves the marked entries
// to the front of the caller's array. fpick_run resets the single shared state, loads the mask,
// enters the directory and lets fpick_build read the list and define the fields. It then loops on
// flist_input, whose result is either a button command or leads to an edit of the current field.
// The marks live in the entries, their count and size in the record, so toggling, marking all and
// unmarking all must change both together.
fpick_state fpick;

namespace {

uint8_t fpick_colour() { return uint8_t(cnf.colours.msk[0]); }

void fpick_draw_marked(msk_field* table) {
    msk_draw_field(table, 4, fpick_colour());
    msk_draw_field(table, 5, fpick_colour());
}

}  // namespace

// Returns before any field is defined when the first read refuses the lengths. The codes given to
// fields 9 to 12 are the ones fpick_run compares with the result of flist_input, so both places
// must agree.
int16_t fpick_build(dir_entry* list, fsel_record& rec, msk_field* table, const char* title) {
    if (!fsel_first_read(list, rec)) return fsel_too_long;
    fsel_read_sort_names(fpick.d, msg.prefix[msg_prefix_a] + msg_name(fsel_short_entry));
    fsel_def_head(table, title, rec);
    msk_def_field(table, 4, 'o', 3, "%3i", 'i', msk_int(&rec.marked_count, 0, dir_list_max));
    msk_def_field(table, 5, 'o', 5, "%7.1f", 'r', msk_real(&rec.marked_kb, 0.0, 99999.9));
    msk_def_field(table, 6, 'a', 62, "%s", 'S', msk_text(fpick.d.directory, fsel_dir_field_max));
    msk_def_field(table, 7, 'a', 14, "%s", 'S', msk_text(fpick.d.pattern, 14));
    msk_def_field(table, 8, 'a', 11, "%11s", 'm',
                  msk_choice(&fpick.d.sort_choice, rec.sort_names, 4));
    msk_def_field(table, 9, '*', 12, "", fpick_unmark);
    msk_def_field(table, 10, '*', 12, "", fpick_mark);
    msk_def_field(table, 11, '*', 12, "", fpick_cancel);
    msk_def_field(table, 12, '*', 12, "", fpick_ok);
    return 0;
}

// The old directory is fetched before the edit because fsel_dir_typed puts it back when the typed
// one is refused. After an accepted directory the current field moves on from 6 to the pattern, 7;
// after a refused one it stays on 6.
void fpick_field_changed(msk_field* table, int16_t* current, fsel_record& rec, flist_state&,
                         const char* ext) {
    const std::string old = rec.directory != nullptr ? *rec.directory : std::string();
    if (msk_edit_field(table, *current) != 0) return;
    switch (*current) {
    case 6:
        if (fsel_dir_typed(fpick.d, old) == 0) *current = 7;
        break;
    case 7:
        // The pick dialog's extension always replaces a typed one.
        fsel_pattern_typed(fpick.d, ext != nullptr ? ext : "", true);
        *current = 8;
        break;
    case 8: fsel_resort(fpick.d); break;
    default: break;
    }
}

void fpick_toggle(msk_field* table, flist_state& fl) {
    if (fl.rec == nullptr || fl.current < 0 || fl.current >= fl.rec->count) return;
    dir_entry& e = fl.entries[fl.current];
    // The marked total is kept in KB: a file of 1536 bytes adds or removes 1.5.
    const double kb = double(e.size) / 1024.0;
    if (e.mark) {
        --fl.rec->marked_count;
        fl.rec->marked_kb -= kb;
    } else {
        ++fl.rec->marked_count;
        fl.rec->marked_kb += kb;
    }
    e.mark = e.mark ? 0 : 1;
    for (int16_t i = 0; i <= 5; ++i) msk_draw_field(table, i, fpick_colour());
}

// Relies on directories standing before the files: the scan stops at the first file and everything
// from there on is marked. With 10 entries of which the first 2 are directories, 8 are marked. The
// size is taken over from the list's total, not summed again.
void fpick_mark_all(msk_field* table, flist_state& fl) {
    const int16_t count = fl.rec->count;
    int16_t i = 0;
    while (i < count && (fl.entries[i].attribute & dos_attr_directory)) ++i;
    fl.rec->marked_count = int16_t(count - i);
    for (; i < count; ++i) fl.entries[i].mark = 1;
    fl.rec->marked_kb = fl.rec->total_kb;
    flist_draw(fl);
    fpick_draw_marked(table);
}

void fpick_unmark_all(msk_field* table, flist_state& fl) {
    for (int16_t i = 0; i < fl.rec->count; ++i) fl.entries[i].mark = 0;
    fl.rec->marked_count = 0;
    fl.rec->marked_kb = 0.0;
    flist_draw(fl);
    fpick_draw_marked(table);
}

int16_t fpick_run(const char* mask_file, int16_t mask_id, const char* title, const char* pattern,
                  std::string& directory, dir_entry* list, int16_t& count, const char* ext,
                  int16_t long_view, int16_t sort_order) {
    // Set first, so that every early return and a cancel leave the caller with 0 entries.
    count = 0;
    fpick = {};
    fpick.ext = ext ? ext : "";
    fsel_center_title(fpick.d.title, title);
    fsel_record& rec = fpick.d.rec;
    rec.search_attr = 0;
    rec.sort_order = sort_order;
    fpick.d.sort_choice = uint8_t(sort_order >= 0 && sort_order <= 3 ? sort_order : 0);
    rec.pattern = std::string(pattern ? pattern : "").substr(0, fsel_pattern_max);
    fsel_copy_text(fpick.d.pattern, sizeof fpick.d.pattern, rec.pattern);
    for (char& c : directory) c = char(std::toupper((unsigned char)c));
    // The record points at the caller's own string, so a directory entered in the dialog reaches
    // the caller at once, even if the dialog is cancelled afterwards.
    rec.directory = &directory;
    flist_state& fl = fpick.d.fl;
    fl.entries = list;
    fl.rec = &rec;
    fl.long_view = long_view;
    flist_layout(fl);

    int16_t last = 0;
    if (const int16_t r =
            fsel_load_mask(mask_file, fpick.fields, mask_id, fpick_field_count - 1, &last))
        return r;
    std::string start = directory;
    if (start.empty()) {
        start = path_lib.start_dir;
        path_chdir(start.c_str());
    } else if (fsel_enter_text(start) != 0) {
        // The caller reports it: it knows which of its directories this was.
        fsel_close();
        return fsel_no_dir;
    }
    // Must come before fpick_build, whose first read measures and lists the directory held by the
    // record.
    fsel_show_dir(fpick.d, start);
    if (const int16_t r = fpick_build(list, rec, fpick.fields, fpick.d.title)) {
        fsel_close();
        return r;
    }
    if (rec.count > 0) {
        dir_sort(list, rec.count, rec.sort_order);
        flist_draw(fl);
        flist_draw_buttons(fl);
    }
    fl.first = 0;

    // The mask check has made sure that last is 12, so the dialog starts on field 10, the button
    // that marks all.
    int16_t current = int16_t(last - 2);
    int16_t result = fsel_ok;
    for (;;) {
        msk_draw_fields(fpick.fields, last);
        const int16_t r = flist_input(fpick.fields, last, &current, fl, fpick_toggle);
        if (r == fpick_ok) {
            // OK, and Esc: the marked files are taken.
            int16_t marked = 0;
            for (int16_t i = 0; i < rec.count; ++i)
                marked = int16_t(marked + (list[i].mark ? 1 : 0));
            if (marked == 0) {
                err_report(22, "");
                continue;
            }
            int16_t n = 0;
            for (int16_t i = 0; i < rec.count; ++i) {
                if (!list[i].mark) continue;
                // Closes the gaps in place and keeps the list order: with marks on entries 1 and
                // 3, these move to 0 and 1 and count becomes 2. As n never passes i, no entry is
                // overwritten before it has been looked at.
                if (i != n) list[n] = list[i];
                ++n;
            }
            count = n;
            result = fsel_ok;
            break;
        }
        if (r == fpick_cancel) {
            result = fsel_cancelled;
            break;
        }
        if (r == fpick_unmark) {
            fpick_unmark_all(fpick.fields, fl);
        } else if (r == fpick_mark) {
            fpick_mark_all(fpick.fields, fl);
        } else {
            ui_click();
            fpick_field_changed(fpick.fields, &current, rec, fl, fpick.ext.c_str());
        }
    }
    fsel_close();
    return result;
}
