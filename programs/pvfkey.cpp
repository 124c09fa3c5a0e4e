// pvFKEY: edits the names of the product's 40 function keys, kept in KBD files.
#include <string>
#include <vector>

#include "platform/exits.h"
#include "platform/pf_screen.h"
#include "platform/process.h"
#include "setup/fk.h"

namespace {

// What -h and --help print.
constexpr char pvfkey_usage[] =
    "Usage: pvfkey [FILE]\n"
    "       pvfkey -h | --help\n"
    "Edits the names of the product's 40 function keys, kept in KBD files.\n"
    "\n"
    "  FILE  a KBD file loaded first (.KBD added; without a directory, the directory pvfkey\n"
    "        was started in)\n";

}  // namespace

int main(int argc, char** argv) {
    if (const int status = dos_usage(argc, argv, pvfkey_usage); status >= 0) return status;
    int status = 0;
    try {
        dos_platform_init(argc, argv);
        // The routines find the program directory by the program's own DOS path.
        std::string self = dos_program_path();
        std::vector<char*> args(argv, argv + argc);
        if (!self.empty() && !args.empty()) args[0] = self.data();
        status = fk_main(int(args.size()), args.data());
    } catch (const program_exit& e) {
        status = e.status;
    }
    pf_screen_end();
    dos_console_flush();
    return status;
}
