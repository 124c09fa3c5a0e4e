// PVDXF: drawings and their symbols to DXF files.
#include "control/cvm_control.h"
#include "export/exp_run.h"
#include "export/sty.h"
#include "platform/exits.h"
#include "platform/process.h"

namespace {

int16_t pvdxf_font_add(int16_t number, const char* name) {
    std::string n = name;
    return sty_set(static_cast<int16_t>(number - 1), n.data());
}

const cvm_program pvdxf = {
    .settings_file = "PVDXF.SYS",
    .protocol_file = "PVDXF.PRO",
    .program_file = "PVDXF.EXE",
    .mask_number = 2,
    .source_ext = "PIC",
    .target_ext = "DXF",
    .no_file_message = 32,
    .pick_title_message = 29,
    .source_label = 3,
    .target_label = 2,
    .drawing_is_source = true,
    .run = exp_run_all,
    .font_prepare = sty_load_font,
    .font_add = pvdxf_font_add,
    .font_write = sty_write,
};

// What -h and --help print.
constexpr char pvdxf_usage[] =
    "Usage: pvdxf [-B] [-SDIR] [SOURCE [TARGET]] [-R ARGS...]\n"
    "       pvdxf -h | --help\n"
    "Exports drawings (.PIC) and the symbols they use (.SYB) to DXF files.\n"
    "\n"
    "  SOURCE   a drawing, a pattern ('*.PIC'), or $ for the pick dialog (.PIC added)\n"
    "  TARGET   the DXF file, or a pattern ('DXF\\*.DXF'); .DXF added\n"
    "  -B       batch run: no settings mask; prints the end line and ends with 0, or 1 after\n"
    "           a report\n"
    "  -SDIR    the symbol directory\n"
    "  -R ARGS  at the end starts the main program POMVEL.EXE from the main directory, with -S\n"
    "           and at most three of ARGS\n"
    "Without -B the settings mask opens with what the command line names. An argument\n"
    "starting with / is a host path. The settings (PVDXF.SYS) and the protocol (PVDXF.PRO) are\n"
    "kept in the program directory, or in your own product folder when the install is\n"
    "read-only.\n";

}  // namespace

int main(int argc, char** argv) {
    if (const int status = dos_usage(argc, argv, pvdxf_usage); status >= 0) return status;
    try {
        dos_platform_init(argc, argv);
        cvm_main(pvdxf, argc, argv);
    } catch (const program_exit& e) {
        return e.status;
    }
}
