// The driver interface: finding, opening, initialising, calling and closing the four drivers.
//
// Four drivers serve every screen, sound, key and pointer request: alpha screen (AD), graphics
// (GD), digitizer (DG) and the optional auxiliary digitizer (DA). Each is found once (a DOS
// character device, a software interrupt, or an image on disk) and then called by function
// number through its slot's entry. A driver that was not found answers -1 to every function.
//
// How the routines fill the call record (platform/drv_call.h): fn is the function number; the
// arguments go to w[0], w[1], ... in the order listed; alpha arguments are single bytes (0-255,
// the scroll count a signed byte -128..127) widened to words, graphics and digitizer arguments
// int16 words. text is a NUL-terminated text, buf a buffer or argument list. Further result
// words come back in out[0..2] (the second, third and fourth reply words), a far pointer in
// out_ptr. Out-values that a routine stores through the caller's pointers are preset from what
// those pointers hold, so a driver (or the absent entry) that does not answer leaves them.
//
//  AD fn  routine            w[] and other fields              answer
//   0     (ad_open)          -                                 ignored
//   1     ad_close           -                                 result
//   2     ad_init            -                                 result, 0 = ready
//   3     ad_get_cursor      -                                 out[0] row, out[1] column
//   4     ad_set_cursor      w0 row, w1 column                 -
//   5     ad_cursor_shape    w0 shape                          -
//   6     ad_save_rect       w0 row, w1 col, w2 rows, w3 cols, buf (rows*cols*2 bytes)
//   7     ad_swap_rect       as 6
//   8     ad_scroll_rect     w0 row, w1 col, w2 rows, w3 cols, w4 lines (signed), w5 colour
//   9     ad_fill_rect       w0 row, w1 col, w2 rows, w3 cols, w4 character, w5 colour
//   0Ah   ad_fn10            w0..w4 five bytes
//   0Bh   ad_fn11            w0..w4 five bytes
//   0Ch   ad_frame           w0 row, w1 col, w2 rows, w3 cols, w4 style, w5 colour
//   0Dh   ad_write_str       w0 row, w1 col, w2 colour, text
//   0Eh   ad_fn14            w0 byte
//   0Fh   ad_begin_update    -
//   10h   ad_end_update      -
//   11h   ad_read_cell       w0 row, w1 column                 out[0] = character << 8 | colour
//   12h   ad_set_param       w0 number, w1 value (words)
//   13h   ad_fn19            w0 word
//
//  GD fn  routine            w[] and other fields              answer
//   0     (gd_open)          -                                 result; out[0] A5h<<8 | level,
//                                                              out[1] info word, out[2] info segment
//   1     gd_close           -        2 gd_init   w0 mode      result
//   3     gd_enter_graphics  w0 mode (alpha 0Fh is issued first)
//   4     gd_leave_graphics  -        (alpha 10h is issued after; its result is returned)
//   5     gd_fn5 w0;  6 gd_fn6 -;  0Eh gd_fn14 w0
//   7, 8, 9, 15h, 18h        gd_fn7, gd_fn8, gd_fn9, gd_fn21, gd_fn24: w0, w1
//   0Dh, 12h                 gd_fn13, gd_fn18: w0..w3
//   0Fh   gd_fn15            w0 x1, w1 y1, w2 x2, w3 y2, w4 (0: a line)
//   11h   gd_fn17            w0 x1, w1 y1, w2 x2, w3 y2, w4 (1: a filled box)
//   13h   gd_fn19            w0 x, w1 y, w2 highlight, text, w3 size factor
//   14h   gd_fn20            w0 x, w1 y, text
//   16h   gd_fn22            w0 x, w1 y (see the cursor rule below)
//   17h   gd_fn23            -        (graphics cursor off)
//   1Ah   gd_get_param_block w0 number                         out_ptr: the block (int16 words)
//   1Bh   gd_get_param       w0 number                         result = the value
//   1Dh   gd_fn29            w0 word, buf
//   1Eh   gd_set_param       w0 number, w1 value (see the cursor rule below)
//   25h   gd_sound w0 tone;  26h gd_sound_off -;  27h gd_delay w0 units
//   28h   gd_fn40            w0..w3, w4 = fifth byte | sixth byte << 8
//   29h, 30h                 gd_fn41, gd_fn48: w0..w4
//   2Ah   gd_fn42            w0 line, w1 column, w2 colour, w3 character
//   2Bh   gd_get_text_cursor -                                 out[0] line, out[1] column
//   2Ch   gd_set_text_cursor w0 line, w1 column
//   2Dh   gd_text_cursor_shape w0 shape
//   2Eh   gd_fn46            buf (1-bit image, 88 x 16 dots)
//   2Fh   gd_fn47            w0..w5 (w5 sent as a segment)
//   31h..39h                 gd_fn49 .. gd_fn57: -
//   46h   (forwarding)       w0 digitizer fn, w1 digitizer result, w2..w4 its three further
//                            words; out[0..2] preset to w2..w4   result and out[0..2] handed on
//   47h   (link)             w0 offset, w1 segment of the digitizer's entry
//                            (pf_entry_from_far turns it back into an entry)
//
//  DG fn  routine            w[] and other fields              answer
//   0     (dg_open)          -                                 out_ptr: information block
//   1     dg_close  -;  2 dg_init  -                           result
//   3     dg_read            -                                 result 0 = read; out[0] buttons,
//                                                              out[1] x, out[2] y
//   4     dg_get_param       w0 number                         result = the value
//   5     dg_set_param       w0 number, w1 value
//   6     dg_get_key         -                                 result = key code
//   7     dg_key_ready       -                                 result, 0 = no key waiting
//         dg_key_waiting     w0 1 (the caller is at work)      the same, never waiting for input
//   8     dg_flush           -
//   9     dg_push_key        w0 code
//
//  DA fn  (auxiliary digitizer, called by the routines above)
//   0     (dg_open)          -                                 result = DA status
//   2     da_init            buf -> void* args[4] (p1, p2, enable word, p4)   result 0 = ready
//   3     (dg_read)          -                                 result; out[0] buttons
//   4     (dg_get_param)     w0 number                         result = the value
//   5     (dg_set_param)     w0 number, w1 value
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include "platform/drv_call.h"
#include "platform/pf_devtab.h"

// The four slots, in their fixed order.
enum drv_kind_index { drv_ad = 0, drv_gd = 1, drv_dg = 2, drv_da = 3 };

struct drv_slot {
    drv_far entry;        // where a call goes (the absent entry's address until found)
    drv_entry call;       // entry resolved to the driver function
    char device_name[9];  // "AD_C_LIB", ...
    int16_t handle;       // DOS handle under which the device was last opened
    int16_t interrupt;    // 78h .. 7Bh
};

struct drv_state {
    drv_slot slots[4] = {
        {{}, {pf_absent_fn, nullptr}, "AD_C_LIB", 0, 0x78},
        {{}, {pf_absent_fn, nullptr}, "GD_C_LIB", 0, 0x79},
        {{}, {pf_absent_fn, nullptr}, "DG_C_LIB", 0, 0x7A},
        {{}, {pf_absent_fn, nullptr}, "DA_C_LIB", 0, 0x7B},
    };
    int16_t gd_level = 0;  // 0 before gd_open; 1 for a driver without the A5h reply
    int16_t gd_info_word = 0;
    uint16_t gd_info_seg = 0;
    int16_t init_bits = 0;  // bit 0 gd_init succeeded, bit 1 dg_init succeeded
    int16_t forward_switch = 0;
    void* dg_info_ptr = nullptr;
    int16_t da_status = 0;
    int16_t* da_enable = nullptr;
    uint8_t da_active = 0;
    int16_t last_cursor_shape = 0;
    // The set-up tools' older driver module, chosen by their start-up: an auxiliary digitizer
    // that is found counts as up (status 1) without a call of its function 0, and the driver
    // images are opened in the current directory, with no CNF directory.
    uint8_t tools_module = 0;
    // Path buffers of the image step: the CNF value, its directory part, the completed name.
    std::string cnf_value;
    std::string cnf_dir;
    std::string image_path;
    // Images read whole and then given back unrun: this platform executes nothing it reads.
    int32_t images_given_back = 0;
};
extern drv_state drv;

// ---- The interface (search, open, initialise, close, link) -------------------------------
int16_t drv_search(int slot);                             // finds one driver: 1 found, 0 not found
std::string drv_build_path(const char* name);             // CNF directory + image name
int16_t drv_load_file(const char* path, drv_far& entry);  // 1 image read (and given back), 0 not
void drv_link_gd_dg();  // links graphics and digitizer when both are up at level 3+
void drv_forward_dg(int16_t fn, int16_t& result, int16_t further[3]);
int16_t drv_call_slot(int slot, drv_call& c);  // one call through a slot's entry
// One call of function fn with argument words w (in order), a text and a buffer.
int16_t drv_call_words(int slot, int16_t fn, std::initializer_list<int16_t> w,
                       const char* text = nullptr, void* buf = nullptr);
// One call of function fn without arguments that answers two words (kept when not answered).
void drv_call_two_out(int slot, int16_t fn, int16_t* first, int16_t* second);
drv_entry drv_absent_entry();  // what a slot holds until its driver is found: answers -1

int16_t ad_open();  // 0, or -1 when not found
int16_t gd_open();  // graphics function 0's result, or 2 when not found
int16_t dg_open();  // 0, or 3 when the digitizer was not found
int16_t ad_init();
int16_t gd_init(int16_t mode);
int16_t dg_init();
int16_t da_init(void* p1, void* p2, int16_t* enable, void* p4);  // 1 when the auxiliary is up
int16_t ad_close();
int16_t gd_close();
int16_t dg_close();
int16_t gd_level();
int16_t gd_info_word();
drv_far gd_info_ptr();  // GD info segment : 0
void* dg_info_ptr();

// ---- Alpha-screen driver -----------------------------------------------------------------
void ad_get_cursor(int16_t* row, int16_t* col);
void ad_set_cursor(int row, int col);
void ad_cursor_shape(int shape);
void ad_save_rect(int row, int col, int rows, int cols, void* buf);
void ad_swap_rect(int row, int col, int rows, int cols, void* buf);
void ad_scroll_rect(int row, int col, int rows, int cols, int lines, int colour);
void ad_fill_rect(int row, int col, int rows, int cols, int ch, int colour);
void ad_fn10(int b1, int b2, int b3, int b4, int b5);
void ad_fn11(int b1, int b2, int b3, int b4, int b5);
void ad_frame(int row, int col, int rows, int cols, int style, int colour);
void ad_write_str(int row, int col, int colour, const char* text);
void ad_fn14(int b);
void ad_begin_update();
void ad_end_update();
int16_t ad_read_cell(int row, int col);  // character << 8 | colour; -1 without a driver
void ad_set_param(int16_t number, int16_t value);
void ad_fn19(int16_t w);

// ---- Graphics driver ---------------------------------------------------------------------
void gd_enter_graphics(int16_t mode);
int16_t gd_leave_graphics();
void gd_fn5(int16_t w);
void gd_fn6();
void gd_fn7(int16_t a, int16_t b);
void gd_fn8(int16_t a, int16_t b);
void gd_fn9(int16_t a, int16_t b);
void gd_fn13(int16_t a, int16_t b, int16_t c, int16_t d);
void gd_fn14(int16_t w);
void gd_fn15(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t mode);
void gd_fn17(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t mode);
void gd_fn18(int16_t a, int16_t b, int16_t c, int16_t d);
void gd_fn19(int16_t x, int16_t y, int16_t highlight, const char* text, int16_t size);
void gd_fn20(int16_t x, int16_t y, const char* text);
void gd_fn21(int16_t a, int16_t b);
void gd_fn22(int16_t x, int16_t y);
void gd_fn23();
void gd_fn24(int16_t a, int16_t b);
const int16_t* gd_get_param_block(int16_t number);  // null when the driver gives none
int16_t gd_get_param(int16_t number);
void gd_fn29(int16_t w, void* p);
void gd_set_param(int16_t number, int16_t value);
void gd_sound(int16_t tone);
void gd_sound_off();
void gd_delay(int16_t units);
void gd_fn40(int16_t a, int16_t b, int16_t c, int16_t d, int e, int f);
void gd_fn41(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e);
void gd_fn42(int16_t line, int16_t col, int16_t colour, int16_t ch);
void gd_get_text_cursor(int16_t* line, int16_t* col);
void gd_set_text_cursor(int16_t line, int16_t col);
void gd_text_cursor_shape(int16_t shape);
void gd_fn46(const void* bitmap);
void gd_fn47(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, uint16_t seg);
void gd_fn48(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e);
void gd_fn49();
void gd_fn50();
void gd_fn51();
void gd_fn52();
void gd_fn53();
void gd_fn54();
void gd_fn55();
void gd_fn56();
void gd_fn57();

// ---- Digitizer driver (and the auxiliary digitizer behind it) ----------------------------
int16_t dg_read(int16_t* x, int16_t* y, int16_t* buttons);  // 0 = read
int16_t dg_get_param(int16_t number);                       // 500 and above: the auxiliary driver's
int16_t dg_set_param(int16_t number, int16_t value);
int16_t dg_get_key();
int16_t dg_key_ready();
// The key already waiting, 0 when none, for a caller that checks for keys while it works (a
// print): the check never waits for input, as the idle poll of a waiting loop does, and input
// that is used up or lost gives nothing rather than the Esc that ends a waiting loop.
int16_t dg_key_waiting();
void dg_flush();
void dg_push_key(int16_t code);
// The pointer maxima as the programs store them: digitizer parameter 6 (x) or 7 (y), kept at
// 1 or more so that no position is ever divided by zero.
int16_t dg_pointer_max(int16_t number);
