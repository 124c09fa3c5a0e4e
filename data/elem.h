// Drawing and symbol file records: the shared record buffer, the current files, reader and writer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// Byte layout of the shared buffer: 8 header bytes as stored, 7 spare bytes never stored,
// the type letter, then the payload area. Copy sizes (pic_elem_size) count from byte 0.
constexpr int elem_header_size = 8;
constexpr int elem_type_offset = 15;
constexpr int elem_payload_offset = 16;
constexpr int elem_payload_max = 144;
constexpr int elem_buffer_size = elem_payload_offset + elem_payload_max;  // 160

// Text records: fields up to +32, then the text. 'C' has a fixed 34-byte text field,
// 'D' holds at most 81 characters and 'd' at most 17 (each with its terminator).
constexpr int elem_text_offset = 32;
constexpr int elem_text_field_c = 34;
constexpr int elem_text_max_D = 81;
constexpr int elem_text_max_d = 17;
// Symbol insertion: the 11-byte base-name field at +40; the long form's marker byte at +56.
constexpr int elem_insert_name_offset = 40;
constexpr int elem_insert_name_field = 11;
constexpr int elem_insert_long_marker = 56;

// elem_text_flags bits.
constexpr int16_t elem_flag_font_mask = 0x0007;
constexpr int16_t elem_flag_widths = 0x0100;
constexpr int16_t elem_flag_oblique = 0x0200;
constexpr int16_t elem_flag_underline = 0x0800;
constexpr int16_t elem_flag_overline = 0x1000;
constexpr uint16_t elem_flag_just_mask = 0xC000;
constexpr uint16_t elem_flag_just_right = 0x4000;
constexpr uint16_t elem_flag_just_centre = 0x8000;
constexpr uint16_t elem_flag_just_fit = 0xC000;

// elem_line_type values.
enum elem_line_type : int16_t {
    elem_lt_continuous = 0,
    elem_lt_dot = 1,
    elem_lt_hidden = 2,
    elem_lt_dashed = 3,
    elem_lt_dashdot = 4,
    elem_lt_divide = 5,
};

// The four int16 fields of elem_header, in stored order (offsets into the buffer).
constexpr int elem_hdr_chain = 0;
constexpr int elem_hdr_colour = 2;
constexpr int elem_hdr_layer = 4;
constexpr int elem_hdr_reserved = 6;

// The single record buffer. Payload offsets given to the accessors are from the first
// payload byte (+0 = buffer byte 16), as the record layouts are written.
struct elem_record {
    uint8_t bytes[elem_buffer_size] = {};

    // All bytes zero, as a fresh record. Records are cleared once per entity read: two
    // halves are stored in a few wide moves, where the whole would be a string instruction.
    void clear() {
        std::memset(bytes, 0, elem_buffer_size / 2);
        std::memset(bytes + elem_buffer_size / 2, 0, elem_buffer_size - elem_buffer_size / 2);
    }

    char type() const { return static_cast<char>(bytes[elem_type_offset]); }
    void set_type(char t) { bytes[elem_type_offset] = static_cast<uint8_t>(t); }

    int16_t chain() const { return hdr16(elem_hdr_chain); }
    int16_t colour() const { return hdr16(elem_hdr_colour); }
    int16_t layer() const { return hdr16(elem_hdr_layer); }
    void set_chain(int16_t v) { put_hdr16(elem_hdr_chain, v); }
    void set_colour(int16_t v) { put_hdr16(elem_hdr_colour, v); }
    void set_layer(int16_t v) { put_hdr16(elem_hdr_layer, v); }

    uint8_t* payload() { return bytes + elem_payload_offset; }
    const uint8_t* payload() const { return bytes + elem_payload_offset; }

    // Little-endian payload fields; offsets outside the payload read 0 and write nothing.
    double get_double(int off) const;
    void put_double(int off, double v);
    int16_t get_int16(int off) const;
    void put_int16(int off, int16_t v);
    uint8_t get_byte(int off) const;
    void put_byte(int off, uint8_t v);
    // A terminated text of a field of at most field bytes at off; the result is cut at the
    // first zero byte or at the field's end, whichever comes first.
    std::string get_text(int off, int field) const;
    // Stores text at off, cut to field - 1 characters, terminated, rest of the field zeroed.
    void put_text(int off, std::string_view text, int field);

    // Points are stored y first, then x.
    double get_y(int off) const { return get_double(off); }
    double get_x(int off) const { return get_double(off + 8); }
    void put_point(int off, double x, double y) {
        put_double(off, y);
        put_double(off + 8, x);
    }

    // The text of a 'C', 'D' or 'd' record at +32 (cut at 34, 81 or 17 characters) and the
    // symbol name of an 'A' record.
    std::string text() const;
    void set_text(std::string_view t);  // for 'C' cut to 33; 'D'/'d' stored up to the payload end
    std::string insert_name() const {
        return get_text(elem_insert_name_offset, elem_insert_name_field);
    }
    void set_insert_name(const std::string& n) {
        put_text(elem_insert_name_offset, n, elem_insert_name_field);
    }

private:
    int16_t hdr16(int off) const {
        return static_cast<int16_t>(bytes[off] | (bytes[off + 1] << 8));
    }
    void put_hdr16(int off, int16_t v) {
        bytes[off] = static_cast<uint8_t>(v & 0xFF);
        bytes[off + 1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
    }
};

// Module state: the current files of both directions, the old-format flag and the buffer.
struct elem_state {
    FILE* pic_read_handle = nullptr;  // the file elem_read reads
    FILE* pic_write_handle =
        nullptr;                   // the file elem_write writes (the import saves and restores it)
    bool elem_old_format = false;  // the file being read is of version 4.10 or lower
    elem_record rec;               // the one shared record buffer
    // Records written and not yet handed to their file: they go to it in large pieces, and
    // always before anything else happens to it (another file written, its close, a seek).
    FILE* staged_file = nullptr;
    std::unique_ptr<uint8_t[]> staged;  // elem_stage_size bytes once a record is written
    size_t staged_used = 0;
};
extern elem_state elem;

// Joins dir and name (at most 79 characters), opens it ("rb" / "wb") and makes it current.
// 0, or -2 after reporting error 2 with the path at level 0.
int16_t pic_open(const char* dir, const char* name, const char* mode);
// Closes the current file(s); afterwards neither handle names a file.
void pic_close();
// Zeroes the whole record buffer.
void elem_clear();
// Writes the buffer's record: 0, 5 write error (also: no current file), 10 text too long
// for a 'D'/'d' record, 14 unknown kind. Writing 'E' (or any failure) closes the file.
int16_t elem_write();
// Hands the records written so far to their file; before a seek of the current write file.
// 0, or 5 when that write fails, which closes the file if it is the current write file.
int16_t elem_flush();
// Closes a file of this module (the records written to it handed over first) and forgets it
// in both directions: 0, or nonzero when a write or the close failed.
int elem_close_file(FILE* f);
// Reads the next record into the buffer: 0, 4 read error or bad record, 14 unknown kind.
// Reading 'E' (or any failure) closes the file.
int16_t elem_read();
// The fixed records: version 'V', drawing extent 'Q', symbol base point 'X', end 'E'.
int16_t pic_write_version();
int16_t pic_write_size(double width, double height);
int16_t pic_write_base(double x, double y);
int16_t pic_write_end();
// Copy size of a record kind, 0 for a letter that is no kind.
int16_t pic_elem_size(int16_t letter);
// Length byte that elem_write stores for the buffer's record (-1 for no stored kind).
int elem_stored_length(const elem_record& r);
// False when one of the record's numbers (the doubles of its kind) is NaN or infinite: a
// damaged record, which no output may carry.
bool elem_finite(const elem_record& r);
