// Test fixture for the editor's text: a fresh record with its line table, lines from a list.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/ui.h"
#include "viewer/txt.h"
#include "tests/support/test_reset.h"

// Replaces the text by the lines (each appended, so that a long one wraps).
inline void txt_fill(ed_record& ed, const std::vector<std::string>& lines) {
    txt_free_lines(&ed);
    for (const auto& l : lines) ASSERT_EQ(txt_append(&ed, l.c_str()), 0);
}
inline std::vector<std::string> txt_lines(const ed_record& ed) {
    std::vector<std::string> out;
    for (int16_t i = 1; i <= ed.count; ++i) out.emplace_back(txt_line(&ed, i));
    return out;
}

// One editor record with its line table, made fresh and released by the fixtures.
class txt_holder {
protected:
    ed_record ed;

    void txt_begin() {
        ed = {};
        txt_init(&ed);
        ASSERT_EQ(txt_alloc_lines(&ed), 0);
    }
    void txt_end() {
        txt_free_lines(&ed);
        txt_free_table(&ed);
    }
    void set_text(const std::vector<std::string>& lines) { txt_fill(ed, lines); }
    std::vector<std::string> text() const { return txt_lines(ed); }
};

class txt_test : public ::testing::Test, protected txt_holder {
protected:
    void SetUp() override {
        test_reset_all();
        txt_begin();
    }
    void TearDown() override { txt_end(); }
};
