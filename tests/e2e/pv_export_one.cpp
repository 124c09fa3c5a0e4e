// pv_export_one SYMBOL_DIR DRAWING OUT.DXF: one drawing to one DXF file, headless, in the order
// of the export run (output, drawing, pre-scan, drawing again, the four sections, EOF), then
// the protocol lines it made on standard output. Exit status: 0 written without reports,
// 1 written with reports, 2 the file was abandoned, 3 the arguments or set-up failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "export/dxfw.h"
#include "export/scan.h"
#include "export/sty.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/process.h"

namespace {

// Host path split into its DOS directory (ending in '\') and its base name.
bool one_split(const std::string& host, std::string& dir, std::string& name)
{
    size_t slash = host.rfind('/');
    std::string hdir = slash == std::string::npos ? "." : host.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? host : host.substr(slash + 1);
    dir = dos_from_host(hdir);
    if (dir.empty() || name.empty()) return false;
    if (dir.back() != '\\') dir += '\\';
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return true;
}

std::string one_dos_dir(const std::string& host)
{
    std::string d = dos_from_host(host);
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}

// The four sections and EOF, as the export run writes them.
void one_write_dxf()
{
    cvm_show_sections();
    FILE* out = dxf.main_file;
    if (dxfw_header() != 0) return;
    dxf_write_string("ENDSEC", 0, out);
    dxf_write_string("SECTION", 0, out);
    dxfw_tables();
    dxf_write_string("ENDSEC", 0, out);
    dxf_write_string("SECTION", 0, out);
    dxfw_blocks();
    dxf_write_string("ENDSEC", 0, out);
    dxf_write_string("SECTION", 0, out);
    dxfw_entities();
    dxf_write_string("ENDSEC", 0, out);
    dxf_write_string("EOF", 0, out);
}

void one_end_file()
{
    dxf_close_file();
    pic_close();
    scan_reset();
}

int one_run(const std::string& out_dir, const std::string& out_name)
{
    cvm_file_scope scope;
    try {
        dxf.main_file = dxf_open_text(out_dir.c_str(), out_name.c_str(), "wt");
        if (!dxf.main_file) return 2;
        if (pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0) {
            one_end_file();
            return 2;
        }
        if (scan_all() == -2) {
            one_end_file();
            return 2;
        }
        if (pic_open(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rb") != 0) {
            one_end_file();
            return 2;
        }
        one_write_dxf();
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(cvm.file_reported ? 16 : 17).c_str());
        one_end_file();
        return cvm.file_reported ? 1 : 0;
    } catch (const file_abort&) {
        one_end_file();
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(26).c_str());
        return 2;
    }
}

int one_main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: pv_export_one SYMBOL_DIR DRAWING OUT.DXF\n");
        return 3;
    }
    setenv("PV_SCREEN", "memory", 1);
    dos_platform_init(argc, argv);

    cvm.program_dir = one_dos_dir(PV_PRODUCT_DIR);
    cvm.main_dir = cvm.cnf_dir = cvm.program_dir;
    cvm.symbol_dir = one_dos_dir(argv[1]);
    std::string out_dir, out_name;
    if (cvm.program_dir.empty() || cvm.symbol_dir.empty() ||
        !one_split(argv[2], cvm.source_dir, cvm.current_source) || !one_split(argv[3], out_dir, out_name)) {
        std::fprintf(stderr, "pv_export_one: a path lies on no drive\n");
        return 3;
    }
    for (auto& p : msg.prefix) p = cvm.program_dir;
    msg_load_names("POMVEL", msg.names, msg.names_count);
    msg_load_all("PVMESDXF", cvm.messages, cvm.message_count);
    cvm_install_hooks();

    // Batch: reports go to the protocol and their windows close at once.
    char* proto_buf = nullptr;
    size_t proto_len = 0;
    cvm.protocol_file = open_memstream(&proto_buf, &proto_len);
    cvm.batch = 1;
    cvm.logging = 1;
    cvm_set_protocol_switch(1);
    ui_screen.batch = 1;
    ad_open();
    dg_open();
    cvm.alpha_status = ad_init();
    dg_init();
    ui_screen.text_mode = 1;

    const char* font = nullptr;
    if (int16_t e = sty_load_font(&font); e != 0)
        std::fprintf(stderr, "pv_export_one: vector font %s not loaded (%d): text widths are 0\n", font, e);

    cvm.file_number = 1;
    cvm.current_target = out_name;
    cvw_open_status();
    int status = one_run(out_dir, out_name);
    cvw_close_status();

    std::fclose(cvm.protocol_file);
    cvm.protocol_file = nullptr;
    std::fwrite(proto_buf, 1, proto_len, stdout);
    std::free(proto_buf);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return one_main(argc, argv);
    } catch (const program_exit& e) {
        return e.status;
    }
}
