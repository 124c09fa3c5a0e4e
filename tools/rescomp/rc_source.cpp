// Readable resource sources: parsing, the limits of each file kind, encoding and dumping.
#include "tools/rescomp/rescomp.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "data/fmt_checked.h"

namespace {

struct rc_limits {
    int text_max;  // characters of a text (the record holds one more for the NUL)
    int record_size;
    int number_max;  // the highest number the layout holds
};

rc_limits rc_limits_of(rc_kind kind) {
    switch (kind) {
    case rc_kind::names: return {8, 9, 7280};
    // One record more follows the highest message (see rc_encode), and the whole file
    // must still load as one block of at most 1,598 records.
    case rc_kind::messages: return {40, 41, 1596};
    case rc_kind::shorts: return {12, 13, 5040};
    }
    return {0, 1, 0};
}

std::string rc_where(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": ";
}

void rc_put_word(std::string& out, uint16_t w) {
    out += char(w & 0xFF);
    out += char(w >> 8);
}

}  // namespace

bool rc_read_lines(const std::string& path, std::vector<std::string>& lines,
                   std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot open");
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

bool rc_parse(const std::string& path, rc_entries& out, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot open");
        return false;
    }
    std::string line;
    int lineno = 0;
    const size_t before = errors.size();
    while (std::getline(in, line)) {
        ++lineno;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t p = 0;
        while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
        if (p == line.size() || line[p] == '#') continue;
        size_t q = p;
        while (q < line.size() && line[q] >= '0' && line[q] <= '9') ++q;
        if (q == p || q - p > 5) {
            errors.push_back(rc_where(path, lineno) + "a line must begin with its number");
            continue;
        }
        const int number = std::stoi(line.substr(p, q - p));
        rc_entry e;
        e.line = lineno;
        while (q < line.size() && line[q] == ' ') ++q;
        if (q < line.size() && line[q] == '[') {
            size_t close = line.find(']', q);
            if (close == std::string::npos) {
                errors.push_back(rc_where(path, lineno) + "unclosed format marker");
                continue;
            }
            e.is_format = true;
            e.kinds = line.substr(q + 1, close - q - 1);
            if (e.kinds.find_first_not_of("ilfs") != std::string::npos) {
                errors.push_back(rc_where(path, lineno) + "format marker takes only i, l, f, s");
                continue;
            }
            q = close + 1;
        }
        if (q >= line.size() || line[q] != ':') {
            errors.push_back(rc_where(path, lineno) + "expected ':' after the number");
            continue;
        }
        ++q;
        if (q < line.size() && line[q] == ' ') ++q;
        std::string why;
        if (!rc_to_cp437(line.substr(q), e.text, why)) {
            errors.push_back(rc_where(path, lineno) + why);
            continue;
        }
        if (out.count(number)) {
            errors.push_back(rc_where(path, lineno) + "number " + std::to_string(number) +
                             " given twice (first on line " + std::to_string(out[number].line) +
                             ")");
            continue;
        }
        out[number] = e;
    }
    return errors.size() == before;
}

bool rc_check(rc_kind kind, const std::string& path, const rc_entries& entries,
              std::vector<std::string>& errors) {
    const rc_limits lim = rc_limits_of(kind);
    const size_t before = errors.size();
    for (const auto& [number, e] : entries) {
        const std::string at = rc_where(path, e.line);
        if (number > lim.number_max)
            errors.push_back(at + "number " + std::to_string(number) + " is above " +
                             std::to_string(lim.number_max));
        if (int(e.text.size()) > lim.text_max)
            errors.push_back(at + "text of " + std::to_string(e.text.size()) +
                             " characters, at most " + std::to_string(lim.text_max) + " fit");
        if (kind == rc_kind::names) {
            if (e.is_format || e.text.find_first_of(".\\/:*? ") != std::string::npos)
                errors.push_back(at + "a name is a base name without directory or extension");
            continue;
        }
        // A text used as a format must convert exactly what the program passes it; a text
        // without a marker is shown as it stands and must not look like a format.
        if (e.is_format ? !fmt_matches(e.text.c_str(), e.kinds.c_str())
                        : !fmt_matches(e.text.c_str(), ""))
            errors.push_back(
                at + (e.is_format ? "conversions differ from [" + e.kinds + "]"
                                  : std::string("conversions in a text without a format marker")));
    }
    if (entries.empty()) errors.push_back(path + ": no entries");
    return errors.size() == before;
}

std::string rc_encode(rc_kind kind, const rc_entries& entries) {
    const rc_limits lim = rc_limits_of(kind);
    const int highest = entries.empty() ? 0 : entries.rbegin()->first;
    // Message files and the name table store the highest record number, short-text files
    // the count. A single-record read of a message file reaches only the records below the
    // stored number, so a message file ends with one empty record behind its highest
    // message: every numbered message can then be read one at a time as well as whole.
    const int records = kind == rc_kind::messages ? highest + 2 : highest + 1;
    std::string out;
    rc_put_word(out, uint16_t(kind == rc_kind::shorts ? records : records - 1));
    for (int i = 0; i < records; ++i) {
        std::string rec(size_t(lim.record_size), '\0');
        auto it = entries.find(i);
        if (it != entries.end()) rec.replace(0, it->second.text.size(), it->second.text);
        out += rec;
    }
    return out;
}

bool rc_dump(rc_kind kind, const std::string& bytes, std::string& out, std::string& error) {
    const rc_limits lim = rc_limits_of(kind);
    if (bytes.size() < 2) {
        error = "no count word";
        return false;
    }
    const unsigned count = unsigned((unsigned char)bytes[0]) | unsigned((unsigned char)bytes[1])
                                                                   << 8;
    const unsigned records = kind == rc_kind::shorts ? count : count + 1;
    if (bytes.size() < 2 + size_t(records) * size_t(lim.record_size)) {
        error = "shorter than its count word says";
        return false;
    }
    std::ostringstream s;
    for (unsigned i = 0; i < records; ++i) {
        const char* rec = bytes.data() + 2 + size_t(i) * size_t(lim.record_size);
        std::string text(rec, strnlen(rec, size_t(lim.record_size)));
        s << i << ": " << rc_from_cp437(text) << "\n";
    }
    out = s.str();
    return true;
}
