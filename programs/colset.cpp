// colset: edits the screen colours of the product's configuration file on the text screen and
// the graphics screen, and rewrites its colour lines with the previous file kept as ".old".
#include "platform/exits.h"
#include "platform/pf_screen.h"
#include "platform/process.h"
#include "setup/col.h"

int main(int argc, char** argv) {
    int status = 0;
    try {
        dos_platform_init(argc, argv);
        status = col_main();
    } catch (const program_exit& e) {
        status = e.status;
    }
    pf_screen_end();
    dos_console_flush();
    return status;
}
