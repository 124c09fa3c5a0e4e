// Test fixture for the window and confirmation tests: the alpha driver answered by the
// in-process memory screen behind a recorder, a recording graphics driver (tones and delays)
// and a scripted digitizer.
#pragma once
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <string>
#include <vector>
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "drivers/win.h"
#include "platform/drv_functions.h"
#include "platform/pf_alpha.h"
#include "platform/pf_devtab.h"
#include "tests/support/test_reset.h"
#include "platform/key_codes.h"

// Keys the scripted digitizer delivers, in order; a wait with none left answers Esc. Before a
// wait is answered, `at_wait` (when set) can look at the screen the waiting dialog shows.
struct win_fake_keys {
    std::deque<int16_t> keys;
    int flushes = 0;
    int waits = 0;
    std::function<void()> at_wait;
};

inline int16_t win_fake_dg(void* self, drv_call& c) {
    auto* k = static_cast<win_fake_keys*>(self);
    switch (c.fn) {
    case dg_fn::get_key: {
        ++k->waits;
        if (k->at_wait) k->at_wait();
        if (k->keys.empty()) return key::esc;
        int16_t code = k->keys.front();
        k->keys.pop_front();
        return code;
    }
    case dg_fn::key_ready: return k->keys.empty() ? 0 : 1;
    case dg_fn::flush: ++k->flushes; return 0;  // the script's keys arrive after the flush
    default: return 0;
    }
}

// The whole screen, cell by cell.
using win_screen = std::vector<pf_cell>;
inline win_screen win_snapshot() {
    win_screen s;
    for (int r = 1; r <= pf_rows; ++r)
        for (int c = 1; c <= pf_cols; ++c) s.push_back(pf_alpha_cell(r, c));
    return s;
}
inline bool win_same(const win_screen& a, const win_screen& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
    return true;
}

class win_screen_test : public ::testing::Test {
protected:
    std::vector<pf_rec_line> log;
    pf_recorder ad_rec, gd_rec;
    win_fake_keys keys;

    void SetUp() override {
        test_reset_all();
        ad_rec.name = "AD";
        ad_rec.inner = {pf_alpha_entry, nullptr};
        ad_rec.log = &log;
        gd_rec.name = "GD";
        gd_rec.log = &log;
        drv.slots[drv_ad].call = pf_recording(ad_rec);
        drv.slots[drv_gd].call = pf_recording(gd_rec);
        drv.slots[drv_dg].call = {win_fake_dg, &keys};
    }
    void TearDown() override {
        while (win.count > 0) win_close(win_query(1));
        drv = {};
    }
    // A screen where every cell differs from its neighbours in character and colour.
    static void paint_pattern() {
        for (int r = 1; r <= pf_rows; ++r)
            for (int c = 1; c <= pf_cols; ++c)
                pf_alpha_put(r, c, uint8_t('A' + (r * 7 + c * 3) % 26), uint8_t((r * 5 + c) % 128));
    }
    // The calls of one driver: function numbers, in order.
    std::vector<int> calls(const std::string& driver) const {
        std::vector<int> out;
        for (const auto& l : log)
            if (l.driver == driver) out.push_back(l.in.fn);
        return out;
    }
    std::string row_text(int row, int col, int n) const {
        return pf_alpha_row_text(row).substr(size_t(col - 1), size_t(n));
    }
};
