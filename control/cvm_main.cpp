// The converters' main routine: start-up in its fixed order, the settings mask and the
// commands it returns, the run over the chosen files.
#include <cstdio>
#include <cstring>
#include <string>

#include "control/cvm_control.h"
#include "convert/cvm.h"
#include "convert/cvm_args.h"
#include "convert/cvm_fields.h"
#include "convert/cvw.h"
#include "convert/rep.h"
#include "data/dat_hooks.h"
#include "drivers/crit.h"
#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/ui.h"
#include "files/dir.h"
#include "files/fname.h"
#include "files/path.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "forms/setf.h"
#include "import/imp_state.h"
#include "platform/dos_file.h"
#include "platform/pf_dig.h"
#include "platform/process.h"
#include "viewer/ed.h"

cvm_control_state cvm_ctl;

namespace {

// PVDXF's description: what the pieces use when no program handed its own over.
const cvm_program cvm_default_program = {
    "PVDXF.SYS", "PVDXF.PRO", "PVDXF.EXE", 2,       "PIC",   "DXF",   32,      29,
    3,           2,           true,        nullptr, nullptr, nullptr, nullptr,
};

// Loads the program message file: from the current directory, else from the program's own
// directory, so that the converters start from any directory.
int16_t cvm_load_messages() {
    if (msg_load_all("PVMESDXF", cvm.messages, cvm.message_count) == 0) return 0;
    std::string own = dos_program_path();
    size_t slash = own.rfind('\\');
    if (slash == std::string::npos) return 1;
    const std::string saved = msg.prefix[msg_prefix_a];
    msg.prefix[msg_prefix_a] = own.substr(0, slash + 1);
    int16_t e = msg_load_all("PVMESDXF", cvm.messages, cvm.message_count);
    msg.prefix[msg_prefix_a] = saved;
    return e;
}

// Start-up step: the error-message file must be there (main directory, else program directory).
void cvm_check_error_file() {
    const std::string name = msg_name(21);
    if (dos_access(msg_resource_path(cvm.main_dir, name.c_str()).c_str(), 0) == 0 ||
        dos_access(msg_resource_path(cvm.program_dir, name.c_str()).c_str(), 0) == 0)
        return;
    rep_report(rep_fatal | rep_text_mode, name.c_str(), cvm_message(37).c_str());
}

// Start-up step: the critical-error texts (name-table entry 24), loaded whole.
void cvm_load_crit_texts() {
    const std::string name = msg_name(24);
    std::vector<char> block;
    uint16_t n = 0;
    if (msg_load_all(name.c_str(), block, n) != 0) {
        std::string file = name + ".BIN";
        rep_error(rep_fatal | rep_text_mode, 4, file.c_str());
    }
    for (int i = 0; i < crit_text_count; ++i)
        crit.texts[static_cast<size_t>(i)] =
            msg_record_text(block, n, static_cast<uint16_t>(i), msg_record_size);
}

// The file-name prompt's default directories by extension (the viewer's block files): the
// configuration kinds to the configuration directory, symbols to the symbol directory, data
// to the program directory, a name without extension to the start directory. The rows point
// at the texts themselves, so that a directory changed in the mask counts at once.
void cvm_fill_dir_table() {
    const struct {
        const char* ext;
        const std::string* dir;
    } rows[] = {
        {"INF", &msg.prefix[msg_cnf_dir]}, {"SYS", &msg.prefix[msg_cnf_dir]},
        {"SYB", &cvm.symbol_dir},          {"DAT", &msg.prefix[msg_prefix_a]},
        {"", &path_lib.start_dir},
    };
    fname.dir_table.clear();
    for (const auto& r : rows) {
        fname_dir_row row;
        std::snprintf(row.ext, sizeof row.ext, "%s", r.ext);
        row.dir = r.dir;
        fname.dir_table.push_back(row);
    }
}

// One driver start-up failure: program message of the driver and message 21.
[[noreturn]] void cvm_driver_failed(int16_t driver_message) {
    std::string text = cvm_message(driver_message) + "  " + cvm_message(21);
    rep_report(rep_fatal | rep_text_mode, text.c_str(), "");
    cvm_exit();  // not reached: a fatal report ends the program
}

}  // namespace

const cvm_program& cvm_prog() { return cvm_ctl.prog ? *cvm_ctl.prog : cvm_default_program; }

std::string cvm_protocol_path() { return cvm.program_dir + cvm_prog().protocol_file; }

void cvm_find_dirs(const char* argv0) {
    std::string rel;
    dos_getcwd(0, rel);
    std::string cwd = std::string(1, static_cast<char>('A' + dos_get_drive() - 1)) + ":\\" + rel;
    if (cwd.back() != '\\') cwd += '\\';
    if (cwd.size() > static_cast<size_t>(cvm_dir_max)) {
        // The start directory is the default of every directory field: one that does not fit
        // them is said at once, never silently cut into another directory.
        rep_report(rep_warning | rep_text_mode, cwd.c_str(), cvm_message(47).c_str());
    }
    path_lib.start_dir = cwd;
    cvm.symbol_dir = cvm.source_dir = cvm.target_dir = cwd;

    std::string dir;
    if (path_find_dir(dir, cvm_prog().program_file, argv0) != 0)
        rep_report(rep_fatal | rep_text_mode, "\n enviroment error: PATH !!!\n", "");
    cvm.program_dir = dir;
    cvm.main_dir = cvm.cnf_dir = cvm.program_dir;
}

void cvm_open_drivers() {
    if (ad_open() != 0) rep_error(rep_fatal | rep_text_mode, 2, cvm_message(0).c_str());
    if (dg_open() != 0) rep_error(rep_fatal | rep_text_mode, 2, cvm_message(1).c_str());
    if (gd_open() != 0) rep_error(rep_fatal | rep_text_mode, 2, cvm_message(6).c_str());
    cnf_read();
    // The critical-error box is drawn in the configuration's error colours, as every other
    // error window.
    crit.box_colour = uint8_t(cnf.colours.err[0]);
    crit.frame_colour = uint8_t(cnf.colours.err[1]);
    cvm.alpha_status = ad_init();
    if (cvm.alpha_status != 0) cvm_driver_failed(0);
    if (dg_init() != 0) cvm_driver_failed(1);
    if (gd_init(400) != 0) cvm_driver_failed(6);
    ad_cursor_shape(0);
    dig.x_max = dg_get_param(6);
    dig.y_max = dg_get_param(7);
    ui_screen.text_mode = 1;
    // Warnings before the drivers were up went to the console with no key to wait for. On a
    // terminal the screen has now taken the console's place and shows them; they are waited
    // on as every later console report is, before the mask covers them. A batch run goes on.
    if (cvm.run_state == cvm_run_reported && dos_hook.console_line && !cvm.batch) {
        dos_console_write("  <ENTER>  ");
        dos_console_flush();
        dg_get_key();
        dg_flush();
    }
}

void cvm_run_command() {
    const cvm_program& p = cvm_prog();
    cvm.run_state = cvm_run_ok;
    if (cvm.file_list.count == 0) {
        rep_report(rep_warning, cvm_message(p.no_file_message).c_str(), "");
        if (cvm.batch) {
            msk_close(0);
            cvm_exit();
        }
        return;
    }
    cvm.logging = 1;
    ent_run.unknown_count = 0;
    if (p.run) p.run(cvm_ctl.fields);
    if (cvm.batch) {
        msk_close(0);
        cvm_exit();
    }
    cvm.logging = 0;
    cvm.file_number = 0;
    cvm.current_source.clear();
    cvm.current_target.clear();
    cvw_show_current(cvm_ctl.fields);
    ui_click();
    int16_t end_message = 17;
    if (cvm.run_state != cvm_run_ok)
        end_message = 41;
    else if (ent_run.unknown_count != 0)
        end_message = 15;
    cvw_message_box(0, cvm_message(end_message).c_str());
    gd_delay(400);
    cvm_ctl.current = 1;
}

void cvm_main(const cvm_program& program, int argc, char** argv) {
    cvm_ctl.prog = &program;
    cvw.source_label = program.source_label;
    cvw.target_label = program.target_label;
    cvm_cmd.source_ext = program.source_ext;
    cvm_cmd.target_ext = program.target_ext;
    cvm_cmd.no_file_message = program.no_file_message;
    cvm_cmd.pick_title_message = program.pick_title_message;
    cvm_cmd.protocol_file = program.protocol_file;
    // The viewer asks for file names through the file-name check.
    ed_hook.name_prompt = fname_prompt;
    cvm_fill_dir_table();
    dir.find_buffer = dir_get_dta();
    dg_flush();

    cvm_scan_batch_switch(argc, argv);
    if (cvm_load_messages() != 0)
        rep_report(rep_fatal | rep_text_mode, "\nERROR reading PVMESDXF.BIN\n", "");
    box_set_answer_letters(cvm_message(36).c_str());
    cvm_find_dirs(dos_program_path().c_str());
    msg.prefix[msg_prefix_a] = cvm.program_dir;

    // Owned here until the rest is read: a fatal report on the way ends the program by an
    // exception, and the file is closed as it passes.
    dos_file settings(set_open_read(program.settings_file));
    if (!settings) cvm_exit();
    msg.prefix[msg_prefix_b] = cvm.main_dir;
    msg.prefix[msg_cnf_dir] = cvm.cnf_dir;
    if (msg_load_names("pomvel", msg.names, msg.names_count) != 0)
        rep_report(rep_fatal | rep_text_mode, "pomvel.BIN", cvm_message(37).c_str());
    cvm_check_error_file();
    set_read_rest(settings.release());
    if (cvm.batch) cvm_set_protocol_switch(1);
    cvm_load_crit_texts();
    cvm_install_hooks();
    dig.failure_hook = rep_dig_failure;
    cvm_open_drivers();
    // A batch run with no terminal and no key script (cron, a pipe, </dev/null) has nobody to
    // answer: it never waits, and says on standard error what went wrong.
    ui.unattended = cvm.batch && pf_dig_unattended() ? 1 : 0;
    crit_install();

    const int16_t parsed = cvm_parse_args(argc, argv);
    // A batch run does what its command line says or nothing: a refused argument ends it with
    // its report before any file is opened. So do names that no field takes, in either mode:
    // the shell has expanded a pattern the user meant for the program.
    if (parsed == cvm_args_too_many || (cvm.batch && parsed != cvm_args_ok)) {
        if (parsed == cvm_args_none)
            rep_report(rep_text_mode, cvm_message(program.no_file_message).c_str(), "");
        cvm_exit();
    }
    cvm_ctl.current = parsed == cvm_args_ok ? 15 : 1;

    const std::string protocol = cvm_protocol_path();
    cvm.protocol_file = dos_fopen(protocol.c_str(), "w+t");
    if (!cvm.protocol_file) {
        if (cvm.batch) {
            // Nobody may see a window: the console says it, and the status at the end.
            rep_report(rep_warning | rep_text_mode, protocol.c_str(), cvm_message(37).c_str());
            cvm.protocol_lost = true;
        } else {
            rep_error(rep_warning, dat_open_error(), protocol.c_str());
        }
    }

    if (msk_load("PVMSKDXF", cvm_ctl.fields, program.mask_number, &cvm_ctl.last) != 0) {
        // The library has shown its error; the program cannot go on without its mask.
        cvm.run_state = cvm_run_reported;
        cvm_exit();
    }
    if (cvm_ctl.last != cvm_field_last) rep_error(rep_fatal, 41, "PVMSKDXF");
    cvm_define_fields(cvm_ctl.fields);
    const bool symbol_dir_bad = cvm_check_dir_field(cvm_ctl.fields, cvm.symbol_dir, 6) != 0;
    const bool source_dir_bad = cvm_check_dir_field(cvm_ctl.fields, cvm.source_dir, 4) != 0;
    const bool target_dir_bad = cvm_check_dir_field(cvm_ctl.fields, cvm.target_dir, 5) != 0;
    // A directory that cannot be entered falls back to the start directory; a batch run there
    // would write its drawings and symbols over files of the same names that nobody named.
    if (cvm.batch && (symbol_dir_bad || source_dir_bad || target_dir_bad)) {
        cvm.run_state = cvm_run_reported;
        msk_close(0);
        cvm_exit();
    }

    for (;;) {
        dig.cancel = 0;
        cvw_show_fields(cvm_ctl.fields, cvm_ctl.last);
        int16_t command =
            cvm.batch ? cvm_cmd_run : msk_run(cvm_ctl.fields, cvm_ctl.last, &cvm_ctl.current);
        switch (command) {
        case cvm_cmd_end: msk_close(0); cvm_exit();
        case cvm_cmd_protocol:
            cvw_show_protocol();
            ++cvm_ctl.current;
            break;
        case cvm_cmd_save:
            set_save(program.settings_file);
            ++cvm_ctl.current;
            break;
        case cvm_cmd_run: cvm_run_command(); break;
        case 2020:
        case 2021: break;
        default:
            ui_click();
            cvm_check_field(cvm_ctl.fields, &cvm_ctl.current);
            // The main directory is where the resources are looked for after the program's own.
            msg.prefix[msg_prefix_b] = cvm.main_dir;
            break;
        }
    }
}
