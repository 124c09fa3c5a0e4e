// The editor's prompt strip: text inputs, yes/no questions and the messages of its results.
#include <cstring>

#include "drivers/drv.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/inp.h"
#include "forms/box.h"
#include "platform/key_codes.h"
#include "viewer/ed.h"

namespace {

// Shows questions and result messages on a two-row strip over the foot of the text window. A
// caller opens the strip, calls ed_prompt and closes it; ed_prompt itself raises no window and
// writes to the one that is on top. Yes/no questions give 1 for yes, 2 for no and 0 for Esc,
// whereas text and name inputs give 0 for success. ed_error runs the whole sequence for a result
// code.
uint8_t ed_status_colour() { return static_cast<uint8_t>(cnf.colours.help[2]); }

char ed_lower(int c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// The messages that the editor's result codes show on the strip's first row.
int16_t ed_error_message(int16_t code) {
    switch (code) {
    case 1: return 277;
    case 2: return 7;
    case 4:
    case 5: return 276;
    case 16: return 278;
    case ed_not_found: return 279;
    case ed_cancelled: return 280;
    case ed_not_readable: return 3;
    case ed_no_printer: return 95;
    case ed_no_block: return 264;
    // With 0, ed_error shows no message and does not wait for a key.
    default: return 0;
    }
}

}  // namespace

void ed_prompt_strip(ed_record* ed, int16_t open) {
    // The strip's second row lies just below the text window: with top 2 and height 20 the text
    // ends on row 21 and this is row 22. It is saved and put back here, provided it is on the
    // screen.
    const int16_t below = static_cast<int16_t>(ed->top + ed->height);
    const int16_t cols = ed->width <= 80 ? ed->width : 80;
    if (open) {
        if (below <= win_last_row) ad_save_rect(below, ed->left, 1, cols, ed_lib.saved_row);
        win_raise(ed_win_strip);
    } else {
        win_raise(ed_win_strip);
        win_fill(1, 1, 2, ed->width, ' ', static_cast<uint8_t>(cnf.colours.help[0]));
        if (below <= win_last_row) ad_swap_rect(below, ed->left, 1, cols, ed_lib.saved_row);
        win_raise(ed_win_text);
    }
}

int16_t ed_prompt(ed_record* ed, int16_t kind, int16_t message1, int16_t message2,
                  std::string& data) {
    const uint8_t st = ed_status_colour();
    std::string m1, m2;
    ed_message(message1, m1);
    ed_message(message2, m2);
    win_fill(1, 1, 2, ed->width, ' ', st);
    win_puts_at(1, 3, st, m1.c_str());
    win_puts_at(2, 3, st, m2.c_str());
    // The message starts in column 3, so this leaves one blank behind it: 10 characters end in
    // column 12 and the cursor stands in 14.
    win_goto(2, static_cast<int16_t>(m2.size() + 4));
    switch (kind) {
    case ed_ask_text: {
        // Room for 64 characters and the closing NUL. The caller's data changes only when the
        // input succeeds.
        char buffer[65] = {};
        std::string initial = data.substr(0, 64);
        if (inp_line(buffer, initial.c_str(), 64, 50, 0, 0, st, st) != 0) return 1;
        data = buffer;
        return 0;
    }
    case ed_ask_yes_no: {
        // Both the key and the answer letters are folded, so that letters set in upper case
        // by a product's texts can still be typed.
        const char no = ed_lower(box.answer_letters[0]), yes = ed_lower(box.answer_letters[1]);
        for (;;) {
            int16_t k = dg_get_key();
            if (k == key::esc) return 0;
            // Keys outside 1 to 255 become 0, which matches no answer.
            const char c = k > 0 && k < 256 ? ed_lower(k) : 0;
            if (c && c == no) return 2;
            if (c && c == yes) return 1;
        }
    }
    case ed_ask_ack:
        while (dg_get_key() != key::esc) {}
        return 0;
    case ed_ask_read_name:
    case ed_ask_write_name:
        // Without a name prompt installed this nonzero result makes the file commands report a
        // cancelled input.
        if (!ed_hook.name_prompt) return 7;
        return ed_hook.name_prompt(st, st, 50, m1.c_str(), kind == ed_ask_read_name ? 'r' : 'w',
                                   data, "");
    default: return 0;
    }
}

void ed_error(ed_record* ed, int16_t code) {
    ed_prompt_strip(ed, 1);
    if (int16_t m = ed_error_message(code)) {
        std::string none;
        ed_prompt(ed, ed_ask_ack, m, 265, none);
    }
    ed_prompt_strip(ed, 0);
}

int16_t ed_ask_quit(ed_record* ed) {
    std::string none;
    ed_prompt_strip(ed, 1);
    int16_t a = ed_prompt(ed, ed_ask_yes_no, 261, 82, none);
    ed_prompt_strip(ed, 0);
    // No and Esc both mean staying in the editor; ed_ask_escape keeps them apart for its caller.
    return a == 1 ? 1 : 0;
}

int16_t ed_ask_escape(ed_record* ed) {
    std::string none;
    ed_prompt_strip(ed, 1);
    int16_t a = ed_prompt(ed, ed_ask_yes_no, 261, 152, none);
    ed_prompt_strip(ed, 0);
    return a;
}
