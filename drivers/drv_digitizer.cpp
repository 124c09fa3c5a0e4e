// Digitizer and auxiliary digitizer calls: parameter routing, reading, keys, and forwarding.
#include "drivers/drv.h"
#include "platform/drv_functions.h"

namespace {

// Parameters from this number on belong to the auxiliary digitizer.
constexpr int16_t drv_da_first_param = 500;

drv_call drv_dg_record(int16_t fn) {
    drv_call c;
    c.fn = fn;
    return c;
}

// A digitizer call whose reply may pass through the graphics driver on its way back.
int16_t drv_dg_forwarded(drv_call& c, int16_t further[3]) {
    int16_t r = drv_call_slot(drv_dg, c);
    for (int i = 0; i < 3; ++i) further[i] = c.out[i];
    return r;
}

// A call whose reply is forwarded as it stands (keys); w0 is its one argument word, if any.
int16_t drv_dg_forwarded_call(int16_t fn, int16_t w0 = 0) {
    drv_call c = drv_dg_record(fn);
    c.w[0] = w0;
    int16_t further[3];
    int16_t r = drv_dg_forwarded(c, further);
    drv_forward_dg(fn, r, further);
    return r;
}

}  // namespace

int16_t dg_read(int16_t* x, int16_t* y, int16_t* buttons) {
    if (drv.da_active && drv.da_enable && *drv.da_enable != 0) {
        drv_call c = drv_dg_record(dg_fn::read);
        c.out[0] = buttons ? *buttons : 0;
        int16_t r = drv_call_slot(drv_da, c);
        if (buttons) *buttons = c.out[0];
        return r;
    }
    drv_call c = drv_dg_record(dg_fn::read);
    c.out[0] = buttons ? *buttons : 0;
    c.out[1] = x ? *x : 0;
    c.out[2] = y ? *y : 0;
    int16_t further[3];
    int16_t r = drv_dg_forwarded(c, further);
    drv_forward_dg(3, r, further);
    if (x) *x = further[1];
    if (y) *y = further[2];
    if (buttons) *buttons = further[0];
    return r;
}

int16_t dg_get_param(int16_t number) {
    drv_call c = drv_dg_record(dg_fn::get_param);
    c.w[0] = number;
    if (number >= drv_da_first_param) return drv_call_slot(drv_da, c);
    int16_t further[3];
    int16_t value = drv_dg_forwarded(c, further);
    further[0] = number;
    int16_t r = value;
    drv_forward_dg(4, r, further);
    // The graphics driver sees the parameter, but the value is the digitizer's own.
    return value;
}

int16_t dg_set_param(int16_t number, int16_t value) {
    drv_call c = drv_dg_record(dg_fn::set_param);
    c.w[0] = number;
    c.w[1] = value;
    if (number >= drv_da_first_param) return drv_call_slot(drv_da, c);
    int16_t further[3];
    int16_t r = drv_dg_forwarded(c, further);
    further[0] = number;
    further[1] = value;
    drv_forward_dg(5, r, further);
    return r;
}

int16_t dg_get_key() { return drv_dg_forwarded_call(dg_fn::get_key); }

int16_t dg_key_ready() { return drv_dg_forwarded_call(dg_fn::key_ready); }

int16_t dg_key_waiting() { return drv_dg_forwarded_call(dg_fn::key_ready, dg_key_ready_at_work); }

void dg_flush() {
    drv_call c = drv_dg_record(dg_fn::flush);
    drv_call_slot(drv_dg, c);
}

void dg_push_key(int16_t code) {
    drv_call c = drv_dg_record(dg_fn::push_key);
    c.w[0] = code;
    drv_call_slot(drv_dg, c);
}

int16_t dg_pointer_max(int16_t number) {
    int16_t v = dg_get_param(number);
    return v < 1 ? 1 : v;
}
