// rescomp: compiles the readable resource sources into the product's binary files, and dumps
// a binary back to text.
//   rescomp names|messages|short|help|masks SOURCE OUTPUT
//   rescomp dump names|messages|short|help|masks BINARY
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/rescomp/rescomp.h"

namespace {

// Returns false and leaves kind untouched for any other word. The words help and masks are not
// kinds here, so main tests for them before it calls this.
bool rc_kind_of(const char* word, rc_kind& kind) {
    if (!std::strcmp(word, "names"))
        kind = rc_kind::names;
    else if (!std::strcmp(word, "messages"))
        kind = rc_kind::messages;
    else if (!std::strcmp(word, "short"))
        kind = rc_kind::shorts;
    else
        return false;
    return true;
}

// Exit status 2 marks a wrong command line, as against 1 for input that fails or a file that
// cannot be opened or written.
int rc_usage() {
    std::cerr << "usage: rescomp names|messages|short|help|masks SOURCE OUTPUT\n"
                 "       rescomp dump names|messages|short|help|masks BINARY\n";
    return 2;
}

// Writes beside the target and renames, so that a failed build never leaves a half file.
bool rc_write(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Closing comes before the test because buffered bytes may reach the disk only now, so a
        // full disk can show up as late as this. A failed open or write also leaves the stream in
        // a failed state, so the one test covers all three.
        out.close();
        if (!out) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// "masks" compiles a mask source (or dumps a mask file, when source is null).
int rc_masks_main(bool dump, const char* file, const char* source) {
    // The name in file is the binary in both directions, read here and written below. A dump never
    // looks at source, which is why main may pass null.
    if (dump) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << file << ": cannot open\n";
            return 1;
        }
        std::ostringstream all;
        all << in.rdbuf();
        std::string text, error;
        // The text is collected first and printed only on success, so a damaged file puts nothing
        // on standard output.
        if (!rc_dump_masks(all.str(), text, error)) {
            std::cerr << file << ": " << error << "\n";
            return 1;
        }
        std::cout << text;
        return 0;
    }
    std::vector<rc_mask> masks;
    std::vector<std::string> errors;
    if (!rc_parse_masks(source, masks, errors)) {
        for (const auto& e : errors) std::cerr << e << "\n";
        return 1;
    }
    if (!rc_write(file, rc_encode_masks(masks))) {
        std::cerr << file << ": cannot write\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Both forms take exactly three arguments, so argv[1] to argv[3] exist from here on.
    if (argc != 4) return rc_usage();
    rc_kind kind = rc_kind::names;
    const bool dump = !std::strcmp(argv[1], "dump");
    // The word dump shifts the kind by one place: "dump masks F" has it in argv[2], "masks S F" in
    // argv[1]. The binary is argv[3] either way.
    if (!std::strcmp(argv[dump ? 2 : 1], "masks"))
        return rc_masks_main(dump, argv[3], dump ? nullptr : argv[2]);
    if (dump) {
        // For help the lookup is skipped; kind then keeps its initial value, which the help branch
        // below does not use.
        if (std::strcmp(argv[2], "help") != 0 && !rc_kind_of(argv[2], kind)) return rc_usage();
        std::ifstream in(argv[3], std::ios::binary);
        if (!in) {
            std::cerr << argv[3] << ": cannot open\n";
            return 1;
        }
        std::ostringstream all;
        all << in.rdbuf();
        std::string text, error;
        const bool help = !std::strcmp(argv[2], "help");
        if (help ? !rc_help_dump(all.str(), text, error) : !rc_dump(kind, all.str(), text, error)) {
            std::cerr << argv[3] << ": " << error << "\n";
            return 1;
        }
        std::cout << text;
        return 0;
    }
    if (!std::strcmp(argv[1], "help")) {
        std::string bytes;
        std::vector<std::string> errors;
        if (!rc_help_compile(argv[2], bytes, errors)) {
            for (const auto& e : errors) std::cerr << e << "\n";
            return 1;
        }
        if (!rc_write(argv[3], bytes)) {
            std::cerr << argv[3] << ": cannot write\n";
            return 1;
        }
        return 0;
    }
    if (!rc_kind_of(argv[1], kind)) return rc_usage();
    rc_entries entries;
    std::vector<std::string> errors;
    // The limits are checked only on a source that parsed. The result of rc_check can be dropped
    // because it reports into the same errors list; a source of comments alone parses, then fails
    // here with "no entries".
    if (rc_parse(argv[2], entries, errors)) rc_check(kind, argv[2], entries, errors);
    if (!errors.empty()) {
        for (const auto& e : errors) std::cerr << e << "\n";
        return 1;
    }
    // The image has a record for each number from 0 up, gaps included: a short source whose
    // highest number is 2 gives 2 + 3 * 13 = 41 bytes.
    if (!rc_write(argv[3], rc_encode(kind, entries))) {
        std::cerr << argv[3] << ": cannot write\n";
        return 1;
    }
    return 0;
}
