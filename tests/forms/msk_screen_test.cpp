// The converters' settings masks on the memory screen, run by key scripts and compared with
// golden screen dumps (characters and attributes). PV_UPDATE_GOLDEN=1 rewrites the goldens.
#include <cstring>
#include <string>

#include "tests/forms/msk_fixture.h"
#include "tests/support/golden.h"

namespace {

// The 17 fields as the converters define them, over their own values.
struct settings_fields {
    msk_field t[17];
    char version[8] = "5.00";
    char source[20] = "";
    char target[20] = "";
    int16_t count = 0;
    char source_dir[70] = "C:\\CAD\\DRAWINGS\\";
    char target_dir[70] = "C:\\CAD\\DXF\\";
    char symbol_dir[70] = "C:\\CAD\\SYMBOLS\\";
    int16_t file_number = 0;
    char current_source[20] = "";
    char current_target[20] = "";
    uint8_t protocol = 0;
    char printer[12] = "PRN";
    char main_dir[70] = "C:\\POMVEL\\";

    void define() {
        msk_def_field(t, 0, 'o', 4, "%s", 'S', msk_text(version, 4));
        msk_def_field(t, 1, 'a', 14, "%s", 'S', msk_text(source, 14));
        msk_def_field(t, 2, 'a', 14, "%s", 'S', msk_text(target, 14));
        msk_def_field(t, 3, 'o', 2, "%2i", 'i', msk_int(&count, 0, 99));
        msk_def_field(t, 4, 'a', 48, "%s", 'S', msk_text(source_dir, 64));
        msk_def_field(t, 5, 'a', 48, "%s", 'S', msk_text(target_dir, 64));
        msk_def_field(t, 6, 'a', 48, "%s", 'S', msk_text(symbol_dir, 64));
        msk_def_field(t, 7, 'o', 2, "%2i", 'i', msk_int(&file_number, 0, 99));
        msk_def_field(t, 8, 'o', 14, "%s", 'S', msk_text(current_source, 14));
        msk_def_field(t, 9, 'o', 14, "%s", 'S', msk_text(current_target, 14));
        msk_def_field(t, 10, 'a', 1, "%1c", 'B', msk_flag(&protocol));
        msk_def_field(t, 11, 'a', 8, "%s", 'S', msk_text(printer, 8));
        msk_def_field(t, 12, 'a', 45, "%s", 'S', msk_text(main_dir, 64));
        msk_def_field(t, 13, '*', 22, "", 2005);
        msk_def_field(t, 14, '*', 22, "", 2002);
        msk_def_field(t, 15, '*', 12, "", 2019);
        msk_def_field(t, 16, '*', 12, "", 2000);
    }
};

}  // namespace

class msk_screen_test : public msk_test {
protected:
    void SetUp() override {
        msk_test::SetUp();
        product_file("PVMSKDXF.BIN");
        box_answer_letters[0] = 'n';
        box_answer_letters[1] = 'y';
    }
    // Loads a settings mask and defines its 17 fields.
    void open_settings(settings_fields& s, int16_t id) {
        int16_t last = 0;
        ASSERT_EQ(msk_load("PVMSKDXF", s.t, id, &last), 0);
        ASSERT_EQ(last, 16);
        s.define();
    }
    // The screen against a golden file.
    void expect_screen(const std::string& name) {
        expect_golden("tests/forms/golden", name,
                      pf_alpha_dump_text() + "\n" + pf_alpha_dump_attrs());
    }
};

TEST_F(msk_screen_test, export_settings_mask_run_by_a_key_script) {
    settings_fields s;
    const int16_t last = 16;
    open_settings(s, 2);
    msk_draw_fields(s.t, last);
    expect_screen("settings_export_start.txt");

    // A typed letter on the source field comes back as an action, the letter waiting: the
    // program edits the field itself (type-over by the first letter, upper case).
    script("draw1 Enter");
    int16_t current = 1;
    int16_t r = msk_run(s.t, last, &current);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(msk_edit_field(s.t, current), 0);
    EXPECT_STREQ(s.source, "DRAW1");

    // Down to the protocol switch over the output fields; Enter returns it with 2018 waiting,
    // and the editor toggles it without opening the line editor.
    script("Down Down Down Down Enter");
    current = 2;
    r = msk_run(s.t, last, &current);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(current, 10);
    EXPECT_EQ(msk_edit_field(s.t, current), 0);
    EXPECT_EQ(s.protocol, 1);

    // Then on to the start button; the mask shows the current field on it.
    s.count = 1;
    s.file_number = 1;
    std::strcpy(s.current_source, "DRAW1.PIC");
    std::strcpy(s.current_target, "DRAW1.DXF");
    msk_draw_fields(s.t, last);
    script("Right Right Right Right");
    current = 11;
    // Used up, the script answers Esc: the loop ends with 2000 on the start button.
    r = msk_run(s.t, last, &current);
    EXPECT_EQ(r, 2000);
    EXPECT_EQ(current, 15);
    expect_screen("settings_export_end.txt");
    msk_close(0);
    EXPECT_EQ(win.count, 0);
}

TEST_F(msk_screen_test, import_settings_mask_and_a_wide_value) {
    settings_fields s;
    open_settings(s, 0);
    // A directory longer than its field shows its first 48 characters, and a count beyond
    // its range stays in its two columns: no value writes over the mask's text.
    std::strcpy(s.source_dir, "C:\\A_VERY_LONG_DIRECTORY_NAME\\THAT_GOES\\ON_AND_ON\\AND_ON\\");
    s.count = 1234;
    msk_draw_fields(s.t, 16);
    expect_screen("settings_import_start.txt");
    msk_close(0);
}
