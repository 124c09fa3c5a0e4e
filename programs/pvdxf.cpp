// PVDXF: drawings and their symbols to DXF files.
#include "control/cvm_control.h"
#include "export/exp_run.h"
#include "export/sty.h"
#include "platform/exits.h"
#include "platform/process.h"

namespace {

int16_t pvdxf_font_add(int16_t number, const char* name) {
    // sty_set gets a writable pointer, so it works on this copy and not on the caller's text; the
    // copy lives only for the call, and number 1 becomes index 0.
    std::string n = name;
    return sty_set(static_cast<int16_t>(number - 1), n.data());
}

const cvm_program pvdxf = {
    "PVDXF.SYS", "PVDXF.PRO",   "PVDXF.EXE",    2,         "PIC", "DXF", 32, 29, 3, 2, true,
    exp_run_all, sty_load_font, pvdxf_font_add, sty_write,
};

}  // namespace

int main(int argc, char** argv) {
    try {
        dos_platform_init(argc, argv);
        // Returning normally gives status 0.
        cvm_main(pvdxf, argc, argv);
    } catch (const program_exit& e) {
        return e.status;
    }
}
