// What the import shows while it reads: section labels, progress, block lines, unknown entities.
#include "import/imp_ui.h"

#include <cstdio>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/fmt_checked.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "import/imp_read.h"

void imp_ui_label(int16_t label, int16_t previous) { cvw_highlight_section(label, previous); }

void imp_ui_progress_reset(int32_t start) { cvw_progress_reset(start); }

void imp_ui_progress_done() {
    cvw_progress_end();
    cvw_progress_clear();
}

void imp_ui_tick() { cvw_progress_tick(2); }

void imp_ui_block_line(const std::string& name) {
    cvw_progress_show();
    win_raise(win_id_progress);
    int16_t row = 1, col = 1;
    // Only the row is taken from the cursor; the column read with it gives way to the fixed column
    // 10.
    win_where(&row, &col);
    win_goto(row, 10);
    // "is" stands for an int and then a string, so message 14 must take the block count before the
    // name.
    std::string line =
        fmt_checked(cvm_message(14).c_str(), "is", static_cast<int>(ent.block_count), name.c_str());
    win_putln(static_cast<uint8_t>(cnf.colours.msk[1]), line.c_str());
}

void imp_ui_unknown_entity(const char* name) {
    std::string text = cvm_message(15) + " - " + name;
    cvw_message_box(0, text.c_str());
}

void imp_ui_unknown_line() {
    // The kinds last only until imp_reset_file_state clears them for the next file, so this must
    // run before that.
    if (ent.unknown_kinds.empty() || !cvm.protocol_file) return;
    std::string text = cvm_message(15) + " -";
    // Only the first kind follows a bare space: BODY met twice, then REGION once, gives " - BODY
    // 2, REGION 1" after the message.
    const char* sep = " ";
    for (const auto& k : ent.unknown_kinds) {
        text += sep + k.name + " " + std::to_string(k.count);
        sep = ", ";
    }
    std::fprintf(cvm.protocol_file, "\t%s\n", text.c_str());
}
