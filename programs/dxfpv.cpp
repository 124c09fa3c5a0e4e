// DXFPV: DXF files to drawings and their symbols.
#include <string>

#include "control/cvm_control.h"
#include "data/dxf.h"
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
    .settings_file = "DXFPV.SYS",
    .protocol_file = "DXFPV.PRO",
    .program_file = "DXFPV.EXE",
    .mask_number = 0,
    .source_ext = "DXF",
    .target_ext = "PIC",
    .no_file_message = 18,
    .pick_title_message = 23,
    .source_label = 2,
    .target_label = 3,
    .drawing_is_source = false,
    .run = imp_convert_all,
    .font_prepare = dxfpv_font_prepare,
    .font_add = dxfpv_font_add,
    .font_write = fnt_list_write,
};

// What -h and --help print of this program: its summary, its source, its target.
constexpr const char* dxfpv_usage[] = {
    "Imports DXF files into drawings (.PIC), one symbol file (.SYB) per DXF block.",
    "a DXF file, a pattern ('DXF\\*.DXF'), or $ for the pick dialog (.DXF added)",
    "the drawing, or a pattern ('BACK\\*.PIC'); .PIC added",
};

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        cvm_usage(dxfpv, "dxfpv", dxfpv_usage[0], dxfpv_usage[1], dxfpv_usage[2]);
    if (const int status = dos_usage(argc, argv, usage.c_str()); status >= 0) return status;
    try {
        dos_platform_init(argc, argv);
        // Other programs write texts longer than PVDXF's lines: DXFPV reads them whole.
        dxf.value_max = dxf_value_max_import;
        cvm_main(dxfpv, argc, argv);
    } catch (const program_exit& e) {
        return e.status;
    }
}
