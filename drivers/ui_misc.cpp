// Heap wrappers, printer settings, drive queries and the empty screen-switch hooks.
#include <cstdlib>
#include <cstring>
#include <string>
#include "drivers/ui.h"
#include "platform/dos_file.h"

// Defines the state objects shared by the screen routines and the small services that work on
// them. The heap wrappers consult the allocation limit in mem, the printer routine stores into ui,
// and the drive queries turn platform results into 0 or 1. The hook forwarders test their pointer
// at each call, so hooks can be set at any time.
ui_screen_state ui_screen;
ui_state ui;
ui_hooks ui_hook;
mem_state mem;

void* mem_alloc(uint16_t size) {
    if (mem.fail_after == 0) return nullptr;
    // With fail_after at 2, two calls succeed and count it down to 0, where it stays, so later
    // calls fail.
    if (mem.fail_after > 0) --mem.fail_after;
    // malloc(0) may return null, which callers would take for no room, so one byte is asked for.
    return std::malloc(size ? size : 1);
}

void mem_free(void* block) { std::free(block); }

int16_t prn_set(int16_t kind, int16_t value) {
    if (kind == 1) {
        ui.prn_lines = value;
        return value;
    }
    if (kind == 2) {
        ui.prn_second = value;
        return value;
    }
    return kind;
}

int16_t drive_getcwd(int16_t drive, char* buffer) {
    std::string dir;
    if (dos_getcwd(drive, dir) != 0) return 1;
    // DOS gives the directory without its leading backslash; the callers want one at the end.
    size_t start = 0;
    while (start < dir.size() && dir[start] == '\\') ++start;
    dir.erase(0, start);
    // The root arrives here empty and becomes "\"; "DIR" becomes "DIR\".
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    // The buffer holds 65 bytes; a host directory deeper than DOS allowed does not fit.
    if (dir.size() > 64) return 1;
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    return 0;
}

int16_t drive_free_bytes(int16_t drive, int64_t* out) {
    if (drive != 0 && !dos_drive_valid(drive)) return 1;
    const int64_t free_bytes = dos_free_bytes(drive);
    // A negative count means the query failed; out keeps its old value.
    if (free_bytes < 0) return 1;
    *out = free_bytes;
    return 0;
}

int16_t ui_text_screen_on() { return ui_hook.text_screen_on ? ui_hook.text_screen_on() : 0; }
int16_t ui_text_screen_off(int16_t mode) {
    return ui_hook.text_screen_off ? ui_hook.text_screen_off(mode) : 0;
}
int16_t gt_clear_line(int16_t line, int16_t colour) {
    return ui_hook.clear_line ? ui_hook.clear_line(line, colour) : 0;
}
int16_t gt_puts_at(int16_t line, int16_t col, int16_t colour, const char* text) {
    return ui_hook.puts_at ? ui_hook.puts_at(line, col, colour, text) : 0;
}
int16_t gt_puts(int16_t colour, const char* text) {
    return ui_hook.puts ? ui_hook.puts(colour, text) : 0;
}
int16_t ui_eval_expression(int16_t kind, const char* input, double* result) {
    return ui_hook.eval_expression ? ui_hook.eval_expression(kind, input, result) : 0;
}
