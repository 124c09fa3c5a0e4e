// DOS error codes from host errno values, and the critical errors asked of the program's handler.
#include <cerrno>
#include "platform/dos_file.h"

// Holds the state shared by the DOS file view and turns host failures into DOS error codes. Device
// errnos also have a critical code, which the installed handler can answer with a retry; otherwise
// the failure lands in the shared last error.
dos_state dos;

int16_t dos_last_error() { return dos.last_error; }

int16_t dos_error_from_errno(int e) {
    switch (e) {
    case 0: return dos_ok;
    case ENOENT: return dos_err_file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos_err_path_not_found;
    case EMFILE:
    case ENFILE: return dos_err_too_many_open;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
    case ENOSPC:
    case EDQUOT:
    case EEXIST: return dos_err_access_denied;
    case EBADF: return dos_err_bad_handle;
    case ENOMEM: return dos_err_no_memory;
    case EXDEV: return dos_err_not_same_device;
    case EROFS: return dos_err_write_protect;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return dos_err_not_ready;
    case EIO: return dos_err_general_failure;
    default: return dos_err_general_failure;
    }
}

int dos_critical_code(int e, bool writing) {
    switch (e) {
    case EROFS: return 0;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return 2;
    // With the base of 19 added on failure, 10 becomes 29 (write fault) and 11 becomes 30 (read
    // fault).
    case EIO: return writing ? 10 : 11;
    default: return -1;
    }
}

bool dos_critical(int code, int drive) {
    // Any answer but 1 fails the call; a retry leaves the last error untouched.
    if (dos.critical && dos.critical(code, drive) == 1) return true;
    dos.last_error = static_cast<int16_t>(19 + code);
    return false;
}

void dos_set_critical_handler(dos_critical_handler h) { dos.critical = h; }

void dos_fail_drive(int drive, bool fail) {
    if (drive >= 1 && drive <= 26) dos.failing[drive] = fail;
}

void dos_fill_drive(int drive, int64_t bytes) {
    // Stored plus one so that a limit of 0 bytes (kept as 1) differs from no limit; INT64_MAX
    // would overflow, so it also means none.
    if (drive >= 1 && drive <= 26)
        dos.write_room[drive] = bytes < 0 || bytes == INT64_MAX ? 0 : bytes + 1;
}

void dos_fix_free_bytes(int drive, int64_t bytes) {
    if (drive >= 1 && drive <= 26)
        dos.free_fixed[drive] = bytes < 0 || bytes == INT64_MAX ? 0 : bytes + 1;
}
