// The editor's file commands: reading a file in at the cursor, writing the block, saving.
#include <string>

#include "platform/dos_file.h"
#include "viewer/ed.h"

// Asks for a file name on the prompt strip, then reads a file in at the cursor, writes the marked
// block or saves the whole text. Each path closes the strip before it calls ed_error, which opens
// the strip itself; opening it twice would overwrite the saved screen row with the strip's own
// content. A name prompt that returns nonzero counts as cancelled and leaves the text alone.
void ed_read_file(ed_record* ed) {
    if (ed->read_only || ed->restricted) return;
    ed_request_rows(ed, 1, ed->height);
    ed_prompt_strip(ed, 1);
    std::string name;
    if (ed_prompt(ed, ed_ask_read_name, 262, 194, name) != 0) {
        ed_prompt_strip(ed, 0);
        ed_error(ed, ed_cancelled);
        return;
    }
    if (dos_access(name.c_str(), 4) != 0) {
        ed_prompt_strip(ed, 0);
        ed_error(ed, ed_not_readable);
        return;
    }
    const int16_t before = ed->count;
    const int16_t code = txt_load(ed, ed->line, ed->col, name.c_str());
    ed_prompt_strip(ed, 0);
    // Lines that a failed read brought in before it stopped are a change of the text too.
    if (code == 0 || ed->count != before) ed->modified = 1;
    if (code) ed_error(ed, code);
}

void ed_write_block(ed_record* ed) {
    if (ed->restricted) return;
    ed_prompt_strip(ed, 1);
    // A block that is marked but hidden is not written.
    if (!ed->block_shown || !ed->blk_start_line || !ed->blk_end_line) {
        ed_prompt_strip(ed, 0);
        ed_error(ed, ed_no_block);
        return;
    }
    std::string name;
    if (ed_prompt(ed, ed_ask_write_name, 263, 194, name) != 0) {
        ed_prompt_strip(ed, 0);
        ed_error(ed, ed_cancelled);
        return;
    }
    const int16_t code = txt_save(ed, ed->blk_start_line, ed->blk_start_col, ed->blk_end_line,
                                  ed->blk_end_col, name.c_str());
    ed_prompt_strip(ed, 0);
    if (code) ed_error(ed, code);
}

int16_t ed_save(ed_record* ed) {
    if (ed->read_only) return 4;
    if (ed->file_name.empty()) {
        std::string name;
        ed_prompt_strip(ed, 1);
        const int16_t r = ed_prompt(ed, ed_ask_write_name, 281, 194, name);
        ed_prompt_strip(ed, 0);
        if (r != 0) {
            ed_error(ed, ed_cancelled);
            return ed_cancelled;
        }
        // The name is kept even if the save then fails, so the next save does not ask again.
        ed->file_name = name;
    }
    const int16_t code = txt_save(ed, 0, 0, 0, 0, ed->file_name.c_str());
    if (code) ed_error(ed, code);
    return code;
}
