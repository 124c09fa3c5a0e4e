// A tiny screen program for the end-to-end tests: finds the in-process drivers the way the
// programs do (device, control data, far entry), then shows every key and pointer change.
//   tiny_screen keys   waits for keys (function 6) until 'q'; 'e' replaces it by true
//   tiny_screen poll   polls keys and the pointer (functions 7, 6 and 3) until 'q'
//   in both modes 'g' gives the terminal back and goes on waiting for keys, 'v' shows the
//   graphics screen with a box and a text line, 'w' the text screen again
#include <cstdio>
#include <cstring>
#include <string>
#include "platform/drv_call.h"
#include "platform/exits.h"
#include "platform/pf_devtab.h"
#include "platform/pf_screen.h"
#include "platform/process.h"

namespace {

drv_entry find_driver(const char* name) {
    int16_t h = 0;
    if (pf_dev_open(name, h) != 0) return pf_absent_entry();
    uint8_t d[4] = {};
    int got = 0;
    int16_t r = pf_dev_ioctl_read(h, d, 4, got);
    pf_dev_close(h);
    if (r != 0 || got != 4) return pf_absent_entry();
    return pf_entry_from_far({uint16_t(d[0] | d[1] << 8), uint16_t(d[2] | d[3] << 8)});
}

struct tiny {
    drv_entry ad, gd, dg;
    int row = 3;
    drv_call last;

    int16_t call(drv_entry e, int16_t fn, std::initializer_list<int> w = {},
                 const char* text = nullptr) {
        drv_call c;
        c.fn = fn;
        int i = 0;
        for (int v : w) c.w[i++] = int16_t(v);
        c.text = text;
        int16_t r = e.fn(e.self, c);
        last = c;
        return r;
    }
    void line(const std::string& s) {
        call(ad, 0x09, {row, 3, 1, 76, ' ', 0x1F});
        call(ad, 0x0D, {row, 3, 0x1F}, s.c_str());
        call(ad, 0x09, {25, 1, 1, 80, ' ', 0x70});
        call(ad, 0x0D, {25, 2, 0x70}, ("last: " + s).c_str());
        // The console writes at the cursor: beside the line just drawn, inside the frame, so
        // that the frame's title and the last row stay as they are.
        call(ad, 0x04, {row, 40});
        row = row >= 23 ? 3 : row + 1;
        dos_console_write((s + "\n").c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    try {
        dos_platform_init(argc, argv);
        bool poll = argc > 1 && std::strcmp(argv[1], "poll") == 0;
        tiny t;
        t.ad = find_driver("AD_C_LIB");
        t.gd = find_driver("GD_C_LIB");
        t.dg = find_driver("DG_C_LIB");
        t.call(t.ad, 0);
        t.call(t.dg, 0);
        t.call(t.gd, 0);
        if (t.call(t.ad, 2) != 0 || t.call(t.dg, 2) != 0 || t.call(t.gd, 2, {400}) != 0) {
            std::printf("cannot initialise the drivers\n");
            return 1;
        }
        t.call(t.ad, 0x09, {1, 1, 25, 80, ' ', 0x1F});
        t.call(t.ad, 0x0C, {1, 1, 24, 80, 2, 0x1E});
        t.call(t.ad, 0x0D, {1, 3, 0x1E}, " tiny \x81 ");
        t.call(t.ad, 0x05, {0});
        int16_t buttons = -1, x = 0, y = 0;
        for (;;) {
            int16_t k = 0;
            if (!poll || t.call(t.dg, 7) != 0) {
                k = t.call(t.dg, 6);
                t.line("key " + std::to_string(k));
                if (k == 'q') break;
                if (k == 'g') pf_screen_end();  // later waits must end, not spin
                if (k == 'v') {
                    t.call(t.gd, 0x03, {1});
                    t.call(t.gd, 0x1E, {222, 4});
                    t.call(t.gd, 0x11, {0, 100, 639, 300, 1});
                    const std::string text = "GRAPHICS";
                    for (size_t i = 0; i < text.size(); ++i)
                        t.call(t.gd, 0x2A, {1, int(i) + 1, 0x1E, text[i]});
                }
                if (k == 'w') t.call(t.gd, 0x04);
                if (k == 'e') {  // the program is replaced by another
                    int err = dos_exec("TRUE", {"true"});
                    t.line("exec failed " + std::to_string(err));
                }
                continue;
            }
            t.call(t.dg, 3);
            if (t.last.out[0] != buttons || t.last.out[1] != x || t.last.out[2] != y) {
                buttons = t.last.out[0];
                x = t.last.out[1];
                y = t.last.out[2];
                t.line("pointer " + std::to_string(buttons) + " " + std::to_string(x) + " " +
                       std::to_string(y));
            }
        }
        t.call(t.dg, 1);
        t.call(t.gd, 1);
        t.call(t.ad, 1);
        pf_screen_end();
        return 0;
    } catch (const program_exit& e) {
        pf_screen_end();
        return e.status;
    }
}
