// Fuzz target: the set-up tools' line readers. One input is read as a KBD file, written and
// read again (the same names come back), and as the configuration file whose colour lines
// colset rewrites twice (the ".old" is the input byte for byte, the second rewrite changes
// nothing).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "drivers/ui.h"
#include "forms/cnf.h"
#include "forms/msg.h"
#include "fuzz/fuzz_dir.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "setup/col.h"
#include "setup/fk.h"

namespace {

// A file of the work directory through the DOS view, as the tools open it.
std::string fuzz_read(const char* name) {
    std::string bytes;
    FILE* f = dos_fopen(name, "rb");
    if (!f) return bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    dos_fclose(f);
    return bytes;
}

void fuzz_kbd(std::string_view bytes) {
    fuzz_dir_write("KEYS.KBD", bytes);
    fk = {};
    fk_table* first = nullptr;
    if (fk_read_kbd("KEYS.KBD", &first) != 0) {
        if (first) __builtin_trap();  // a refused file gives no table
        return;
    }
    fk_table* again = nullptr;
    if (fk_write_kbd("AGAIN.KBD", first) != 0 || fk_read_kbd("AGAIN.KBD", &again) != 0)
        __builtin_trap();
    for (int k = 0; k < fk_keys; ++k)
        if (std::strncmp(first->name[k], again->name[k], fk_name_max + 1) != 0) __builtin_trap();
    mem_free(first);
    mem_free(again);
}

void fuzz_cnf(std::string_view bytes) {
    dos_delete("POMVEL.OLD");
    fuzz_dir_write("POMVEL.CNF", bytes);
    cnf = {};
    col = {};
    cnf_read();
    if (col_write_cnf() != 0) return;
    if (fuzz_read("POMVEL.OLD") != bytes) __builtin_trap();
    const std::string once = fuzz_read("POMVEL.CNF");
    if (col_write_cnf() != 0 || fuzz_read("POMVEL.CNF") != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_dir_init("pvs");
    // The tools read and write their files in the current directory: the work directory
    // becomes the DOS view's current one, while the process stays where it was started, so
    // that libFuzzer's relative corpus and artifact paths keep their meaning.
    const std::string& d = fuzz_dir.dos_dir;
    dos.drive = d[0] - 'A' + 1;
    dos.cwd[size_t(dos.drive)] = d.size() > 3 ? d.substr(3, d.size() - 4) : std::string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The file's name is the name table's entry 0 plus ".cnf".
    msg = {};
    msg.names = {'P', 'O', 'M', 'V', 'E', 'L', 0, 0, 0};
    msg.prefix[msg_cnf_dir] = fuzz_dir.dos_dir;
    try {
        fuzz_kbd(bytes);
        fuzz_cnf(bytes);
    } catch (const file_abort&) {
    } catch (const program_exit&) {}
    return 0;
}
