// Reading a text file into the editor's text and writing a range of the text to a file.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/math.h"
#include "forms/inp.h"
#include "platform/dos_file.h"
#include "viewer/txt.h"

namespace {

// One physical line of the file without its newline, however long; ended_by_newline tells
// whether a newline closed it (else the file ended). A NUL byte cannot stand in a line text
// and is dropped.
void txt_read_line(FILE* f, std::string& out, bool& ended_by_newline) {
    out.clear();
    ended_by_newline = false;
    for (int c; (c = std::getc(f)) != EOF;) {
        if (c == '\n') {
            ended_by_newline = true;
            return;
        }
        if (c != 0) out.push_back(static_cast<char>(c));
    }
}

// Tabs expanded to the next multiple of 8 columns, with room for any length of line.
std::string txt_expand(const std::string& line) {
    if (line.find('\t') == std::string::npos) return line;
    std::vector<char> buffer(line.size() * 8 + 1);
    string_expand_tabs(buffer.data(), buffer.size(), line.c_str());
    return buffer.data();
}

}  // namespace

int16_t txt_load(ed_record* ed, int16_t line, int16_t col, const char* name) {
    dos_file f(dos_fopen(name, "rt"));
    if (!f) return 2;
    int16_t code = 0;
    std::string raw;
    for (bool last = false; !last && code == 0;) {
        bool newline = false;
        txt_read_line(f.get(), raw, newline);
        if (std::ferror(f.get())) {
            std::clearerr(f.get());
            code = 4;
            break;
        }
        // A line that the end of the file closed is the last one: a file that ends with a
        // newline thus gives an empty last line, which saving turns back into that newline.
        last = !newline;
        const std::string piece = txt_expand(raw);
        if (line == 0) {
            code = txt_append(ed, piece.c_str());
        } else {
            code = txt_insert_text(ed, &line, col, last ? 0 : 1, piece.c_str());
            col = 0;
        }
    }
    f.close();
    return code;
}

int16_t txt_save(ed_record* ed, int16_t line1, int16_t col1, int16_t line2, int16_t col2,
                 const char* name) {
    if (line1 == 0) {
        line1 = 1;
        col1 = 0;
        line2 = ed->count;
        col2 = txt_length(ed, line2);
    } else {
        line1 = math_clamp(line1, 1, ed->count);
        line2 = math_clamp(line2, 1, ed->count);
        col1 = math_clamp(col1, 0, txt_length(ed, line1));
        col2 = math_clamp(col2, 0, txt_length(ed, line2));
    }
    // A whole file is written under a temporary name and given its name only when complete,
    // so that a failed write leaves the earlier file as it was. A device is written to as it is.
    const bool device = dos_is_device(name);
    std::string temp;
    dos_file f(device ? dos_fopen(name, "wt") : dos_open_temp(name, "wt", temp));
    if (!f) return 2;
    auto fail = [&](int16_t code) {
        std::clearerr(f.get());
        f.close();
        if (!device) dos_delete(temp.c_str());
        return code;
    };
    for (int16_t l = line1; l >= 1 && l <= line2; ++l) {
        const std::string text = txt_line(ed, l);
        size_t from = l == line1 ? static_cast<size_t>(col1) : 0;
        size_t to = l == line2 ? static_cast<size_t>(col2) : text.size();
        if (to > from) std::fwrite(text.data() + from, 1, to - from, f.get());
        if (l < line2) std::fputc('\n', f.get());
        if (std::ferror(f.get())) return fail(5);
    }
    if (std::fflush(f.get()) != 0 || std::ferror(f.get())) return fail(5);
    if (f.close() != 0) {
        if (!device) dos_delete(temp.c_str());
        return 5;
    }
    if (!device && dos_replace(temp.c_str(), name) != 0) {
        dos_delete(temp.c_str());
        return 2;
    }
    return 0;
}
