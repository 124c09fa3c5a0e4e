// Test fixture of the import readers: runs one DXF text through the import's per-file routine,
// headless.
#include "imp_fixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "convert/cvm.h"
#include "convert/cvw.h"
#include "data/dat_hooks.h"
#include "data/dxf.h"
#include "data/elem.h"
#include "import/imp_run.h"
#include "import/imp_state.h"
#include "platform/dos_file.h"
#include "platform/exits.h"
#include "tests/support/test_reset.h"

namespace {

// Points to the local list of run_file while an import runs and is null otherwise; the hooks then
// drop what they are told. It owns nothing.
std::vector<imp_report>* g_reports = nullptr;

// Stands in for the program's report and asks nobody. A number of -1 marks an entry that came
// without one.
int16_t test_report(int16_t level, const char* t1, const char* t2) {
    if (g_reports) g_reports->push_back({level, -1, t1 ? t1 : "", t2 ? t2 : ""});
    // Only the low two bits are the level, and 2 ends the file. The entry is stored before the
    // throw, so the reason for stopping is the last one in the list.
    if ((level & 3) == 2) throw file_abort{-2};
    return static_cast<int16_t>(level & 3);
}

// As test_report, but with the message number kept and text2 left empty.
int16_t test_error(int16_t level, int16_t number, const char* text) {
    if (g_reports) g_reports->push_back({level, number, text ? text : "", ""});
    if ((level & 3) == 2) throw file_abort{-2};
    return static_cast<int16_t>(level & 3);
}

// Gives "M74" for message 74, so tests can compare numbers and do not depend on the wording.
std::string test_msg(int16_t n) { return "M" + std::to_string(n); }

}  // namespace

// Reads eight bytes, lowest first, from the payload. An offset that does not fit gives 0.0, so a
// test expecting 0 also passes on a payload that is too short.
double imp_rec::d(int off) const {
    if (off < 0 || off + 8 > static_cast<int>(payload.size())) return 0.0;
    uint64_t u = 0;
    // Going from byte 7 down to byte 0 leaves byte 0 lowest in u, whatever the byte order of the
    // host.
    for (int i = 7; i >= 0; --i) u = (u << 8) | payload[static_cast<size_t>(off + i)];
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

// Low byte first, with the same rule as d(): outside the payload the result is 0. Bytes FF FF give
// -1.
int16_t imp_rec::i16(int off) const {
    if (off < 0 || off + 2 > static_cast<int>(payload.size())) return 0;
    return static_cast<int16_t>(payload[static_cast<size_t>(off)] |
                                (payload[static_cast<size_t>(off + 1)] << 8));
}

// Stops at a zero byte or at the end of the payload, so text without a terminator is cut there; an
// offset past the end gives an empty string.
static std::string imp_cstr(const std::vector<uint8_t>& p, size_t off) {
    std::string s;
    for (size_t i = off; i < p.size() && p[i]; ++i) s.push_back(static_cast<char>(p[i]));
    return s;
}

std::string imp_rec::text() const { return imp_cstr(payload, elem_text_offset); }
std::string imp_rec::name() const { return imp_cstr(payload, elem_insert_name_offset); }

// Leaves out the two records that open a drawing, 'V' and the size record. With fewer than two the
// result is empty.
std::vector<imp_rec> imp_result::body() const {
    if (recs.size() < 2) return {};
    return std::vector<imp_rec>(recs.begin() + 2, recs.end());
}

// A record is a nine-byte head with the type in its last byte, then a length byte and that many
// payload bytes: a payload of 36 moves p on by 46. Damaged or cut-off data ends the loop with
// ended still false and the complete records kept.
imp_result imp_decode(const std::vector<uint8_t>& b) {
    imp_result r;
    size_t p = 0;
    // Nine bytes are enough here because 'E' is accepted without a length byte; the other kinds
    // are checked for it below.
    while (p + 9 <= b.size()) {
        imp_rec rec;
        auto h16 = [&](size_t o) { return static_cast<int16_t>(b[p + o] | (b[p + o + 1] << 8)); };
        rec.chain = h16(0);
        rec.colour = h16(2);
        rec.layer = h16(4);
        rec.type = static_cast<char>(b[p + 8]);
        if (rec.type == 'E') {
            r.ended = true;
            break;
        }
        if (p + 10 > b.size()) break;
        size_t len = b[p + 9];
        if (p + 10 + len > b.size()) break;
        rec.payload.assign(b.begin() + static_cast<long>(p + 10),
                           b.begin() + static_cast<long>(p + 10 + len));
        r.recs.push_back(std::move(rec));
        p += 10 + len;
    }
    return r;
}

std::string G(int code, const std::string& value) {
    return std::to_string(code) + "\n" + value + "\n";
}

// Ten significant digits, without trailing zeros: 100.0 is written as 100.
std::string G(int code, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", value);
    return G(code, std::string(buf));
}

std::string imp_section(const std::string& name, const std::string& body) {
    return G(0, "SECTION") + G(2, name) + body + G(0, "ENDSEC");
}

// Sections needed beforehand, such as HEADER, TABLES and BLOCKS, go into before, as the entities
// refer to them.
std::string imp_entities(const std::string& body, const std::string& before) {
    return before + imp_section("ENTITIES", body) + G(0, "EOF");
}

// The reset comes first, so that it cannot undo the hooks and settings made after it.
imp_fixture::imp_fixture() {
    test_reset_all();
    test_start_headless();
    cvw_open_status();
    drive.mkdir("SYM");
    dat_hook.rep_error = test_error;
    dat_hook.rep_report = test_report;
    dat_hook.prog_msg = test_msg;
    dxf.value_max = dxf_value_max_import;
    cvm.symbol_dir = drive.dos("SYM\\");
}

// Takes the hooks and folders back out of the global state, so nothing of this test reaches the
// next.
imp_fixture::~imp_fixture() {
    cvw_close_status();
    g_reports = nullptr;
    dat_hook = {};
    cvm.symbol_dir.clear();
    cvm.target_dir.clear();
    cvm.current_target.clear();
}

// Each run overwrites IN.DXF, but the drive and the import's state stay, so a second run on one
// fixture continues from the first.
imp_result imp_fixture::run(const std::string& dxf_text, const std::string& out_name) {
    drive.write("IN.DXF", dxf_text);
    return run_file(drive.host_path("IN.DXF"), out_name);
}

imp_result imp_fixture::run_file(const std::string& host_path, const std::string& out_name) {
    // Another file is read where it lies, under its own name (its alias when that is long):
    // its folder becomes a drive of its own, so that a deep path does not pass the DOS limit.
    std::string source_dir = drive.root(), source = "IN.DXF";
    constexpr int own_drive = 19;  // S:
    // Kept so that drive S can be put back after the run.
    const std::string before = dos.host[own_drive];
    if (host_path != drive.host_path("IN.DXF")) {
        const size_t cut = host_path.rfind('/');
        // A path without a folder, or a drive that cannot be mapped, gives an empty result in
        // which ended and abandoned are both false.
        if (cut == std::string::npos || !dos_map_drive(own_drive, host_path.substr(0, cut + 1)))
            return {};
        source_dir = "S:\\";
        source = dos_short_name(dos.host[own_drive], host_path.substr(cut + 1));
    }
    std::vector<imp_report> reports;
    g_reports = &reports;
    // The drawing's name as the run gives it: out_name may lie in a folder ("SYM\\A.SYB").
    size_t slash = out_name.rfind('\\');
    cvm.source_dir = source_dir;
    cvm.target_dir =
        drive.root() + (slash == std::string::npos ? "" : out_name.substr(0, slash + 1));
    cvm.current_source = source;
    cvm.current_target = slash == std::string::npos ? out_name : out_name.substr(slash + 1);
    bool abandoned = imp_run_file() < 0;
    // Cleared before the list is moved into the result, so no hook can write to it afterwards.
    g_reports = nullptr;
    if (source_dir != drive.root()) dos.host[own_drive] = before;
    std::string host_rel = out_name;
    for (char& c : host_rel)
        if (c == '\\') c = '/';
    // If the run left no file, the stream yields no bytes and the result has no records and is not
    // ended.
    std::ifstream f(drive.host_path(host_rel), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                               std::istreambuf_iterator<char>());
    imp_result r = imp_decode(bytes);
    r.abandoned = abandoned;
    r.reports = std::move(reports);
    return r;
}

// Only the records and ended are filled in; reports and abandoned belong to a run. A missing file
// looks like an empty one here, which symbol_exists can tell apart.
imp_result imp_fixture::symbol(const std::string& file) const {
    std::ifstream f(drive.host_path("SYM/" + file), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)),
                               std::istreambuf_iterator<char>());
    return imp_decode(bytes);
}

bool imp_fixture::symbol_exists(const std::string& file) const {
    return drive.exists("SYM/" + file);
}
