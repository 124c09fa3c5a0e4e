// Mask sources: screens drawn as text with field markers, compiled into a mask file and dumped
// back in the same form.
//
// A source holds one or more masks:
//   mask ID last LAST        starts a mask: its id and the index of its last field (-1: none)
//   : TEXT                   one text line of the mask (row 1 first), kept as it stands
//   = MARKERS                field markers for the text line above, column for column
//   end                      ends the mask
// Lines starting with '#' are comments. A marker is the field index, optionally preceded by
// '*' and followed by '~': its first character stands on the field's first cell and its whole
// span is room the field may fill. The text under a plain marker must be blank, so that no
// value is ever written over the mask's own text; a '*' marker (a button) may lie on a label.
#include "tools/rescomp/rescomp.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The directory is 100 words, so the first mask record starts at byte 200.
constexpr int rc_mask_dir_slots = 100;
constexpr int rc_mask_lines = 25;
// 80 columns and a closing NUL.
constexpr int rc_mask_line_size = 81;
constexpr int rc_mask_fields = 150;
// Three words of header, the text lines and a row and column word per field: 6 + 2025 + 600 = 2631
// bytes.
constexpr int rc_mask_record_size = 6 + rc_mask_lines * rc_mask_line_size + rc_mask_fields * 4;

std::string rc_at(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": ";
}

// Low byte first; -1 is stored as FFh FFh.
void rc_word(std::string& out, int w) {
    out += char(w & 0xFF);
    out += char((w >> 8) & 0xFF);
}

// The int16_t conversion brings the sign back, so FFh FFh reads as -1, which marks an unused slot
// or a mask without fields. The caller must make sure that both bytes exist.
int rc_get_word(const std::string& b, size_t at) {
    return int16_t(uint16_t((unsigned char)b[at]) | uint16_t((unsigned char)b[at + 1]) << 8);
}

// A text line as the mask shows it: tabs advance to the next multiple of 8 columns.
std::string rc_expand(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\t') {
            // The blank is added before the test, so a tab that already stands on a multiple of 8
            // still advances: after 8 characters it goes to 16, after 2 it goes to 8.
            do out += ' ';
            while (out.size() % 8 != 0);
        } else {
            out += c;
        }
    }
    return out;
}

// Accepts an optional minus and digits only. The limit of six characters, sign included, keeps
// std::stoi from overflowing; out is untouched when the word is refused.
bool rc_int(const std::string& word, int& out) {
    if (word.empty()) return false;
    size_t i = word[0] == '-' ? 1 : 0;
    if (i == word.size() || word.size() > 6) return false;
    for (size_t k = i; k < word.size(); ++k)
        if (word[k] < '0' || word[k] > '9') return false;
    out = std::stoi(word);
    return true;
}

// Reads the markers of one marker line into the mask; errors name the source line.
void rc_markers(const std::string& at, const std::string& marks, const std::string& text, int row,
                rc_mask& m, std::vector<std::string>& errors) {
    size_t i = 0;
    while (i < marks.size()) {
        if (marks[i] == ' ') {
            ++i;
            continue;
        }
        // The span begins at the '*' if there is one, so for "  *12~~" the field's column is 3,
        // the cell of the star.
        const size_t start = i;
        const bool button = marks[i] == '*';
        if (button) ++i;
        size_t d = i;
        while (i < marks.size() && marks[i] >= '0' && marks[i] <= '9') ++i;
        // After a bad marker the scan goes on at the next blank, so one mistake gives one message
        // and later markers are still read. At most three digits reach std::stoi below.
        if (i == d || i - d > 3) {
            errors.push_back(at + "a marker is [*]INDEX[~~~] (column " + std::to_string(start + 1) +
                             ")");
            while (i < marks.size() && marks[i] != ' ') ++i;
            continue;
        }
        const int index = std::stoi(marks.substr(d, i - d));
        while (i < marks.size() && marks[i] == '~') ++i;
        if (i < marks.size() && marks[i] != ' ') {
            errors.push_back(at + "a marker ends at a blank (column " + std::to_string(i + 1) +
                             ")");
            while (i < marks.size() && marks[i] != ' ') ++i;
            continue;
        }
        const size_t end = i;  // one past the marker
        // end counts from 0 and is one past the marker, so it equals the 1-based column of the
        // marker's last character; a marker ending in column 80 is accepted.
        if (end > 80) {
            errors.push_back(at + "marker " + std::to_string(index) + " reaches past column 80");
            continue;
        }
        // Cells beyond the end of the text count as blank. An overlap is reported, but the field
        // is still recorded below, so that it isn't reported as missing as well.
        if (!button)
            for (size_t c = start; c < end && c < text.size(); ++c)
                if (text[c] != ' ') {
                    errors.push_back(at + "field " + std::to_string(index) +
                                     " would write over the text at column " +
                                     std::to_string(c + 1));
                    break;
                }
        if (index >= rc_mask_fields) {
            errors.push_back(at + "field index " + std::to_string(index) + " is above 149");
            continue;
        }
        if (m.pos.count(index)) {
            errors.push_back(at + "field " + std::to_string(index) + " marked twice");
            continue;
        }
        // Rows and columns both count from 1, which leaves 0 free to mean "no position" in the
        // encoded record.
        m.pos[index] = {row, int(start) + 1};
    }
}

}  // namespace

// Gathers as many errors as it can instead of stopping at the first. Masks are appended to out
// even when they have errors, so the caller may use out only when the result is true.
bool rc_parse_masks(const std::string& path, std::vector<rc_mask>& out,
                    std::vector<std::string>& errors) {
    std::vector<std::string> lines;
    if (!rc_read_lines(path, lines, errors)) return false;
    const size_t before = errors.size();
    int lineno = 0;
    bool open = false;
    rc_mask m;
    std::string last_text;  // the expanded text line that markers refer to
    bool have_text = false;
    // These checks wait for the end of the mask because markers may come in any order. With last 2
    // and markers for 0 and 2 only, field 1 is reported; with last -1 no marker may be present at
    // all.
    auto finish = [&](const std::string& at) {
        for (const auto& [index, p] : m.pos)
            if (index > m.last)
                errors.push_back(at + "mask " + std::to_string(m.id) + ": field " +
                                 std::to_string(index) + " is above the declared last index " +
                                 std::to_string(m.last));
        for (int k = 0; k <= m.last; ++k)
            if (!m.pos.count(k))
                errors.push_back(at + "mask " + std::to_string(m.id) + ": field " +
                                 std::to_string(k) + " has no marker (declared last index " +
                                 std::to_string(m.last) + ")");
        // The search for a duplicate id must run before the push_back, or the mask would match
        // itself.
        for (const auto& o : out)
            if (o.id == m.id)
                errors.push_back(at + "mask id " + std::to_string(m.id) + " given twice");
        out.push_back(m);
        if (out.size() > size_t(rc_mask_dir_slots))
            errors.push_back(at + "more than 100 masks in one file");
    };
    for (const std::string& line : lines) {
        ++lineno;
        const std::string at = rc_at(path, lineno);
        if (!open) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream w(line);
            std::string kw, id, kw2, last, extra;
            w >> kw >> id >> kw2 >> last >> extra;
            int idv = 0, lastv = 0;
            if (kw != "mask" || kw2 != "last" || !extra.empty() || !rc_int(id, idv) ||
                !rc_int(last, lastv)) {
                errors.push_back(at + "expected \"mask ID last LAST\"");
                continue;
            }
            // A number out of range is reported but the mask is opened all the same; otherwise
            // each of its lines would be reported as a bad mask header.
            if (idv < 0 || idv > 32767) errors.push_back(at + "a mask id is 0 to 32767");
            if (lastv < -1 || lastv > 149)
                errors.push_back(at + "the last field index is -1 to 149");
            // m is reused for each mask, so the lines and positions of the one before must be
            // cleared here.
            m = {};
            m.id = idv;
            m.last = lastv;
            m.line = lineno;
            open = true;
            have_text = false;
            continue;
        }
        if (line == "end") {
            finish(at);
            open = false;
            continue;
        }
        if (!line.empty() && line[0] == '#') continue;
        if (line.size() >= 1 && line[0] == ':' && (line.size() == 1 || line[1] == ' ')) {
            // Tabs are kept: the mask expands them when it shows the line.
            std::string text, why;
            // Drops the colon and the one blank after it; further blanks belong to the text. A
            // lone ":" is an empty line that still takes up a row.
            const bool ok =
                rc_to_cp437(line.size() > 2 ? line.substr(2) : std::string(), text, why, true);
            if (!ok) {
                errors.push_back(at + why);
                continue;
            }
            if (m.lines.size() == size_t(rc_mask_lines)) {
                errors.push_back(at + "a mask has at most 25 text lines");
                continue;
            }
            // Markers are checked against the expanded text, where one byte is one column on the
            // screen, while the mask itself stores the line with its tabs.
            last_text = rc_expand(text);
            // The width counts after expansion: a tab after 76 characters reaches column 80 and
            // fits, one after 80 characters does not.
            if (text.size() > 80 || last_text.size() > 80)
                errors.push_back(at + "a text line holds at most 80 columns");
            m.lines.push_back(text);
            have_text = true;
            continue;
        }
        if (line.size() >= 1 && line[0] == '=' && (line.size() == 1 || line[1] == ' ')) {
            if (!have_text) {
                errors.push_back(at + "markers before the first text line");
                continue;
            }
            // The text line has already been added, so the number of lines is its 1-based row.
            // Several marker lines may follow one text line; they all refer to the same row.
            rc_markers(at, line.size() > 2 ? line.substr(2) : std::string(), last_text,
                       int(m.lines.size()), m, errors);
            continue;
        }
        errors.push_back(at + "expected \": text\", \"= markers\" or \"end\"");
    }
    if (open)
        errors.push_back(rc_at(path, lineno) + "mask " + std::to_string(m.id) + " has no \"end\"");
    if (out.empty() && errors.size() == before) errors.push_back(path + ": no masks");
    return errors.size() == before;
}

// Expects masks that rc_parse_masks has accepted: at most 100 of them, with lines of at most 80
// bytes. Slot k's record then lies at 200 + 2631 * k, so slot 2 starts at byte 5462.
std::string rc_encode_masks(const std::vector<rc_mask>& masks) {
    std::string out;
    for (int i = 0; i < rc_mask_dir_slots; ++i)
        rc_word(out,
                i < int(masks.size()) ? masks[size_t(i)].id : -1);  // an unused slot is never id 0
    for (const auto& m : masks) {
        std::string rec;
        rc_word(rec, m.id);
        rc_word(rec, int(m.lines.size()));
        rc_word(rec, m.last);
        for (int l = 0; l < rc_mask_lines; ++l) {
            // Replacing as many bytes as the line has keeps t at 81 bytes, with NULs after the
            // text; a line of 80 bytes still has its closing NUL.
            std::string t(size_t(rc_mask_line_size), '\0');
            if (l < int(m.lines.size()))
                t.replace(0, m.lines[size_t(l)].size(), m.lines[size_t(l)]);
            rec += t;
        }
        // All 150 positions are written, whatever the last index is, so that every record has the
        // same size.
        for (int f = 0; f < rc_mask_fields; ++f) {
            auto it = m.pos.find(f);
            rc_word(rec, it == m.pos.end() ? 0 : it->second.first);
            rc_word(rec, it == m.pos.end() ? 0 : it->second.second);
        }
        out += rec;
    }
    return out;
}

// Walks the directory and writes each mask as source text. out is set only at the end, so a failed
// dump leaves it as it was.
bool rc_dump_masks(const std::string& bytes, std::string& out, std::string& error) {
    if (bytes.size() < size_t(2 * rc_mask_dir_slots)) {
        error = "shorter than the mask directory";
        return false;
    }
    std::ostringstream s;
    for (int slot = 0; slot < rc_mask_dir_slots; ++slot) {
        const int id = rc_get_word(bytes, size_t(2 * slot));
        if (id == -1) continue;
        // The place follows from the slot number, not from the count of masks seen, so a skipped
        // slot doesn't shift the records after it.
        const size_t base =
            size_t(2 * rc_mask_dir_slots) + size_t(slot) * size_t(rc_mask_record_size);
        if (bytes.size() < base + size_t(rc_mask_record_size)) {
            error = "mask " + std::to_string(id) + " (slot " + std::to_string(slot) +
                    ") lies past the end";
            return false;
        }
        const int n = rc_get_word(bytes, base + 2);
        const int last = rc_get_word(bytes, base + 4);
        // These bounds keep the loops below inside the record: rows index by_row and the text
        // lines, and field numbers index the 150 positions.
        if (n < 0 || n > rc_mask_lines || last < -1 || last >= rc_mask_fields) {
            error = "mask " + std::to_string(id) + ": line count or last index out of range";
            return false;
        }
        s << "mask " << id << " last " << last << "\n";
        // Markers of each row, placed left to right; one that would touch the previous goes
        // on a further marker line.
        std::vector<std::vector<std::pair<int, int>>> by_row(size_t(rc_mask_lines) + 1);
        for (int f = 0; f <= last; ++f) {
            const size_t p = base + 6 + size_t(rc_mask_lines * rc_mask_line_size) + size_t(4 * f);
            const int row = rc_get_word(bytes, p), col = rc_get_word(bytes, p + 2);
            // A field whose row isn't among the mask's lines has no text line to stand under, so
            // it is written as a comment instead of a marker.
            if (row >= 1 && row <= n)
                by_row[size_t(row)].push_back({col, f});
            else
                s << "# field " << f << " at row " << row << ", column " << col << "\n";
        }
        for (int l = 0; l < n; ++l) {
            const char* t = bytes.data() + base + 6 + size_t(l * rc_mask_line_size);
            // Stops at the first NUL or after 80 bytes, so a line without a NUL doesn't run into
            // the next one.
            std::string text(t, strnlen(t, size_t(rc_mask_line_size - 1)));
            s << (text.empty() ? ":" : ": " + rc_from_cp437(text)) << "\n";
            const std::string shown = rc_expand(text);
            auto marks = by_row[size_t(l) + 1];
            // Sorted by column, then by field index, because a marker line is built from left to
            // right.
            std::sort(marks.begin(), marks.end());
            // Each pass places at least the first marker, since the line is still empty then, so
            // the loop ends.
            while (!marks.empty()) {
                std::string line;
                std::vector<std::pair<int, int>> later;
                for (const auto& [col, f] : marks) {
                    std::string mk = std::to_string(f);
                    const size_t c0 = size_t(col > 0 ? col - 1 : 0);
                    bool blank = true;
                    for (size_t c = c0; c < c0 + mk.size() && c < shown.size(); ++c)
                        if (shown[c] != ' ') blank = false;
                    // The star goes into the field's own cell, so the column reads back unchanged.
                    // Only the cells under the digits are looked at, as the record holds no field
                    // width and no '~' is written.
                    if (!blank) mk = "*" + mk;
                    // A blank must stay between two markers: field 1 in column 1 and field 2 in
                    // column 2 would read as "12", so field 2 goes to a second marker line.
                    if (line.size() > c0 || (c0 > 0 && line.size() == c0 && !line.empty())) {
                        later.push_back({col, f});
                        continue;
                    }
                    line.resize(c0, ' ');
                    line += mk;
                }
                s << "= " << line << "\n";
                marks = later;
            }
        }
        s << "end\n";
    }
    out = s.str();
    return true;
}
