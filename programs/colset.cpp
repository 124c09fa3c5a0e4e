// colset: edits the screen colours of the product's configuration file on the text screen and
// the graphics screen, and rewrites its colour lines with the previous file kept as ".old".
#include "platform/exits.h"
#include "platform/pf_screen.h"
#include "platform/process.h"
#include "setup/col.h"

namespace {

// What -h and --help print.
constexpr char colset_usage[] =
    "Usage: colset\n"
    "       colset -h | --help\n"
    "Edits the screen colours of the configuration file POMVEL.CNF: the mask colour sets, the\n"
    "error box and help colours, the status and command lines of the graphics screen.\n"
    "\n"
    "The file edited is the current directory's POMVEL.CNF, else the product directory's (in\n"
    "your own product folder when the install is read-only); the previous file is kept as\n"
    "POMVEL.old. The product's files are looked for in the current directory, then beside\n"
    "the program. Worked with the pointer: the left button chooses, the right one cancels.\n";

}  // namespace

int main(int argc, char** argv) {
    if (const int status = dos_usage(argc, argv, colset_usage); status >= 0) return status;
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
