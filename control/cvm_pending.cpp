// The run fields, the mask's field checks and the file loop of a run.
#include "control/cvm_pending.h"

#include "control/cvm_control.h"
#include "convert/cvm.h"
#include "convert/cvm_args.h"
#include "convert/cvw.h"
#include "convert/rep.h"
#include "drivers/win.h"
#include "files/path.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "platform/dos_file.h"

void cvw_show_fields(msk_field* table, int16_t last)
{
    cvm_fields_load();
    for (int16_t i = 0; i <= last; ++i) {
        // Fields 8 and 9 belong to the file being converted, so cvw_show_current draws them during
        // a run.
        if (i == 8 || i == 9) continue;
        msk_draw_field(table, i, static_cast<uint8_t>(cnf_current_colour(i == 0 ? 1 : 2)));
    }
}

void cvw_show_current(msk_field* table)
{
    cvm_fields_load();
    win_raise(0);
    for (int16_t i = 7; i <= 9; ++i) msk_draw_field(table, i, static_cast<uint8_t>(cnf_current_colour(2)));
}

int16_t cvm_check_dir_field(msk_field*, std::string& dir, int16_t)
{
    // The check works on a copy, so the warning below still shows the text as it was entered.
    std::string d = dir;
    int16_t r = path_check_dir(d);
    if (r == 0) {
        dir = d;
        return 0;
    }
    rep_error(rep_warning, 50, dir.c_str());
    dir = path_lib.start_dir;
    // The field texts are loaded again because the directory has just been replaced.
    cvm_fields_load();
    return r;
}

void cvm_check_field(msk_field* table, int16_t* current)
{
    const int16_t field = *current;
    // Indexed by field number; only 4, 5, 6 and 12 have an entry, and only their cases use the
    // table.
    std::string* dirs[] = {nullptr, nullptr, nullptr, nullptr, &cvm.source_dir, &cvm.target_dir,
                           &cvm.symbol_dir, nullptr, nullptr, nullptr, nullptr, nullptr, &cvm.main_dir};
    switch (field) {
    case 1: {
        for (;;) {
            if (msk_edit_field(table, field) != 0) break;
            cvm_fields_store();
            // cvm_check_source derives a target name only when there is none, so the old one must
            // go first. With extensions PIC and DXF, typing PLAN gives source PLAN.PIC and target
            // PLAN.DXF.
            cvm.target_name.clear();
            std::string src = cvm.source_name;
            size_t b = src.find_first_not_of(' ');
            // A blank source becomes "$", which makes cvm_check_source open the pick dialog.
            src = b == std::string::npos ? "$" : src.substr(b);
            std::string name, ext, out;
            cvm_split_arg(src.c_str(), cvm_cmd.source_ext, cvm.source_dir, cvm.source_name, name, ext);
            // 17 means no file was found and the source name was cleared, so the field is edited
            // again; any other result ends the loop.
            if (cvm_check_source(rep_warning, name) != 17) break;
            cvm_fields_load();
        }
        break;
    }
    case 2:
        if (msk_edit_field(table, field) == 0) {
            cvm_fields_store();
            std::string name, ext;
            cvm_split_arg(cvm.target_name.c_str(), cvm_cmd.target_ext, cvm.target_dir, cvm.target_name, name, ext);
        }
        break;
    case 4:
    case 5:
    case 6:
    case 12: {
        // Kept because cvm_fields_store overwrites the directory before it is checked.
        std::string old = *dirs[field];
        if (msk_edit_field(table, field) != 0) break;
        cvm_fields_store();
        std::string d = *dirs[field];
        if (path_check_dir(d) != 0) {
            rep_error(rep_warning, 50, field == 12 ? dirs[field]->c_str() : "");
            *dirs[field] = old;
        } else {
            *dirs[field] = d;
            // The names and the list came from the previous source directory. With the count at 0,
            // a run is refused until a source is chosen again.
            if (field == 4) {
                cvm.source_name.clear();
                cvm.target_name.clear();
                cvm.file_list.count = 0;
            }
        }
        break;
    }
    case 10:
        if (msk_edit_field(table, field) == 0) cvm_fields_store();
        // Tested even after an abandoned edit: the switch cannot stay on without an open protocol.
        if (!cvm.protocol_file) {
            rep_error(rep_warning, 2, cvm_protocol_path().c_str());
            cvm_set_protocol_switch(0);
        }
        break;
    case 11:
        for (;;) {
            if (msk_edit_field(table, field) != 0) break;
            cvm_fields_store();
            // A printer name must be a device (or the printer sink); an existing file would
            // be overwritten by the printing.
            const std::string name = cvm_ctl.texts.printer;
            if (!dos_is_device(name.c_str()) && dos_access(name.c_str(), 0) == 0) {
                rep_report(rep_warning, cvm_message(22).c_str(), "");
                continue;
            }
            break;
        }
        break;
    default:
        break;
    }
    // Shows what the checks changed, such as completed names or a restored directory.
    cvm_fields_load();
    ++*current;
}

void cvm_run_files(int16_t (*per_file)())
{
    cvw_open_status();
    for (int16_t i = 1; i <= cvm.file_list.count; ++i) {
        const dir_entry& e = cvm.file_list.entry[static_cast<size_t>(i)];
        // The number and both names must be set before cvw_show_current, which loads the fields
        // from them.
        cvm.file_number = i;
        cvm.current_source = std::string(e.name) + "." + e.ext;
        cvm.current_target = cvm_target_of(e);
        cvw_show_current(cvm_ctl.fields);
        cvw_log_file_header();
        const int16_t r = per_file();
        if (r < 0 && cvw_message_box(1, cvm_message(24).c_str()) == 1) {
            // An earlier report keeps its state, since cvm_run_stopped stands for a stop without
            // one.
            if (cvm.run_state != cvm_run_reported) cvm.run_state = cvm_run_stopped;
            break;
        }
    }
    cvw_close_status();
}
