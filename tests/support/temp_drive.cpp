// Test helper: a temporary host directory mapped as a DOS drive.
#include "tests/support/temp_drive.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>
#include "platform/dos_file.h"

namespace fs = std::filesystem;

void test_leave_dir(const std::string& dir, const std::string& back_to) {
    std::error_code ec;
    const std::string here = fs::current_path(ec).string();
    if (ec || (here != dir && here.rfind(dir + "/", 0) != 0)) return;
    // A process must not stand in a directory that is removed: every later program it starts
    // (a shell for the resource compiler) would begin without a working directory.
    fs::current_path(back_to, ec);
    if (ec) fs::current_path("/", ec);
}

temp_drive::temp_drive(char letter, bool make_current) : letter_(letter) {
    if (letter_ >= 'a' && letter_ <= 'z') letter_ = static_cast<char>(letter_ - 32);
    if (letter_ < 'A' || letter_ > 'Z')
        throw std::invalid_argument("temp_drive: not a drive letter");
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/pvdrive.XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("temp_drive: cannot make " + templ);
    host_ = fs::canonical(buf.data()).string();
    previous_host_ = ::dos.host[drive()];
    previous_cwd_ = ::dos.cwd[drive()];
    previous_drive_ = ::dos.drive;
    std::error_code cwd_ec;
    process_cwd_ = fs::current_path(cwd_ec).string();
    if (!dos_map_drive(drive(), host_)) throw std::runtime_error("temp_drive: cannot map " + host_);
    if (make_current) ::dos.drive = drive();
}

temp_drive::~temp_drive() {
    ::dos.host[drive()] = previous_host_;
    ::dos.cwd[drive()] = previous_cwd_;
    ::dos.failing[drive()] = false;
    ::dos.drive = previous_drive_;
    test_leave_dir(host_, process_cwd_);
    std::error_code ec;
    // Files made read-only by a test must not keep the directory alive. A symbolic link is
    // left as it is: changing it would change whatever it points at, maybe outside the drive.
    // One entry that cannot be changed does not stop the others.
    for (auto it = fs::recursive_directory_iterator(host_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entry_ec;
        if (!it->is_symlink(entry_ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, entry_ec);
    }
    fs::remove_all(host_, ec);
}

std::string temp_drive::root() const { return std::string(1, letter_) + ":\\"; }

std::string temp_drive::dos(const std::string& rel) const {
    std::string r = rel;
    for (char& c : r)
        if (c == '/') c = '\\';
    return root() + r;
}

std::string temp_drive::host_path(const std::string& rel) const { return host_ + "/" + rel; }

void temp_drive::write(const std::string& rel, const std::string& bytes) const {
    fs::path p = host_path(rel);
    // For a name without a directory the parent is the drive's own directory, and nothing is made.
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("temp_drive: cannot write " + p.string());
}

std::string temp_drive::read(const std::string& rel) const {
    std::ifstream in(host_path(rel), std::ios::binary);
    // Throws instead of returning an empty string, so a missing file is not mistaken for an empty
    // one.
    if (!in) throw std::runtime_error("temp_drive: cannot read " + host_path(rel));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool temp_drive::exists(const std::string& rel) const {
    std::error_code ec;
    // Looks at the entry itself, so a symbolic link counts as existing even when its target is
    // gone.
    return fs::exists(fs::symlink_status(host_path(rel), ec));
}

void temp_drive::mkdir(const std::string& rel) const { fs::create_directories(host_path(rel)); }
