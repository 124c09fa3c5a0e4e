// Choice fields: stepping through the choices in place, and the popup list of choices.
#include <algorithm>
#include <array>
#include <cstring>

#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "forms/cnf.h"
#include "forms/msk.h"
#include "platform/key_codes.h"

namespace {

// The number of choices a field's value can take: never above the popup's table.
int16_t msk_choice_count(const msk_field& f) {
    // A null list or a negative count gives 0, which the callers take as nothing to choose. The
    // cut to msk_popup_items is made in msk_choose_popup.
    return f.choices ? std::max<int16_t>(f.choice_count, 0) : int16_t(0);
}

// The value brought inside the choices, so that neither popup nor stepping starts outside.
uint8_t msk_clamped_value(msk_field& f) {
    auto* v = static_cast<uint8_t*>(f.value);
    const int16_t n = msk_choice_count(f);
    // The correction is written back to the program's variable: with 4 choices a stored 9 becomes
    // 3. With no choices the value is left as it is.
    if (v && n > 0 && *v >= n) *v = uint8_t(n - 1);
    return v ? *v : 0;
}

void msk_write_cut(const msk_field& f, uint8_t colour, const char* text) {
    const int inner = win_query(9) - (win_query(5) ? 2 : 0);
    // Columns count from 1, so the field's own column is included: an inner width of 78 and column
    // 70 leave room for 9 characters.
    const int room = inner - f.col + 1;
    if (room <= 0) return;
    char buf[msk_text_size];
    const size_t n = std::min<size_t>(strnlen(text ? text : "", msk_text_size - 1), size_t(room));
    std::memcpy(buf, text ? text : "", n);
    buf[n] = 0;
    win_puts_at(f.row, f.col, colour, buf);
}

}  // namespace

// Steps a local index and stores it when the choice is accepted, so Esc leaves the stored value as
// the clamp left it. Returns 1 for Esc or when there is nothing to choose.
int16_t msk_cycle_choice(msk_field* table, int16_t index) {
    msk_field& f = table[index];
    const int16_t n = msk_choice_count(f);
    if (n <= 0 || !f.value) return 1;
    const uint8_t old = msk_clamped_value(f);
    int cur = old;
    for (;;) {
        char text[msk_text_size];
        msk_format_text(f.format, f.choices[cur] ? f.choices[cur] : "", text);
        msk_write_cut(f, uint8_t(cnf_current_colour(3)), text);
        const int16_t k = dg_get_key();
        // Both directions wrap: with 3 choices, back from 0 gives 2 and forward from 2 gives 0.
        if (k == key::backspace || k == key::home || k == key::pgup) {
            cur = cur == 0 ? n - 1 : cur - 1;
        } else if (k == key::space || k == key::end || k == key::pgdn) {
            cur = cur + 1 >= n ? 0 : cur + 1;
        } else if (k == cmd::enter_key) {
            // This key steps once more and accepts in one go, so with two choices it flips the
            // value, while key::enter below accepts the choice as shown.
            ui_click();
            cur = cur + 1 >= n ? 0 : cur + 1;
            break;
        } else if (k == key::enter) {
            break;
        } else if (k == key::esc) {
            return 1;
        }
    }
    // Compared with the clamped value, so bringing a stray value into range does not by itself
    // mark the mask as modified.
    if (cur != old) ui_screen.masks_modified = 1;
    *static_cast<uint8_t*>(f.value) = uint8_t(cur);
    return 0;
}

msk_popup_box msk_popup_geometry(const msk_field* table, int16_t index, int16_t w,
                                 int16_t last_item) {
    const msk_field& f = table[index];
    // Rounds up to the columns needed. If the screen leaves 22 item rows, 22 choices take one
    // column; 23 take two, with 12 rows each and a height of 14. The height thus stays within
    // win_last_row - win_first_row.
    const int columns = last_item / (win_last_row - win_first_row - 2) + 1;
    const int rows = (last_item + 1 + columns - 1) / columns;
    const int height = rows + 2;
    // Each column takes w characters plus 3 cells for the mark and the gap. For w = 10 and two
    // columns the width is 27. msk_build_list uses the same step of w + 3, so the two must change
    // together.
    const int width = (w + 3) * columns + 1;
    // Centres the popup on the field's row, then moves it up or down to fit: a height of 14 starts
    // 7 rows above the field.
    int top = win_query(6) + f.row - (height + 1) / 2;
    int left = win_query(7) + f.col - 1;
    if (top < win_first_row) top = win_first_row;
    if (top + height > win_last_row) top = win_last_row - height;
    if (left + width > win_last_col + 1) left = win_last_col - width + 1;
    return {int16_t(top), int16_t(left), int16_t(height), int16_t(width), int16_t(rows)};
}

int16_t msk_place_popup(const msk_field* table, int16_t index, int16_t w, int16_t* rows_per_column,
                        int16_t last_item) {
    const msk_popup_box b = msk_popup_geometry(table, index, w, last_item);
    *rows_per_column = b.rows_per_column;
    // The popup takes the colour set after the mask's (msk_popup_open keeps it to the sets
    // that exist).
    return msk_popup_open(1, b.top, b.left, b.height, b.width, int16_t(cnf.set_current + 1)) ? 1
                                                                                             : 0;
}

void msk_build_list(msk_field* list, const char* const* texts, int16_t w, int16_t rows_per_column,
                    int16_t last_item, int16_t current) {
    for (int16_t i = 0; i <= last_item; ++i) {
        // Items run down a column before the next one starts. With w = 10 and 12 rows per column,
        // item 14 goes to row 3, column 15. The position is set here because msk_def_field leaves
        // row and column alone.
        list[i].row = int16_t(1 + i % rows_per_column);
        list[i].col = int16_t(2 + (w + 3) * (i / rows_per_column));
        msk_def_field(list, i, 'a', w, "%-s", '?', msk_item(texts[i] ? texts[i] : ""));
    }
    // The mark goes into the free cell left of the text; an index outside the list draws none.
    if (current >= 0 && current <= last_item)
        win_putc_at(list[current].row, int16_t(list[current].col - 1),
                    uint8_t(cnf_current_colour(1)), '*');
}

int16_t msk_choose_popup(msk_field* table, int16_t index) {
    msk_field& f = table[index];
    // The list runs with the same flag as the mask, so the flag is kept here and put back at the
    // end unless the value changed.
    const uint8_t remembered = ui_screen.masks_modified;
    const uint8_t old = msk_clamped_value(f);
    // The popup's table holds msk_popup_items choices; further ones are not shown.
    const int16_t shown = std::min<int16_t>(msk_choice_count(f), msk_popup_items);
    if (shown <= 0) return 1;
    const int16_t last_item = int16_t(shown - 1);
    int16_t w = 0;
    for (int16_t i = 0; i <= last_item; ++i)
        w = std::max<int16_t>(w,
                              int16_t(f.choices[i] ? strnlen(f.choices[i], msk_text_size - 1) : 0));
    int16_t rows = 1;
    // Returns 2 before the list is built or run, which lets msk_choose fall back to stepping in
    // place.
    if (msk_place_popup(table, index, w, &rows, last_item) != 0) return 2;
    std::array<msk_field, msk_popup_items> list{};
    // A value beyond the shown choices starts on the last one: with 120 choices and value 110,
    // item 99 is current.
    int16_t current = std::min<int16_t>(old, last_item);
    msk_build_list(list.data(), f.choices, w, rows, last_item, current);
    // The key editor's popup: items are text fields, so that the loop returns -1 for them and
    // a typed character takes the highlighted item; waiting input stays; Esc reports 0.
    const bool fkey = msk.rules == msk_rules::fkey;
    if (fkey)
        for (int16_t i = 0; i <= last_item; ++i) list[size_t(i)].type = 's';
    else
        dg_flush();
    msk_draw_fields(list.data(), last_item);
    const int16_t r = msk_run(list.data(), last_item, &current);
    uint8_t value = old;
    int16_t result = fkey ? 0 : 1;
    // Any other way out of the loop takes the current item. After a cancel the old value is stored
    // again, so the write below changes nothing.
    if (r != cmd::mask_cancel) {
        value = uint8_t(current);
        result = 0;
    }
    msk_close(0);
    dg_flush();
    ui_screen.masks_modified = value != old ? 1 : remembered;
    *static_cast<uint8_t*>(f.value) = value;
    return result;
}

int16_t msk_choose(msk_field* table, int16_t index) {
    msk_field& f = table[index];
    if (!f.value || msk_choice_count(f) <= 0) return 1;
    // The key editor chooses without looking at waiting input.
    if (msk.rules != msk_rules::fkey && dg_key_ready()) {
        const int16_t k = dg_get_key();
        dg_flush();
        // A waiting key other than the two Enter keys gives the choice up before anything is drawn
        // or changed.
        if (k != cmd::enter_key && k != key::enter) return 1;  // a typed character is lost
        // Put back after the flush, so that this key survives while the rest of the waiting input
        // is dropped.
        dg_push_key(k);
    }
    // Called for its write: even after a cancel the stored value indexes a real choice when the
    // text is drawn at the end.
    msk_clamped_value(f);
    // 2 stands for "no popup": fewer than three choices, or a refused window, go on to stepping in
    // place. A cancelled popup gives 1 and does not.
    int16_t result = 2;
    if (msk_choice_count(f) >= 3) result = msk_choose_popup(table, index);
    if (result == 2) result = msk_cycle_choice(table, index);
    const uint8_t v = *static_cast<uint8_t*>(f.value);
    // Redraws the field in its normal colour after a cancel too, replacing the editing colour that
    // msk_cycle_choice leaves.
    msk_write_cut(f, uint8_t(cnf_current_colour(2)), f.choices[v] ? f.choices[v] : "");
    return result;
}
