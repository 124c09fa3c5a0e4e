// Alpha-screen driver calls: one routine per function, arguments packed as single bytes.
#include <initializer_list>

#include "drivers/drv.h"
#include "platform/drv_functions.h"

namespace {

// Keeps the low byte and widens it without sign, so the word is 0 to 255: -1 becomes 255 and 300
// becomes 44.
int16_t drv_b(int v) { return static_cast<int16_t>(static_cast<uint8_t>(v)); }

int16_t drv_ad_call(int16_t fn, std::initializer_list<int16_t> w, const char* text = nullptr,
                    void* buf = nullptr) {
    return drv_call_words(drv_ad, fn, w, text, buf);
}

// The four bounds are cut to bytes here, but a and b go out as given, so each caller converts them
// in the way its function needs.
void drv_ad_rect(int16_t fn, int row, int col, int rows, int cols, int16_t a, int16_t b,
                 void* buf = nullptr) {
    drv_ad_call(fn, {drv_b(row), drv_b(col), drv_b(rows), drv_b(cols), a, b}, nullptr, buf);
}

}  // namespace

// The current values of row and col are sent along as the starting reply, so set them before the
// call. A null pointer sends 0 and receives nothing.
void ad_get_cursor(int16_t* row, int16_t* col) {
    drv_call_two_out(drv_ad, ad_fn::get_cursor, row, col);
}

void ad_set_cursor(int row, int col) { drv_ad_call(ad_fn::set_cursor, {drv_b(row), drv_b(col)}); }

void ad_cursor_shape(int shape) { drv_ad_call(ad_fn::cursor_shape, {drv_b(shape)}); }

// The two zero words fill the places of a and b. No size travels with buf, so it has to match what
// the driver transfers for rows by cols.
void ad_save_rect(int row, int col, int rows, int cols, void* buf) {
    drv_ad_rect(ad_fn::save_rect, row, col, rows, cols, 0, 0, buf);
}

void ad_swap_rect(int row, int col, int rows, int cols, void* buf) {
    drv_ad_rect(ad_fn::swap_rect, row, col, rows, cols, 0, 0, buf);
}

// Counts wrap at the signed byte: 127 stays 127, 200 arrives as -56. Going through drv_b instead
// would turn -1 into 255.
void ad_scroll_rect(int row, int col, int rows, int cols, int lines, int colour) {
    // The line count is a signed byte: 1 scrolls up, -1 scrolls down.
    drv_ad_rect(ad_fn::scroll_rect, row, col, rows, cols,
                static_cast<int16_t>(static_cast<int8_t>(lines)), drv_b(colour));
}

void ad_fill_rect(int row, int col, int rows, int cols, int ch, int colour) {
    drv_ad_rect(ad_fn::fill_rect, row, col, rows, cols, drv_b(ch), drv_b(colour));
}

void ad_fn10(int b1, int b2, int b3, int b4, int b5) {
    drv_ad_call(ad_fn::fn10, {drv_b(b1), drv_b(b2), drv_b(b3), drv_b(b4), drv_b(b5)});
}

void ad_fn11(int b1, int b2, int b3, int b4, int b5) {
    drv_ad_call(ad_fn::fn11, {drv_b(b1), drv_b(b2), drv_b(b3), drv_b(b4), drv_b(b5)});
}

void ad_frame(int row, int col, int rows, int cols, int style, int colour) {
    drv_ad_rect(ad_fn::frame, row, col, rows, cols, drv_b(style), drv_b(colour));
}

void ad_write_str(int row, int col, int colour, const char* text) {
    drv_ad_call(ad_fn::write_str, {drv_b(row), drv_b(col), drv_b(colour)}, text);
}

void ad_fn14(int b) { drv_ad_call(ad_fn::fn14, {drv_b(b)}); }

void ad_begin_update() { drv_ad_call(ad_fn::begin_update, {}); }

void ad_end_update() { drv_ad_call(ad_fn::end_update, {}); }

// The record is built by hand because the cell comes back in out[0], which drv_call_words does not
// hand out; the call's own return value is ignored.
int16_t ad_read_cell(int row, int col) {
    drv_call c;
    c.fn = ad_fn::read_cell;
    c.w[0] = drv_b(row);
    c.w[1] = drv_b(col);
    c.out[0] = -1;  // what a missing driver leaves: -1 like every other answer of it
    drv_call_slot(drv_ad, c);
    return c.out[0];
}

// Both arguments travel as full words, so negative values and values above 255 survive, unlike the
// byte arguments above.
void ad_set_param(int16_t number, int16_t value) { drv_ad_call(ad_fn::set_param, {number, value}); }

void ad_fn19(int16_t w) { drv_ad_call(ad_fn::fn19, {w}); }
