// Mask files: the compiler's checks and layout, the product's drawn masks, and opening masks
// (slots, tabs, nesting of colour sets, records outside the format, short tables).
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/forms/msk_fixture.h"

namespace {

// Builds mask files in two ways, through the resource compiler and byte by byte, and checks how
// they are laid out, refused and opened. A file is a directory of 100 id words followed by records
// of 2,631 bytes, where the record in slot n belongs to the id in slot n. The helpers assemble
// such files, including broken ones that the compiler would refuse, and read their words back low
// byte first. The opening tests then look at the field table, the screen, the window count and the
// colour set stack, since msk_open changes all of these and msk_close must undo the window and the
// set.
int16_t word_at(const std::string& b, size_t at) {
    return int16_t(uint16_t((unsigned char)b[at]) | uint16_t((unsigned char)b[at + 1]) << 8);
}

// Returns what the command wrote to standard output, or an empty string if it can't be started.
// The exit status is not passed on, so callers judge the text alone.
std::string run(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// A record of a mask file built by hand: id, line count, last index, lines and positions.
std::string record(int id, int lines, int last, const std::vector<std::string>& text = {},
                   const std::vector<std::pair<int, int>>& pos = {}) {
    // The size is fixed: 6 bytes of head, 25 lines of 81 bytes and 150 positions of 4 bytes give
    // 2,631. The line count and last index are written as given and not checked against the text
    // or positions, which lets a test make a record that contradicts itself.
    std::string r;
    // Writes a word low byte first; -1 becomes FF FF.
    auto w = [&](int v) {
        r += char(v & 0xFF);
        r += char((v >> 8) & 0xFF);
    };
    w(id);
    w(lines);
    w(last);
    for (int l = 0; l < msk_max_lines; ++l) {
        std::string t(msk_line_size, '\0');
        // Replacing as many bytes as the text has keeps the line at its fixed size. A text must be
        // shorter than msk_line_size to keep its closing NUL, and a longer one would shift all
        // that follows.
        if (l < int(text.size())) t.replace(0, text[size_t(l)].size(), text[size_t(l)]);
        r += t;
    }
    for (int f = 0; f < msk_max_fields; ++f) {
        // Fields without a given position get row 0 and column 0.
        w(f < int(pos.size()) ? pos[size_t(f)].first : 0);
        w(f < int(pos.size()) ? pos[size_t(f)].second : 0);
    }
    return r;
}

// Ids fill the slots from the front, and the remaining slots hold -1. The result is always 200
// bytes, so the first record starts at offset 200.
std::string directory(const std::vector<int>& ids) {
    std::string d;
    for (int i = 0; i < msk_dir_slots; ++i) {
        int v = i < int(ids.size()) ? ids[size_t(i)] : -1;
        d += char(v & 0xFF);
        d += char((v >> 8) & 0xFF);
    }
    return d;
}

}  // namespace

class rescomp_mask_test : public msk_test {};

// Offsets are counted from the record's start at 200: id at 0, line count at 2, last index at 4,
// text at 6 and positions behind the 25 lines. Ids keep the order of the source, so 7 comes before
// 0.
TEST_F(rescomp_mask_test, layout_of_a_compiled_file_and_its_dump) {
    const std::string src = "# two masks\n"
                            "mask 7 last 1\n"
                            ": Name:\n"
                            "=       0~~~~~  *1\n"
                            ":\n"
                            ": \tTabbed\n"
                            "end\n"
                            "mask 0 last -1\n"
                            "end\n";
    ASSERT_EQ(compile("masks", src, "M.BIN"), 0);
    const std::string b = read("M.BIN");
    ASSERT_EQ(b.size(), size_t(200 + 2 * 2631));
    EXPECT_EQ(word_at(b, 0), 7);
    EXPECT_EQ(word_at(b, 2), 0);
    for (int i = 2; i < 100; ++i) EXPECT_EQ(word_at(b, size_t(2 * i)), -1) << "slot " << i;
    EXPECT_EQ(word_at(b, 200 + 2), 3);  // lines
    EXPECT_EQ(word_at(b, 200 + 4), 1);  // last index
    EXPECT_EQ(b.substr(200 + 6, 6), std::string("Name:\0", 6));
    EXPECT_EQ(b[200 + 6 + 2 * 81], '\t');  // tabs are kept; the mask expands them when shown
    const size_t pos = 200 + 6 + 25 * 81;
    // Row and column of field 0, then of field 1. The row is that of the text line above the
    // markers. Columns count from the third character of the source line: the 0 stands at column
    // 7, and the star before the 1 at column 15, so a button's position is that of its star.
    EXPECT_EQ(word_at(b, pos), 1);
    EXPECT_EQ(word_at(b, pos + 2), 7);
    EXPECT_EQ(word_at(b, pos + 4), 1);
    EXPECT_EQ(word_at(b, pos + 6), 15);
    EXPECT_EQ(word_at(b, 200 + 2631 + 4), -1);

    // The dump is a source again, and compiles to the same bytes.
    const std::string dump = run(rescomp_path() + " dump masks '" + (tmp / "M.BIN").string() + "'");
    // The dump writes each number at the field's column and leaves out the tildes and the star,
    // which are not stored in the file.
    EXPECT_NE(dump.find("mask 7 last 1\n: Name:\n=       0       1\n"), std::string::npos) << dump;
    ASSERT_EQ(compile("masks", dump, "M2.BIN"), 0);
    EXPECT_EQ(read("M2.BIN"), b);
}

TEST_F(rescomp_mask_test, refuses_masks_outside_the_format) {
    // Columns are counted as shown, not as bytes. 73 letters and a tab reach column 81, so the
    // text behind the tab is refused although the line has only 79 bytes. Likewise 78 blanks put
    // the 0 at column 79 and its second tilde at column 81.
    struct c {
        const char* what;
        std::string src;
    } cases[] = {
        {"declared last above the markers", "mask 1 last 2\n: a\n= 0 1\nend\n"},
        {"a marker above the declared last", "mask 1 last 0\n: \n= 0 1\nend\n"},
        {"a field marked twice", "mask 1 last 1\n: \n= 0 0 1\nend\n"},
        {"a value room over the text", "mask 1 last 0\n: Label\n=  0~\nend\n"},
        {"a last index above 149", "mask 1 last 150\nend\n"},
        {"a negative id", "mask -1 last -1\nend\n"},
        {"an id given twice", "mask 1 last -1\nend\nmask 1 last -1\nend\n"},
        {"26 text lines", ""},
        {"a line of 81 columns", "mask 1 last -1\n: " + std::string(81, 'x') + "\nend\n"},
        {"a tab past column 80", "mask 1 last -1\n: " + std::string(73, 'x') + "\tabcde\nend\n"},
        {"a marker past column 80", "mask 1 last 0\n:\n= " + std::string(78, ' ') + "0~~\nend\n"},
        {"markers before any text", "mask 1 last 0\n= 0\nend\n"},
        {"no end", "mask 1 last -1\n: a\n"},
    };
    // 26 text lines, written out.
    cases[7].src = "mask 1 last -1\n";
    // The case is addressed by its place in the table, so a row added or removed above it means
    // changing the index 7 here.
    for (int i = 0; i < 26; ++i) cases[7].src += ":\n";
    cases[7].src += "end\n";
    for (const auto& k : cases) EXPECT_EQ(compile("masks", k.src, "BAD.BIN"), 1) << k.what;
    // The counterpart of the value room refused above: a star lets the marked room cover text.
    EXPECT_EQ(compile("masks", "mask 1 last 0\n: Label\n= *0~~~\nend\n", "OK.BIN"), 0)
        << "a button lies on its label";
}

// The product's drawn masks: ids, last indexes, and where the fields are.
TEST_F(msk_test, the_product_masks_have_their_fields_where_the_programs_need_them) {
    product_file("PVMSKDXF.BIN");
    product_file("PVMSKSEL.BIN");
    struct c {
        const char* file;
        int16_t id, last;
        bool dialog;
    } cases[] = {{"PVMSKDXF", 2, 16, false},
                 {"PVMSKDXF", 0, 16, false},
                 {"PVMSKDXF", 1, 12, true},
                 {"PVMSKSEL", 14, 9, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.file) + " " + std::to_string(k.id));
        msk_field t[msk_max_fields];
        int16_t last = 0;
        ASSERT_EQ(msk_load(k.file, t, k.id, &last), 0);
        EXPECT_EQ(last, k.last);
        for (int i = 0; i <= last; ++i) {
            // Screen columns start at 1, so a 0 would mean a field without a place.
            EXPECT_GE(t[i].col, 1);
            if (k.dialog) {
                // The list takes rows 2 to 14: fields stand on row 1 or below row 15.
                EXPECT_TRUE(t[i].row == 1 || t[i].row > 15) << "field " << i;
            } else {
                EXPECT_GE(t[i].row, 1);
                EXPECT_LE(t[i].row, 13) << "field " << i;  // rows the run's windows leave free
            }
        }
        if (k.dialog) {
            for (int r = 2; r <= 14; ++r) {
                // Columns 2 to 69 must be blank for the list, while the labels checked below stand
                // in columns 74 to 78 on the even rows.
                EXPECT_EQ(row(r).substr(1, 68), std::string(68, ' ')) << "row " << r;
                if (r % 2 == 0) {
                    EXPECT_NE(row(r).substr(73, 5), std::string(5, ' ')) << "label on row " << r;
                }
            }
        }
        msk_close(0);
        EXPECT_EQ(win.count, 0);
    }
}

TEST_F(msk_test, open_finds_the_slot_and_draws_the_lines) {
    // Slot 99 holds id 5; id 3 stands twice, the first one (slot 1) is read.
    std::vector<int> ids(100, -1);
    ids[0] = 9;
    ids[1] = 3;
    ids[2] = 3;
    ids[99] = 5;
    std::string file = directory(ids);
    // A record is needed for each of the 100 slots, used or not, because the place of a record
    // follows from its slot. The one in slot 99 starts at 200 + 99 x 2,631 = 260,669, far past
    // what a 16-bit offset reaches.
    for (int s = 0; s < 100; ++s) {
        if (s == 1)
            file += record(3, 1, 0, {"first"}, {{1, 2}});
        else if (s == 2)
            file += record(3, 1, 0, {"second"}, {{1, 3}});
        else if (s == 99)
            file += record(5, 2, 1, {"ab\tX", "\tY"}, {{2, 4}, {1, 9}});
        else
            file += record(ids[size_t(s)], 0, -1);
    }
    write("MF.BIN", file);
    msk_field t[3];
    int16_t last = 0;
    ASSERT_EQ(msk_open("MF", t, 5, &last, 3, 5, 10, 40, 1), 0);
    EXPECT_EQ(last, 1);
    // Positions come out as stored in the record, relative to the mask; the window's place at row
    // 3, column 5 is not added.
    EXPECT_EQ(t[0].row, 2);
    EXPECT_EQ(t[0].col, 4);
    EXPECT_EQ(t[1].col, 9);
    // Index 4 is screen column 5, the window's left edge, so tab stops count from there and not
    // from the screen's edge.
    EXPECT_EQ(row(3).substr(4, 9), "ab      X");  // the tab at column 3 continues at column 9
    EXPECT_EQ(row(4).substr(4, 9), "        Y");
    // The low byte of a cell is its colour, here that of set 1, which the last argument of
    // msk_open asked for.
    EXPECT_EQ(pf_alpha_read_cell(3, 5) & 0xFF, cnf.colours.mask_set[1][0]);
    EXPECT_EQ(cnf.set_current, 1);
    msk_close(0);
    EXPECT_EQ(cnf.set_current, 0);
    ASSERT_EQ(msk_open("MF", t, 3, &last, 1, 1, 25, 80, 0), 0);
    EXPECT_EQ(row(1).substr(0, 5), "first");
    msk_close(0);
    // Id 0 is no mask here: unused slots hold -1, so they never pass for id 0.
    EXPECT_EQ(msk_open("MF", t, 0, &last, 1, 1, 25, 80, 0), 4);
}

// The sets asked for run 0, 1, 2 and over again, so the tenth mask (i = 9) leaves set 0 current.
// Set 2 is made current beforehand to show that the last close returns to it.
TEST_F(msk_test, eleven_nested_masks_and_their_colour_sets) {
    write("NM.BIN", directory({1}) + record(1, 0, -1));
    msk_field t[1];
    int16_t last = 0;
    cnf.set_current = 2;
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(msk_open("NM", t, 1, &last, 1, 1, 2, 2, int16_t(i % 3)), 0) << i;
    EXPECT_EQ(cnf.set_current, 0);
    // The window stack is full at ten: the 11th is refused, and its push beyond the stack
    // leaves the 10th's set current.
    EXPECT_EQ(msk_open("NM", t, 1, &last, 1, 1, 2, 2, 1), 1);
    EXPECT_EQ(cnf.set_current, 0);
    // The refused open must take back its own push and no more. If it also dropped the tenth's
    // entry, the ten closes below would not end on set 2.
    EXPECT_EQ(cnf.set_depth, 10);
    for (int i = 0; i < 10; ++i) msk_close(0);
    EXPECT_EQ(cnf.set_current, 2);
}

// The results tell the causes apart: 2 for a file that isn't there, 4 for contents that can't be
// used or an id not found, and 1 for a window that can't open. A record must be whole even where
// the mask doesn't need the rest: cut at 2,400 bytes it still has 92 full positions, and the mask
// uses three. A cut directory is refused too, although the wanted id stands in its first slot.
TEST_F(msk_test, failures_leave_no_window_and_the_colour_set_as_it_was) {
    std::string bad_lines = record(1, 26, 0);
    std::string bad_last = record(1, 1, 150);
    std::string good = record(1, 1, 2, {"x"}, {{1, 1}, {1, 3}, {1, 5}});
    struct c {
        const char* what;
        std::string bytes;
        int16_t result;
    } cases[] = {
        {"more than 25 lines", directory({1}) + bad_lines, 4},
        {"last index above 149", directory({1}) + bad_last, 4},
        {"record cut in its positions", directory({1}) + good.substr(0, 2400), 4},
        {"record cut in its head", directory({1}) + good.substr(0, 4), 4},
        {"directory cut", directory({1}).substr(0, 150), 4},
        {"id not in the directory", directory({2}) + good, 4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        write("BF.BIN", k.bytes);
        msk_field t[3];
        int16_t last = 77;
        // Set 1 is current while the open asks for set 2, so a set left behind by a failure would
        // be noticed.
        cnf.set_current = 1;
        EXPECT_EQ(msk_open("BF", t, 1, &last, 1, 1, 25, 80, 2), k.result);
        EXPECT_EQ(win.count, 0);
        EXPECT_EQ(cnf.set_current, 1);
        EXPECT_EQ(cnf.set_depth, 0);
    }
    msk_field t[1];
    int16_t last = 0;
    EXPECT_EQ(msk_open("NONE", t, 1, &last, 1, 1, 25, 80, 0), 2);
    EXPECT_EQ(win.count, 0);
    EXPECT_EQ(cnf.set_depth, 0);
    // A window that cannot open: 1, the set given back.
    write("BF.BIN", directory({1}) + good);
    // The file is good here; top row 30 lies below the 25-row screen, so the window is what fails.
    EXPECT_EQ(msk_open("BF", t, 1, &last, 30, 1, 5, 5, 1), 1);
    EXPECT_EQ(win.count, 0);
    EXPECT_EQ(cnf.set_depth, 0);
}

TEST_F(msk_test, a_short_table_gets_only_its_own_records) {
    write("SH.BIN", directory({1}) + record(1, 1, 2, {"x"}, {{1, 1}, {1, 3}, {1, 5}}));
    msk_field t[3];
    // A row that the record doesn't contain, so any write past the two entries handed over would
    // show.
    t[2].row = -7;
    int16_t last = 0;
    ASSERT_EQ(msk_open("SH", std::span<msk_field>(t, 2), 1, &last, 1, 1, 25, 80, 0), 0);
    EXPECT_EQ(last, 2);  // the caller's count check sees the mask's own last index
    EXPECT_EQ(t[1].col, 3);
    EXPECT_EQ(t[2].row, -7);  // past the table: untouched
    msk_close(0);
}

TEST_F(msk_test, def_field_keeps_the_position_and_widens_int_fields) {
    msk_field t[2];
    t[1].row = 4;
    t[1].col = 9;
    int16_t v = 0;
    msk_def_field(t, 1, 'b', 1, "%d", 'i', msk_int(&v, 0, 9));
    EXPECT_EQ(t[1].row, 4);
    EXPECT_EQ(t[1].col, 9);
    // A width of 1 would do for the range 0 to 9, but an int field gets at least 3 columns.
    EXPECT_EQ(t[1].width, 3);
    msk_def_field(t, 0, 'k', 5, "%s", 's', msk_const_text("a constant text longer than 19"));
    // The constant is kept inside the field itself, so its 30 characters are cut to the 19 that
    // fit before the NUL.
    EXPECT_EQ(std::strlen(t[0].k_text), 19u);
}
