// The DOS device, interrupt-vector, memory-block and far-entry tables that the driver search probes.
#include "platform/pf_devtab.h"

#include <cctype>
#include <cstring>
#include "platform/dos_file.h"

pf_devtab_state pf_devtab;

namespace {

constexpr uint16_t pf_entry_seg0 = 0xC000;
constexpr uint16_t pf_entry_off = 0x0010;
constexpr int16_t pf_first_handle = 5;  // 0-4 are the standard DOS handles
constexpr int16_t pf_err_bad_block = 9;

std::string pf_upper(const char* s) {
    std::string r = s ? s : "";
    // toupper is undefined for negative values, which a signed char above 7Fh would give.
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// One function may serve several drivers, so self must match too.
bool pf_same_entry(const drv_entry& a, const drv_entry& b) {
    return a.fn == b.fn && a.self == b.self;
}

pf_handle_entry* pf_find_handle(int16_t h) {
    for (auto& e : pf_devtab.handles)
        if (e.handle == h) return &e;
    return nullptr;
}

// Gives the lowest free number from 5 up: with 5 and 7 open the next handle is 6.
int16_t pf_new_handle() {
    int16_t h = pf_first_handle;
    while (pf_find_handle(h)) ++h;
    return h;
}

int16_t pf_recording_fn(void* self, drv_call& c) {
    auto& r = *static_cast<pf_recorder*>(self);
    pf_rec_line line;
    line.driver = r.name;
    // Copied before the call, so that what the driver writes into the record does not show as
    // input. The text is kept as a string because its pointer may not outlive the call.
    line.in = c;
    line.in.text = nullptr;
    if (c.text) line.text = c.text;
    int16_t res = r.inner.fn ? r.inner.fn(r.inner.self, c) : r.result;
    line.result = res;
    std::memcpy(line.out, c.out, sizeof line.out);
    line.out_ptr = c.out_ptr;
    (r.log ? *r.log : r.own).push_back(std::move(line));
    return res;
}

}  // namespace

// ---- Far entries ----

int16_t pf_absent_fn(void*, drv_call&) { return -1; }

drv_entry pf_absent_entry() { return drv_entry{pf_absent_fn, nullptr}; }

bool pf_entry_is_absent(drv_entry e) { return e.fn == nullptr || e.fn == pf_absent_fn; }

// The index in the table is the address: the third entry registered gets C002:0010. Registering
// the same entry again finds its old slot and gives the same address.
drv_far pf_entry_far(drv_entry e) {
    if (pf_entry_is_absent(e)) return drv_far{};
    auto& t = pf_devtab.entries;
    size_t i = 0;
    while (i < t.size() && !pf_same_entry(t[i], e)) ++i;
    if (i == t.size()) {
        if (t.size() >= 0x3000) return drv_far{};  // C000h..EFFFh; F000h is the ROM
        t.push_back(e);
    }
    return drv_far{pf_entry_off, static_cast<uint16_t>(pf_entry_seg0 + i)};
}

// Both the offset and a segment within the registered range must match; a far address kept from
// before a reset may thus become absent.
drv_entry pf_entry_from_far(drv_far f) {
    if (f.off == pf_entry_off && f.seg >= pf_entry_seg0) {
        size_t i = f.seg - pf_entry_seg0;
        if (i < pf_devtab.entries.size()) return pf_devtab.entries[i];
    }
    return pf_absent_entry();
}

// ---- Character devices ----

static void pf_dev_put(pf_dev_entry d) {
    for (auto& e : pf_devtab.devices)
        if (e.name == d.name) {
            // Overwriting in place keeps the index, so handles already open on this name now see
            // the new device.
            e = d;
            return;
        }
    pf_devtab.devices.push_back(std::move(d));
}

void pf_dev_register(const char* name, drv_entry e) {
    pf_dev_entry d;
    d.name = pf_upper(name);
    d.control = pf_entry_far(e);
    pf_dev_put(std::move(d));
}

void pf_dev_register_no_control(const char* name) {
    pf_dev_entry d;
    d.name = pf_upper(name);
    d.has_control = false;
    pf_dev_put(std::move(d));
}

int16_t pf_dev_open(const char* name, int16_t& handle) {
    std::string n = pf_upper(name);
    for (size_t i = 0; i < pf_devtab.devices.size(); ++i) {
        if (pf_devtab.devices[i].name != n) continue;
        pf_handle_entry h;
        h.handle = pf_new_handle();
        h.device = static_cast<int>(i);
        pf_devtab.handles.push_back(h);
        handle = h.handle;
        return 0;
    }
    // No such device: DOS opens a file of that name, if there is one (never creates it).
    FILE* f = dos_fopen(name, "r+b");
    if (!f) {
        int16_t e = dos_last_error();
        // A failed open must not return 0, which would tell the caller that the handle is valid.
        return e ? e : static_cast<int16_t>(dos_err_file_not_found);
    }
    pf_handle_entry h;
    h.handle = pf_new_handle();
    h.file = f;
    pf_devtab.handles.push_back(h);
    handle = h.handle;
    return 0;
}

int16_t pf_dev_ioctl_read(int16_t handle, uint8_t* buf, int n, int& got) {
    got = 0;
    pf_handle_entry* h = pf_find_handle(handle);
    if (!h) return dos_err_bad_handle;
    if (h->device < 0) return dos_err_bad_function;
    const pf_dev_entry& d = pf_devtab.devices[static_cast<size_t>(h->device)];
    if (!d.has_control) return dos_err_bad_function;
    // Low byte first, offset before segment: C001:0010 is sent as 10 00 01 C0.
    const uint8_t data[4] = {
        static_cast<uint8_t>(d.control.off & 0xFF), static_cast<uint8_t>(d.control.off >> 8),
        static_cast<uint8_t>(d.control.seg & 0xFF), static_cast<uint8_t>(d.control.seg >> 8)};
    // Limits the count to 0 through 4: n = 2 gives the offset alone, a negative n nothing.
    int k = n < 4 ? (n < 0 ? 0 : n) : 4;
    std::memcpy(buf, data, static_cast<size_t>(k));
    got = k;
    return 0;
}

int16_t pf_dev_close(int16_t handle) {
    auto& t = pf_devtab.handles;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].handle != handle) continue;
        int16_t r = 0;
        // The handle is dropped even if closing the file fails; the error is still returned.
        if (t[i].file && dos_fclose(t[i].file) != 0) r = dos_last_error();
        t.erase(t.begin() + static_cast<long>(i));
        return r;
    }
    return dos_err_bad_handle;
}

int pf_dev_open_count() { return static_cast<int>(pf_devtab.handles.size()); }

// ---- Software interrupt vectors ----

void pf_int_register(int vec, int kind, drv_entry e) {
    drv_far f = pf_entry_far(e);
    // The first reply word carries A5h above the kind, so kind 3 answers A503h. An absent entry
    // leaves the vector at 0:0, which pf_int_raise treats as not installed.
    pf_int_set(vec, f.seg, f.off, static_cast<uint16_t>(0xA500 | (kind & 0xFF)), f.off, f.seg);
}

void pf_int_set(int vec, uint16_t seg, uint16_t off, uint16_t r0, uint16_t r1, uint16_t r2) {
    if (vec < 0 || vec > 255) return;
    pf_vec_entry& v = pf_devtab.vectors[vec];
    v.seg = seg;
    v.off = off;
    v.reply[0] = r0;
    v.reply[1] = r1;
    v.reply[2] = r2;
}

void pf_int_get_vector(int vec, uint16_t& seg, uint16_t& off) {
    seg = off = 0;
    if (vec < 0 || vec > 255) return;
    seg = pf_devtab.vectors[vec].seg;
    off = pf_devtab.vectors[vec].off;
}

void pf_int_raise(int vec, uint16_t, uint16_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    if (vec < 0 || vec > 255) return;
    pf_vec_entry& v = pf_devtab.vectors[vec];
    // Counted before the test for an empty vector, so probes that find nothing count too.
    ++v.raised;
    if (v.seg == 0 && v.off == 0) return;
    out[0] = v.reply[0];
    out[1] = v.reply[1];
    out[2] = v.reply[2];
}

int pf_int_raise_count(int vec) { return vec < 0 || vec > 255 ? 0 : pf_devtab.vectors[vec].raised; }

// ---- DOS memory blocks ----

int16_t pf_mem_alloc(uint32_t paragraphs, uint16_t& seg) {
    if (paragraphs == 0 || paragraphs > 0xFFFF || paragraphs > pf_devtab.mem_free)
        return dos_err_no_memory;
    // Blocks are handed out upwards; once every block is back, the space starts over. A block
    // that would run past the last segment is refused rather than wrapped onto another one.
    if (pf_devtab.blocks.empty()) pf_devtab.mem_next_seg = 0x1000;
    if (pf_devtab.mem_next_seg + paragraphs + 1 > 0xFFFF) return dos_err_no_memory;
    pf_mem_block b;
    b.seg = pf_devtab.mem_next_seg;
    b.bytes.assign(static_cast<size_t>(paragraphs) * 16, 0);
    // One segment stays unused after each block: 20h paragraphs at 1000h put the next block at
    // 1021h. The gap is not charged to mem_free, which drops from A000h to 9FE0h.
    pf_devtab.mem_next_seg = static_cast<uint16_t>(pf_devtab.mem_next_seg + paragraphs + 1);
    pf_devtab.mem_free -= paragraphs;
    seg = b.seg;
    pf_devtab.blocks.push_back(std::move(b));
    return 0;
}

int16_t pf_mem_free(uint16_t seg) {
    auto& t = pf_devtab.blocks;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].seg != seg) continue;
        // The paragraphs count as free at once, but the segment numbers are not handed out again
        // until no block is left.
        pf_devtab.mem_free += static_cast<uint32_t>(t[i].bytes.size() / 16);
        t.erase(t.begin() + static_cast<long>(i));
        return 0;
    }
    return pf_err_bad_block;
}

uint8_t* pf_mem_ptr(uint16_t seg) {
    // Only a block's first segment matches, not one inside it. The pointer holds while other
    // blocks come and go, since moving a vector keeps its buffer, and ends when this block is
    // freed.
    for (auto& b : pf_devtab.blocks)
        if (b.seg == seg) return b.bytes.data();
    return nullptr;
}

uint32_t pf_mem_size(uint16_t seg) {
    for (auto& b : pf_devtab.blocks)
        if (b.seg == seg) return static_cast<uint32_t>(b.bytes.size());
    return 0;
}

// Sets what is left, not a total: blocks already out are not deducted, and freeing them adds to
// this figure.
void pf_mem_set_free(uint32_t paragraphs) { pf_devtab.mem_free = paragraphs; }

int pf_mem_block_count() { return static_cast<int>(pf_devtab.blocks.size()); }

// ---- Recording wrapper ----

drv_entry pf_recording(pf_recorder& r) { return drv_entry{pf_recording_fn, &r}; }

// ---- State ----

void pf_devtab_reset() {
    // Files are closed first, because the assignment below discards the only FILE pointers kept
    // here.
    for (auto& h : pf_devtab.handles)
        if (h.file) dos_fclose(h.file);
    pf_devtab = {};
}
