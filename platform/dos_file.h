// The DOS view of the host file system: drives, paths, files, directory search, devices.
// Every path handed in or out is a DOS path ("C:\HOME\ANNA\DRAW1.PIC"). Built in dos_drive.cpp
// (drives, current directories), dos_path.cpp (resolution), dos_stream.cpp (streams, devices),
// dos_find.cpp (directory search), dos_ops.cpp (rename, delete, ...), dos_error.cpp (errors).
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>
#include <sys/types.h>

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
    // No DOS call: a host name from the command line that no DOS path can hold (too long, or
    // in a directory that no drive shows), the code of the programs' own "name too long".
    dos_err_name_too_long = 10,
    dos_err_invalid_drive = 15,
    dos_err_current_dir = 16,
    dos_err_not_same_device = 17,
    dos_err_no_more_files = 18,
    // 19 + critical-error code: what a call fails with when the critical-error handler fails it.
    dos_err_write_protect = 19,
    dos_err_not_ready = 21,
    dos_err_write_fault = 29,
    dos_err_read_fault = 30,
    dos_err_general_failure = 31,
    dos_err_file_exists = 80,
};

// Critical errors: the handler that DOS would call inside a failing call.
// It gets the DOS critical-error code (0 write-protect, 2 drive not ready, ...) and the drive
// (1 = A:, 0 for a device), and answers 0 to fail the call or 1 to retry it.
using dos_critical_handler = int (*)(int error_code, int drive);

// The names of one host directory by their case-folded form, so that a name not in exact case
// is found without reading the directory again. Kept up to date by the program's own creates,
// renames and deletes, and read again when the directory's change time shows another change.
struct dos_dir_index {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec ctime {};
    std::unordered_map<std::string, std::vector<std::string>> names;  // folded -> host names
    // The short aliases of the names that are no DOS names (alias -> host name), worked out
    // when first asked for and again after a change of the names.
    std::unordered_map<std::string, std::string> aliases;
    bool aliases_known = false;
};

// The module state: drive table, current directories, last error, critical-error handler,
// the directory index.
// Tests reset it with `dos = {};` (C: is then the host root again, at its root directory).
struct dos_state {
    std::array<std::string, 27> host{"", "", "", "/"};  // host directory of drives 1..26 (C: the
                                                        // host root); empty = unmapped
    std::array<std::string, 27> cwd{};  // current directory per drive: "HOME\ANNA", "" = root
    std::array<bool, 27> failing{};     // drives made to fail on purpose (tests)
    std::array<int64_t, 27>
        write_room{};  // tests: bytes writes may still add, plus 1; 0 = no limit
    std::array<int64_t, 27> free_fixed{};  // tests: free bytes a drive reports, plus 1; 0 = real
    int drive = 3;                         // current drive, 1-based
    int16_t last_error = 0;
    dos_critical_handler critical = nullptr;
    std::unordered_map<std::string, dos_dir_index> index;  // by host directory
    int32_t dir_reads = 0;  // host directories read whole (index and listings), for tests
    // New files named on the command line by a host name that is no DOS name: host directory,
    // '/' and alias -> the host name as typed. The run reaches them through these aliases.
    std::unordered_map<std::string, std::string> named;
};
extern dos_state dos;

// The last DOS error of a failing call (like DOS's extended error).
int16_t dos_last_error();
// Maps a host errno to the DOS error code.
int16_t dos_error_from_errno(int e);
// Maps a host errno to a DOS critical-error code (0 write-protect, 2 not ready, 10 write fault,
// 11 read fault, 12 general failure), or -1 when the errno is no device error.
int dos_critical_code(int e, bool writing);
// Asks the installed handler about a critical error; true = retry. Without a handler: fail.
// On failure the last error becomes 19 + code.
bool dos_critical(int code, int drive);

// Drives. 1 = A:, 3 = C:. C: is the host root unless PV_DRIVES says otherwise.
// Reads PV_DRIVES ("D=/mnt/data;E=/srv/cad") and takes the current drive and directory from
// the host working directory; called by dos_platform_init. A working directory that no drive
// can show (too deep for a DOS directory, or a component that is no DOS name) becomes the
// root of the first free drive from D: on, which is then current. Gives a description of what
// was wrong or done (a bad PV_DRIVES entry, the start directory's own drive), one line each,
// empty when all is well; the good entries are mapped either way. With no free letter for
// the start directory the current drive is 0, and dos_platform_init ends the program.
std::string dos_drives_init();
// Maps a drive letter (1..26) to a host directory (made absolute); an empty text unmaps it.
// The drive's current directory becomes its root. False for a bad letter or a missing directory.
bool dos_map_drive(int drive, const std::string& host_dir);
// Maps the first unmapped letter from D: on to a host directory; the drive, or 0 when no
// letter is free or the directory is missing.
int dos_map_free_drive(const std::string& host_dir);
bool dos_drive_valid(int drive);
int dos_get_drive();  // current drive, 1-based
int16_t dos_set_drive(int drive);
// Current directory of a drive (0 = current drive) as DOS function 47h gives it: no drive, no
// leading and no trailing backslash ("HOME\ANNA"; "" for the root).
int16_t dos_getcwd(int drive, std::string& out);
// Changes the current directory of the drive the path names (the current drive when none);
// the current drive itself is not changed. The host working directory follows the current
// drive's current directory, so that a program started by exec begins there.
int16_t dos_chdir(const char* dos_path);

// Path resolution: DOS path to host path (components matched ignoring case; ".." clamped
// at the drive root; trailing '.' dropped). must_exist=false resolves the last component
// to the program's spelling when no host entry matches it. A path longer than dos_max_path
// or a directory longer than dos_max_dir is refused (dos_err_path_not_found), never cut.
// Errors: 15 invalid drive, 3 path not found, 2 file not found (must_exist), 21 not ready.
int16_t dos_resolve(const char* dos_path, std::string& host_out, bool must_exist = false);
// Host path to DOS path ("/home/anna" -> "C:\HOME\ANNA", "/" -> "C:\"; a relative host path
// is taken from the host working directory). The drive whose host directory is the longest
// prefix wins. Empty when no drive maps it, when a name cannot be written in a DOS path, or
// when the DOS path would be longer than dos_max_path.
std::string dos_from_host(const std::string& host_path);
// Command-line names. True when the argument names a host file rather than a DOS one: it holds
// a '/', or its last component is no DOS 8.3 name (a long name, blanks, several dots, letters
// outside the code page). Patterns count by their '/' only.
bool dos_arg_is_host(const char* arg);
// The DOS path of a host name from the command line (absolute, or relative to the working
// directory; a DOS directory before a long last name is taken too). A last component without
// a dot gets ".def_ext" when def_ext is given. An existing file becomes the path of its DOS
// name or alias; a pattern stays a pattern in the DOS directory; a new file keeps the name as
// typed and is reached through an alias for the rest of the run. Never cuts a name: 3 when the
// directory is missing, 10 when the directory is there but no drive shows it or the name is
// longer than a host name or a DOS path may be.
int16_t dos_arg_path(const char* arg, const char* def_ext, std::string& dos_out);
// The DOS path of a host directory from the command line (dos_from_host), never cut: 3 when
// it is not there, 10 when it is there but no drive shows it.
int16_t dos_arg_dir(const std::string& host_dir, std::string& dos_out);
// The DOS name of a host name in a host directory: the name itself when it is a DOS name, else
// its alias there; empty when the directory cannot be read.
std::string dos_short_name(const std::string& dir_host, const std::string& host_name);
// Full DOS path of a DOS path relative to the current drive and directory, upper-cased,
// with "." and ".." worked out ("C:\HOME\ANNA", "C:\" for a root). Touches no file.
int16_t dos_full_path(const char* dos_path, std::string& out);

// Files. Modes as the C library's: "rb", "wb", "ab", "r+b", "rt", "wt", "at", "a+t", "w+t";
// "t" (or no letter) is DOS text mode, "b" binary; "x" with "w" creates the file exclusively
// (an existing name, or a symbolic link in its place, fails with error 80). Null on failure (dos_last_error tells why).
// Device names open the device sinks (PRN/LPTn: the file named by PV_PRINTER, appended to);
// only regular files are opened, and a file without write permission never for writing; the
// stream is close-on-exec and has a 64 KiB buffer.
// In text mode a position from ftell while reading is not a file offset (the CRs taken out of
// the read-ahead are not counted); seeks to the start or the end, and binary mode, are exact.
FILE* dos_fopen(const char* dos_path, const char* mode);
int dos_fclose(FILE* f);  // 0, or EOF when the close or an earlier read or write failed

// The raw path of the DXF reader and writer, which do the text-mode conversion themselves.
// A stream's serial number (unique per stream opened; 0 for a stream that dos_fopen did not
// open) and whether it is in text mode.
struct dos_stream_info {
    uint64_t serial = 0;
    bool text = false;
};
dos_stream_info dos_stream_query(FILE* f);
// How many streams of dos_fopen were closed so far: a reader that holds a stream's bytes checks
// its stream again when this moves.
extern uint64_t dos_stream_close_count;
inline uint64_t dos_stream_closes() { return dos_stream_close_count; }
// The file's own bytes, unconverted, from the descriptor's position (past what the stream has
// buffered, so only for a stream never read through stdio): count, 0 at the end (also for a
// device sink or a stream not of dos_fopen), -1 on a read failure (after the critical-error
// handler was asked).
ssize_t dos_read_raw(FILE* f, char* buf, size_t n);
// Switches a stream of dos_fopen between text and binary mode after flushing what it holds;
// 0, or -1 when the flush fails or the stream is not one of dos_fopen.
int dos_stream_set_text(FILE* f, bool text);

// Owns one open stream; close() reports the close's own failure.
class dos_file {
public:
    dos_file() = default;
    explicit dos_file(FILE* f) : f_(f) {}
    dos_file(const dos_file&) = delete;
    dos_file& operator=(const dos_file&) = delete;
    dos_file(dos_file&& o) noexcept : f_(o.f_) { o.f_ = nullptr; }
    dos_file& operator=(dos_file&& o) noexcept {
        if (this != &o) {
            close();
            f_ = o.f_;
            o.f_ = nullptr;
        }
        return *this;
    }
    ~dos_file() { close(); }
    FILE* get() const { return f_; }
    explicit operator bool() const { return f_ != nullptr; }
    int close() {
        int r = 0;
        if (f_) {
            r = dos_fclose(f_);
            f_ = nullptr;
        }
        return r;
    }
    FILE* release() {
        FILE* f = f_;
        f_ = nullptr;
        return f;
    }

private:
    FILE* f_ = nullptr;
};

int16_t dos_rename(const char* from, const char* to);  // never replaces an existing target
// Commits a finished output: renames `from` over `to` in one step (atomic on one file system),
// so that readers see either the old file or the new one, never none. Both on one drive; the
// target must not be a directory, a device or a file without write permission. Only for giving
// a completed temporary file its real name; everything else uses dos_rename.
int16_t dos_replace(const char* from, const char* to);
// Creates and opens (mode "wb" or "wt") a new temporary file beside `final_path`: the final
// stem with the extension "$$$", or "$00" to "$99" when that exists. Created exclusively and
// never through a symbolic link. The temporary DOS path goes to `temp_out`. Null on failure.
FILE* dos_open_temp(const char* final_path, const char* mode, std::string& temp_out);
int16_t dos_delete(const char* dos_path);  // refuses a file without write permission
int16_t dos_mkdir(const char* dos_path);
int16_t dos_rmdir(const char* dos_path);
// access(): mode 0 exists, 2 writable, 4 readable, 6 both; 0 when allowed, else -1.
int dos_access(const char* dos_path, int mode);
// True when the name (any directory, any extension) is a DOS device: CON, AUX, NUL, PRN, LPT1-3, COM1-4.
bool dos_is_device(const char* dos_path);
// Free bytes on a drive (0 = current), clamped to int32 range; -1 for an invalid drive.
int32_t dos_free_space(int drive);
// The same in 64 bits, for callers that show large disks.
int64_t dos_free_bytes(int drive);

// Directory search (find first / find next).
constexpr uint8_t dos_attr_readonly = 0x01;
constexpr uint8_t dos_attr_hidden = 0x02;
constexpr uint8_t dos_attr_system = 0x04;
constexpr uint8_t dos_attr_directory = 0x10;
constexpr uint8_t dos_attr_archive = 0x20;

// One entry of a listing, as DOS's find record holds it.
struct dos_find_entry {
    char name[13] = {};  // "NAME.EXT", upper case, terminated
    uint8_t attrib = 0;
    uint16_t time = 0;  // DOS time word of the local modification time
    uint16_t date = 0;  // DOS date word
    int32_t size = 0;
};

struct dos_find : dos_find_entry {  // the fields of the last match
    // Search state: the matching entries of the listing, sorted by name, taken at find first.
    size_t next = 0;
    std::vector<dos_find_entry> entries;
};
// Directories are found only when attrib has 10h; "." and ".." are listed in subdirectories.
// 0 on a match; dos_err_no_more_files (18), dos_err_path_not_found (3), dos_err_invalid_drive
// (15) or a critical-error failure otherwise.
int16_t dos_find_first(const char* dos_pattern, uint8_t attrib, dos_find& f);
int16_t dos_find_next(dos_find& f);
// DOS pattern matching of one 8.3 name against one pattern ("*.*", "A?.PIC", "*."), ignoring case.
bool dos_match(const char* pattern, const char* name);
// The 11-character 8+3 template of a name or pattern ("A*.P" -> "A???????P  ").
std::string dos_template(const char* name);
// True when the name (its DOS spelling), upper-cased, is a valid DOS 8.3 file name; code-page
// bytes of 80h and above count as letters, as DOS took them.
bool dos_valid_83(const std::string& name);

// Date and time words of a host time (local time).
uint16_t dos_date_word(int64_t unix_time);
uint16_t dos_time_word(int64_t unix_time);

// Installs the critical-error handler (nullptr: every critical error fails the call).
void dos_set_critical_handler(dos_critical_handler h);
// Tests: make every access to a drive fail with critical error 2 (drive not ready) until cleared.
void dos_fail_drive(int drive, bool fail);
// Tests: let writes to a drive add at most `bytes` more bytes, then fail as on a full disk
// (errno ENOSPC, DOS error 5); a negative value takes the limit away.
void dos_fill_drive(int drive, int64_t bytes);
// Tests: make a drive report this many free bytes (a full or a huge disk) until given -1.
void dos_fix_free_bytes(int drive, int64_t bytes);
