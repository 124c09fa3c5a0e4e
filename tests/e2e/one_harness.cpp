// The one-file harnesses' shared start-up and protocol.
#include "tests/e2e/one_harness.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "convert/cvm.h"
#include "drivers/drv.h"
#include "drivers/ui.h"
#include "forms/msg.h"
#include "platform/dos_file.h"
#include "platform/process.h"

namespace {

// Turns host paths into drive-letter paths, sets up the global converter state for an unattended
// run and collects its protocol in memory. one_start runs the platform set-up before it maps its
// directories, and opens the memory stream whose buffer and length live in the one object shared
// here. one_finish ends the run by closing that stream, printing the text and freeing the buffer.
struct one_state {
    char* proto_buf = nullptr;
    size_t proto_len = 0;
};
one_state one;

}  // namespace

bool one_split(const std::string& host, std::string& dir, std::string& name) {
    size_t slash = host.rfind('/');
    // A slash at index 0 is kept, so "/a.dxf" gives the directory "/" and not an empty string; a
    // bare name gives ".".
    std::string hdir = slash == std::string::npos ? "." : host.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? host : host.substr(slash + 1);
    dir = one_dos_dir(hdir);
    if (dir.empty() || name.empty()) return false;
    // A long host name goes by its alias (a new one through the alias of the name as given).
    if (dos_arg_is_host(name.c_str())) {
        std::string full;
        if (dos_arg_path((dir + name).c_str(), nullptr, full) != 0) return false;
        name = full.substr(full.find_last_of('\\') + 1);
        return true;
    }
    // Only ASCII letters are raised; bytes of other characters stay as they are.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return true;
}

std::string one_dos_dir(const std::string& host) {
    // An empty result must be tested before the length, because size() - 3 is unsigned and would
    // wrap. "C:\AB" counts as 5 - 3 + 1 = 3.
    std::string d = dos_from_host(host);
    // A directory too deep for a DOS path (a build in a deep checkout) gets a drive of its own,
    // as the start directory does.
    if (d.empty() || d.size() - 3 + 1 > static_cast<size_t>(dos_max_dir)) {
        int drive = dos_map_free_drive(host);
        // Drive 1 becomes "A:\"; 0 leaves the string empty, which callers treat as failure.
        d = drive ? std::string(1, char('A' + drive - 1)) + ":\\" : "";
    }
    if (!d.empty() && d.back() != '\\') d += '\\';
    return d;
}

bool one_start(int argc, char** argv, const char* product_dir, const std::string& symbol_host,
               const char* who) {
    setenv("PV_SCREEN", "memory", 1);
    dos_platform_init(argc, argv);

    cvm.program_dir = one_dos_dir(product_dir);
    cvm.main_dir = cvm.cnf_dir = cvm.program_dir;
    cvm.symbol_dir = one_dos_dir(symbol_host);
    if (cvm.program_dir.empty() || cvm.symbol_dir.empty()) {
        std::fprintf(stderr, "%s: a path lies on no drive\n", who);
        return false;
    }
    for (auto& p : msg.prefix) p = cvm.program_dir;
    msg_load_names("POMVEL", msg.names, msg.names_count);
    msg_load_all("PVMESDXF", cvm.messages, cvm.message_count);
    cvm_install_hooks();

    // Batch: reports go to the protocol and their windows close at once.
    cvm.protocol_file = open_memstream(&one.proto_buf, &one.proto_len);
    cvm.batch = 1;
    cvm.logging = 1;
    cvm_set_protocol_switch(1);
    ui_screen.batch = 1;
    ad_open();
    dg_open();
    cvm.alpha_status = ad_init();
    dg_init();
    ui_screen.text_mode = 1;
    return true;
}

void one_list(const std::string& name) {
    cvm.source_name = name;
    // The first dot splits the name, and longer parts are cut: "DRAWING01.DXF" is listed as
    // DRAWING0 and DXF. Without a dot the extension stays cleared.
    size_t dot = name.find('.');
    dir_entry& e = cvm.file_list.entry[1];
    e = dir_entry{};
    std::snprintf(e.name, sizeof e.name, "%.8s", name.substr(0, dot).c_str());
    if (dot != std::string::npos)
        std::snprintf(e.ext, sizeof e.ext, "%.3s", name.substr(dot + 1).c_str());
    cvm.file_list.count = 1;
}

void one_fill_from_env(const std::string& dos_dir) {
    const char* fill = std::getenv("PV_TEST_FILL");
    // "C:\" selects drive 3; an unset or empty variable sets no limit.
    if (fill && *fill && dos_dir.size() > 1 && dos_dir[1] == ':')
        dos_fill_drive(std::toupper(static_cast<unsigned char>(dos_dir[0])) - 'A' + 1,
                       std::atoll(fill));
}

void one_finish() {
    // Closing comes first because open_memstream guarantees the buffer pointer and length only
    // after a flush or close.
    if (cvm.protocol_file) std::fclose(cvm.protocol_file);
    cvm.protocol_file = nullptr;
    if (one.proto_buf) std::fwrite(one.proto_buf, 1, one.proto_len, stdout);
    std::free(one.proto_buf);
    one = {};
}
