// BLOCKS and ENTITIES sections: the record loops over symbol files and the drawing.
#include <charconv>
#include <climits>
#include <cstring>
#include <string>

#include "convert/cvw.h"
#include "data/dat_hooks.h"
#include "data/elem_fields.h"
#include "data/dxf_text.h"
#include "export/dxfw.h"
#include "export/exp_env.h"
#include "export/scan.h"

namespace {

// The BLOCK and ENDBLK heads carry no colour: their record (the 'V' or 'E') lies on no layer.
void dxfw_fixed_head(const char* name) {
    dxf_write_string(name, 0, dxfw_out());
    dxf_write_string("0", 8, dxfw_out());
}

// Reads the first record of the open file; false (after a level-0 report, with the file
// closed) when it cannot be read or is not 'V'.
bool dxfw_first_record(const std::string& path) {
    int16_t err = elem_read();
    if (err == 0 && elem.rec.type() == 'V') return true;
    dat_rep_error(0, err != 0 ? err : 36, path.c_str());
    pic_close();
    return false;
}

// The drawing stays open for the entity pass while the symbol files are read one by one:
// its handles are put aside and given back, and a symbol file still open on the way out (Esc,
// a level-2 report) is closed.
class dxfw_drawing_aside {
public:
    dxfw_drawing_aside() : read_(elem.pic_read_handle), write_(elem.pic_write_handle) {
        elem.pic_read_handle = nullptr;
        elem.pic_write_handle = nullptr;
        dxfw.in_block = true;
    }
    ~dxfw_drawing_aside() {
        dxfw.in_block = false;
        pic_close();
        elem.pic_read_handle = read_;
        elem.pic_write_handle = write_;
    }
    dxfw_drawing_aside(const dxfw_drawing_aside&) = delete;
    dxfw_drawing_aside& operator=(const dxfw_drawing_aside&) = delete;

private:
    FILE* read_;
    FILE* write_;
};

}  // namespace

std::string dxfw_clean_text(const std::string& text) {
    // A line end inside a value would split the group and shift every later line; the
    // end-of-file byte 1Ah would end the file there for every reader of DOS text files.
    std::string s = text;
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\x1a') c = ' ';
    return s;
}

void dxfw_string(const std::string& text, int16_t code) {
    // Readers take an R12 file's bytes in the code page that the header declares.
    std::string s = dxf_text_to_dxf(dxfw_clean_text(text));
    FILE* out = dxfw_out();
    if (s.size() <= static_cast<size_t>(dxf.value_max))
        dxf_write_string(s.c_str(), code, out);
    else
        dxf_write_long_string(s.c_str(), code, out);
}

void dxfw_entity_head(const char* name, int layer) {
    FILE* out = dxfw_out();
    elem_record& r = elem.rec;
    dxf_write_string(name, 0, out);
    char number[16];
    *std::to_chars(number, number + sizeof number - 1, layer).ptr = '\0';
    dxf_write_string(number, 8, out);
    // Colour 0 is "no colour set" in a drawing, written as 3; in a block it is BYBLOCK, and
    // the block's entities take the colour of the INSERT.
    if (r.colour() == 0 && !dxfw.in_block) r.set_colour(3);
    // A negative colour is that of a record on a switched-off layer: the layer's table
    // entry carries the switched-off state, the entity its colour.
    int colour = r.colour();
    if (colour < 0) colour = -colour;
    // Layers outside 1 to 128 have no table entry: such records always state their own
    // colour and line type.
    const scan_layer* entry =
        (layer >= 0 && layer < scan_layer_count) ? &scan.layers[layer] : nullptr;
    // A colour that DXF does not know (outside 0 to 256) is left out: readers drop an entity
    // that carries one, while without it the entity takes its layer's colour.
    bool known = colour <= 256;
    if (known && (!entry || colour != entry->colour)) dxf_write_int(colour, 62, out);
    char kind = r.type();
    if (kind == 'L' || kind == 'K' || kind == 'k') {
        const char* lt = scan_ltype_name(r.get_int16(elem_line_ltype));
        if (!entry || std::strcmp(lt, entry->ltype_name) != 0) dxf_write_string(lt, 6, out);
    }
}

void dxfw_block_head(const char* symbol) {
    dxfw_fixed_head("BLOCK");
    dxfw_string(symbol, 2);
    dxf_write_int(64, 70, dxfw_out());
}

void dxfw_block_layer(elem_record& rec, const elem_record& insert) {
    int layer = rec.layer();
    layer = layer < 0 ? -layer : layer + insert.layer();
    if (layer > INT16_MAX) layer = INT16_MAX;
    if (layer < INT16_MIN) layer = INT16_MIN;
    rec.set_layer(static_cast<int16_t>(layer));
}

void dxfw_blocks() {
    dxf_write_string("BLOCKS", 2, dxfw_out());
    dxfw_drawing_aside aside;
    // By index: the list does not change here, but a reference would not survive if it did.
    for (size_t i = 0; i < scan.scan_symbol_list.size(); ++i) {
        const elem_record insert = scan.scan_symbol_list[i].record;
        std::string n = insert.insert_name();
        scan_show_symbol(n.c_str(), static_cast<int32_t>(i + 1));
        cvw_progress_reset(1);
        std::string file = scan_symbol_file(n);
        if (file.empty()) continue;
        if (pic_open(exp_symbol_dir(), file.c_str(), "rb") != 0) continue;
        if (!dxfw_first_record(file)) continue;
        dxfw_block_head(n.c_str());
        // The base point is the 'X' right behind 'V'; anywhere else it would be point groups
        // without an entity.
        bool head_open = true;  // nothing written behind the block head yet
        for (;;) {
            int16_t err = elem_read();
            if (err != 0) {
                dat_rep_error(0, err, file.c_str());
                break;
            }
            char kind = elem.rec.type();
            if (kind == 'E') break;
            dxfw_handler h = dxfw_find_handler(kind);
            if (!h || (kind == 'X' && !head_open)) continue;
            if (!elem_finite(elem.rec)) {
                dat_rep_error(0, 13, file.c_str());
                continue;
            }
            int32_t inserted = kind == 'A' ? scan_symbol_find(elem.rec.insert_name()) : -1;
            if (inserted >= 0 && scan_closes_cycle(static_cast<int32_t>(i), inserted)) {
                // The block would contain itself: readers refuse it or recurse without end.
                std::string msg = exp_msg(76);
                std::string name = scan.scan_symbol_list[static_cast<size_t>(inserted)].name();
                dat_rep_report(0, msg.c_str(), name.c_str());
                continue;
            }
            head_open = false;
            dxfw_block_layer(elem.rec, insert);
            cvw_progress_tick(2);
            h();
        }
        cvw_progress_end();
        dxfw_fixed_head("ENDBLK");
        pic_close();
    }
}

void dxfw_entities() {
    std::string path = std::string(exp_source_dir()) + exp_current_source();
    cvw_progress_reset(1);
    bool ok = dxfw_first_record(path);
    // Even a drawing that cannot be read gets its section name: the DXF file stays readable.
    dxf_write_string("ENTITIES", 2, dxfw_out());
    if (ok) {
        for (;;) {
            int16_t err = elem_read();
            if (err != 0) {
                dat_rep_error(0, err, path.c_str());
                break;
            }
            char kind = elem.rec.type();
            if (kind == 'E') break;
            // A base point belongs to a symbol's block head only.
            if (kind == 'X') continue;
            dxfw_handler h = dxfw_find_handler(kind);
            if (!h) continue;
            if (!elem_finite(elem.rec)) {
                dat_rep_error(0, 13, path.c_str());
                continue;
            }
            cvw_progress_tick(2);
            h();
        }
    }
    cvw_progress_end();
}
