// Test fixture of the colour set-up tool: the setup fixture's drive T: with the product's name
// table and the tool's message, mask and error files, the in-process drivers started through
// the tools' own start-up, and a key script as the digitizer's input.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "drivers/keys.h"
#include "drivers/win.h"
#include "forms/box.h"
#include "forms/inp.h"
#include "forms/msk.h"
#include "platform/pf_alpha.h"
#include "platform/pf_dig.h"
#include "platform/pf_graphics.h"
#include "platform/pf_input.h"
#include "tests/setup/setup_fixture.h"

class col_test : public setup_test {
protected:
    void SetUp() override {
        setup_test::SetUp();
        for (const char* f :
             {"POMVEL.BIN", "PVMESCOL.BIN", "PVMSKCOL.BIN", "MESERROR.BIN", "PVMESGEN.BIN"})
            std::filesystem::copy_file(std::string(PV_PRODUCT_DIR) + "/" + f, t->host_path(f));
        ASSERT_EQ(msg_load_names("POMVEL", msg.names, msg.names_count), 0);
        ASSERT_EQ(msg_load_all("PVMESCOL", col.messages, col.message_count), 0);
        script("");
        sys_open();
    }
    void TearDown() override {
        while (win.count > 0) win_close(win_query(1));
        pf_devtab_reset();
        setup_test::TearDown();
    }
    // The digitizer's whole input from now on.
    static void script(const std::string& text) {
        std::string error;
        ASSERT_TRUE(pf_dig_set_script(text, error)) << error;
    }
    // The script's events not yet read.
    static size_t script_left() { return pf_dig.script.size() - pf_dig.script_pos; }
    // A move to the screen cell of grid cell (row, column) of the text-screen editor: the
    // palette (row maximum 7) or the item list (any other row maximum).
    static std::string move_to_grid(int row, int column, int row_max) {
        const int r = row_max == 7 ? row + 3 : row + 2, c = row_max == 7 ? 3 * column + 8 : 60;
        return "move " + std::to_string(r) + " " + std::to_string(c) + " ";
    }
    static std::vector<pf_cell> snapshot() {
        std::vector<pf_cell> s;
        for (int r = 1; r <= pf_rows; ++r)
            for (int c = 1; c <= pf_cols; ++c) s.push_back(pf_alpha_cell(r, c));
        return s;
    }
    static bool same(const std::vector<pf_cell>& a, const std::vector<pf_cell>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) return false;
        return a.size() == b.size();
    }
};
