// Graphics driver calls: one routine per function, arguments packed as words; the cursor rules.
#include <initializer_list>

#include "drivers/drv.h"
#include "platform/drv_functions.h"

namespace {

// Words fill the record from w[0] in list order and are not cut to bytes. Text and buf travel as
// pointers beside them, null when not given.
int16_t drv_gd_call(int16_t fn, std::initializer_list<int16_t> w, const char* text = nullptr,
                    void* buf = nullptr) {
    return drv_call_words(drv_gd, fn, w, text, buf);
}

// Cursor shapes above 2 have no visible cursor on drivers of level 2 or less.
constexpr int16_t drv_cursor_param = 223;

}  // namespace

// The alpha driver is told first, before the graphics driver changes mode; gd_leave_graphics
// undoes the two steps in reverse order.
void gd_enter_graphics(int16_t mode) {
    ad_begin_update();
    drv_gd_call(gd_fn::enter_graphics, {mode});
}

// The result is the alpha driver's answer to end_update, and that of the graphics driver is
// dropped. The record is built here because ad_end_update returns nothing.
int16_t gd_leave_graphics() {
    drv_gd_call(gd_fn::leave_graphics, {});
    drv_call c;
    c.fn = ad_fn::end_update;
    return drv_call_slot(drv_ad, c);
}

void gd_fn5(int16_t w) { drv_gd_call(5, {w}); }
void gd_fn6() { drv_gd_call(gd_fn::clear, {}); }
void gd_fn7(int16_t a, int16_t b) { drv_gd_call(7, {a, b}); }
void gd_fn8(int16_t a, int16_t b) { drv_gd_call(8, {a, b}); }
void gd_fn9(int16_t a, int16_t b) { drv_gd_call(9, {a, b}); }
void gd_fn13(int16_t a, int16_t b, int16_t c, int16_t d) { drv_gd_call(0x0D, {a, b, c, d}); }
void gd_fn14(int16_t w) { drv_gd_call(0x0E, {w}); }
void gd_fn15(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t mode) {
    drv_gd_call(gd_fn::line, {x1, y1, x2, y2, mode});
}
void gd_fn17(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t mode) {
    drv_gd_call(gd_fn::box, {x1, y1, x2, y2, mode});
}
void gd_fn18(int16_t a, int16_t b, int16_t c, int16_t d) { drv_gd_call(0x12, {a, b, c, d}); }

// The size travels as the fourth word, right after highlight, although it is the last parameter
// here; the text goes by pointer.
void gd_fn19(int16_t x, int16_t y, int16_t highlight, const char* text, int16_t size) {
    drv_gd_call(gd_fn::text, {x, y, highlight, size}, text);
}

void gd_fn20(int16_t x, int16_t y, const char* text) {
    drv_gd_call(gd_fn::text_plain, {x, y}, text);
}
void gd_fn21(int16_t a, int16_t b) { drv_gd_call(0x15, {a, b}); }

// Relies on the shape that gd_set_param recorded. At level 2 with shape 3 the call is dropped; at
// level 3 it goes out whatever the shape.
void gd_fn22(int16_t x, int16_t y) {
    // A driver of level 2 or less shows no cursor for a shape above 2: placing it would draw one.
    if (drv.gd_level <= 2 && drv.last_cursor_shape > 2) return;
    drv_gd_call(gd_fn::cursor_at, {x, y});
}

void gd_fn23() { drv_gd_call(gd_fn::cursor_off, {}); }
void gd_fn24(int16_t a, int16_t b) { drv_gd_call(0x18, {a, b}); }

// The block comes back as a pointer in out_ptr, and the call's return value is ignored. Nothing is
// copied, so the caller reads storage that this routine does not own.
const int16_t* gd_get_param_block(int16_t number) {
    drv_call c;
    c.fn = gd_fn::param_block;
    c.w[0] = number;
    drv_call_slot(drv_gd, c);
    return static_cast<const int16_t*>(c.out_ptr);
}

int16_t gd_get_param(int16_t number) { return drv_gd_call(gd_fn::get_param, {number}); }

// The null holds the place of the text argument, so that p lands in buf.
void gd_fn29(int16_t w, void* p) { drv_gd_call(0x1D, {w}, nullptr, p); }

// The shape is recorded only at level 2 or less, the same levels at which gd_fn22 consults it.
// Setting the same shape again leaves the cursor standing.
void gd_set_param(int16_t number, int16_t value) {
    // Older drivers do not take the old cursor down themselves when its shape changes.
    if (number == drv_cursor_param && drv.gd_level <= 2 && value != drv.last_cursor_shape) {
        drv.last_cursor_shape = value;
        // Has to come before the set_param call below, so that the old cursor is removed while the
        // driver still has the old shape.
        gd_fn23();
    }
    // Sent in every case, also when the shape is unchanged or the parameter is a different one.
    drv_gd_call(gd_fn::set_param, {number, value});
}

void gd_sound(int16_t tone) { drv_gd_call(gd_fn::sound, {tone}); }
void gd_sound_off() { drv_gd_call(gd_fn::sound_off, {}); }
void gd_delay(int16_t units) { drv_gd_call(gd_fn::delay, {units}); }

// With e = 0x12 and f = 0x34 the fifth word is 0x3412. Higher bits of either are masked off, so a
// negative e cannot spill into f's byte.
void gd_fn40(int16_t a, int16_t b, int16_t c, int16_t d, int e, int f) {
    // The two byte arguments travel in one word, the first of them in the low byte.
    drv_gd_call(0x28, {a, b, c, d, static_cast<int16_t>((e & 0xFF) | ((f & 0xFF) << 8))});
}

void gd_fn41(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) {
    drv_gd_call(0x29, {a, b, c, d, e});
}
void gd_fn42(int16_t line, int16_t col, int16_t colour, int16_t ch) {
    drv_gd_call(gd_fn::text_char, {line, col, colour, ch});
}

// As in ad_get_cursor, the values passed in are the starting reply, and either pointer may be
// null.
void gd_get_text_cursor(int16_t* line, int16_t* col) {
    drv_call_two_out(drv_gd, gd_fn::get_text_cursor, line, col);
}

void gd_set_text_cursor(int16_t line, int16_t col) {
    drv_gd_call(gd_fn::set_text_cursor, {line, col});
}
void gd_text_cursor_shape(int16_t shape) { drv_gd_call(gd_fn::text_cursor_shape, {shape}); }
// The const is cast away only because the record's buf is a plain void pointer; the bitmap is
// passed on without a copy or a size.
void gd_fn46(const void* bitmap) {
    drv_gd_call(gd_fn::image, {}, nullptr, const_cast<void*>(bitmap));
}

// The cast keeps the bits of seg: 0x9000 travels as -28672 and reads as 0x9000 again when taken
// unsigned. Without it the braced list would reject the narrowing.
void gd_fn47(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e, uint16_t seg) {
    drv_gd_call(0x2F, {a, b, c, d, e, static_cast<int16_t>(seg)});
}

void gd_fn48(int16_t a, int16_t b, int16_t c, int16_t d, int16_t e) {
    drv_gd_call(0x30, {a, b, c, d, e});
}
void gd_fn49() { drv_gd_call(0x31, {}); }
void gd_fn50() { drv_gd_call(0x32, {}); }
void gd_fn51() { drv_gd_call(0x33, {}); }
void gd_fn52() { drv_gd_call(0x34, {}); }
void gd_fn53() { drv_gd_call(0x35, {}); }
void gd_fn54() { drv_gd_call(0x36, {}); }
void gd_fn55() { drv_gd_call(0x37, {}); }
void gd_fn56() { drv_gd_call(0x38, {}); }
void gd_fn57() { drv_gd_call(0x39, {}); }
