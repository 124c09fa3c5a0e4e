// The editor's line store: the line table, line buffers, inserting, re-flowing and removing lines.
#include <algorithm>
#include <cstring>
#include <vector>

#include "data/math.h"
#include "drivers/ui.h"
#include "viewer/txt.h"

int16_t txt_init(ed_record* ed) {
    ed->max_len = 128;
    ed->left = 1;
    ed->top = 2;
    ed->width = 80;
    ed->height = 23;
    ed->max_lines = 2000;
    ed->count = 0;
    ed->lines = nullptr;
    ed->change_col = -1;
    ed->line = 0;
    ed->col = 0;
    ed->blk_start_col = ed->blk_start_line = 0;
    ed->blk_end_col = ed->blk_end_line = 0;
    ed->restricted = 0;
    ed->insert = 1;
    ed->block_shown = 0;
    ed->file_name.clear();
    ed->search.clear();
    ed->replacement.clear();
    ed->options.clear();
    ed->read_only = 0;
    return 0;
}

int16_t txt_alloc_lines(ed_record* ed) {
    if (ed->max_lines < 1) return 1;
    size_t bytes = (static_cast<size_t>(ed->max_lines) + 1) * sizeof(line_entry);
    if (bytes > 0xFFFF) return 1;  // the heap wrappers hand out blocks of at most 64 KB
    void* block = mem_alloc(static_cast<uint16_t>(bytes));
    if (!block) return 1;
    ed->lines = static_cast<line_entry*>(block);
    for (int i = 0; i <= ed->max_lines; ++i) ed->lines[i] = line_entry{};
    return 0;
}

void txt_free_lines(ed_record* ed) {
    if (ed->lines)
        for (int i = 1; i <= ed->count; ++i) line_free(&ed->lines[i]);
    ed->count = ed->line = ed->col = 0;
    ed->blk_start_line = ed->blk_start_col = ed->blk_end_line = ed->blk_end_col = 0;
}

void txt_free_table(ed_record* ed) {
    mem_free(ed->lines);
    ed->lines = nullptr;  // a second free or a late use finds no table instead of freed memory
}

// The paged pool that could hold lines is never set up in these programs, so every line
// lives on the heap.
int16_t line_alloc(line_entry* e, int16_t size) {
    void* block = size > 0 ? mem_alloc(static_cast<uint16_t>(size)) : nullptr;
    if (!block) return 1;
    e->kind = line_heap;
    e->text = static_cast<char*>(block);
    e->text[0] = 0;
    return 0;
}

char* line_text(const line_entry* e) { return e->kind == line_heap ? e->text : nullptr; }

void line_free(line_entry* e) {
    if (e->kind == line_heap) mem_free(e->text);
    *e = line_entry{};
}

const char* txt_line(const ed_record* ed, int16_t n) {
    if (n < 1 || n > ed->count) return "";
    const char* t = line_text(&ed->lines[n]);
    return t ? t : "";
}

int16_t txt_length(const ed_record* ed, int16_t n) {
    return static_cast<int16_t>(std::strlen(txt_line(ed, n)));
}

void txt_set_line(ed_record* ed, int16_t n, const std::string& text) {
    if (n < 1 || n > ed->count) return;
    char* t = line_text(&ed->lines[n]);
    if (!t) return;
    size_t k = std::min(text.size(), static_cast<size_t>(ed->max_len));
    std::memcpy(t, text.data(), k);
    t[k] = 0;
}

int16_t txt_insert_line(ed_record* ed, int16_t at, const char* text) {
    if (ed->count >= ed->max_lines || at < 1 || at > ed->count + 1) return 16;
    line_entry fresh;
    if (line_alloc(&fresh, static_cast<int16_t>(ed->max_len + 1))) return 1;
    for (int i = ed->count; i >= at; --i) ed->lines[i + 1] = ed->lines[i];
    ed->lines[at] = fresh;
    ++ed->count;
    txt_set_line(ed, at, text ? text : "");
    if (!ed->restricted) {
        if (ed->blk_start_line >= at) ++ed->blk_start_line;
        if (ed->blk_end_line >= at) ++ed->blk_end_line;
    }
    return 0;
}

int16_t txt_insert_text(ed_record* ed, int16_t* line, int16_t col, int16_t brk, const char* text) {
    int16_t n = *line;
    if (n < 1 || n > ed->count || col < 0 || col > txt_length(ed, n)) return 16;
    const std::string inserted = text ? text : "";
    std::string work = txt_line(ed, n);
    work.insert(static_cast<size_t>(col), inserted);
    const size_t max = static_cast<size_t>(ed->max_len);
    const size_t remaining0 = static_cast<size_t>(col) + inserted.size();

    // The pieces the line falls into: up to the maximum line length each, and with a break
    // the text after the insertion point starts a piece of its own.
    std::vector<std::string> pieces;
    {
        size_t pos = 0, remaining = remaining0;
        bool want_break = brk != 0;
        bool split = false;
        while (pos < work.size() || want_break) {
            size_t k = std::min(work.size() - pos, max);
            split = false;  // only the piece that ends at the insertion point forces a new line
            if (want_break && remaining <= k) {
                k = remaining;
                want_break = false;
                split = true;
            }
            pieces.push_back(work.substr(pos, k));
            pos += k;
            remaining -= k;
            if (pos < work.size() || split) continue;
            break;
        }
        if (split) pieces.emplace_back();
    }
    if (pieces.empty()) pieces.emplace_back();
    // Refuse before changing anything when the table cannot take the new lines, so that a
    // full text never loses the part of the line behind the insertion point.
    if (static_cast<size_t>(ed->count) + pieces.size() - 1 > static_cast<size_t>(ed->max_lines))
        return 16;

    txt_set_line(ed, n, pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (int16_t e = txt_insert_line(ed, static_cast<int16_t>(n + 1), pieces[i].c_str()))
            return e;
        *line = ++n;
    }
    return 0;
}

int16_t txt_append(ed_record* ed, const char* text) {
    if (std::strlen(text) <= static_cast<size_t>(ed->max_len))
        return txt_insert_line(ed, static_cast<int16_t>(ed->count + 1), text);
    if (int16_t e = txt_insert_line(ed, static_cast<int16_t>(ed->count + 1), "")) return e;
    int16_t last = ed->count;
    return txt_insert_text(ed, &last, 0, 0, text);
}

int16_t txt_delete_line(ed_record* ed, int16_t n) {
    int16_t c = math_clamp(n, 1, ed->count);
    if (c != n || ed->count < 1) return c;
    line_free(&ed->lines[n]);
    for (int i = n; i < ed->count; ++i) ed->lines[i] = ed->lines[i + 1];
    ed->lines[ed->count] = line_entry{};
    if (!ed->restricted) {
        if (ed->blk_start_line == n)
            ed->blk_start_col = 0;
        else if (ed->blk_start_line > n)
            --ed->blk_start_line;
        if (ed->blk_end_line == n)
            ed->blk_end_col = 0;
        else if (ed->blk_end_line > n)
            --ed->blk_end_line;
    }
    int16_t old = ed->count;
    --ed->count;
    return old;
}
