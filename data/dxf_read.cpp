// DXF group reader: whole lines, one push-back, a running line counter; opening and closing DXF files.
#include <cstring>
#include <string>

#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "data/fmt_checked.h"
#include "platform/dos_file.h"

dxf_state dxf;

namespace {
constexpr int dxf_max_path = dos_max_path;
constexpr int dxf_number_keep = 127;   // characters of a code or number line that are parsed

// Reads one whole line, however long, keeping its first keep characters in dst (terminated)
// and dropping the rest. The new-line and a carriage return before it are not part of the
// line, so files with DOS line ends read alike through any stream. Returns the line's
// length, or -1 at the end of the file before any character.
long dxf_read_line(FILE* in, char* dst, int keep)
{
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
    if (last == '\r' && n > 0) {
        --n;
        if (k > n) k = static_cast<int>(n);
    }
    dst[k] = '\0';
    return n;
}

// End of the input inside a group: the current file is abandoned by the level-2 report.
int16_t dxf_unexpected_end(dxf_group& g)
{
    std::string line = std::to_string(static_cast<long>(dxf.line_count));
    dat_rep_error(2, 4, line.c_str());
    // A reporter that returns after all gets an end-of-file group, so no caller loops on.
    g.code = 0;
    std::strcpy(g.value, "EOF");
    return dxf_res_eof;
}

int16_t dxf_result(const dxf_group& g)
{
    // Only a code-0 group marks an end: a layer or a text may well be named "ENDSEC".
    if (g.code != 0) return g.code;
    const char* v = g.value;
    if (v[0] == 'E' && v[1] == 'O' && v[2] == 'F') return dxf_res_eof;
    if (std::strcmp(v, "ENDSEC") == 0) return dxf_res_endsec;
    if (std::strcmp(v, "ENDTAB") == 0) return dxf_res_endtab;
    if (std::strcmp(v, "ENDBLK") == 0) return dxf_res_endblk;
    return 0;
}

void dxf_report_long_line()
{
    std::string m33 = fmt_checked(dat_prog_msg(33).c_str(), "l", static_cast<long>(dxf.line_count));
    std::string m34 = fmt_checked(dat_prog_msg(34).c_str(), "i", dxf.value_max);
    dat_rep_report(0, m33.c_str(), m34.c_str());
}
}  // namespace

FILE* dxf_open_text(const char* dir, const char* name, const char* mode)
{
    std::string path = std::string(dir ? dir : "") + (name ? name : "");
    FILE* f = nullptr;
    if (path.size() <= static_cast<size_t>(dxf_max_path)) f = dos_fopen(path.c_str(), mode);
    if (!f) dat_rep_error(0, 2, path.c_str());
    return f;
}

void dxf_close_file()
{
    FILE* f = dxf.main_file;
    dxf.main_file = nullptr;
    if (f) dos_fclose(f);
}

void dxf_reset_reader()
{
    dxf.pushed = false;
    dxf.line_count = 0;
}

int16_t dxf_read_group(dxf_group& g, FILE* in)
{
    if (dxf.pushed) {
        g = dxf.saved;
        dxf.pushed = false;
        return dxf_result(g);
    }
    char line[dxf_number_keep + 1];
    ++dxf.line_count;
    if (!in || dxf_read_line(in, line, dxf_number_keep) < 0) return dxf_unexpected_end(g);
    g.code = dxf_parse_int16(line);
    ++dxf.line_count;
    if (g.code < 10) {
        int keep = dxf.value_max < dxf_value_size ? dxf.value_max : dxf_value_size - 1;
        long n = dxf_read_line(in, g.value, keep);
        if (n < 0) return dxf_unexpected_end(g);
        if (n >= keep) dxf_report_long_line();
    } else {
        if (dxf_read_line(in, line, dxf_number_keep) < 0) return dxf_unexpected_end(g);
        if (g.code < 60)
            g.real = dxf_parse_double(line);
        else
            g.integer = dxf_parse_int16(line);
    }
    return dxf_result(g);
}

void urcgval(const dxf_group& g)
{
    if (dxf.pushed) {
        std::string m13 = dat_prog_msg(13);
        dat_rep_report(2, "urcgval", m13.c_str());
        return;
    }
    dxf.saved = g;
    dxf.pushed = true;
}
