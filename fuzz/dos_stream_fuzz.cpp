// Fuzz target: the DOS text-mode streams against their model. Reading gives the bytes up to
// the first Ctrl-Z with every CR LF as LF, however the reads are cut; writing puts CR LF for
// every LF; binary mode changes nothing.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_dir.h"
#include "platform/dos_file.h"

namespace {

std::string text_model(std::string_view disk) {
    disk = disk.substr(0, disk.find('\x1a'));
    std::string out;
    for (size_t i = 0; i < disk.size(); ++i) {
        if (disk[i] == '\r' && i + 1 < disk.size() && disk[i + 1] == '\n') continue;
        out += disk[i];
    }
    return out;
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Reads a whole stream in pieces chosen by the input: fread of 1 to 64 bytes, fgets (when the
// text holds no NUL byte, whose place fgets cannot show), getc.
std::string read_in_pieces(FILE* f, const uint8_t* data, size_t size, bool with_fgets) {
    std::string got;
    char buf[80];
    for (size_t k = 0;; ++k) {
        uint8_t pick = size ? data[k % size] : 0;
        size_t len = 1 + (pick >> 2);
        size_t before = got.size();
        int how = pick % 3;
        if (how == 1 && !with_fgets) how = 0;
        if (how == 0) {
            got.append(buf, std::fread(buf, 1, len, f));
        } else if (how == 1) {
            if (std::fgets(buf, static_cast<int>(len + 1), f)) got += buf;
        } else {
            int c = std::getc(f);
            if (c != EOF) got += static_cast<char>(c);
        }
        if (got.size() == before && (std::feof(f) || std::ferror(f))) break;
    }
    return got;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_dir_init("pvs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz_dir_write("IN.TXT", bytes);
    {
        dos_file f(dos_fopen((fuzz_dir.dos_dir + "IN.TXT").c_str(), "rb"));
        check(bool(f));
        std::string got;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) got.append(buf, n);
        check(got == bytes);
    }
    {
        dos_file f(dos_fopen((fuzz_dir.dos_dir + "IN.TXT").c_str(), "rt"));
        check(bool(f));
        const std::string want = text_model(bytes);
        check(read_in_pieces(f.get(), data, size, want.find('\0') == std::string::npos) == want);
        check(!std::ferror(f.get()));
        check(f.close() == 0);
    }
    {
        dos_file f(dos_fopen((fuzz_dir.dos_dir + "OUT.TXT").c_str(), "wt"));
        check(bool(f));
        for (size_t at = 0; at < size;) {
            size_t n = 1 + (data[at] % 97);
            if (n > size - at) n = size - at;
            check(std::fwrite(data + at, 1, n, f.get()) == n);
            at += n;
        }
        check(f.close() == 0);
        std::string want;
        for (char c : bytes) {
            if (c == '\n') want += '\r';
            want += c;
        }
        FILE* raw = std::fopen((fuzz_dir.host_dir + "OUT.TXT").c_str(), "rb");
        check(raw != nullptr);
        std::string got;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, raw)) > 0) got.append(buf, n);
        std::fclose(raw);
        check(got == want);
    }
    return 0;
}
