// Test fixture of the import readers: a DXF text in, the drawing and symbol records out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_drive.h"

// One record read back from a drawing or symbol file.
struct imp_rec {
    char type = 0;
    int16_t chain = 0, colour = 0, layer = 0;
    std::vector<uint8_t> payload;
    double d(int off) const;
    int16_t i16(int off) const;
    double x(int off = 0) const { return d(off + 8); }
    double y(int off = 0) const { return d(off); }
    std::string text() const;  // 'D' text at +32
    std::string name() const;  // 'A' symbol name at +40
};

struct imp_report {
    int level = 0;
    int number = -1;  // error number for rep_error, -1 for rep_report
    std::string text1, text2;
};

struct imp_result {
    bool abandoned = false;
    std::vector<imp_rec> recs;  // every record up to and without 'E'
    bool ended = false;         // the file ends with 'E'
    std::vector<imp_report> reports;
    // The records after 'V' and the size record.
    std::vector<imp_rec> body() const;
};

// Decodes a stored drawing or symbol file.
imp_result imp_decode(const std::vector<uint8_t>& bytes);

// Builds DXF text: group lines, and whole files with one ENTITIES section.
std::string G(int code, const std::string& value);
std::string G(int code, double value);
std::string imp_entities(const std::string& body, const std::string& before = "");
std::string imp_section(const std::string& name, const std::string& body);

class imp_fixture {
public:
    imp_fixture();
    ~imp_fixture();
    // Converts the DXF text into the drawing out_name on T:\ (symbols in T:\SYM\).
    imp_result run(const std::string& dxf, const std::string& out_name = "OUT.PIC");
    // Same, from a host file.
    imp_result run_file(const std::string& host_path, const std::string& out_name = "OUT.PIC");
    imp_result symbol(const std::string& file) const;  // a symbol file of T:\SYM\, decoded
    bool symbol_exists(const std::string& file) const;
    temp_drive drive{'T'};
};
