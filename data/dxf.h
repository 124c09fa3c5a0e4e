// DXF groups: opening DXF text files, reading groups with one push-back, writing groups.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// The value field holds the export's 149 or the import's 511 characters; which one a
// program uses is its choice at start (dxf.value_max), the storage fits the larger.
constexpr int dxf_value_max_export = 149;
constexpr int dxf_value_max_import = 511;
constexpr int dxf_value_size = dxf_value_max_import + 1;

// One group. The value kind follows the code: below 10 a string, 10 to 59 a double,
// 60 and above an int16; only the field of the code's kind is meaningful after a read.
struct dxf_group {
    int16_t code = 0;
    // The value's length, up to its first zero byte: set by a read of a string group and by a
    // push-back, kept by the others (a group whose value is written otherwise has it stale).
    uint16_t length = 0;
    char value[dxf_value_size] = {};
    double real = 0.0;
    int16_t integer = 0;
};

// dxf_read_group's results other than the code itself (only for code 0 groups).
constexpr int16_t dxf_res_eof = -1;
constexpr int16_t dxf_res_endsec = -3;
constexpr int16_t dxf_res_endtab = -4;
constexpr int16_t dxf_res_endblk = -5;

// The reader's own input: raw blocks of the stream it reads, split into lines in place. A DOS
// stream is read unconverted and its text mode (CR LF to LF, the end at Ctrl-Z) done here.
constexpr size_t dxf_input_block = 128 * 1024;
constexpr size_t dxf_parse_slack = 16;  // readable bytes after the buffer's lines
struct dxf_input {
    FILE* stream = nullptr;   // the stream the buffer holds bytes of
    uint64_t serial = 0;      // its serial number (0: not a DOS stream, read through stdio)
    uint64_t closes = 0;      // dos_stream_closes() when the stream was last checked
    bool text = false;        // a DOS text stream: its CR LF and Ctrl-Z are handled here
    bool end = false;         // nothing more comes from the stream
    std::vector<char> buf;    // dxf_input_block bytes and the parse slack once used
    size_t pos = 0, len = 0;  // unread bytes buf[pos, len)
    // Line feeds found ahead: bit i of lf_mask is a line feed at buf[scan - 64 + i] not yet
    // taken, and buf[pos, scan) holds no other. Whatever moves pos or the bytes otherwise
    // sets scan = pos and lf_mask = 0, which is always true.
    size_t scan = 0;
    uint64_t lf_mask = 0;
    // The kept part of a line longer than the buffer (with the parse slack after it).
    char long_line[dxf_value_size + dxf_parse_slack] = {};
};

// Writer state: the stream the group writers last wrote to and the line end they write there.
struct dxf_output {
    FILE* stream = nullptr;
    uint64_t serial = 0;  // its serial number (0: not a DOS stream)
    uint64_t closes = 0;  // dos_stream_closes() when the stream was last checked
    bool crlf = false;    // a DOS text stream switched to binary: lines end in CR LF
};

// Reader state and the converter's main DXF file.
struct dxf_state {
    bool pushed = false;                   // a group is pushed back
    dxf_group saved;                       // the pushed-back group
    int32_t line_count = 0;                // lines read from the current input since the reset
    int value_max = dxf_value_max_export;  // longest string value kept (149 export, 511 import)
    FILE* main_file = nullptr;  // the converter's DXF file (export: output, import: input)
    dxf_input input;
    dxf_output output;
};
extern dxf_state dxf;

// Joins dir and name (at most 79 characters, the longest DOS path) and opens it as a DOS text stream ("wt", "rt");
// on failure reports error 2 with the path at level 0 and returns null.
FILE* dxf_open_text(const char* dir, const char* name, const char* mode);
// Closes dxf.main_file if it is open; afterwards it is null.
void dxf_close_file();
// Clears the push-back and sets the line counter to 0; before the first group of an input.
void dxf_reset_reader();
// Reads the next (or the pushed-back) group: the code, or for a code-0 group -1 ("EOF..."),
// -3 "ENDSEC", -4 "ENDTAB", -5 "ENDBLK". End of file inside a group reports error 4 at level 2
// (which throws file_abort).
int16_t dxf_read_group(dxf_group& g, FILE* in);
// The next line of the input as it stands (its bytes and line end, at most size - 1 of them,
// terminated), nothing consumed; false at the end of the input. For a look at a file's first
// line before its groups are read.
bool dxf_peek_line(FILE* in, char* dst, int size);
// True when nothing but blanks and line ends is left of the input and no group is pushed
// back: the file ends here. Buffers ahead as far as one block; more blanks than that count
// as something left.
bool dxf_rest_is_blank(FILE* in);
// Pushes a group back; a second push-back before a read is reported at level 2.
void urcgval(const dxf_group& g);
// Writers: "%3d\n" code, then "%s\n" (code < 10), "%.6lf\n" (10..59) or "%6d\n" (60+).
void dxf_write_group(const dxf_group& g, FILE* out);
void dxf_write_string(const char* text, int16_t code, FILE* out);
// A string group of any length (the value is not cut to the value field).
void dxf_write_long_string(const char* text, int16_t code, FILE* out);
void dxf_write_int(int16_t value, int16_t code, FILE* out);
void dxf_write_double(double value, int16_t code, FILE* out);
void dxf_write_point(double x, double y, int16_t code_x, int16_t code_y, FILE* out);

// Number conversions used by the reader and writer (also for callers that parse lines):
// atoi-like (leading blanks, a sign; no number gives 0) saturated to int16, and atof-like
// (a NaN or an infinity, "nan", "1e999", counts as no number and gives 0).
int16_t dxf_parse_int16(const char* s);
double dxf_parse_double(const char* s);
// The same over the first n bytes of s (a line in the reader's buffer, not terminated); a
// zero byte ends the text as the terminator would.
int16_t dxf_parse_int16_n(const char* s, size_t n);
double dxf_parse_double_n(const char* s, size_t n);
// The same for a line in a buffer that can be read for at least dxf_parse_slack bytes past
// its end (those bytes are loaded, never counted): the reader's own buffer.
int16_t dxf_parse_int16_padded(const char* s, size_t n);
double dxf_parse_double_padded(const char* s, size_t n);
// Formats v exactly as "%.6lf" would in the C locale into buf; returns the length.
// buf must hold dxf_double_buf bytes.
constexpr int dxf_double_buf = 352;
int dxf_format_double(double v, char* buf);
