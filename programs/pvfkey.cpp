// pvFKEY: edits the names of the product's 40 function keys, kept in KBD files.
#include <string>
#include <vector>

#include "platform/exits.h"
#include "platform/pf_screen.h"
#include "platform/process.h"
#include "setup/fk.h"

int main(int argc, char** argv) {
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
