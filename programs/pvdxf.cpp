// PVDXF: drawings and their symbols to DXF files.
#include "control/cvm_control.h"
#include "export/exp_run.h"
#include "export/sty.h"
#include "platform/exits.h"
#include "platform/process.h"

namespace {

int16_t pvdxf_font_add(int16_t number, const char* name) {
    // The bytes are copied first because sty_set is handed a writable pointer, which the const
    // name cannot give; the copy lasts only until this call returns.
    std::string n = name;
    // The index passed on is one lower than number: 1 becomes 0.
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

// What -h and --help print of this program: its summary, its source, its target.
constexpr const char* pvdxf_usage[] = {
    "Exports drawings (.PIC) and the symbols they use (.SYB) to DXF files.",
    "a drawing, a pattern ('*.PIC'), or $ for the pick dialog (.PIC added)",
    "the DXF file, or a pattern ('DXF\\*.DXF'); .DXF added",
};

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        cvm_usage(pvdxf, "pvdxf", pvdxf_usage[0], pvdxf_usage[1], pvdxf_usage[2]);
    // Help is answered before the drives are mapped, so it works even where start-up would exit;
    // -1 means no help was asked for and the run goes on.
    if (const int status = dos_usage(argc, argv, usage.c_str()); status >= 0) return status;
    try {
        dos_platform_init(argc, argv);
        // A normal return runs off the end of main, which gives status 0; a program_exit thrown
        // below brings its own status.
        cvm_main(pvdxf, argc, argv);
    } catch (const program_exit& e) {
        return e.status;
    }
}
