// The one way out of a converter: closing down, the restart of the main program, the status.
#include "convert/cvm.h"

#include <string>

#include "drivers/drv.h"
#include "files/path.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/process.h"

int cvm_exit_status() { return cvm.run_state == cvm_run_reported ? 1 : 0; }

void cvm_exit() {
    ad_cursor_shape(1);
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
        dos_console_write(line.c_str());
    }
    dos_console_flush();
    throw program_exit{status};
}
