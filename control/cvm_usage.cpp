// What a converter prints for -h and --help: its own lines, then the command line that both
// converters share, told with the program's own names.
#include <string>

#include "control/cvm_control.h"

std::string cvm_usage(const cvm_program& program, const char* name, const char* summary,
                      const char* source_help, const char* target_help) {
    const std::string n = name;
    return "Usage: " + n + " [-B] [-SDIR] [SOURCE [TARGET]] [-R ARGS...]\n" +  //
           "       " + n + " -h | --help\n" + summary + "\n\n" +               //
           "  SOURCE   " + source_help + "\n" +                                //
           "  TARGET   " + target_help + "\n" +
           "  -B       batch run: no settings mask; prints the end line and ends with 0, or 1 after\n"
           "           a report\n"
           "  -SDIR    the symbol directory\n"
           "  -R ARGS  at the end starts the main program POMVEL.EXE from the main directory, with -S\n"
           "           and at most three of ARGS\n"
           "Without -B the settings mask opens with what the command line names. An argument\n"
           "starting with / is a host path. The settings (" +
           program.settings_file + ") and the protocol (" + program.protocol_file +
           ") are\n"
           "kept in the program directory, or in your own product folder when the install is\n"
           "read-only.\n";
}
