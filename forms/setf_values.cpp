// Typed values of the settings files and the version line check.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "forms/box.h"
#include "forms/setf.h"

namespace {

enum class setf_line_result { read, end, error };

// The next line without its line feed: its first setf_line_max characters, the rest of a
// longer line read and dropped. "end" when the file was already at its end.
setf_line_result setf_read_line(FILE* f, std::string& line) {
    line.clear();
    if (std::feof(f)) return setf_line_result::end;
    bool any = false;
    for (int c; (c = std::getc(f)) != EOF;) {
        any = true;
        if (c == '\n') break;
        if (line.size() < setf_line_max) line.push_back(static_cast<char>(c));
    }
    if (!any && std::ferror(f)) return setf_line_result::error;
    // A value ends at its first NUL byte, as it does when it is written back with "%s": what
    // follows could never be used, and the length check must not count it.
    const size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    return setf_line_result::read;
}

void setf_cut_comment(char type, std::string& line) {
    if (type == 'l') return;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
}

bool setf_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The first blank-delimited word, as " %s" finds it.
std::string setf_first_word(const std::string& line) {
    size_t a = 0;
    while (a < line.size() && setf_blank(line[a])) ++a;
    size_t b = a;
    while (b < line.size() && !setf_blank(line[b])) ++b;
    return line.substr(a, b - a);
}

// Reads the line for a value of the type; returns the result of the line read (3 or 4 when
// no line was read, else 0 with the line in out).
int16_t setf_line(FILE* f, char type, std::string& out) {
    switch (setf_read_line(f, out)) {
    case setf_line_result::end: return 3;
    case setf_line_result::error: return 4;
    case setf_line_result::read: break;
    }
    setf_cut_comment(type, out);
    return 0;
}

int16_t setf_done(bool read, int16_t required) { return read || !required ? 0 : 4; }

}  // namespace

int16_t setf_read_value(FILE* f, char type, int16_t required, int16_t* target, int16_t def) {
    if (type != 'i') return 14;
    std::string line;
    if (int16_t e = setf_line(f, type, line)) return e;
    const char* s = line.c_str();
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    bool read = end != s && errno == 0 && v >= INT16_MIN && v <= INT16_MAX;
    *target = read ? static_cast<int16_t>(v) : def;
    return setf_done(read, required);
}

int16_t setf_read_value(FILE* f, char type, int16_t required, double* target, double def) {
    if (type != 'r') return 14;
    std::string line;
    if (int16_t e = setf_line(f, type, line)) return e;
    const char* s = line.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    bool read = end != s && std::isfinite(v);
    *target = read ? v : def;
    return setf_done(read, required);
}

int16_t setf_read_value(FILE* f, char type, int16_t required, std::string* target,
                        const std::string& def, int16_t max_len) {
    if (type != 's' && type != 'S' && type != 'l') return 14;
    std::string line;
    if (int16_t e = setf_line(f, type, line)) return e;
    if (type == 'S')
        for (char& c : line)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string value = type == 'l' ? line : setf_first_word(line);
    // A value that does not fit its field is refused whole: a cut directory or name would
    // point somewhere else than the user wrote.
    if (value.size() > static_cast<size_t>(max_len < 0 ? 0 : max_len)) {
        *target = def;
        return setf_too_long;
    }
    bool read = !value.empty();
    *target = read ? value : def;
    return setf_done(read, required);
}

int16_t setf_read_value(FILE* f, char type, int16_t required, uint8_t* target, uint8_t def) {
    if (type != 'B' && type != 'b' && type != 'y') return 14;
    std::string line;
    if (int16_t e = setf_line(f, type, line)) return e;
    std::string word = setf_first_word(line);
    int16_t answer = word.empty() ? -1 : box_parse_yes_no(word.c_str());
    bool read = answer == 0 || answer == 1;
    if (!read)
        *target = def;
    else if (type == 'y')
        *target = answer ? 'y' : 'n';
    else
        *target = static_cast<uint8_t>(answer);
    // An answer that is no answer at all still counts as read: the default stands for it.
    return setf_done(!word.empty(), required);
}

int16_t ver_check(std::string& line, int16_t minimum, int16_t* version) {
    *version = 0;
    for (char& c : line)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    size_t at = line.find("VERSION");
    if (at == std::string::npos) return 36;
    const char* s = line.c_str() + at + 7;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || !std::isfinite(v)) return 36;
    // Times 100 in double and checked before it becomes an int16, so that a huge number can
    // never wrap around into the accepted range.
    double scaled = std::trunc(v * 100.0);
    if (scaled < INT16_MIN || scaled > INT16_MAX) return 36;
    *version = static_cast<int16_t>(scaled);
    return minimum <= *version && *version <= ver_number ? 0 : 36;
}
