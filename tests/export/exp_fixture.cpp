// The export test fixture: temporary directory, report capture, output parsing.
#include "tests/export/exp_fixture.h"

#include <dirent.h>
#include <unistd.h>

#include <filesystem>
#include "tests/support/test_reset.h"

// Global because the capture functions below are free functions and cannot reach the fixture;
// SetUp empties it for each test.
exp_test_state exp_test;

namespace {

// The bit of value 4 is masked out before the level is judged, so levels 2 and 6 both throw. The
// report is stored first, with its level unmasked, so a test can still inspect it after the
// exception.
int16_t exp_capture_error(int16_t level, int16_t number, const char* text) {
    exp_test.reports.push_back({level, number, text ? text : ""});
    if ((level & ~4) == 2) throw file_abort{-2};
    return static_cast<int16_t>(level & ~4);
}

// Joins both texts with a bar, so a call with "message 76" and "S3" is stored as "message 76|S3".
int16_t exp_capture_report(int16_t level, const char* t1, const char* t2) {
    exp_test.reports.push_back({level, -1, std::string(t1 ? t1 : "") + "|" + (t2 ? t2 : "")});
    if ((level & ~4) == 2) throw file_abort{-2};
    return static_cast<int16_t>(level & ~4);
}

// Message 14 keeps its conversions because it serves as a format for a number and a text; the
// others only need to be recognisable.
std::string exp_message(int16_t n) {
    if (n == 14) return "%5d  %s";
    return "message " + std::to_string(n);
}

}  // namespace

void ExportTest::SetUp() {
    pic_close();
    test_reset_all();
    dos_drives_init();
    // A writable array, because mkdtemp replaces the X characters in place and the result is used
    // as the path below.
    char tmpl[] = "/tmp/pvx_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    host_dir = std::string(tmpl) + "/";
    dos_dir = dos_from_host(tmpl) + "\\";
    exp_test = {};
    dat_hook.rep_error = exp_capture_error;
    dat_hook.rep_report = exp_capture_report;
    dat_hook.prog_msg = exp_message;
    pic_close();
    elem.elem_old_format = false;
    scan_reset();
    dxfw = {};
    for (auto& s : sty.slots) s.clear();
    cvm.program_dir = cvm.symbol_dir = cvm.source_dir = dos_dir;
    cvm.current_source = "D.PIC";
    dxf = {};
    // out_buf and out_len are up to date only after a flush or close of this stream, and the
    // buffer has to be released with free.
    dxf.main_file = open_memstream(&out_buf, &out_len);
}

void ExportTest::TearDown() {
    pic_close();
    // The stream is closed before its buffer is freed, because closing still writes to it.
    if (dxf.main_file) std::fclose(dxf.main_file);
    dxf.main_file = nullptr;
    std::free(out_buf);
    out_buf = nullptr;
    dat_hook = {};
    std::filesystem::remove_all(host_dir);
}

void ExportTest::write(const std::string& name, const penc_bytes& b) {
    ASSERT_TRUE(penc_write_file(host_dir + name, b));
}

void ExportTest::write_text(const std::string& name, const std::string& text) {
    FILE* f = std::fopen((host_dir + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

void ExportTest::open(const std::string& name) {
    ASSERT_EQ(pic_open(dos_dir.c_str(), name.c_str(), "rb"), 0) << name;
}

std::vector<exp_group> ExportTest::groups() {
    std::fflush(dxf.main_file);
    // Copied before the stream is closed and its buffer freed. The new stream opened below makes
    // the next call start empty.
    std::string all(out_buf, out_len);
    std::fclose(dxf.main_file);
    std::free(out_buf);
    out_buf = nullptr;
    dxf.main_file = open_memstream(&out_buf, &out_len);
    std::vector<exp_group> g;
    size_t pos = 0;
    // Accepts only lines that end in a line feed, so an unfinished last line, or a code without
    // its value, yields no group.
    auto line = [&](std::string& s) {
        size_t e = all.find('\n', pos);
        if (e == std::string::npos) return false;
        s = all.substr(pos, e - pos);
        pos = e + 1;
        return true;
    };
    std::string c, v;
    while (line(c) && line(v)) g.push_back({std::atoi(c.c_str()), v});
    return g;
}

void ExportTest::load(const penc_bytes& record) {
    write("ONE.PIC", penc_join({penc_version(), record, penc_end()}));
    open("ONE.PIC");
    // The first read takes the 'V', the second the record itself, which stays in the shared buffer
    // after the file is closed.
    ASSERT_EQ(elem_read(), 0);
    ASSERT_EQ(elem_read(), 0);
    pic_close();
}

int ExportTest::reports_of(int16_t number) const {
    int n = 0;
    for (const auto& r : exp_test.reports)
        if (r.number == number) ++n;
    return n;
}

std::vector<exp_group> exp_expect(std::initializer_list<const char*> items) {
    std::vector<exp_group> g;
    for (const char* it : items) {
        std::string s = it;
        // Splits at the first colon, so a value may contain further colons.
        size_t colon = s.find(':');
        int code = std::atoi(s.substr(0, colon).c_str());
        std::string v = s.substr(colon + 1);
        // Integers are written right-aligned in six columns.
        if (code >= 60 && v.size() < 6) v = std::string(6 - v.size(), ' ') + v;
        g.push_back({code, v});
    }
    return g;
}

std::string exp_group_text(const std::vector<exp_group>& g) {
    std::string s;
    for (const auto& x : g) s += std::to_string(x.code) + ":" + x.value + "\n";
    return s;
}

// The count includes the "." and ".." entries and the descriptor opened for the listing, so only
// the difference between two calls has a meaning.
int exp_open_fds() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}
