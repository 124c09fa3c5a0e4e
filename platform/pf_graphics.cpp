// The graphics driver's entry: open, initialisation, inquiries, settings, drawing, text cursor, sound.
#include "platform/drv_functions.h"
#include "platform/pf_graphics.h"
#include "platform/pf_screen.h"
#include "platform/pf_sound.h"

pf_gfx_state pf_gfx;

int16_t pf_gfx_inquire(int16_t number) {
    switch (number) {
    case 105: return 1;  // show the graphics screen before drawing on it
    case 200: return pf_gfx.width;
    case 201: return pf_gfx.height;
    case 203:  // a graphics text line offers this value + 1 positions
    case 205: return 79;
    case 231:  // no second geometry: 200 and 201 stand
    case 232: return 0;
    case 233: return 0;  // the digitizer's answers are not forwarded here
    default:
        for (const auto& s : pf_gfx.settings)
            if (s.first == number) return s.second;
        return 0;
    }
}

void pf_gfx_set(int16_t number, int16_t value) {
    switch (number) {
    case 200:  // the raster's size, as a configuration line may set it; a new size starts blank
    case 201:
        if (value < 8 || value > 4096) return;
        (number == 200 ? pf_gfx.width : pf_gfx.height) = value;
        pf_gfx.raster.clear();
        ++pf_gfx.changes;
        return;
    case 221: pf_gfx.draw_mode = value; break;
    case 222: pf_gfx.draw_colour = int16_t(value & 15); break;
    default: break;
    }
    for (auto& s : pf_gfx.settings)
        if (s.first == number) {
            s.second = value;
            return;
        }
    pf_gfx.settings.emplace_back(number, value);
}

int16_t pf_gfx_entry(void*, drv_call& k) {
    const int16_t* w = k.w;
    switch (k.fn) {
    case drv_fn::open:
        k.out[0] = int16_t(0xA500 | pf_gfx_level);
        k.out[1] = 0;
        k.out[2] = 0;
        return 0;
    case drv_fn::close: return 0;
    case drv_fn::init:
        pf_gfx.initialised = true;
        pf_gfx.init_mode = w[0];
        return 0;
    case gd_fn::enter_graphics:
        pf_gfx.shown = true;
        pf_gfx.show_mode = w[0];
        ++pf_gfx.changes;
        return 0;
    case gd_fn::leave_graphics:
        pf_gfx.shown = false;
        ++pf_gfx.changes;
        return 0;
    case gd_fn::clear: pf_gfx_clear(); return 0;
    case gd_fn::line: pf_gfx_line(w[0], w[1], w[2], w[3]); return 0;
    case gd_fn::box: pf_gfx_box(w[0], w[1], w[2], w[3], w[4] != 0); return 0;
    case gd_fn::text: pf_gfx_text(w[0], w[1], k.text, w[2] != 0, w[3]); return 0;
    case gd_fn::text_plain: pf_gfx_text(w[0], w[1], k.text, false, 1); return 0;
    case gd_fn::text_char: pf_gfx_text_char(w[0], w[1], uint8_t(w[2]), uint8_t(w[3])); return 0;
    case gd_fn::image: pf_gfx_image(static_cast<const uint8_t*>(k.buf)); return 0;
    case gd_fn::cursor_at:
        pf_gfx.cursor_x = w[0];
        pf_gfx.cursor_y = w[1];
        pf_gfx.cursor_on = true;
        return 0;
    case gd_fn::cursor_off: pf_gfx.cursor_on = false; return 0;
    case gd_fn::param_block: k.out_ptr = w[0] == 301 ? pf_gfx.block301 : nullptr; return 0;
    case gd_fn::get_param: return pf_gfx_inquire(w[0]);
    case gd_fn::set_param: pf_gfx_set(w[0], w[1]); return 0;
    case gd_fn::sound: pf_sound_tone(w[0]); return 0;
    case gd_fn::sound_off: pf_sound_off(); return 0;
    case gd_fn::delay: pf_sound_delay(w[0]); return 0;
    case gd_fn::get_text_cursor:
        k.out[0] = pf_gfx.text_line;
        k.out[1] = pf_gfx.text_col;
        return 0;
    case gd_fn::set_text_cursor:
        pf_gfx.text_line = w[0];
        pf_gfx.text_col = w[1];
        return 0;
    case gd_fn::text_cursor_shape: pf_gfx.text_cursor_shape = w[0]; return 0;
    case gd_fn::forward_dg:
        // Forwarded digitizer answers go back as they came.
        k.out[0] = w[2];
        k.out[1] = w[3];
        k.out[2] = w[4];
        return w[1];
    case gd_fn::link_dg: pf_gfx.linked_dg = {uint16_t(w[0]), uint16_t(w[1])}; return 0;
    default:
        // The preparing calls and the functions no program calls: accepted, nothing changes.
        ++pf_gfx.drawing_calls;
        return 0;
    }
}
