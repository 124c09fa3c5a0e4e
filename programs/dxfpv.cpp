// DXFPV: DXF files to drawings and their symbols.
#include <string>

#include "control/cvm_control.h"
#include "import/fnt_list.h"
#include "import/imp_run.h"
#include "platform/exits.h"
#include "platform/process.h"

namespace {

struct dxfpv_state {
    std::string font_name;  // what the font step names in a report
};
dxfpv_state dxfpv_st;

// The name handed back points into dxfpv_st, so it outlives the call and holds until font_name
// next changes. It is set whatever code fnt_list_init returned.
int16_t dxfpv_font_prepare(const char** name_out) {
    int16_t e = fnt_list_init(dxfpv_st.font_name);
    *name_out = dxfpv_st.font_name.c_str();
    return e;
}

int16_t dxfpv_font_add(int16_t number, const char* name) {
    // The list counts from 0 while the caller's number counts from 1, so number 1 goes in as 0.
    return fnt_list_add(static_cast<int16_t>(number - 1), name);
}

const cvm_program dxfpv = {
    "DXFPV.SYS",
    "DXFPV.PRO",
    "DXFPV.EXE",
    0,
    "DXF",
    "PIC",
    18,
    23,
    2,
    3,
    false,
    imp_convert_all,
    dxfpv_font_prepare,
    dxfpv_font_add,
    fnt_list_write,
};

}  // namespace

int main(int argc, char** argv) {
    try {
        dos_platform_init(argc, argv);
        // A normal return ends with status 0; a program_exit thrown below carries its own.
        cvm_main(dxfpv, argc, argv);
    } catch (const program_exit& e) {
        return e.status;
    }
}
