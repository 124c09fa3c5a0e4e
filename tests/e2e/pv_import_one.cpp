// pv_import_one DXF OUT.PIC SYMBOL_DIR: one DXF file to one drawing (and a symbol file per
// block), headless, in the order of the import run, then the protocol lines it made on
// standard output. Exit status: 0 converted without reports, 1 converted with reports,
// 2 the file was abandoned (or could not be opened), 3 the arguments or set-up failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "forms/msg.h"
#include "import/imp_read.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "platform/process.h"

namespace {

// Host path split into its DOS directory (ending in '\') and its base name, upper case.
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

// What the file loop closes after every file, also after an abandon.
void one_close_files()
{
    ent_close_symbol();
    dxf_close_file();
    pic_close();
    ent_block_map_free();
}

int one_run()
{
    cvm_file_scope scope;
    try {
        dxf.main_file = dxf_open_text(cvm.source_dir.c_str(), cvm.current_source.c_str(), "rt");
        if (!dxf.main_file || pic_open(cvm.target_dir.c_str(), cvm.current_target.c_str(), "wb") != 0) {
            one_close_files();
            std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(17).c_str());
            return 2;
        }
        cvm_show_sections();
        dxf_reset_reader();
        pic_write_version();
        pic_write_size(1216.0, 1000.0);
        imp_read_sections();
        pic_write_end();
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(17).c_str());
        one_close_files();
        return cvm.file_reported ? 1 : 0;
    } catch (const file_abort&) {
        one_close_files();
        std::fprintf(cvm.protocol_file, "\t%s\n", cvm_message(26).c_str());
        return 2;
    }
}

int one_main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: pv_import_one DXF OUT.PIC SYMBOL_DIR\n");
        return 3;
    }
    setenv("PV_SCREEN", "memory", 1);
    dos_platform_init(argc, argv);

    cvm.program_dir = one_dos_dir(PV_PRODUCT_DIR);
    cvm.main_dir = cvm.cnf_dir = cvm.program_dir;
    cvm.symbol_dir = one_dos_dir(argv[3]);
    if (cvm.program_dir.empty() || cvm.symbol_dir.empty() ||
        !one_split(argv[1], cvm.source_dir, cvm.current_source) ||
        !one_split(argv[2], cvm.target_dir, cvm.current_target)) {
        std::fprintf(stderr, "pv_import_one: a path lies on no drive\n");
        return 3;
    }
    for (auto& p : msg.prefix) p = cvm.program_dir;
    msg_load_names("POMVEL", msg.names, msg.names_count);
    msg_load_all("PVMESDXF", cvm.messages, cvm.message_count);
    cvm_install_hooks();
    dxf.value_max = dxf_value_max_import;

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

    // The drawing's names as the run makes them from the target pattern.
    imp.in = nullptr;
    imp_reset_file_state();
    const std::string& target = cvm.current_target;
    size_t dot = target.find('.');
    imp.output_base = target.substr(0, dot).substr(0, 8);
    imp.output_ext = dot == std::string::npos ? "" : target.substr(dot + 1, 3);

    cvm.file_number = 1;
    cvw.source_label = 2;
    cvw.target_label = 3;
    cvw_open_status();
    cvw_log_file_header();
    int status = one_run();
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
