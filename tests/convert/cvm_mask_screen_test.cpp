// The converters' settings masks with their own field definitions on the memory screen, run
// by key scripts and compared with golden screen dumps (characters and attributes).
// PV_UPDATE_GOLDEN=1 rewrites the goldens.
#include <cstring>
#include <string>

#include "convert/cvm_fields.h"
#include "tests/forms/msk_fixture.h"
#include "tests/support/golden.h"

namespace {

// The converters' own 17 fields (cvm_define_fields) over their field texts, with the values
// the screens show.
struct settings_fields {
    msk_field t[cvm_field_count];

    settings_fields() {
        cvf = {};
        std::strcpy(cvf.source_dir, "C:\\CAD\\DRAWINGS\\");
        std::strcpy(cvf.target_dir, "C:\\CAD\\DXF\\");
        std::strcpy(cvf.symbol_dir, "C:\\CAD\\SYMBOLS\\");
        std::strcpy(cvf.printer, "PRN");
        std::strcpy(cvf.main_dir, "C:\\POMVEL\\");
    }
    void define() { cvm_define_fields(t); }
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
        expect_golden("tests/convert/golden", name,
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
    EXPECT_STREQ(cvf.source_name, "DRAW1");

    // Down to the protocol switch over the output fields; Enter returns it with 2018 waiting,
    // and the editor toggles it without opening the line editor.
    script("Down Down Down Down Enter");
    current = 2;
    r = msk_run(s.t, last, &current);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(current, 10);
    EXPECT_EQ(msk_edit_field(s.t, current), 0);
    EXPECT_EQ(cvf.protocol, 1);

    // Then on to the start button; the mask shows the current field on it.
    cvf.count = 1;
    cvf.file_number = 1;
    std::strcpy(cvf.current_source, "DRAW1.PIC");
    std::strcpy(cvf.current_target, "DRAW1.DXF");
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
    // its range stays in its three columns: no value writes over the mask's text.
    std::strcpy(cvf.source_dir, "C:\\A_VERY_LONG_DIRECTORY_NAME\\THAT_GOES\\ON_AND_ON\\AND_ON\\");
    cvf.count = 1234;
    msk_draw_fields(s.t, 16);
    expect_screen("settings_import_start.txt");
    msk_close(0);
}
