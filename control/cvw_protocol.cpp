// The protocol viewer: the protocol file shown read-only in the text editor, closed while it
// is shown and opened again for appending afterwards.
#include <string>

#include "control/cvm_control.h"
#include "convert/cvm.h"
#include "convert/rep.h"
#include "data/dat_hooks.h"
#include "platform/dos_file.h"
#include "viewer/ed.h"
#include "viewer/txt.h"

namespace {

// The table's capacity was reached while loading: the text is not complete.
constexpr int16_t cvw_text_full = 16;

// The editor on the loaded text. A protocol that did not fit is shown as far as it was
// loaded, with the editor's "text is full" message first.
void cvw_view(ed_record& ed, bool cut) {
    int16_t switched = 0;
    if (ed_begin(&ed, &switched)) return;
    if (cut) ed_error(&ed, cvw_text_full);
    while (ed_command_loop(&ed) != 0) {}
    ed_end(&ed, switched);
}

}  // namespace

void cvw_show_protocol() {
    const std::string path = cvm_protocol_path();
    if (!cvm.protocol_file) {
        rep_error(rep_warning, 2, path.c_str());
        return;
    }
    dos_fclose(cvm.protocol_file);
    cvm.protocol_file = nullptr;

    ed_record ed;
    txt_init(&ed);
    ed.read_only = 1;
    ed.top = 6;
    ed.height = 19;
    int16_t e = txt_alloc_lines(&ed);
    const bool table = e == 0;
    if (e == 0) {
        e = txt_load(&ed, 0, 0, path.c_str());
        if (e == 0 || e == cvw_text_full) {
            ed.file_name = path;
            cvw_view(ed, e == cvw_text_full);
            e = 0;
        }
    }
    txt_free_lines(&ed);
    if (table) txt_free_table(&ed);
    if (e != 0) rep_error(rep_warning, e, path.c_str());

    cvm.protocol_file = dos_fopen(path.c_str(), "a+t");
    if (!cvm.protocol_file) {
        // Later protocol lines have nowhere to go: the user is told, and the switch that
        // needs an open protocol goes off.
        const int16_t e = dat_open_error();
        cvm_set_protocol_switch(0);
        rep_error(rep_warning, e, path.c_str());
    }
}
