// The set-up tools' wait for Enter: a prompt on the screen that is shown, then the enter button
// or any key. Linked by the set-up tools in place of the converters' variant.
#include <string>

#include "drivers/drv.h"
#include "drivers/keys.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "setup/sys.h"

namespace {
constexpr uint16_t sys_general_messages_entry = 12;
constexpr uint16_t sys_msg_enter_prompt = 210;
}  // namespace

int16_t ui_wait_enter() {
    const cnf_colour_store& c = cnf.colours;
    dg_flush();
    if (ui_screen.text_mode != 0) {
        win_puts(uint8_t(win_query(4)), "<Enter>");
    } else {
        std::string prompt;
        msg_read(msg_name(sys_general_messages_entry).c_str(), sys_msg_enter_prompt, prompt);
        gt_puts(c.cmd[1], prompt.c_str());
    }
    ui_click();
    // The button that brought this wait up may still be held: only a new press answers it.
    sys_wait_buttons_up();
    do dig_poll();
    while (dig.enter == 0 && dg_key_ready() == 0);
    dg_flush();
    if (ui_screen.text_mode == 0) gt_clear_line(-1, c.cmd[2]);
    return 0;
}
