// The settings mask's fields: the run fields on the memory screen, and the checks of edited
// fields driven by key scripts.
#include <gtest/gtest.h>

#include <string>

#include "convert/cvm.h"
#include "convert/cvm_args.h"
#include "convert/cvm_fields.h"
#include "files/path.h"
#include "tests/forms/msk_fixture.h"
#include "tests/support/product_drive.h"

namespace {

int16_t g_pick_calls = 0;

int16_t cancelled_pick(const char*, int16_t, const char*, const char*, std::string&, dir_entry*,
                       int16_t& count, const char*, int16_t, int16_t) {
    ++g_pick_calls;
    count = 0;
    return 7;
}

class cvm_fields_test : public msk_test {
protected:
    msk_field t[cvm_field_count];

    void SetUp() override {
        msk_test::SetUp();
        cvm = {};
        cvf = {};
        cvm_cmd = {};
        product_file("PVMSKDXF.BIN");
        msg.prefix[msg_prefix_b] = test_product_drive();
        ASSERT_EQ(msg_load_names("pomvel", msg.names, msg.names_count), 0);
        ASSERT_EQ(msg_load_all("PVMESDXF", cvm.messages, cvm.message_count), 0);
        cvm.alpha_status = 0;
        int16_t last = 0;
        ASSERT_EQ(msk_load("PVMSKDXF", t, 2, &last), 0);
        ASSERT_EQ(last, 16);
        cvm_define_fields(t);
        cvm.source_dir = cvm.target_dir = cvm.symbol_dir = cvm.main_dir = "T:\\";
        path_lib.start_dir = "T:\\";
        write("A.PIC", "drawing");
        write("B.PIC", "drawing");
        write("SUB/C.PIC", "drawing");
    }
    int find_row(const std::string& text) {
        for (int r = 1; r <= 25; ++r)
            if (row(r).find(text) != std::string::npos) return r;
        return 0;
    }
    // Edits and checks one field; the current field moves on by one.
    void check(int16_t field, const std::string& keys) {
        script(keys);
        int16_t current = field;
        cvm_check_field(t, &current);
        EXPECT_EQ(current, field + 1);
    }
};

TEST_F(cvm_fields_test, run_fields_of_100_files_and_more_fit_their_cells) {
    cvm.file_list.count = 150;
    cvm.file_number = 123;
    cvm.current_source = "A.PIC";
    cvm.current_target = "A.DXF";
    cvw_show_fields(t, 16);
    cvw_show_current(t);
    const int list_row = find_row("Files in the list:");
    const int run_row = find_row("Converting file");
    ASSERT_GT(list_row, 0);
    ASSERT_GT(run_row, 0);
    const std::string list_line = row(list_row), run_line = row(run_row);
    EXPECT_NE(list_line.find("Files in the list: 150"), std::string::npos) << list_line;
    EXPECT_NE(run_line.find("Converting file 123   :"), std::string::npos) << run_line;
    EXPECT_NE(run_line.find("A.PIC"), std::string::npos) << run_line;
    EXPECT_NE(run_line.find("A.DXF"), std::string::npos) << run_line;
    // The frame stays whole (code page 437's double bar).
    EXPECT_EQ(list_line.size(), 80u);
    EXPECT_EQ(list_line.back(), '\xBA');
    EXPECT_EQ(run_line.back(), '\xBA');

    // After a run: 0 and two empty names; the whole-table redraw leaves the names alone.
    cvm.file_number = 0;
    cvm.file_list.count = 0;
    cvm.current_source.clear();
    cvm.current_target.clear();
    cvw_show_fields(t, 16);
    EXPECT_NE(row(run_row).find("A.PIC"), std::string::npos);
    cvw_show_current(t);
    EXPECT_EQ(row(run_row).find("A.PIC"), std::string::npos);
    EXPECT_NE(row(run_row).find("Converting file   0   :"), std::string::npos) << row(run_row);
}

TEST_F(cvm_fields_test, directory_fields) {
    cvm.source_name = "A.PIC";
    cvm.target_name = "A.DXF";
    cvm.file_list.count = 1;
    // A directory that cannot be entered: error 50, the old value back, nothing cleared.
    check(4, "t:\\nodir Enter Enter");
    EXPECT_EQ(cvm.source_dir, "T:\\");
    EXPECT_EQ(cvm.source_name, "A.PIC");
    EXPECT_EQ(cvm.run_state, cvm_run_reported);
    // A new source directory: canonical, both names and the count cleared.
    check(4, "t:\\sub Enter");
    EXPECT_EQ(cvm.source_dir, "T:\\SUB\\");
    EXPECT_EQ(cvm.source_name, "");
    EXPECT_EQ(cvm.target_name, "");
    EXPECT_EQ(cvm.file_list.count, 0);
    // The target directory clears nothing.
    cvm.source_name = "C.PIC";
    check(5, "t:\\sub Enter");
    EXPECT_EQ(cvm.target_dir, "T:\\SUB\\");
    EXPECT_EQ(cvm.source_name, "C.PIC");

    EXPECT_EQ(cvm_check_dir_field(t, cvm.symbol_dir, 6), 0);
    std::string gone = "T:\\GONE\\";
    script("Enter");
    EXPECT_NE(cvm_check_dir_field(t, gone, 6), 0);
    EXPECT_EQ(gone, "T:\\");
}

TEST_F(cvm_fields_test, source_and_target_names) {
    // A pattern over three files, then a target without a wildcard: refused until it has one.
    check(1, "*.pic Enter");
    EXPECT_EQ(cvm.file_list.count, 2);
    EXPECT_EQ(cvm.target_name, "*.DXF");
    check(2, "out Enter Enter *.dxf Enter");
    EXPECT_EQ(cvm.target_name, "*.DXF");
    check(2, "o*.x Enter");
    EXPECT_EQ(cvm.target_name, "O*.X");
    // A name that matches nothing: reported, and the field is edited again.
    check(1, "none Enter Enter a Enter");
    EXPECT_EQ(cvm.source_name, "A.PIC");
    EXPECT_EQ(cvm.file_list.count, 1);
    EXPECT_EQ(cvm.target_name, "A.DXF");
    // Blanks only open the pick dialog; cancelling it empties the field.
    cvm_cmd.pick = cancelled_pick;
    check(1, "\"  \" Enter");
    EXPECT_EQ(g_pick_calls, 1);
    EXPECT_EQ(cvm.source_name, "");
}

TEST_F(cvm_fields_test, dollar_opens_the_pick_dialog) {
    // In the dialog: mark all, then Esc, which confirms like OK.
    check(1, "$ Enter Enter Esc");
    EXPECT_EQ(cvm.file_list.count, 2);
    EXPECT_EQ(cvm.source_name, "$SELECTION");
    EXPECT_EQ(cvm.target_name, "*.DXF");
    EXPECT_STREQ(cvm.file_list.entry[1].name, "A");
    EXPECT_STREQ(cvm.file_list.entry[2].name, "B");
}

TEST_F(cvm_fields_test, printer_is_a_device_and_a_file_is_never_opened) {
    // An existing file is refused with program message 22 and left as it was; LPT1 is taken.
    check(11, "a.pic Enter Enter lpt1 Enter");
    EXPECT_EQ(ui.printer, "LPT1");
    EXPECT_EQ(read("A.PIC"), "drawing");
    EXPECT_NE(cvm.run_state, cvm_run_ok);
}

TEST_F(cvm_fields_test, a_refused_printer_says_why_and_never_takes_effect) {
    struct row {
        const char* keys;  // the report window waits for Enter; Esc then leaves the field
        const char* said;
    } rows[] = {
        {"a.pic Enter Enter Esc", "The printer name is an existing file\r\n\tA.PIC\r\n"},
        {"nosuch Enter Enter Esc", "NOSUCH\r\n\tis no device such as PRN or LPT1\r\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.keys);
        ui.printer = "LPT2";
        // The report's lines go to the protocol while logging is on.
        cvm.protocol_file = dos_fopen("T:\\PVDXF.PRO", "w+t");
        ASSERT_NE(cvm.protocol_file, nullptr);
        cvm.logging = 1;
        check(11, r.keys);
        cvm.logging = 0;
        dos_fclose(cvm.protocol_file);
        cvm.protocol_file = nullptr;
        EXPECT_EQ(ui.printer, "LPT2");
        const std::string pro = read("PVDXF.PRO");
        EXPECT_NE(pro.find(r.said), std::string::npos) << pro;
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "NOSUCH"));
}

}  // namespace
