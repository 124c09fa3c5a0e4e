// The function-key editor's start and end: resources, drivers, Ctrl-Break, the critical-error
// handler, the KBD file of the command line, the editor, and the way back.
#include <cstring>
#include <string>

#include "drivers/crit.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "files/path.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "forms/msk.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/key_codes.h"
#include "platform/pf_cp437.h"
#include "platform/process.h"
#include "setup/fk.h"
#include "setup/sys.h"

int16_t fk_break_get() { return dos_get_break() ? 1 : 0; }

void fk_break_set(int16_t state) { dos_set_break(state != 0); }

std::string fk_message(uint16_t i) {
    return msg_record_text(fk.messages, fk.messages_count, i, msg_record_size);
}

namespace {

// The first character of a short text after its leading blanks; none for an empty text.
char fk_letter(const std::string& text) {
    const size_t at = text.find_first_not_of(' ');
    return at == std::string::npos ? '\0' : text[at];
}

// The resources read before the drivers: a failure ends the program with its code, no text.
int16_t fk_load_resources() {
    if (int16_t r = msg_load_names("POMVEL", msg.names, msg.names_count)) return r;
    if (int16_t r =
            msg_load_all(msg_name(fk_entry_messages).c_str(), fk.messages, fk.messages_count))
        return r;
    std::string yes, no;
    const std::string shorts = msg_name(fk_entry_short);
    if (int16_t r = msg_read_short(shorts.c_str(), fk_short_yes, yes)) return r;
    if (int16_t r = msg_read_short(shorts.c_str(), fk_short_no, no)) return r;
    // A text without a letter keeps the default, so that no answer is ever the NUL.
    if (char y = fk_letter(yes)) box_answer_letters[1] = y;
    if (char n = fk_letter(no)) box_answer_letters[0] = n;
    return 0;
}

void fk_install_crit() {
    std::vector<char> block;
    uint16_t n = 0;
    // Without its texts the handler still asks, with empty lines.
    if (msg_load_all(msg_name(fk_entry_crit).c_str(), block, n) == 0)
        for (int i = 0; i < crit_text_count; ++i)
            crit.texts[size_t(i)] = msg_record_text(block, n, uint16_t(i), msg_record_size);
    crit.box_colour = uint8_t(cnf.colours.err[0]);
    crit.frame_colour = uint8_t(cnf.colours.err[1]);
    crit_install();
}

// The KBD file named on the command line, then the editor; nothing of it when the name is
// refused, the prompt is left or the file cannot be read.
void fk_run_with_file(const char* arg) {
    std::string name = arg;
    if (dos_arg_is_host(arg)) {
        // A host name ("../in", "/tmp/x/IN.KBD", a long name): its DOS path, never a cut one.
        if (int16_t r = dos_arg_path(arg, "KBD", name)) {
            // Said with the name as typed; the program ends rather than edit another file.
            err_report(r, pf_cp437_shown(arg).c_str());
            throw program_exit{1};
        }
    } else {
        // A DOS name typed in the shell's UTF-8 (TÄSTEN.KBD): its code-page letters.
        pf_cp437_from_utf8(arg, name);
    }
    if (name.size() > fk_name_arg_max) {
        // The prompt edits fewer characters: a cut name could be another file's.
        err_report(10, name.substr(0, 40).c_str());
        return;
    }
    // The prompt reads this Enter first and takes the given name without waiting.
    dg_push_key(key::enter);
    if (fk_file_prompt(fk_message(fk_msg_title).c_str(), fk_message(fk_msg_load).c_str(), 'r', name,
                       "KBD") != 0)
        return;
    if (int16_t r = fk_read_kbd(name.c_str(), &fk.table)) {
        err_report(r, name.c_str());
        return;
    }
    fk_edit();
}

void fk_run(int argc, char** argv) {
    fk_install_crit();
    if (argc > 1) {
        fk_run_with_file(argv[1]);
        return;
    }
    fk.table = static_cast<fk_table*>(mem_alloc(sizeof(fk_table)));
    if (!fk.table) return;
    std::memset(fk.table, 0, sizeof(fk_table));
    fk_edit();
}

}  // namespace

int16_t fk_main(int argc, char** argv) {
    std::string start = ".";
    path_canonical(start);
    fk.start_dir = start;
    path_lib.start_dir = start;
    msg.prefix[msg_cnf_dir] = start;
    if (path_find_dir(fk.program_dir, "pvFKEY.EXE", argc > 0 ? argv[0] : nullptr) != 0) return 1;
    msg.prefix[msg_prefix_a] = fk.program_dir;
    msg.prefix[msg_prefix_b].clear();
    if (int16_t r = fk_load_resources()) return r;
    sys_open();
    fk_file_settings();
    msk.rules = msk_rules::fkey;
    fk.break_saved = uint8_t(fk_break_get());
    fk_break_set(0);
    try {
        fk_run(argc, argv);
    } catch (const program_exit&) {
        // Every way out gives the user's Ctrl-Break setting back, an abandoned run too.
        fk_break_set(fk.break_saved);
        mem_free(fk.table);
        fk.table = nullptr;
        throw;
    }
    fk_break_set(fk.break_saved);
    mem_free(fk.table);
    fk.table = nullptr;
    sys_close();
    return path_chdir(start.c_str()) == 0 ? 0 : 1;
}
