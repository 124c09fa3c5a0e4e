// The error box, the answer letters, the popup box and the information window.
#include <cstdio>
#include <cstring>
#include <string>
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/box.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "platform/key_codes.h"

// Shows short messages in windows on the text screen and turns typed answers into yes, no or Esc.
// err_report picks the message file and hands over to err_box. That routine and info_show note the
// screen mode on entry, switch to text if needed, wait, and go back to graphics only if they came
// from there. box_open and box_close leave writing and waiting to the caller. The parser compares
// against the letters kept in box, which box_set_answer_letters replaces.
box_state box;

namespace {

constexpr int16_t box_err_file_entry = 21;  // name-table entry of the error-message file

// Folds A to Z only; national letters above 127 pass unchanged, so their upper and lower case stay
// different answers.
char box_lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// A text cut to what a row of the top window shows without wrapping onto the next row.
std::string box_fit(const std::string& text, int16_t cols) {
    // The last column stays free: 70 columns give room for 69 characters, and a width of 1 or less
    // still gives one.
    size_t room = cols > 1 ? size_t(cols - 1) : 1;
    return text.size() > room ? text.substr(0, room) : text;
}

uint8_t box_colour(int16_t c) { return uint8_t(c); }

}  // namespace

void ui_text_screen_if_allowed() {
    if (ui_screen.text_mode == 0 && ui_screen.switch_allowed != 0) ui_text_screen_on();
}

void err_box(const char* file, int16_t code, const char* text) {
    const cnf_colour_store& c = cnf.colours;
    ui_beep();
    // Must be read before the switch below, since every exit uses it to restore the caller's
    // screen.
    const bool was_text = ui_screen.text_mode != 0;
    if (!was_text) ui_text_screen_on();
    std::string title, message;
    msg_read(file, 0, title);
    if (code >= 0) msg_read(file, uint16_t(code), message);
    const std::string caller = text ? text : "";
    if (win_open(win_id_report, title.c_str(), box_colour(c.err[2]), 2, box_colour(c.err[0]),
                 box_colour(c.err[1]), 10, 4, 7, 72) == 0) {
        const int16_t cols = win_query(9) - 2;
        const uint8_t fill = box_colour(c.err[1]);
        win_puts_center(2, fill, box_fit(caller, cols).c_str());
        win_puts_center(3, fill, box_fit(message, cols).c_str());
        if (code >= 10 && code <= 13) {
            char line[80];
            std::snprintf(line, sizeof line, "%4i : %s", int(box.err_dos_number),
                          box.err_dos_text.c_str());
            win_puts_center(4, fill, box_fit(line, cols).c_str());
        }
        win_goto(6, 62);
        ui_wait_enter();
        win_close(win_id_report);
        if (!was_text) ui_text_screen_off(1);
        return;
    }
    // Without a window the text goes out in graphics as one line, caller text first; the DOS error
    // line is left out here.
    ui_text_screen_off(1);
    const std::string line = caller + " / " + message;
    gt_puts_at(-1, 1, c.cmd[0], line.c_str());
    ui_wait_enter();
    gt_clear_line(-1, c.cmd[0]);
    if (was_text) ui_text_screen_on();
}

void err_report(int16_t code, const char* text) {
    // A temporary name lives until the whole call ends, so err_box can use the pointer throughout.
    err_box(box.err_file.empty() ? msg_name(box_err_file_entry).c_str() : box.err_file.c_str(),
            code, text);
}

int16_t box_parse_yes_no(const char* answer) {
    const char* p = answer;
    while (*p == ' ' || *p == '\t') ++p;
    const char ch = box_lower(*p);
    if (ch == '\0') return -1;  // nothing typed is no answer, whatever the letters are
    if (ch == key::esc) return key::esc;
    // Yes is tested before no, so it wins when both letters are the same.
    if (ch == key::enter || ch == box_lower(box.answer_letters[1])) return 1;
    if (ch == box_lower(box.answer_letters[0])) return 0;
    return -1;
}

void box_set_answer_letters(const char* text) {
    for (int i = 0; i < 2 && text && text[i] != '\0'; ++i) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        // A skipped character keeps its place: " Y" leaves the no letter alone and sets yes to
        // 'y'.
        if (ch > ' ' && ch != 127) box.answer_letters[i] = box_lower(char(ch));
    }
}

int16_t box_open(const char* title, int16_t rows, uint8_t colour, uint8_t fill) {
    const bool was_text = ui_screen.text_mode != 0;
    ui_text_screen_if_allowed();
    if (ui_screen.text_mode == 0) return 1;
    // With 7 rows the top row is (25 - 7) / 2 + 1 = 10.
    if (win_open(win_id_status, title, colour, 2, colour, fill, int16_t((25 - rows) / 2 + 1), 10,
                 rows, 60) != 0) {
        if (!was_text) ui_text_screen_off(1);
        return 1;
    }
    return 0;
}

void box_close() {
    if (ui_screen.text_mode != 0) win_close(win_id_status);
}

void info_open(const char* t1, const char* t2, const char* t3) {
    if (ui_screen.text_mode == 0) ui_text_screen_on();
    if (win_open(win_id_info, "", 0x70, 1, 0x07, 0x07, 20, 1, 5, 80) != 0) return;
    const int16_t cols = int16_t(win_query(9) - 2 - 1);  // from column 2
    const char* texts[3] = {t1, t2, t3};
    for (int i = 0; i < 3; ++i)
        if (texts[i]) win_puts_at(int16_t(i + 1), 2, 0x07, box_fit(texts[i], cols).c_str());
}

void info_close() {
    if (ui_screen.text_mode == 0) ui_text_screen_on();
    win_close(win_id_info);
}

void info_show(int16_t count, const char* t1, const char* t2, const char* t3) {
    const bool was_text = ui_screen.text_mode != 0;
    info_open(t1, t2, t3);
    // Drops keys typed earlier, which would otherwise end the wait at once.
    dg_flush();
    if (count < 0) {
        // Worked out in int and then capped, because a count of -400 gives 40000, too much for
        // int16_t.
        const int units = -int(count) * 100;
        gd_delay(int16_t(units > 32767 ? 32767 : units));
    } else if (count == 0) {
        ui_wait_enter();
    } else {
        for (int i = 0; i < count && dg_key_ready() == 0; ++i) gd_delay(100);
    }
    info_close();
    if (!was_text) ui_text_screen_off(1);
}
