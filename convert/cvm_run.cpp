// The runs' shared file loop.
#include "convert/cvm_run.h"

#include <string>

#include "convert/cvm.h"
#include "convert/cvm_args.h"
#include "convert/cvm_fields.h"
#include "convert/cvw.h"
#include "convert/rep.h"

int16_t cvm_run_files(msk_field* table, cvm_file_fn one_file)
{
    if (cvm_check_targets(rep_warning) != 0) return -1;
    int16_t converted = 0;
    cvw_open_status();
    for (int16_t n = 1; n <= cvm.file_list.count; ++n) {
        const dir_entry& e = cvm.file_list.entry[size_t(n)];
        cvm.file_number = n;
        cvm.current_source = std::string(e.name) + "." + e.ext;
        cvm.current_target = cvm_target_of(e);
        if (table) cvw_show_current(table);
        cvw_log_file_header();
        const int16_t r = one_file();
        if (r == 0) ++converted;
        if (r >= 0) continue;
        // Esc at the question stops the run; Enter goes on with the next file.
        if (cvw_message_box(1, cvm_message(24).c_str()) == 1) {
            if (cvm.run_state != cvm_run_reported) cvm.run_state = cvm_run_stopped;
            break;
        }
    }
    cvw_close_status();
    return int16_t(cvm.file_list.count - converted);
}
