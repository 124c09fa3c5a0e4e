// Text-file helpers of the set-up tools: whole lines in, a finished file out under a temporary name.
#include "setup/setup_files.h"

#include "platform/dos_file.h"

// Moves text between files and memory with every stream error reported. Reading joins the pieces
// fgets delivers until a line feed arrives: 600 characters come as 255, 255 and the rest. Writing
// goes through a temporary file that takes the target's place only once it is closed without
// error.
bool setup_read_lines(FILE* f, std::vector<std::string>& lines) {
    std::string line;
    char buf[256];
    bool open_line = false;
    while (std::fgets(buf, sizeof buf, f)) {
        line += buf;
        open_line = true;
        if (line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
            open_line = false;
        }
    }
    if (std::ferror(f)) return false;
    if (open_line) lines.push_back(line);
    return true;
}

int setup_write_temp(const std::string& target, const char* mode, const std::string& bytes,
                     std::string& temp) {
    dos_file out(dos_open_temp(target.c_str(), mode, temp));
    if (!out) return 2;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    // The call stands before `ok`, so flush and close run even after a short write.
    ok = std::fflush(out.get()) == 0 && ok;
    ok = out.close() == 0 && ok;
    if (ok) return 0;
    dos_delete(temp.c_str());
    temp.clear();
    return 5;
}

int setup_write_file(const std::string& target, const char* mode, const std::string& bytes) {
    std::string temp;
    if (int r = setup_write_temp(target, mode, bytes, temp)) return r;
    // A refused replacement must remove the temporary file here, since setup_write_temp has
    // already succeeded.
    if (dos_replace(temp.c_str(), target.c_str()) != 0) {
        dos_delete(temp.c_str());
        return 5;
    }
    return 0;
}
