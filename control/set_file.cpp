// The converter settings file (PVDXF.SYS, DXFPV.SYS): read in two steps at start-up, written
// anew by the mask's save button.
#include <cstdio>
#include <cstring>
#include <string>

#include "control/cvm_control.h"
#include "convert/cvm.h"
#include "convert/rep.h"
#include "data/dat_hooks.h"
#include "drivers/ui.h"
#include "files/path.h"
#include "files/ver_header.h"
#include "forms/box.h"
#include "forms/msg.h"
#include "forms/setf.h"
#include "platform/dos_file.h"
#include "platform/process.h"

namespace {

// The settings file's path: the program directory and the file's name.
std::string set_path(const char* name) { return cvm.program_dir + name; }

// Program message 46 after a value that does not fit its field: the default stands, and the
// user learns which file and line it was.
void set_warn_too_long(const std::string& path, int line) {
    std::string where = path + " (" + std::to_string(line) + ")";
    rep_report(rep_warning | rep_text_mode, where.c_str(), cvm_message(46).c_str());
}

// One text line of the file into target (default def, at most max characters), upper-cased.
// The value is the whole line: '#' is a legal character of DOS names and the fields take
// blanks, so a directory or printer is read back with every character it was saved with. A
// line that is blank or starts with '#' is a comment, as in the files the product ships,
// and gives the default.
void set_read_text(FILE* f, const std::string& path, int line, std::string& target,
                   const std::string& def, int16_t max) {
    std::string value;
    int16_t r = setf_read_value(f, 'l', 0, &value, def, static_cast<int16_t>(setf_line_max));
    if (r == 3) return;  // the file has ended: the value keeps what it holds
    const size_t first = value.find_first_not_of(" \t");
    if (r != 0 || first == std::string::npos || value[first] == '#') {
        target = def;
        return;
    }
    if (value.size() > static_cast<size_t>(max)) {
        set_warn_too_long(path, line);
        target = def;
        return;
    }
    for (char& c : value)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    target = value;
}

// The main directory holds the name table (a presence test only).
bool set_main_dir_ok() {
    std::string dir = cvm.main_dir;
    for (char& c : dir)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    path_canonical(dir);
    cvm.main_dir = dir;
    return dos_access(msg_resource_path(cvm.main_dir, "pomvel").c_str(), 0) == 0;
}

// One word typed at the console, at most cvm_dir_max characters; false when the input
// has ended. A longer word is refused whole and asked for again.
bool set_console_word(std::string& word) {
    for (;;) {
        dos_console_flush();
        std::string line;
        int c;
        while ((c = std::getchar()) != EOF && c != '\n')
            if (line.size() < 4096) line += static_cast<char>(c);
        if (c == EOF && line.empty()) return false;
        size_t b = line.find_first_not_of(" \t\r");
        if (b == std::string::npos) {
            if (c == EOF) return false;
            continue;
        }
        size_t e = line.find_first_of(" \t\r", b);
        word = line.substr(b, e == std::string::npos ? std::string::npos : e - b);
        if (word.size() <= static_cast<size_t>(cvm_dir_max)) return true;
        rep_report(rep_warning | rep_text_mode, word.substr(0, 40).c_str(),
                   cvm_message(46).c_str());
        if (c == EOF) return false;
        std::string again = "\n" + cvm_message(43) + " ";
        dos_console_write(again.c_str());
    }
}

}  // namespace

FILE* set_open_read(const char* name) {
    const std::string path = set_path(name);
    FILE* f = dos_fopen(path.c_str(), "rt");
    if (!f) rep_report(rep_fatal | rep_text_mode, path.c_str(), cvm_message(37).c_str());

    std::string line;
    int16_t version = 0;
    if (setf_read_value(f, 'l', 0, &line, std::string(), static_cast<int16_t>(setf_line_max)) !=
            0 ||
        ver_check(line, ver_number, &version) != 0) {
        dos_fclose(f);
        rep_report(rep_fatal | rep_text_mode, path.c_str(), cvm_message(40).c_str());
    }

    set_read_text(f, path, 2, cvm.main_dir, cvm.program_dir, cvm_dir_max);
    while (!set_main_dir_ok()) {
        std::string prompt = "\n" + cvm_message(43) + " ";
        dos_console_write(prompt.c_str());
        std::string word;
        if (!set_console_word(word)) {
            // Without a main directory nothing else can be loaded: the start-up fails.
            dos_fclose(f);
            std::string table = msg_resource_path(cvm.main_dir, "pomvel");
            rep_report(rep_fatal | rep_text_mode, table.c_str(), cvm_message(37).c_str());
        }
        cvm.main_dir = word;
    }
    return f;
}

void set_read_rest(FILE* f) {
    const cvm_program& p = cvm_prog();
    const std::string path = set_path(p.settings_file);
    std::string& drawing_dir = p.drawing_is_source ? cvm.source_dir : cvm.target_dir;
    std::string& dxf_dir = p.drawing_is_source ? cvm.target_dir : cvm.source_dir;

    set_read_text(f, path, 3, cvm.symbol_dir, path_lib.start_dir, cvm_dir_max);
    set_read_text(f, path, 4, drawing_dir, path_lib.start_dir, cvm_dir_max);
    set_read_text(f, path, 5, dxf_dir, path_lib.start_dir, cvm_dir_max);
    set_read_text(f, path, 6, ui.printer, ui.printer, cvm_printer_max);
    uint8_t protocol = static_cast<uint8_t>(cvm_protocol_switch());
    if (setf_read_value(f, 'B', 0, &protocol, protocol) != 3) cvm_set_protocol_switch(protocol);

    const char* font_name = "";
    if (int16_t e = p.font_prepare ? p.font_prepare(&font_name) : 0) {
        dos_fclose(f);
        rep_error(rep_fatal | rep_text_mode, e, font_name);
    }

    // The font lines to the end of the file: " %d %s", font number 1 to 8 and a name.
    for (;;) {
        std::string line;
        int16_t r =
            setf_read_value(f, 'l', 0, &line, std::string(), static_cast<int16_t>(setf_line_max));
        if (r == 3) break;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        int number = 0;
        int used = 0;
        int16_t e = 37;
        if (std::sscanf(line.c_str(), " %d%n", &number, &used) == 1) {
            // A line holding only the number gives an empty name.
            std::string rest = line.substr(static_cast<size_t>(used));
            size_t b = rest.find_first_not_of(" \t\r");
            std::string font = b == std::string::npos ? std::string() : rest.substr(b);
            size_t end = font.find_first_of(" \t\r");
            if (end != std::string::npos) font.resize(end);
            e = number < 1 || number > 8 || !p.font_add
                    ? 37
                    : p.font_add(static_cast<int16_t>(number), font.c_str());
        }
        if (e != 0) {
            dos_fclose(f);
            rep_error(rep_fatal | rep_text_mode, e, cvm_message(38).c_str());
        }
    }
    dos_fclose(f);
}

void set_save(const char* name) {
    const cvm_program& p = cvm_prog();
    const std::string path = set_path(name);
    const std::string& drawing_dir = p.drawing_is_source ? cvm.source_dir : cvm.target_dir;
    const std::string& dxf_dir = p.drawing_is_source ? cvm.target_dir : cvm.source_dir;

    // Written under a temporary name and given its name only when complete: a failed save
    // leaves the settings file as it was.
    std::string temp;
    dos_file f(dos_open_temp(path.c_str(), "wt", temp));
    if (!f) {
        rep_error(rep_warning, dat_open_error(), path.c_str());
        return;
    }
    int16_t e = ver_write_header(f.get(), path.c_str());
    if (e == 0 &&
        std::fprintf(f.get(), "%s\n%s\n", cvm.main_dir.c_str(), cvm.symbol_dir.c_str()) < 0)
        e = 5;
    if (e == 0 && std::fprintf(f.get(), "%s\n%s\n", drawing_dir.c_str(), dxf_dir.c_str()) < 0)
        e = 5;
    if (e == 0 && std::fprintf(f.get(), "%s\n", ui.printer.c_str()) < 0) e = 5;
    if (e == 0 &&
        std::fprintf(f.get(), "%c\n", box_answer_letters[cvm_protocol_switch() ? 1 : 0]) < 0)
        e = 5;
    if (e == 0 && p.font_write) e = p.font_write(f.get());
    if (e == 0 && (std::fflush(f.get()) != 0 || std::ferror(f.get()))) e = 5;
    if (e != 0) {
        f.close();
        dos_delete(temp.c_str());
        rep_error(rep_warning, e, path.c_str());
        return;
    }
    if (f.close() != 0) {
        dos_delete(temp.c_str());
        rep_error(rep_warning, 5, path.c_str());
        return;
    }
    if (dos_replace(temp.c_str(), path.c_str()) != 0) {
        const int16_t e = dat_open_error();
        dos_delete(temp.c_str());
        rep_error(rep_warning, e, path.c_str());
    }
}
