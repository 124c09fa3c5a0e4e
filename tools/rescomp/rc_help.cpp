// Help files: a readable source of topics and entries, compiled to the viewer's layout, and
// dumped back for review.
//
// Source: lines "@topic N" (0 to 499) and "@entry E" (0 to 29) open a topic and an entry of
// it; "@#" starts a comment; every other line, blank lines included, is a line of the entry
// that was opened last (at most 98 characters, tabs kept for the viewer to expand).
//
// Binary: 500 topic offsets of 4 bytes; every topic points at a directory of 30 entry offsets
// (4 bytes) and 30 line counts (2 bytes); an entry's lines follow one another, each ended by
// a NUL. Every topic without entries points at one shared empty directory, and every empty
// entry at the first byte past its directory: no offset is ever 0.
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/rescomp/rescomp.h"

namespace {

constexpr int rc_help_topics = 500;
constexpr int rc_help_entries = 30;
constexpr int rc_help_line_max = 98;
constexpr size_t rc_help_dir_size = rc_help_entries * 6;
constexpr size_t rc_help_table_size = rc_help_topics * 4;

using rc_help_entry = std::vector<std::string>;      // lines, CP437
using rc_help_topic = std::map<int, rc_help_entry>;  // by entry
using rc_help_file = std::map<int, rc_help_topic>;   // by topic

void rc_put32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
void rc_put16(std::string& out, size_t at, uint16_t v) {
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8);
}
uint32_t rc_get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}
uint16_t rc_get16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

bool rc_number(const std::string& word, int lo, int hi, int& v) {
    if (word.empty() || word.size() > 4 ||
        word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    v = std::atoi(word.c_str());
    return v >= lo && v <= hi;
}

bool rc_help_parse(const std::string& path, rc_help_file& file, std::vector<std::string>& errors) {
    std::vector<std::string> lines;
    if (!rc_read_lines(path, lines, errors)) return false;
    const size_t before = errors.size();
    int lineno = 0, topic = -1, entry = -1;
    for (const std::string& line : lines) {
        ++lineno;
        const std::string where = path + ":" + std::to_string(lineno) + ": ";
        if (line.rfind("@#", 0) == 0) continue;
        if (line.rfind("@topic ", 0) == 0) {
            if (!rc_number(line.substr(7), 0, rc_help_topics - 1, topic)) {
                errors.push_back(where + "a topic is numbered 0 to 499");
                topic = -1;
            } else if (file.count(topic)) {
                errors.push_back(where + "topic " + std::to_string(topic) + " given twice");
            } else {
                file[topic];
            }
            entry = -1;
            continue;
        }
        if (line.rfind("@entry ", 0) == 0) {
            if (topic < 0) {
                errors.push_back(where + "an entry outside a topic");
            } else if (!rc_number(line.substr(7), 0, rc_help_entries - 1, entry)) {
                errors.push_back(where + "an entry is numbered 0 to 29");
                entry = -1;
            } else if (file[topic].count(entry)) {
                errors.push_back(where + "entry " + std::to_string(entry) + " given twice");
            } else {
                file[topic][entry];
            }
            continue;
        }
        if (!line.empty() && line[0] == '@') {
            errors.push_back(where + "unknown directive");
            continue;
        }
        if (topic < 0 || entry < 0) {
            if (!line.empty()) errors.push_back(where + "a text line outside an entry");
            continue;
        }
        // Tabs stay in the line for the viewer to expand.
        std::string text, error;
        const bool converted = rc_to_cp437(line, text, error, true);
        if (!converted) {
            errors.push_back(where + error);
            continue;
        }
        if (text.find('\0') != std::string::npos || text.size() > size_t(rc_help_line_max)) {
            errors.push_back(where + "a help line holds at most 98 characters and no NUL");
            continue;
        }
        rc_help_entry& e = file[topic][entry];
        if (e.size() >= 65535) {
            errors.push_back(where + "an entry holds at most 65535 lines");
            continue;
        }
        e.push_back(text);
    }
    // Trailing blank lines of an entry are the source's spacing, not help text.
    for (auto& t : file)
        for (auto& e : t.second)
            while (!e.second.empty() && e.second.back().empty()) e.second.pop_back();
    return errors.size() == before;
}

std::string rc_help_encode(const rc_help_file& file) {
    std::string out(rc_help_table_size, '\0');
    // The shared empty directory: every entry empty, pointing past the directory.
    const size_t empty_dir = out.size();
    out.append(rc_help_dir_size, '\0');
    for (int e = 0; e < rc_help_entries; ++e)
        rc_put32(out, empty_dir + size_t(4 * e), uint32_t(empty_dir + rc_help_dir_size));
    for (int t = 0; t < rc_help_topics; ++t) rc_put32(out, size_t(4 * t), uint32_t(empty_dir));
    for (const auto& [t, entries] : file) {
        if (entries.empty()) continue;
        const size_t dir = out.size();
        out.append(rc_help_dir_size, '\0');
        rc_put32(out, size_t(4 * t), uint32_t(dir));
        for (int e = 0; e < rc_help_entries; ++e) {
            auto it = entries.find(e);
            rc_put32(out, dir + size_t(4 * e), uint32_t(out.size()));
            if (it == entries.end()) continue;
            rc_put16(out, dir + 120 + size_t(2 * e), uint16_t(it->second.size()));
            for (const std::string& l : it->second) {
                out += l;
                out += '\0';
            }
        }
    }
    return out;
}

}  // namespace

bool rc_help_compile(const std::string& path, std::string& out, std::vector<std::string>& errors) {
    rc_help_file file;
    if (!rc_help_parse(path, file, errors)) return false;
    out = rc_help_encode(file);
    return true;
}

bool rc_help_dump(const std::string& bytes, std::string& out, std::string& error) {
    if (bytes.size() < rc_help_table_size) {
        error = "shorter than the topic table";
        return false;
    }
    std::ostringstream s;
    int empty_topics = 0;
    for (int t = 0; t < rc_help_topics; ++t) {
        const uint32_t dir = rc_get32(bytes, size_t(4 * t));
        if (dir < rc_help_table_size || dir + rc_help_dir_size > bytes.size()) {
            error = "topic " + std::to_string(t) + ": directory offset " + std::to_string(dir) +
                    " out of the file";
            return false;
        }
        bool header = false;
        for (int e = 0; e < rc_help_entries; ++e) {
            uint32_t at = rc_get32(bytes, dir + size_t(4 * e));
            const uint16_t count = rc_get16(bytes, dir + 120 + size_t(2 * e));
            if (at == 0) {
                error = "topic " + std::to_string(t) + " entry " + std::to_string(e) + ": offset 0";
                return false;
            }
            if (count == 0) continue;
            if (!header) {
                s << "@topic " << t << "\n";
                header = true;
            }
            s << "@entry " << e << "\n";
            for (uint16_t i = 0; i < count; ++i) {
                size_t end = bytes.find('\0', at);
                if (end == std::string::npos) {
                    error = "topic " + std::to_string(t) + " entry " + std::to_string(e) +
                            ": cut short";
                    return false;
                }
                s << rc_from_cp437(bytes.substr(at, end - at)) << "\n";
                at = uint32_t(end + 1);
            }
        }
        if (!header) ++empty_topics;
    }
    s << "@# " << empty_topics << " topics without entries\n";
    out = s.str();
    return true;
}
