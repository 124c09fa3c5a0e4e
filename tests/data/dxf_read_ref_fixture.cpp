// The earlier DXF group reader, for comparison in tests: getc over the DOS text stream.
#include "tests/data/dxf_read_ref_fixture.h"

#include <cstring>
#include <string>

#include "data/dat_hooks.h"
#include "data/fmt_checked.h"

namespace {
// Reads one DXF group as two lines, a code and then its value, and returns the code or a special
// result for an end marker. The line count rises before each read, so messages name the line at
// hand. Both kinds of early end go through one routine, which reports the error and turns the
// group into an end of file.
constexpr int ref_number_keep = 127;

// Returns the length of the whole line, even if only the first keep characters were stored, and -1
// only when the stream had nothing left. An empty line gives 0. dst needs keep + 1 bytes.
long ref_read_line(FILE* in, char* dst, int keep) {
    long n = 0;
    int k = 0;
    int c;
    int last = 0;
    bool any = false;
    while ((c = getc_unlocked(in)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (k < keep) dst[k++] = static_cast<char>(c);
        last = c;
        ++n;
    }
    if (!any) {
        dst[0] = '\0';
        return -1;
    }
    // The stored length shrinks only if the carriage return was stored: with keep 3, "ABC\r"
    // counts 4, then 3, and k stays 3.
    if (last == '\r' && n > 0) {
        --n;
        if (k > n) k = static_cast<int>(n);
    }
    dst[k] = '\0';
    return n;
}

int16_t ref_unexpected_end(dxf_group& g, int32_t line_count) {
    std::string line =
        "File ends inside a group, line " + std::to_string(static_cast<long>(line_count));
    dat_rep_error(2, 4, line.c_str());
    g.code = 0;
    std::strcpy(g.value, "EOF");
    return dxf_res_eof;
}

int16_t ref_result(const dxf_group& g) {
    if (g.code != 0) return g.code;
    const char* v = g.value;
    if (v[0] == 'E' && v[1] == 'O' && v[2] == 'F') return dxf_res_eof;
    if (std::strcmp(v, "ENDSEC") == 0) return dxf_res_endsec;
    if (std::strcmp(v, "ENDTAB") == 0) return dxf_res_endtab;
    if (std::strcmp(v, "ENDBLK") == 0) return dxf_res_endblk;
    return 0;
}
}  // namespace

int16_t ref_dxf_read_group(dxf_group& g, FILE* in, int32_t& line_count) {
    char line[ref_number_keep + 1];
    ++line_count;
    if (!in || ref_read_line(in, line, ref_number_keep) < 0)
        return ref_unexpected_end(g, line_count);
    g.code = dxf_parse_int16(line);
    ++line_count;
    if (g.code < 10) {
        // One byte stays free for the terminator.
        int keep = dxf.value_max < dxf_value_size ? dxf.value_max : dxf_value_size - 1;
        long n = ref_read_line(in, g.value, keep);
        if (n < 0) return ref_unexpected_end(g, line_count);
        if (n >= keep) {
            std::string m33 =
                fmt_checked(dat_prog_msg(33).c_str(), "l", static_cast<long>(line_count));
            std::string m34 = fmt_checked(dat_prog_msg(34).c_str(), "i", dxf.value_max);
            dat_rep_report(0, m33.c_str(), m34.c_str());
        }
    } else {
        if (ref_read_line(in, line, ref_number_keep) < 0) return ref_unexpected_end(g, line_count);
        if (g.code < 60)
            g.real = dxf_parse_double(line);
        else
            g.integer = dxf_parse_int16(line);
    }
    return ref_result(g);
}
