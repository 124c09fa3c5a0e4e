// Driver interface: the search for each driver, open, initialise, close, and the graphics-digitizer link.
#include <cstring>

#include "drivers/drv.h"

#include <iterator>
#include "platform/dos_file.h"
#include "platform/drv_functions.h"
#include "platform/process.h"

drv_state drv;

namespace {

// Image names by slot; the auxiliary driver has none.
const char* const drv_image_names[4] = {"AD_@.COM", "GD_@.COM", "DD_@.COM", nullptr};

// Image plus the 256-byte gap in front of it must fit one 64 KB segment.
constexpr long drv_max_image = 65280;
constexpr int drv_cnf_max = 65;

void drv_set_absent(drv_slot& s) {
    s.entry = drv_far{};
    s.call = drv_absent_entry();
}

void drv_set_found(drv_slot& s, drv_far f) {
    s.entry = f;
    s.call = pf_entry_from_far(f);
}

int16_t drv_simple(int slot, int16_t fn) {
    drv_call c;
    c.fn = fn;
    return drv_call_slot(slot, c);
}

}  // namespace

drv_entry drv_absent_entry() { return pf_absent_entry(); }

int16_t drv_call_slot(int slot, drv_call& c) {
    if (slot < 0 || slot > 3) return -1;
    drv_entry e = drv.slots[slot].call;
    if (!e.fn) return -1;
    return e.fn(e.self, c);
}

int16_t drv_call_words(int slot, int16_t fn, std::initializer_list<int16_t> w, const char* text,
                       void* buf) {
    drv_call c;
    c.fn = fn;
    int i = 0;
    for (int16_t v : w) {
        if (i >= static_cast<int>(std::size(c.w))) break;
        c.w[i++] = v;
    }
    c.text = text;
    c.buf = buf;
    return drv_call_slot(slot, c);
}

void drv_call_two_out(int slot, int16_t fn, int16_t* first, int16_t* second) {
    drv_call c;
    c.fn = fn;
    c.out[0] = first ? *first : 0;
    c.out[1] = second ? *second : 0;
    drv_call_slot(slot, c);
    if (first) *first = c.out[0];
    if (second) *second = c.out[1];
}

std::string drv_build_path(const char* name) {
    // Images sit next to the configuration file that CNF names (or in the directory it names
    // with a trailing backslash); without CNF they are looked for in the current directory.
    drv.cnf_value.clear();
    drv.cnf_dir.clear();
    const char* v = drv.tools_module ? nullptr : dos_getenv("CNF");
    if (v) {
        drv.cnf_value.assign(v, strnlen(v, drv_cnf_max));
        size_t bs = drv.cnf_value.rfind('\\');
        if (bs != std::string::npos) drv.cnf_dir = drv.cnf_value.substr(0, bs + 1);
    }
    drv.image_path = drv.cnf_dir + name;
    return drv.image_path;
}

int16_t drv_load_file(const char* path, drv_far& entry) {
    dos_file f(dos_fopen(path, "rb"));
    if (!f) return 0;
    FILE* fp = f.get();
    if (std::fseek(fp, 0, SEEK_END) != 0) return 0;
    long len = std::ftell(fp);
    if (len < 0 || len > drv_max_image || std::fseek(fp, 0, SEEK_SET) != 0) return 0;
    uint16_t seg = 0;
    if (pf_mem_alloc(static_cast<uint32_t>((len + 256) / 16 + 1), seg) != 0) return 0;
    uint8_t* block = pf_mem_ptr(seg);
    size_t got = len > 0 ? std::fread(block + 256, 1, static_cast<size_t>(len), fp) : 0;
    // A short read would leave part of the image unread: that is no image at all.
    if (got != static_cast<size_t>(len) || std::ferror(fp)) {
        pf_mem_free(seg);
        return 0;
    }
    entry.off = static_cast<uint16_t>(block[0x108] | (block[0x109] << 8));
    entry.seg = seg;
    f.close();
    return 1;
}

int16_t drv_search(int slot) {
    drv_slot& s = drv.slots[slot];
    const int kind = slot + 1;
    bool probe_interrupt = true;

    // 1. A character device whose control data is the entry.
    int16_t h = 0;
    if (pf_dev_open(s.device_name, h) == 0) {
        s.handle = h;
        uint8_t b[4] = {};
        int got = 0;
        int16_t r = pf_dev_ioctl_read(h, b, 4, got);
        pf_dev_close(h);
        if (r == 0 && got == 4) {
            drv_set_found(s, drv_far{static_cast<uint16_t>(b[0] | (b[1] << 8)),
                                     static_cast<uint16_t>(b[2] | (b[3] << 8))});
            return 1;
        }
        // The name opened, so something answers to it: the interrupt is not probed.
        probe_interrupt = false;
    }

    // 2. A resident driver behind the slot's interrupt answers A5h and its kind.
    if (probe_interrupt) {
        uint16_t seg = 0, off = 0;
        pf_int_get_vector(s.interrupt, seg, off);
        if (seg != 0 && seg != 0xF000) {
            uint16_t out[3] = {};
            pf_int_raise(s.interrupt, seg, out);
            if ((out[0] >> 8) == 0xA5 && (out[0] & 0xFF) == kind) {
                drv_set_found(s, drv_far{out[1], out[2]});
                return 1;
            }
        }
    }
    if (!drv_image_names[slot]) {
        drv_set_absent(s);
        return 0;
    }

    // 3. An image on disk. It is read whole as a driver would be, but never run: nothing read
    //    from a file is executed here. Its memory is given back and the driver counts as absent.
    drv_far img{};
    std::string path = drv_build_path(drv_image_names[slot]);
    if (drv_load_file(path.c_str(), img)) {
        pf_mem_free(img.seg);
        ++drv.images_given_back;
    }
    drv_set_absent(s);
    return 0;
}

// ---- Open ----

int16_t ad_open() {
    if (!drv_search(drv_ad)) return -1;
    drv_simple(drv_ad, drv_fn::open);
    drv_simple(drv_ad, drv_fn::init);
    return 0;
}

int16_t gd_open() {
    if (!drv_search(drv_gd)) return 2;
    drv_call c;
    c.fn = drv_fn::open;
    int16_t r = drv_call_slot(drv_gd, c);
    uint16_t w2 = static_cast<uint16_t>(c.out[0]);
    if ((w2 >> 8) == 0xA5) {
        drv.gd_level = static_cast<int16_t>(w2 & 0xFF);
        drv.gd_info_word = c.out[1];
        drv.gd_info_seg = static_cast<uint16_t>(c.out[2]);
    } else {
        drv.gd_level = 1;
    }
    return r;
}

int16_t dg_open() {
    // The auxiliary digitizer is optional: its absence never fails the open.
    drv.da_status = !drv_search(drv_da) ? 0
                    : drv.tools_module  ? 1
                                        : drv_simple(drv_da, drv_fn::open);
    if (!drv_search(drv_dg)) return 3;
    drv_call c;
    c.fn = drv_fn::open;
    drv_call_slot(drv_dg, c);
    drv.dg_info_ptr = c.out_ptr;
    return 0;
}

// ---- Initialise ----

int16_t ad_init() { return drv_simple(drv_ad, drv_fn::init); }

int16_t gd_init(int16_t mode) {
    drv_call c;
    c.fn = drv_fn::init;
    c.w[0] = mode;
    int16_t r = drv_call_slot(drv_gd, c);
    if (r == 0) {
        drv.init_bits |= 1;
        drv_link_gd_dg();
    }
    return r;
}

int16_t dg_init() {
    int16_t r = drv_simple(drv_dg, drv_fn::init);
    if (r == 0) {
        drv.init_bits |= 2;
        drv_link_gd_dg();
    }
    return r;
}

int16_t da_init(void* p1, void* p2, int16_t* enable, void* p4) {
    if (drv.da_status != 1) {
        drv.da_active = 0;
        return 0;
    }
    drv.da_enable = enable;
    // The driver reads the four pointers from the argument list during the call.
    void* args[4] = {p1, p2, enable, p4};
    drv_call c;
    c.fn = drv_fn::init;
    c.buf = args;
    int16_t r = drv_call_slot(drv_da, c);
    drv.da_active = r == 0 ? 1 : 0;
    return drv.da_active;
}

// ---- Link and forwarding ----

void drv_link_gd_dg() {
    if (drv.gd_level < 3 || (drv.init_bits & 3) != 3) return;
    drv_call link;
    link.fn = gd_fn::link_dg;
    link.w[0] = static_cast<int16_t>(drv.slots[drv_dg].entry.off);
    link.w[1] = static_cast<int16_t>(drv.slots[drv_dg].entry.seg);
    drv_call_slot(drv_gd, link);
    drv_call q;
    q.fn = gd_fn::get_param;
    q.w[0] = 233;
    drv.forward_switch = drv_call_slot(drv_gd, q);
}

void drv_forward_dg(int16_t fn, int16_t& result, int16_t further[3]) {
    if (drv.gd_level < 3 || drv.forward_switch == 0) return;
    drv_call c;
    c.fn = gd_fn::forward_dg;
    c.w[0] = fn;
    c.w[1] = result;
    for (int i = 0; i < 3; ++i) c.w[2 + i] = c.out[i] = further[i];
    result = drv_call_slot(drv_gd, c);
    for (int i = 0; i < 3; ++i) further[i] = c.out[i];
}

// ---- Close and queries ----

int16_t ad_close() { return drv_simple(drv_ad, drv_fn::close); }
int16_t gd_close() { return drv_simple(drv_gd, drv_fn::close); }
int16_t dg_close() { return drv_simple(drv_dg, drv_fn::close); }

int16_t gd_level() { return drv.gd_level; }
int16_t gd_info_word() { return drv.gd_info_word; }
drv_far gd_info_ptr() { return drv_far{0, drv.gd_info_seg}; }
void* dg_info_ptr() { return drv.dg_info_ptr; }
