// The one way out of a converter: closing down, the restart of the main program, the status.
#include "convert/cvm.h"

#include <string>

#include "convert/cvm_args.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "files/path.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/process.h"

int cvm_exit_status() {
    if (cvm.run_state == cvm_run_reported) return 1;
    // A script learns from the status alone whether everything it asked for was done: a
    // batch run that left a file unconverted (stopped, Esc) or lost its protocol failed.
    if (cvm.batch && (cvm.run_state != cvm_run_ok || cvm.protocol_lost)) return 1;
    return 0;
}

void cvm_exit() {
    ad_cursor_shape(1);
    const bool had_protocol = cvm.protocol_file != nullptr;
    if (cvm.protocol_file) {
        dos_fclose(cvm.protocol_file);
        cvm.protocol_file = nullptr;
    }
    gd_close();
    dg_close();
    // The alpha driver is closed only when its initialisation succeeded.
    if (cvm.alpha_status == 0) ad_close();

    if (cvm.restart && path_chdir(cvm.main_dir.c_str()) == 0) {
        // The platform searches the current directory and PATH and starts the program
        // itself; no shell sees the arguments.
        const int err = dos_exec(cvm.restart_args[0].c_str(), cvm.restart_args);
        std::string line = "\n\n" + cvm.main_dir + cvm_main_program + "\n" + cvm_message(39) +
                           "  " + std::to_string(err) + "\n\n\n";
        dos_console_write(line.c_str());
    }

    const int status = cvm_exit_status();
    if (cvm.batch) {
        std::string line = "\n" + cvm_message(status ? 16 : 17) + "\n\n";
        // Nobody saw the run: the end line says where its reasons are.
        std::string host;
        if (ui.unattended && had_protocol &&
            dos_resolve((cvm.program_dir + cvm_cmd.protocol_file).c_str(), host, false) == 0)
            line += cvm_message(cvm_msg_protocol_at) + " " + host + "\n";
        dos_console_write(line.c_str());
    }
    dos_console_flush();
    throw program_exit{status};
}
