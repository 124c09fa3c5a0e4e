// The converter state, the program messages and the data layer's report hooks.
#include "convert/cvm.h"

#include "convert/rep.h"
#include "data/dat_hooks.h"
#include "drivers/ui.h"
#include "forms/msg.h"

cvm_state cvm;

int16_t cvm_protocol_switch() { return ui.confirm_skip; }

void cvm_set_protocol_switch(int16_t on) { ui.confirm_skip = on ? 1 : 0; }

std::string cvm_message(int16_t n) {
    if (n < 0) return std::string();
    return msg_record_text(cvm.messages, cvm.message_count, uint16_t(n), msg_record_size);
}

void cvm_install_hooks() {
    dat_hook.rep_error = rep_error;
    dat_hook.rep_report = rep_report;
    dat_hook.prog_msg = cvm_message;
}

int16_t cvm_restart_add(const char* arg, int16_t warn_level) {
    // Room for "POMVEL.EXE", "-S" and three arguments.
    if (cvm.restart_args.size() >= 2 + cvm_restart_room) {
        rep_report(int16_t(warn_level & rep_text_mode), cvm_message(44).c_str(), arg ? arg : "");
        return 1;
    }
    cvm.restart_args.emplace_back(arg ? arg : "");
    return 0;
}
