// State of the DXF import and its reset at the start of every DXF file.
#include "import/imp_state.h"

#include "import/imp_read.h"

imp_state imp;
tbl_state tbl;
ent_state ent;
ent_run_state ent_run;
pl_state_rec pl_state;

void imp_reset_file_state() {
    // A symbol file left open by an abandoned block that no file loop closed is dropped, and
    // with it the drawing it kept aside.
    if (ent.symbol_open) {
        ent_close_symbol();
        pic_close();
    }
    FILE* in = imp.in;
    imp = {};
    imp.in = in;
    tbl = {};
    // The slot store keeps its capacity: a file of many REPEAT groups need not grow it again.
    std::vector<elem_record> slots = std::move(ent.slots);
    ent = {};
    ent.slots = std::move(slots);
    pl_state = {};
}

std::string imp_text(const char* value) {
    return dxf_text_from_dxf(value ? value : "", imp.text_decoder);
}
