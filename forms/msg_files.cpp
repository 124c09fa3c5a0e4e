// Readers of the product's resource files: name table, message files, short-text files.
#include "forms/msg.h"

#include <cstring>

#include "platform/dos_file.h"

msg_state msg;

dos_file msg_open(const char* name) {
    for (int p : {msg_prefix_a, msg_prefix_b}) {
        std::string path = msg_resource_path(msg.prefix[p], name);
        if (FILE* f = dos_fopen(path.c_str(), "rb")) return dos_file(f);
    }
    return dos_file();
}

namespace {

bool msg_read_word(FILE* f, uint16_t& w) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, f) != 2) return false;
    w = uint16_t(b[0] | (b[1] << 8));
    return true;
}

// Whole-file load of n + 1 records of size bytes each. Sizes are formed in 32 bits, and a
// count whose block would not fit the layout's 16-bit size is refused as a read error.
int16_t msg_load_block(const char* name, int size, uint16_t limit, std::vector<char>& block,
                       uint16_t& n) {
    dos_file f = msg_open(name);
    if (!f) return msg_not_found;
    uint16_t count = 0;
    if (!msg_read_word(f.get(), count)) return msg_read_error;
    n = count;
    if (count > limit) return msg_read_error;
    const uint32_t bytes = (uint32_t(count) + 1) * uint32_t(size);
    try {
        block.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return msg_no_memory;
    }
    if (std::fread(block.data(), 1, bytes, f.get()) != bytes) return msg_read_error;
    // Every record is read as a terminated text, whatever the file holds.
    for (uint32_t i = 0; i <= count; ++i) block[i * uint32_t(size) + uint32_t(size) - 1] = 0;
    return msg_ok;
}

// One record: the count word, index < count, an absolute seek, one record of size bytes.
int16_t msg_read_one(const char* name, uint16_t index, int size, std::string& out) {
    out.clear();
    dos_file f = msg_open(name);
    if (!f) return msg_not_found;
    uint16_t count = 0;
    if (!msg_read_word(f.get(), count) || index >= count) return msg_read_error;
    const long offset = 2L + long(index) * size;
    if (std::fseek(f.get(), offset, SEEK_SET) != 0) return msg_read_error;
    char rec[msg_record_size] = {};
    if (std::fread(rec, 1, size_t(size), f.get()) != size_t(size)) return msg_read_error;
    rec[size - 1] = 0;
    out = rec;
    return msg_ok;
}

}  // namespace

std::string msg_resource_path(const std::string& prefix, const char* name) {
    return prefix + (name ? name : "") + ".BIN";
}

int16_t msg_load_names(const char* name, std::vector<char>& block, uint16_t& n) {
    return msg_load_block(name, msg_name_size, msg_max_names, block, n);
}

int16_t msg_load_all(const char* name, std::vector<char>& block, uint16_t& n) {
    return msg_load_block(name, msg_record_size, msg_max_messages, block, n);
}

int16_t msg_read(const char* name, uint16_t index, std::string& out) {
    return msg_read_one(name, index, msg_record_size, out);
}

int16_t msg_read_short(const char* name, uint16_t index, std::string& out) {
    return msg_read_one(name, index, msg_short_size, out);
}

std::string msg_record_text(const std::vector<char>& block, uint16_t n, uint16_t i, int size) {
    const size_t start = size_t(i) * size_t(size);
    if (i > n || start + size_t(size) > block.size()) return std::string();
    const char* rec = block.data() + start;
    return std::string(rec, strnlen(rec, size_t(size)));
}

std::string msg_name(uint16_t k) {
    return msg_record_text(msg.names, msg.names_count, k, msg_name_size);
}
