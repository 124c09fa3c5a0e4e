// The runs' shared file loop.
#include "convert/cvm_run.h"

#include <string>

#include "convert/cvm.h"
#include "convert/cvm_args.h"
#include "convert/cvm_fields.h"
#include "convert/cvw.h"
#include "convert/rep.h"
#include "data/dat_hooks.h"
#include "drivers/ui.h"
#include "platform/dos_file.h"
#include "platform/exits.h"

FILE* cvm_out_open(cvm_out_file& out, const char* mode) {
    FILE* f = dos_open_temp(out.final_path.c_str(), mode, out.temp);
    if (!f) rep_error(rep_warning, dat_open_error(), out.final_path.c_str());
    return f;
}

void cvm_out_commit(cvm_out_file& out, bool written) {
    // After a failed write the replace is not even tried. The abandon report leaves before temp is
    // cleared, so cvm_out_drop can still delete the temporary file.
    if (!written || dos_replace(out.temp.c_str(), out.final_path.c_str()) != 0)
        rep_error(rep_abandon, 5, out.final_path.c_str());
    out.temp.clear();
}

void cvm_out_drop(cvm_out_file& out) {
    if (!out.temp.empty()) dos_delete(out.temp.c_str());
    out.temp.clear();
}

void cvm_out_refuse(const cvm_out_file& out, const std::string& path) {
    if (cvm_same_file(path, out.final_path))
        rep_report(rep_abandon, cvm_message(45).c_str(), out.final_path.c_str());
}

int16_t cvm_run_one(cvm_out_file& out, int16_t (*steps)(), void (*end)()) {
    cvm_file_scope scope;
    cvm.file_reported = 0;
    out = {};
    out.final_path = cvm.target_dir + cvm.current_target;
    try {
        return steps();
    } catch (const file_abort& a) {
        end();
        cvm_result_line(26);
        return a.value;
    }
}

void cvm_result_line(int16_t message) {
    const std::string text = cvm_message(message);
    if (cvm.protocol_file) std::fprintf(cvm.protocol_file, "\t%s\n", text.c_str());
    // A file done without errors needs no line where only what went wrong is looked for.
    if (message != cvm_msg_done) rep_stderr(text.c_str(), "");
}

int16_t cvm_run_files(msk_field* table, cvm_file_fn one_file) {
    if (cvm_check_targets(rep_warning) != 0) return -1;
    cvm_log_left_out();
    int16_t converted = 0;
    int16_t n = 1;
    cvw_open_status();
    for (; n <= cvm.file_list.count; ++n) {
        const dir_entry& e = cvm.file_list.entry[size_t(n)];
        cvm.file_number = n;
        cvm.current_source = std::string(e.name) + "." + e.ext;
        cvm.current_target = cvm_target_of(e);
        if (table) cvw_show_current(table);
        cvw_log_file_header();
        const int16_t r = one_file();
        if (r == 0) ++converted;
        if (r >= 0) continue;
        // Esc at the question stops the run; Enter goes on with the next file. Nobody is there
        // to answer a run that nobody watches: it goes on, as Enter does.
        if (!ui.unattended && cvw_message_box(1, cvm_message(24).c_str()) == 1) {
            if (cvm.run_state != cvm_run_reported) cvm.run_state = cvm_run_stopped;
            break;
        }
    }
    cvw_close_status();
    // The files a stopped run never tried are named too: the protocol accounts for every one.
    cvm.file_number = 0;
    for (++n; n <= cvm.file_list.count; ++n) {
        const dir_entry& e = cvm.file_list.entry[size_t(n)];
        const std::string source = cvm.source_dir + e.name + "." + e.ext;
        rep_log(source.c_str(), cvm_message(cvm_msg_stopped).c_str());
    }
    // A file that was not converted is a run that did not do all it was asked.
    if (converted < cvm.file_list.count && cvm.run_state == cvm_run_ok)
        cvm.run_state = cvm_run_stopped;
    return int16_t(cvm.file_list.count - converted);
}
