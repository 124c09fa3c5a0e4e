// One file of the import run: the inputs and outputs, the records around the sections, the
// protocol lines.
#include "import/imp_run.h"

#include <cstdio>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "import/imp_read.h"
#include "platform/exits.h"

namespace {

// Size record of a drawing whose DXF file has no header to give one.
constexpr double imp_default_width = 1216.0, imp_default_height = 1000.0;

void imp_result_line(int16_t message)
{
    if (cvm.protocol_file)
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(message).c_str());
}

}  // namespace

int16_t imp_convert_file()
{
    dxf.main_file = dxf_open_text(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rt");
    if (!dxf.main_file)
        return imp_file_skipped;
    if (pic_open(cvm.target_dir.c_str(), cvm.current_target.c_str(), "wb") != 0)
        return imp_file_skipped;
    cvm_show_sections();
    dxf_reset_reader();
    pic_write_version();
    pic_write_size(imp_default_width, imp_default_height);
    imp_read_sections();
    pic_write_end();
    return imp_file_done;
}

void imp_close_files()
{
    ent_close_symbol();
    dxf_close_file();
    pic_close();
    ent_block_map_free();
}

int16_t imp_run_file()
{
    cvm_file_scope scope;
    cvm.file_reported = 0;
    imp_reset_file_state();
    // The drawing's base name also names the file's anonymous blocks.
    const std::string& target = cvm.current_target;
    size_t dot = target.find('.');
    imp.output_base = target.substr(0, dot).substr(0, 8);
    imp.output_ext = dot == std::string::npos ? "" : target.substr(dot + 1, 3);
    try {
        int16_t r = imp_convert_file();
        imp_result_line(17);
        imp_close_files();
        return r;
    } catch (const file_abort& a) {
        imp_close_files();
        imp_result_line(26);
        return a.value;
    }
}
