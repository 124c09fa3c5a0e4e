// Test fixture for the editor on the memory screen: the product's messages and short texts,
// a scripted digitizer whose script, once used up, leaves the editor (Esc, then ^K X), and a
// record with its line table.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "forms/cnf.h"
#include "forms/msg.h"
#include "forms/box.h"
#include "platform/drv_functions.h"
#include "platform/key_codes.h"
#include "tests/drivers/win_fixture.h"
#include "tests/viewer/txt_fixture.h"
#include "viewer/ed.h"
#include "tests/support/product_drive.h"

struct ed_fake_keys {
    std::deque<int16_t> keys;
    int after_end = 0;                // keys delivered after the script ran out
    std::vector<win_screen> screens;  // the screen at every wait for a key
    int quiet_checks = 0;             // key checks that find nothing yet: keys pressed later
    int checks = 0;                   // key checks made
};

inline int16_t ed_fake_dg(void* self, drv_call& c) {
    auto* k = static_cast<ed_fake_keys*>(self);
    switch (c.fn) {
    case dg_fn::get_key: {
        k->screens.push_back(win_snapshot());
        if (k->keys.empty()) {
            static constexpr int16_t leave[] = {key::esc, key::ctrl_k, 'x'};
            return leave[k->after_end++ % 3];
        }
        int16_t code = k->keys.front();
        k->keys.pop_front();
        return code;
    }
    case dg_fn::key_ready:
        ++k->checks;
        if (k->quiet_checks > 0) {
            --k->quiet_checks;
            return 0;
        }
        return k->keys.empty() ? 0 : k->keys.front();  // the waiting key, as the platform answers
    default: return 0;
    }
}

class ed_test : public win_screen_test, protected txt_holder {
protected:
    ed_fake_keys script;

    void SetUp() override {
        win_screen_test::SetUp();
        drv.slots[drv_dg].call = {ed_fake_dg, &script};
        cnf = {};
        msg = {};
        ed_lib = {};
        box.answer_letters[0] = 'n';
        box.answer_letters[1] = 'y';
        for (auto& p : msg.prefix) p = test_product_drive();
        ASSERT_EQ(msg_load_names("POMVEL", msg.names, msg.names_count), 0);
        txt_begin();
    }
    void TearDown() override {
        txt_end();
        win_screen_test::TearDown();
    }
    // Runs the editor on the text with the keys; the cursor starts on the given line.
    int16_t run(const std::vector<int16_t>& keys, int16_t line = 1) {
        script.keys.assign(keys.begin(), keys.end());
        script.after_end = 0;
        script.checks = 0;
        script.screens.clear();
        ed.line = line;
        return ed_run(&ed);
    }
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> v;
        for (int i = 1; i <= n; ++i) v.push_back("line " + std::to_string(i));
        return v;
    }
    // Row (1-based) of the screen at the n-th wait for a key (negative: from the end).
    std::string row_at(int n, int row) const {
        const win_screen& s =
            script.screens.at(static_cast<size_t>(n < 0 ? int(script.screens.size()) + n : n));
        std::string out;
        for (int c = 0; c < pf_cols; ++c)
            out.push_back(static_cast<char>(s[size_t((row - 1) * pf_cols + c)].ch));
        return out;
    }
    uint8_t attr_at(int n, int row, int col) const {
        const win_screen& s =
            script.screens.at(static_cast<size_t>(n < 0 ? int(script.screens.size()) + n : n));
        return s[size_t((row - 1) * pf_cols + col - 1)].attr;
    }
    // Whether any wait for a key showed the text on the given screen row.
    bool shown(int row, const std::string& text) const {
        for (size_t i = 0; i < script.screens.size(); ++i)
            if (row_at(int(i), row).find(text) != std::string::npos) return true;
        return false;
    }
};
