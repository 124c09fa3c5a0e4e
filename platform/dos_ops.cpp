// DOS file operations: rename (never replacing), delete, directories, access test, free space.
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include "platform/dos_internal.h"

// Changes and queries files by DOS path, with the host file system doing the work. Each operation
// turns its path into a host path and refuses what DOS would refuse. Calls that change a directory
// then run through one retry loop, bracketed by dos_index_check before and dos_index_note after
// success, so that the name index stays true without a reread. Temporary outputs wait in
// dos_temps, which the signal handler shares, from dos_open_temp until dos_replace or dos_delete
// releases them.
dos_temp_state dos_temps;

namespace {

// The position here is also the index into dos_temps.before, so both arrays must keep the same
// length and order.
constexpr int dos_temp_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
static_assert(std::size(dos_temp_signals) ==
              sizeof(dos_temp_state::before) / sizeof(dos_temp_state::before[0]));

// A terminating signal: the temporaries of unfinished outputs go (unlink only, which a
// signal handler may call), then the signal's earlier action runs (the terminal's restore,
// the default end).
void dos_temp_on_signal(int sig) {
    for (dos_temp_state::slot& t : dos_temps.slots)
        if (t.used) unlink(t.host);
    for (size_t i = 0; i < std::size(dos_temp_signals); ++i)
        if (dos_temp_signals[i] == sig) sigaction(sig, &dos_temps.before[i], nullptr);
    // The signal is blocked while its handler runs, so this one stays pending and reaches the
    // restored action once the handler returns.
    std::raise(sig);
}

// Puts the handler in front of whatever the signals do now (the terminal presenter takes
// them at its start and gives them back at its end); a signal the program ignores stays so.
void dos_temp_take_signals() {
    for (size_t i = 0; i < std::size(dos_temp_signals); ++i) {
        struct sigaction now {};
        if (sigaction(dos_temp_signals[i], nullptr, &now) != 0) continue;
        // With SA_SIGINFO set, sa_handler is not the member in use and must not be compared.
        // Saving this handler as its own predecessor would make it hand the signal back to itself
        // for ever.
        if (!(now.sa_flags & SA_SIGINFO) &&
            (now.sa_handler == dos_temp_on_signal || now.sa_handler == SIG_IGN))
            continue;
        // Saved before the handler is installed, because a signal may arrive straight after
        // sigaction and the handler reads this entry.
        dos_temps.before[i] = now;
        struct sigaction act {};
        act.sa_handler = dos_temp_on_signal;
        sigemptyset(&act.sa_mask);
        // Blocking all four keeps a second terminating signal from cutting into the clean-up.
        for (int other : dos_temp_signals) sigaddset(&act.sa_mask, other);
        sigaction(dos_temp_signals[i], &act, nullptr);
    }
}

// Records the host path, so a later change of the DOS current directory does not matter. A path
// too long for a slot, or a ninth temporary while eight are in use, goes unrecorded: the file
// still works but a signal does not remove it.
void dos_temp_note(const std::string& dos_path) {
    std::string host;
    if (dos_resolve(dos_path.c_str(), host, false) != 0 ||
        host.size() >= sizeof(dos_temps.slots[0].host))
        return;
    for (dos_temp_state::slot& t : dos_temps.slots) {
        if (t.used) continue;
        std::memcpy(t.host, host.c_str(), host.size() + 1);
        // Set only once the path is in place, since the handler unlinks whatever a used slot
        // names.
        t.used = 1;
        dos_temp_take_signals();
        return;
    }
}

// A temporary committed or deleted is no longer the program's to remove.
void dos_temp_forget(const std::string& host) {
    for (dos_temp_state::slot& t : dos_temps.slots)
        if (t.used && host == t.host) t.used = 0;
}

// Runs a host call, asking the critical-error handler on a device error; 0 or the DOS error.
template <class F>
int16_t dos_host_call(int drive, bool writing, F call) {
    // The call must return 0 or leave its reason in errno; it may run several times, so it has to
    // be repeatable. An interrupted call restarts without asking anyone, a device error repeats
    // for as long as the handler says retry, and other errors are translated at once.
    for (;;) {
        if (call() == 0) return dos_ok;
        int e = errno;
        if (e == EINTR) continue;
        int code = dos_critical_code(e, writing);
        if (code >= 0 && dos_critical(code, drive)) continue;
        if (code >= 0) return dos.last_error;
        return dos.last_error = dos_error_from_errno(e);
    }
}

// After a rename: the directory index loses the old name and gains the new one.
int16_t dos_index_moved(const std::string& src, const std::string& dst, int16_t result) {
    if (result == dos_ok) {
        dos_index_note(src, false);
        dos_index_note(dst, true);
    }
    return result;
}

// The two host paths of a rename or replace: no devices, one drive, the source existing.
// The directory index of both sides is checked before the move.
int16_t dos_move_paths(const char* from, const char* to, std::string& src, std::string& dst,
                       int& drive) {
    if (!from || !to) return dos.last_error = dos_err_path_not_found;
    if (dos_is_device(from) || dos_is_device(to)) return dos.last_error = dos_err_access_denied;
    drive = dos_path_drive(from);
    if (drive != dos_path_drive(to)) return dos.last_error = dos_err_not_same_device;
    if (int16_t e = dos_resolve(from, src, true)) return e;
    if (int16_t e = dos_resolve(to, dst, false)) return e;
    // dos_index_note later stamps the index with the directory's new change time. An index already
    // out of date would then pass for current and hide another program's change, so it is dropped
    // here first.
    dos_index_check(src);
    dos_index_check(dst);
    return dos_ok;
}

}  // namespace

int16_t dos_rename(const char* from, const char* to) {
    std::string src, dst;
    int drive;
    if (int16_t e = dos_move_paths(from, to, src, dst, drive)) return e;
    struct stat st;
    // dst was resolved ignoring case, so renaming a.txt to A.TXT finds a.txt itself and is
    // refused. lstat also counts a dangling link as an existing target.
    if (lstat(dst.c_str(), &st) == 0) return dos.last_error = dos_err_access_denied;
    return dos_index_moved(src, dst, dos_host_call(drive, true, [&] {
                               int r = renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(),
                                                 RENAME_NOREPLACE);
                               if (r != 0 && errno == EINVAL) {
                                   // A file system without the no-replace flag: a hard link refuses an existing target too.
                                   struct stat s;
                                   // Only regular files take this way, as directories cannot be
                                   // hard-linked. Until the unlink the file has both names, so its
                                   // data is reachable throughout.
                                   if (lstat(src.c_str(), &s) == 0 && S_ISREG(s.st_mode) &&
                                       link(src.c_str(), dst.c_str()) == 0) {
                                       r = unlink(src.c_str());
                                       // The old name could not be removed: the new one is taken
                                       // back, so that a failed rename does not leave two names.
                                       if (r != 0) unlink(dst.c_str());
                                   } else {
                                       // lstat or link may have overwritten errno; the failure of
                                       // renameat2 is the one to report.
                                       errno = EINVAL;
                                   }
                               }
                               // A target that appeared after the lstat above is reported as a
                               // denied access, as one found there is.
                               if (r != 0 && errno == EEXIST) errno = EACCES;
                               return r;
                           }));
}

// Puts a finished file in place of an existing one: rename swaps the name in one step, so a reader
// finds either the old file or the new one.
int16_t dos_replace(const char* from, const char* to) {
    std::string src, dst;
    int drive;
    if (int16_t e = dos_move_paths(from, to, src, dst, drive)) return e;
    struct stat st;
    if (lstat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return dos.last_error = dos_err_access_denied;
    // The host's rename needs write permission on the directory only, so a read-only target has to
    // be refused here. A missing target is fine.
    if (lstat(dst.c_str(), &st) == 0 &&
        (S_ISDIR(st.st_mode) || (S_ISREG(st.st_mode) && !dos_host_writable(dst, st))))
        return dos.last_error = dos_err_access_denied;
    const int16_t e = dos_index_moved(
        src, dst, dos_host_call(drive, true, [&] { return ::rename(src.c_str(), dst.c_str()); }));
    // The old name is free again; a slot still holding it would let a signal delete a later file
    // of that name.
    if (e == dos_ok) dos_temp_forget(src);
    return e;
}

// Creates a new file beside the final one, so that dos_replace can move it within the same drive.
// It tries .$$$ and then .$00 to .$99, 101 names in all; temp_out stays empty on failure.
FILE* dos_open_temp(const char* final_path, const char* mode, std::string& temp_out) {
    temp_out.clear();
    if (!final_path || !mode || mode[0] != 'w') {
        dos.last_error = dos_err_bad_function;
        return nullptr;
    }
    std::string base = final_path;
    size_t slash = base.find_last_of("\\/:");
    // The search starts after the last separator, so a dot in a directory name is not cut:
    // C:\V1.0\OUT.DXF gives C:\V1.0\OUT, then C:\V1.0\OUT.$$$.
    size_t dot = base.find('.', slash == std::string::npos ? 0 : slash + 1);
    if (dot != std::string::npos) base.resize(dot);
    // The x makes dos_fopen create exclusively: an existing file is neither opened nor truncated.
    std::string xmode = std::string(mode) + "x";
    for (int i = -1; i < 100; ++i) {
        char ext[8];
        if (i < 0)
            std::snprintf(ext, sizeof ext, ".$$$");
        else
            std::snprintf(ext, sizeof ext, ".$%02d", i);
        std::string cand = base + ext;
        FILE* f = dos_fopen(cand.c_str(), xmode.c_str());
        if (f) {
            temp_out = cand;
            dos_temp_note(cand);
            return f;
        }
        // A name that is taken, or held by a read-only file or a directory, leads to the next
        // candidate. Any other error would meet every candidate alike.
        if (dos.last_error != dos_err_file_exists && dos.last_error != dos_err_access_denied)
            return nullptr;
    }
    return nullptr;
}

int16_t dos_delete(const char* dos_path) {
    if (!dos_path || dos_is_device(dos_path)) return dos.last_error = dos_err_access_denied;
    std::string host;
    if (int16_t e = dos_resolve(dos_path, host, true)) return e;
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return dos.last_error = dos_err_file_not_found;
    if (S_ISDIR(st.st_mode)) return dos.last_error = dos_err_access_denied;
    // unlink looks at the directory's permission and not the file's, so the read-only rule must be
    // applied here.
    if (S_ISREG(st.st_mode) && !dos_host_writable(host, st))
        return dos.last_error = dos_err_access_denied;
    dos_index_check(host);
    int16_t e = dos_host_call(dos_path_drive(dos_path), true, [&] { return unlink(host.c_str()); });
    if (e == dos_ok) {
        dos_index_note(host, false);
        dos_temp_forget(host);
    }
    return e;
}

// If DATA exists, a request for data resolves to DATA and mkdir fails, so no second directory
// differing only in case appears.
int16_t dos_mkdir(const char* dos_path) {
    std::string host;
    if (!dos_path || dos_is_device(dos_path)) return dos.last_error = dos_err_access_denied;
    if (int16_t e = dos_resolve(dos_path, host, false)) return e;
    dos_index_check(host);
    int16_t e =
        dos_host_call(dos_path_drive(dos_path), true, [&] { return mkdir(host.c_str(), 0777); });
    if (e == dos_ok) dos_index_note(host, true);
    return e;
}

int16_t dos_rmdir(const char* dos_path) {
    std::string host;
    if (!dos_path) return dos.last_error = dos_err_path_not_found;
    // A missing last component counts as a missing path here, since it names a directory.
    if (int16_t e = dos_resolve(dos_path, host, true))
        return dos.last_error = (e == dos_err_file_not_found ? int16_t(dos_err_path_not_found) : e);
    // DOS refuses to remove a drive's current directory.
    std::string full, cwd;
    int drive = dos_path_drive(dos_path);
    // dos.cwd holds no drive or leading backslash, so C:\WORK\PIC is compared from its fourth
    // character, as WORK\PIC.
    if (dos_full_path(dos_path, full) == 0 && drive >= 1 && drive <= 26 &&
        full.substr(3) == dos.cwd[drive])
        return dos.last_error = dos_err_current_dir;
    dos_index_check(host);
    int16_t e = dos_host_call(drive, true, [&] { return rmdir(host.c_str()); });
    if (e == dos_ok) dos_index_note(host, false);
    return e;
}

// Mode bit 2 asks for writing and bit 4 for reading; 0 asks only whether the entry exists. Devices
// pass every mode.
int dos_access(const char* dos_path, int mode) {
    if (!dos_path) return -1;
    if (dos_is_device(dos_path)) return 0;
    std::string host;
    if (dos_resolve(dos_path, host, true) != 0) return -1;
    struct stat st;
    if (stat(host.c_str(), &st) != 0) {
        dos.last_error = dos_error_from_errno(errno);
        return -1;
    }
    // Directories pass the write test whatever their permissions; anything else must be a writable
    // regular file.
    if ((mode & 2) && !(S_ISREG(st.st_mode) && dos_host_writable(host, st)) &&
        !S_ISDIR(st.st_mode)) {
        dos.last_error = dos_err_access_denied;
        return -1;
    }
    if ((mode & 4) && access(host.c_str(), R_OK) != 0) {
        dos.last_error = dos_err_access_denied;
        return -1;
    }
    return 0;
}

int64_t dos_free_bytes(int drive) {
    if (drive == 0) drive = dos.drive;
    if (!dos_drive_valid(drive)) {
        dos.last_error = dos_err_invalid_drive;
        return -1;
    }
    if (!dos_drive_gate(drive)) return -1;
    // Stored one higher than the amount, so that 0 can mean no fixed value: 1 reports 0 bytes
    // free, 1001 reports 1000.
    if (dos.free_fixed[drive] > 0) return dos.free_fixed[drive] - 1;
    struct statvfs sv;
    if (statvfs(dos.host[drive].c_str(), &sv) != 0) {
        dos.last_error = dos_error_from_errno(errno);
        return -1;
    }
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // give 4096000 bytes.
    unsigned long long bytes = static_cast<unsigned long long>(sv.f_bavail) * sv.f_frsize;
    return bytes > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX
                                                              : static_cast<int64_t>(bytes);
}

// Caps at 2147483647 instead of wrapping to a negative number, which would look like the failure
// value -1.
int32_t dos_free_space(int drive) {
    const int64_t bytes = dos_free_bytes(drive);
    return bytes > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bytes);
}
