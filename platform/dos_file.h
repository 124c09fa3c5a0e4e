// The DOS view of the host file system: drives, paths, files, directory search, devices.
// Every path handed in or out is a DOS path ("C:\HOME\ANNA\DRAW1.PIC"); see platform/dos_file.cpp.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// DOS limits: a whole path of at most 79 characters (plus terminator), a directory of 64.
constexpr int dos_max_path = 79;
constexpr int dos_max_dir = 64;

// DOS error codes given back by the routines below (the DOS function's AX on failure).
enum dos_error : int16_t {
    dos_ok = 0,
    dos_err_bad_function = 1,
    dos_err_file_not_found = 2,
    dos_err_path_not_found = 3,
    dos_err_too_many_open = 4,
    dos_err_access_denied = 5,
    dos_err_bad_handle = 6,
    dos_err_no_memory = 8,
    dos_err_invalid_drive = 15,
    dos_err_not_same_device = 17,
    dos_err_no_more_files = 18,
    dos_err_file_exists = 80,
};

// The last DOS error of a failing call (like DOS's extended error), also kept in errno terms.
int16_t dos_last_error();
// Maps a host errno to the DOS error code.
int16_t dos_error_from_errno(int e);

// Drives. 1 = A:, 3 = C:. C: is the host root unless PV_DRIVES says otherwise.
void dos_drives_init();                          // reads PV_DRIVES; called by dos_platform_init
bool dos_drive_valid(int drive);
int dos_get_drive();                             // current drive, 1-based
int16_t dos_set_drive(int drive);
// Current directory of a drive (0 = current drive) as "\HOME\ANNA" (no drive, no trailing '\').
int16_t dos_getcwd(int drive, std::string& out);
int16_t dos_chdir(const char* dos_path);         // also changes the drive's current directory

// Path resolution: DOS path to host path (components matched ignoring case; ".." clamped
// at the drive root; trailing '.' dropped). must_exist=false resolves the last component
// to the program's spelling when no host entry matches it.
int16_t dos_resolve(const char* dos_path, std::string& host_out, bool must_exist = false);
// Host path to DOS path ("/home/anna" -> "C:\HOME\ANNA"); empty when no drive maps it.
std::string dos_from_host(const std::string& host_path);
// Full DOS path of a DOS path relative to the current drive and directory.
int16_t dos_full_path(const char* dos_path, std::string& out);

// Files. Modes as the C library's: "rb", "wb", "ab", "r+b", "rt", "wt", "at", "a+t", "w+t";
// "t" (or no letter) is DOS text mode, "b" binary. Null on failure (dos_last_error tells why).
// Device names open the device sinks; the stream is close-on-exec.
FILE* dos_fopen(const char* dos_path, const char* mode);
int dos_fclose(FILE* f);                          // 0, or EOF when the close itself failed

// Owns one open stream; close() reports the close's own failure.
class dos_file {
public:
    dos_file() = default;
    explicit dos_file(FILE* f) : f_(f) {}
    dos_file(const dos_file&) = delete;
    dos_file& operator=(const dos_file&) = delete;
    dos_file(dos_file&& o) noexcept : f_(o.f_) { o.f_ = nullptr; }
    dos_file& operator=(dos_file&& o) noexcept { if (this != &o) { close(); f_ = o.f_; o.f_ = nullptr; } return *this; }
    ~dos_file() { close(); }
    FILE* get() const { return f_; }
    explicit operator bool() const { return f_ != nullptr; }
    int close() { int r = 0; if (f_) { r = dos_fclose(f_); f_ = nullptr; } return r; }
    FILE* release() { FILE* f = f_; f_ = nullptr; return f; }
private:
    FILE* f_ = nullptr;
};

int16_t dos_rename(const char* from, const char* to);   // never replaces an existing target
int16_t dos_delete(const char* dos_path);               // refuses a file without write permission
int16_t dos_mkdir(const char* dos_path);
int16_t dos_rmdir(const char* dos_path);
// access(): mode 0 exists, 2 writable, 4 readable, 6 both; 0 when allowed, else -1.
int dos_access(const char* dos_path, int mode);
// True when the name (any directory, any extension) is a DOS device: CON, AUX, NUL, PRN, LPT1-3, COM1-4.
bool dos_is_device(const char* dos_path);
// Free bytes on a drive (0 = current), clamped to int32 range; -1 for an invalid drive.
int32_t dos_free_space(int drive);

// Directory search (find first / find next).
constexpr uint8_t dos_attr_readonly = 0x01;
constexpr uint8_t dos_attr_hidden = 0x02;
constexpr uint8_t dos_attr_system = 0x04;
constexpr uint8_t dos_attr_directory = 0x10;
constexpr uint8_t dos_attr_archive = 0x20;

struct dos_find {
    // Results of the last match.
    char name[13] = {};       // "NAME.EXT", upper case, terminated
    uint8_t attrib = 0;
    uint16_t time = 0;        // DOS time word of the local modification time
    uint16_t date = 0;        // DOS date word
    int32_t size = 0;
    // Search state (the sorted host listing being walked).
    std::string dir_host;
    std::string pattern;      // 11-character 8+3 template
    uint8_t want_attr = 0;
    size_t next = 0;
    std::vector<std::string> entries;   // host names of the listing, sorted
};
// 0 on a match, dos_err_no_more_files (18) or dos_err_path_not_found (3) otherwise.
int16_t dos_find_first(const char* dos_pattern, uint8_t attrib, dos_find& f);
int16_t dos_find_next(dos_find& f);
// DOS pattern matching of one 8.3 name against one pattern ("*.*", "A?.PIC", "*.").
bool dos_match(const char* pattern, const char* name);

// Date and time words of a host time (local time).
uint16_t dos_date_word(int64_t unix_time);
uint16_t dos_time_word(int64_t unix_time);

// Critical errors: the handler that DOS would call inside a failing call.
// It gets the DOS critical-error code (0 write-protect, 2 drive not ready, ...) and the drive,
// and answers 0 to fail the call or 1 to retry it.
using dos_critical_handler = int (*)(int error_code, int drive);
void dos_set_critical_handler(dos_critical_handler h);
// Tests: make every access to a drive fail with a critical error until cleared.
void dos_fail_drive(int drive, bool fail);
