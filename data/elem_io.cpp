// Drawing and symbol files: the current files, the record reader and writer, the fixed records.
#include "data/elem.h"
#include "data/elem_fields.h"

#include <cmath>
#include <cstring>
#include <string>

#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "platform/dos_file.h"

elem_state elem;

namespace {
constexpr int elem_max_path = 79;
// The staged records go out in pieces of this size: a drawing of many megabytes in a few
// dozen writes, most of them straight from here to the system.
constexpr size_t elem_stage_size = 1024 * 1024;

// Hands the staged records to their file: false when that write fails (they are lost).
bool elem_stage_out() {
    size_t n = elem.staged_used;
    elem.staged_used = 0;
    FILE* f = elem.staged_file;
    return n == 0 || (f && fwrite_unlocked(elem.staged.get(), 1, n, f) == n);
}

// The staged records of f handed over and f no longer the staged file: false when the write
// failed.
bool elem_unstage(FILE* f) {
    if (!f || f != elem.staged_file) return true;
    bool ok = elem_stage_out();
    elem.staged_file = nullptr;
    return ok;
}

// Closes f and forgets it in both directions, so no handle is left naming a closed file.
int elem_close_handle(FILE* f) {
    if (!f) return 0;
    bool staged_ok = elem_unstage(f);
    if (elem.pic_read_handle == f) elem.pic_read_handle = nullptr;
    if (elem.pic_write_handle == f) elem.pic_write_handle = nullptr;
    int closed = dos_fclose(f);
    return staged_ok ? closed : -1;
}

void elem_call_hook(int16_t letter) {
    if (dat_hook.elem_type_hook) dat_hook.elem_type_hook(letter);
}

// The version text "5.00" read as a number times 100, truncated toward zero.
int elem_version_number(const elem_record& r) {
    std::string t = r.get_text(elem_version_text, 9);
    double v = dxf_parse_double(t.c_str()) * 100.0;
    if (!std::isfinite(v)) return v > 0 ? 32767 : -32768;
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<int>(std::trunc(v));
}

int16_t elem_read_fail(int16_t code) {
    elem_close_handle(elem.pic_read_handle);
    elem.elem_old_format = false;
    return code;
}
}  // namespace

int16_t pic_open(const char* dir, const char* name, const char* mode) {
    std::string path = std::string(dir ? dir : "") + (name ? name : "");
    // Every open starts a new file: a flag left by an abandoned file must not reach this one.
    elem.elem_old_format = false;
    FILE* f = nullptr;
    const bool fits = path.size() <= static_cast<size_t>(elem_max_path);
    if (fits) f = dos_fopen(path.c_str(), mode);
    elem.pic_read_handle = f;
    if (!f) {
        dat_rep_error(0, fits ? dat_open_error() : int16_t(2), path.c_str());
        return -2;
    }
    elem.pic_write_handle = f;
    return 0;
}

void pic_close() {
    FILE* r = elem.pic_read_handle;
    FILE* w = elem.pic_write_handle;
    elem.pic_read_handle = nullptr;
    elem.pic_write_handle = nullptr;
    // Nothing staged may wait for a closed file. A failure here is not reported: a file that
    // is kept was closed before by its end record, whose result tells; these ones are dropped.
    (void)elem_unstage(r);
    (void)elem_unstage(w);
    if (r) dos_fclose(r);
    if (w && w != r) dos_fclose(w);
    elem.elem_old_format = false;
}

int16_t elem_flush() {
    if (elem_stage_out()) return 0;
    if (elem.staged_file == elem.pic_write_handle) elem_close_handle(elem.pic_write_handle);
    return 5;
}

int elem_close_file(FILE* f) { return elem_close_handle(f); }

void elem_clear() { elem.rec.clear(); }

int16_t elem_write() {
    elem_record& r = elem.rec;
    char kind = r.type();
    if (kind == 'z') return 0;
    int16_t result = 0;
    int len = elem_stored_length(r);
    if (len < 0) {
        result = 14;
    } else if ((kind == 'D' && len - 33 > elem_text_max_D) ||
               (kind == 'd' && len - 33 > elem_text_max_d)) {
        // A longer text would not fit the kind's copy size, and readers would cut it.
        result = 10;
    }
    if (result == 0) {
        if (kind == 'V') {
            std::memcpy(r.payload() + elem_version_text, "5.00", 5);
            r.payload()[elem_version_marker] = 0xFF;
            std::memset(r.payload() + elem_version_marker + 1, 0, 3);
        } else if (kind == 'E') {
            elem_clear();
            r.set_type('E');
        }
        elem_call_hook(static_cast<unsigned char>(kind));
        // Without a current file the record is prepared as for any file, and the write fails.
        FILE* f = elem.pic_write_handle;
        if (!f) {
            result = 5;
        } else {
            // Staged for the current file: another file's staged records go to it first (a
            // failure there fails this write, and the conversion with it).
            constexpr size_t most = 10 + elem_payload_max;
            if (f != elem.staged_file) {
                if (!elem_unstage(elem.staged_file)) result = 5;
                elem.staged_file = f;
            } else if (elem.staged_used + most > elem_stage_size && !elem_stage_out()) {
                result = 5;
            }
            if (!elem.staged) elem.staged.reset(new uint8_t[elem_stage_size]);
            if (result == 0) {
                // One piece: header, letter, length byte and payload. The whole payload area
                // is moved in a fixed number of wide steps; len bytes of it count.
                uint8_t* out = elem.staged.get() + elem.staged_used;
                std::memcpy(out, r.bytes, elem_header_size);
                out[8] = static_cast<uint8_t>(kind);
                out[9] = static_cast<uint8_t>(len);
                std::memcpy(out + 10, r.payload(), elem_payload_max);
                elem.staged_used += 10 + static_cast<size_t>(len);
            }
        }
    }
    if (kind == 'E' || result != 0) {
        if (elem_close_handle(elem.pic_write_handle) != 0) result = 5;
    }
    return result;
}

int16_t elem_read() {
    elem_record& r = elem.rec;
    // A fresh buffer per record: nothing of the previous record can pass for this one's text.
    r.clear();
    FILE* f = elem.pic_read_handle;
    if (!f) return 4;
    uint8_t head[9];
    if (fread_unlocked(head, 1, 9, f) != 9) return elem_read_fail(4);
    std::memcpy(r.bytes, head, elem_header_size);
    char kind = static_cast<char>(head[8]);
    r.set_type(kind);
    elem_call_hook(head[8]);
    if (pic_elem_size(head[8]) == 0) return elem_read_fail(14);
    if (kind == 'E') {
        int16_t result = 0;
        if (elem_close_handle(f) != 0) result = 4;
        elem.elem_old_format = false;
        return result;
    }
    int len = getc_unlocked(f);
    if (len == EOF || len == 0 || len > elem_payload_max) return elem_read_fail(4);
    if (fread_unlocked(r.payload(), 1, static_cast<size_t>(len), f) != static_cast<size_t>(len))
        return elem_read_fail(4);
    if (kind == 'V' && elem_version_number(r) <= 410) elem.elem_old_format = true;
    if (elem.elem_old_format && (kind == 'C' || kind == 'D' || kind == 'd'))
        r.put_int16(elem_text_flags_at, 0);
    return 0;
}

int16_t pic_write_version() {
    elem_clear();
    elem.rec.set_type('V');
    return elem_write();
}

namespace {

// A fixed record of one point (y at +0, x at +8), chain, colour and layer 0.
int16_t pic_write_point_record(char letter, double x, double y) {
    elem_clear();
    elem.rec.set_type(letter);
    elem.rec.put_point(elem_point_at, x, y);
    return elem_write();
}

}  // namespace

int16_t pic_write_size(double width, double height) {
    return pic_write_point_record('Q', width, height);
}

int16_t pic_write_base(double x, double y) { return pic_write_point_record('X', x, y); }

int16_t pic_write_end() {
    elem.rec.set_type('E');
    return elem_write();
}
