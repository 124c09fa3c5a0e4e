// The drivers' function numbers: the number that every driver call passes first, one list for
// both sides of the driver interface (the calls in drivers/, the in-process drivers here) and
// for the tests. Functions that the programs call but whose meaning nothing here depends on
// keep their number in the name of their call (gd_fn13, ad_fn10, ...).
#pragma once
#include <cstdint>

// Every driver.
namespace drv_fn {
constexpr int16_t open = 0x00;  // presence reply (graphics: A5h and the level)
constexpr int16_t close = 0x01;
constexpr int16_t init = 0x02;
}  // namespace drv_fn

// Alpha screen.
namespace ad_fn {
constexpr int16_t get_cursor = 0x03;
constexpr int16_t set_cursor = 0x04;
constexpr int16_t cursor_shape = 0x05;
constexpr int16_t save_rect = 0x06;
constexpr int16_t swap_rect = 0x07;
constexpr int16_t scroll_rect = 0x08;
constexpr int16_t fill_rect = 0x09;
constexpr int16_t fn10 = 0x0A;
constexpr int16_t fn11 = 0x0B;
constexpr int16_t frame = 0x0C;
constexpr int16_t write_str = 0x0D;
constexpr int16_t fn14 = 0x0E;
constexpr int16_t begin_update = 0x0F;
constexpr int16_t end_update = 0x10;
constexpr int16_t read_cell = 0x11;
constexpr int16_t set_param = 0x12;
constexpr int16_t fn19 = 0x13;
}  // namespace ad_fn

// Digitizer: pointer and keys.
namespace dg_fn {
constexpr int16_t read = 0x03;
constexpr int16_t get_param = 0x04;
constexpr int16_t set_param = 0x05;
constexpr int16_t get_key = 0x06;
constexpr int16_t key_ready = 0x07;  // w0 dg_key_ready_at_work: a check while working
constexpr int16_t flush = 0x08;
constexpr int16_t push_key = 0x09;
}  // namespace dg_fn
// The argument word of dg_fn::key_ready from a caller that checks for keys while it works.
constexpr int16_t dg_key_ready_at_work = 1;

// Graphics screen, its text lines and the sound.
namespace gd_fn {
constexpr int16_t enter_graphics = 0x03;
constexpr int16_t leave_graphics = 0x04;
constexpr int16_t clear = 0x06;
constexpr int16_t line = 0x0F;
constexpr int16_t box = 0x11;
constexpr int16_t text = 0x13;
constexpr int16_t text_plain = 0x14;
constexpr int16_t cursor_at = 0x16;
constexpr int16_t cursor_off = 0x17;
constexpr int16_t param_block = 0x1A;
constexpr int16_t get_param = 0x1B;
constexpr int16_t set_param = 0x1E;
constexpr int16_t sound = 0x25;
constexpr int16_t sound_off = 0x26;
constexpr int16_t delay = 0x27;
constexpr int16_t text_char = 0x2A;
constexpr int16_t get_text_cursor = 0x2B;
constexpr int16_t set_text_cursor = 0x2C;
constexpr int16_t text_cursor_shape = 0x2D;
constexpr int16_t image = 0x2E;
constexpr int16_t forward_dg = 0x46;  // a digitizer call forwarded through the graphics driver
constexpr int16_t link_dg = 0x47;     // the digitizer's entry handed to the graphics driver
}  // namespace gd_fn
