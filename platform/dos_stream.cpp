// DOS streams: files and devices opened by DOS path, text mode (CR LF, Ctrl-Z) through fopencookie.
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include "platform/dos_internal.h"

namespace {

constexpr size_t dos_stream_buffer = 64 * 1024;

enum class dos_sink { none, discard, printer };

struct dos_cookie;

// The open streams of dos_fopen by their FILE*, so that the DXF reader and writer can reach
// their descriptors; the counter of streams opened (dos_stream_close_count counts those closed).
struct dos_stream_state {
    std::unordered_map<const FILE*, dos_cookie*> open;
    uint64_t opened = 0;
};
dos_stream_state dos_streams;

// One open stream: the host descriptor (or a sink) and the text-mode conversion state.
struct dos_cookie {
    uint64_t serial =
        0;  // unique per stream opened, so a reused FILE* is never taken for an old one
    int fd = -1;
    bool text = false;
    dos_sink sink = dos_sink::none;
    int drive = 0;                // for the critical-error handler; 0 for devices
    bool ctrl_z = false;          // a text read met Ctrl-Z: the file ends there
    std::unique_ptr<char[]> raw;  // text read: raw bytes not yet converted
    size_t raw_pos = 0, raw_len = 0;
    std::unique_ptr<char[]> out;  // text write: converted bytes
    std::unique_ptr<char[]> stdio_buf;
};

// Writes all bytes, asking the critical-error handler on a device error. False on failure.
bool dos_write_all(dos_cookie* c, const char* p, size_t n) {
    while (n > 0) {
        // A drive that tests fill up takes only what room it has left; then it is full.
        size_t take = n;
        int64_t* room = c->drive >= 1 && c->drive <= 26 && dos.write_room[c->drive] > 0
                            ? &dos.write_room[c->drive]
                            : nullptr;
        if (room && static_cast<int64_t>(take) > *room - 1) take = static_cast<size_t>(*room - 1);
        ssize_t w = take > 0 ? ::write(c->fd, p, take) : (errno = ENOSPC, -1);
        if (w > 0 && room) *room -= w;
        if (w < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            int code = dos_critical_code(e, true);
            if (code >= 0 && dos_critical(code, c->drive)) continue;
            dos.last_error = dos_error_from_errno(e);
            errno = e;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

ssize_t dos_raw_read(dos_cookie* c, char* buf, size_t n) {
    for (;;) {
        ssize_t r = ::read(c->fd, buf, n);
        if (r >= 0) return r;
        if (errno == EINTR) continue;
        int e = errno;
        int code = dos_critical_code(e, false);
        if (code >= 0 && dos_critical(code, c->drive)) continue;
        dos.last_error = dos_error_from_errno(e);
        errno = e;
        return -1;
    }
}

// Reads more raw bytes after the first `keep` ones of the raw block; a Ctrl-Z ends the text
// there, and the descriptor is put back on it, so that a write after the read lands where the
// text ends. The read's result: bytes added, 0 at the end, -1 on failure.
ssize_t dos_refill(dos_cookie* c, size_t keep) {
    ssize_t r = dos_raw_read(c, c->raw.get() + keep, dos_stream_buffer - keep);
    if (r <= 0) return r;
    c->raw_len = keep + static_cast<size_t>(r);
    if (const void* z = std::memchr(c->raw.get() + keep, 26, static_cast<size_t>(r))) {
        size_t stop = static_cast<size_t>(static_cast<const char*>(z) - c->raw.get());
        (void)::lseek(c->fd, -static_cast<off_t>(c->raw_len - stop), SEEK_CUR);
        c->raw_len = stop;
        c->ctrl_z = true;
    }
    return r;
}

// Text mode gives back what was read less the CR of every CR LF, and nothing from Ctrl-Z on.
ssize_t dos_text_read(dos_cookie* c, char* buf, size_t size) {
    size_t done = 0;
    while (done < size) {
        if (c->raw_pos == c->raw_len) {
            if (c->ctrl_z) break;
            c->raw_pos = c->raw_len = 0;
            ssize_t r = dos_refill(c, 0);
            if (r < 0) return done ? static_cast<ssize_t>(done) : -1;
            if (r == 0) break;
        }
        const char* p = c->raw.get() + c->raw_pos;
        const char* end = c->raw.get() + c->raw_len;
        while (p < end && done < size) {
            size_t avail = static_cast<size_t>(end - p), room = size - done;
            size_t span = avail < room ? avail : room;
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', span));
            if (!cr) {
                std::memcpy(buf + done, p, span);
                done += span;
                p += span;
                break;
            }
            size_t k = static_cast<size_t>(cr - p);
            std::memcpy(buf + done, p, k);
            done += k;
            p = cr;
            if (done == size) break;
            if (p + 1 < end) {
                buf[done++] = p[1] == '\n' ? '\n' : '\r';
                p += p[1] == '\n' ? 2 : 1;
                continue;
            }
            if (c->ctrl_z) {  // a CR just before the Ctrl-Z stays a CR
                buf[done++] = '\r';
                ++p;
                continue;
            }
            // A CR at the end of the block: its LF may come with the next read.
            c->raw[0] = '\r';
            c->raw_pos = 0;
            c->raw_len = 1;
            ssize_t r = dos_refill(c, 1);
            if (r < 0) return done ? static_cast<ssize_t>(done) : -1;
            if (r == 0) {  // the file ends with a lone CR
                buf[done++] = '\r';
                c->raw_pos = c->raw_len = 0;
                return static_cast<ssize_t>(done);
            }
            p = c->raw.get();
            end = p + c->raw_len;
        }
        c->raw_pos = static_cast<size_t>(p - c->raw.get());
    }
    return static_cast<ssize_t>(done);
}

ssize_t dos_cookie_read(void* cookie, char* buf, size_t size) {
    auto* c = static_cast<dos_cookie*>(cookie);
    if (c->sink != dos_sink::none && c->fd < 0) return 0;
    if (c->text) return dos_text_read(c, buf, size);
    return dos_raw_read(c, buf, size);
}

// Text mode writes every LF as CR LF; the conversion goes block by block. A failure gives 0,
// as the stream library expects of a write callback: -1 would be taken as a byte count and
// make fwrite report the failed block as written.
ssize_t dos_cookie_write(void* cookie, const char* buf, size_t size) {
    auto* c = static_cast<dos_cookie*>(cookie);
    if (c->sink == dos_sink::discard) return static_cast<ssize_t>(size);
    if (c->raw_pos != c->raw_len) {
        // Writing after reading: continue where the program stands, not where the read-ahead is.
        (void)::lseek(c->fd, -static_cast<off_t>(c->raw_len - c->raw_pos), SEEK_CUR);
        c->raw_pos = c->raw_len = 0;
    }
    if (!c->text) return dos_write_all(c, buf, size) ? static_cast<ssize_t>(size) : 0;
    const size_t cap = 2 * dos_stream_buffer;
    char* out = c->out.get();
    size_t used = 0;
    const char* p = buf;
    const char* end = buf + size;
    while (p < end) {
        // Every input byte becomes at most two output bytes.
        size_t room = (cap - used) / 2;
        if (room == 0) {
            if (!dos_write_all(c, out, used)) return 0;
            used = 0;
            continue;
        }
        size_t avail = static_cast<size_t>(end - p);
        size_t span = avail < room ? avail : room;
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', span));
        size_t k = lf ? static_cast<size_t>(lf - p) : span;
        std::memcpy(out + used, p, k);
        used += k;
        p += k;
        if (lf) {
            out[used++] = '\r';
            out[used++] = '\n';
            ++p;
        }
    }
    if (used && !dos_write_all(c, out, used)) return 0;
    return static_cast<ssize_t>(size);
}

int dos_cookie_seek(void* cookie, off64_t* pos, int whence) {
    auto* c = static_cast<dos_cookie*>(cookie);
    if (c->fd < 0) {
        *pos = 0;
        return 0;
    }
    off64_t target = *pos;
    if (whence == SEEK_CUR) target -= static_cast<off64_t>(c->raw_len - c->raw_pos);
    off64_t r = ::lseek64(c->fd, target, whence);
    if (r < 0) return -1;
    c->raw_pos = c->raw_len = 0;
    c->ctrl_z = false;
    *pos = r;
    return 0;
}

int dos_cookie_close(void* cookie) {
    auto* c = static_cast<dos_cookie*>(cookie);
    for (auto it = dos_streams.open.begin(); it != dos_streams.open.end(); ++it)
        if (it->second == c) {
            dos_streams.open.erase(it);
            break;
        }
    ++dos_stream_close_count;
    int r = 0;
    if (c->fd >= 0 && ::close(c->fd) != 0) r = -1;
    delete c;
    return r;
}

struct dos_open_mode {
    int flags = 0;
    bool text = true;
    bool reading = false, writing = false;
    bool ok = false;
};

dos_open_mode dos_parse_mode(const char* mode) {
    dos_open_mode m;
    if (!mode) return m;
    bool plus = std::strchr(mode, '+') != nullptr;
    if (std::strchr(mode, 'b')) m.text = false;
    switch (mode[0]) {
    case 'r': m.flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': m.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': m.flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return m;
    }
    if (mode[0] == 'w' && std::strchr(mode, 'x'))
        m.flags = (m.flags & ~O_TRUNC) | O_EXCL | O_NOFOLLOW;
    m.reading = mode[0] == 'r' || plus;
    m.writing = mode[0] != 'r' || plus;
    m.ok = true;
    return m;
}

FILE* dos_make_stream(dos_cookie* c, const dos_open_mode& m) {
    if (m.text && m.reading) c->raw.reset(new char[dos_stream_buffer]);
    if (m.text && m.writing) c->out.reset(new char[2 * dos_stream_buffer]);
    c->stdio_buf.reset(new char[dos_stream_buffer]);
    cookie_io_functions_t io{dos_cookie_read, dos_cookie_write, dos_cookie_seek, dos_cookie_close};
    const char* cmode = m.reading && m.writing ? "r+" : m.writing ? "w" : "r";
    if (m.flags & O_APPEND) cmode = m.reading ? "a+" : "a";
    FILE* f = fopencookie(c, cmode, io);
    if (!f) {
        if (c->fd >= 0) ::close(c->fd);
        delete c;
        dos.last_error = dos_err_no_memory;
        return nullptr;
    }
    setvbuf(f, c->stdio_buf.get(), _IOFBF, dos_stream_buffer);
    c->serial = ++dos_streams.opened;
    dos_streams.open[f] = c;
    return f;
}

dos_cookie* dos_cookie_of(FILE* f) {
    auto it = dos_streams.open.find(f);
    return it == dos_streams.open.end() ? nullptr : it->second;
}

// The device a name stands for ("CON", "LPT1", ...), in any directory and with any extension
// ("NUL.PIC" is NUL, "PRN:" is PRN); empty for a file name. Looks at the text only.
std::string dos_device_name(const char* dos_path) {
    if (!dos_path) return {};
    std::string name = dos_upper(dos_path);
    size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (name.size() >= 2 && name[1] == ':') name = name.substr(2);
    if (!name.empty() && name.back() == ':') name.pop_back();
    size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    static constexpr const char* devices[] = {"CON",  "AUX",  "NUL",  "PRN",  "LPT1", "LPT2",
                                              "LPT3", "COM1", "COM2", "COM3", "COM4"};
    for (const char* d : devices)
        if (name == d) return name;
    return {};
}

FILE* dos_open_device(const char* dos_path, const dos_open_mode& m) {
    auto* c = new dos_cookie;
    c->text = m.text;
    std::string name = dos_device_name(dos_path);
    bool printer = name.rfind("PRN", 0) == 0 || name.rfind("LPT", 0) == 0;
    if (!printer) {
        c->sink = dos_sink::discard;
        return dos_make_stream(c, m);
    }
    c->sink = dos_sink::printer;
    const char* target = std::getenv("PV_PRINTER");
    if (!target || !*target || !m.writing) {
        delete c;
        dos.last_error = dos_err_file_not_found;
        return nullptr;
    }
    for (;;) {
        c->fd = ::open(target, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
        if (c->fd >= 0) break;
        int e = errno;
        if (e == EINTR) continue;
        int code = dos_critical_code(e, true);
        if (code >= 0 && dos_critical(code, 0)) continue;
        dos.last_error = dos_error_from_errno(e);
        delete c;
        return nullptr;
    }
    return dos_make_stream(c, m);
}

}  // namespace

dos_stream_info dos_stream_query(FILE* f) {
    dos_stream_info info;
    if (dos_cookie* c = f ? dos_cookie_of(f) : nullptr) {
        info.serial = c->serial;
        info.text = c->text;
    }
    return info;
}

uint64_t dos_stream_close_count = 0;

ssize_t dos_read_raw(FILE* f, char* buf, size_t n) {
    dos_cookie* c = f ? dos_cookie_of(f) : nullptr;
    if (!c || c->fd < 0) return 0;
    return dos_raw_read(c, buf, n);
}

int dos_stream_set_text(FILE* f, bool text) {
    dos_cookie* c = f ? dos_cookie_of(f) : nullptr;
    if (!c) return -1;
    if (c->text == text) return 0;
    // What the stream holds was converted in the old mode: it goes out first.
    if (std::fflush(f) != 0) return -1;
    c->text = text;
    if (text && !c->out) c->out.reset(new char[2 * dos_stream_buffer]);
    return 0;
}

bool dos_is_device(const char* dos_path) { return !dos_device_name(dos_path).empty(); }

FILE* dos_fopen(const char* dos_path, const char* mode) {
    dos_open_mode m = dos_parse_mode(mode);
    if (!m.ok || !dos_path) {
        dos.last_error = dos_err_bad_function;
        return nullptr;
    }
    if (dos_is_device(dos_path)) return dos_open_device(dos_path, m);
    std::string host;
    if (dos_resolve(dos_path, host, (m.flags & O_CREAT) == 0) != 0) return nullptr;
    int drive = dos_path_drive(dos_path);
    struct stat before;
    bool exists = stat(host.c_str(), &before) == 0;
    if (exists && !S_ISREG(before.st_mode)) {
        // Only regular files are files here: a FIFO, a terminal or another device named as a
        // file is refused outright, before an open that could block, fail as a drive that is
        // not ready, or write to a device the program never meant.
        dos.last_error = dos_err_access_denied;
        return nullptr;
    }
    while (m.writing && exists && !dos_host_writable(host, before)) {
        // A file on a file system mounted read-only is a write-protected disk: the user is
        // asked as for any device error, and a call given up fails with that error.
        if ((before.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && errno == EROFS) {
            if (dos_critical(0, drive)) continue;
            return nullptr;
        }
        // A read-only file stays as it is, whoever runs the program (DOS's read-only attribute).
        dos.last_error = dos_err_access_denied;
        return nullptr;
    }
    bool creating = (m.flags & O_CREAT) && !exists;
    if (creating) dos_index_check(host);
    int fd;
    for (;;) {
        // Non-blocking for the open only, so that a FIFO met on the way never hangs the program.
        fd = ::open(host.c_str(), m.flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
        if (fd >= 0) break;
        int e = errno;
        if (e == EINTR) continue;
        if ((m.flags & O_EXCL) && (e == EEXIST || e == ELOOP)) {
            dos.last_error = dos_err_file_exists;
            return nullptr;
        }
        int code = dos_critical_code(e, m.writing);
        if (code >= 0 && dos_critical(code, drive)) continue;
        dos.last_error = dos_error_from_errno(e);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        dos.last_error = dos_err_access_denied;
        return nullptr;
    }
    if (creating) dos_index_note(host, true);
    (void)fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (m.text && (m.flags & O_APPEND) && st.st_size > 0) {
        // Appending in text mode after a closing Ctrl-Z would put the new lines where no text
        // read ever reaches them: the Ctrl-Z goes, as the DOS run-time took it off.
        char last = 0;
        int rfd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (rfd >= 0) {
            if (pread(rfd, &last, 1, st.st_size - 1) == 1 && last == 26)
                (void)ftruncate(fd, st.st_size - 1);
            ::close(rfd);
        }
    }
    auto* c = new dos_cookie;
    c->fd = fd;
    c->text = m.text;
    c->drive = drive;
    return dos_make_stream(c, m);
}

int dos_fclose(FILE* f) {
    if (!f) return EOF;
    // A write that failed earlier (disk full) leaves the stream's error flag, not a failing
    // close: report it here as well, so that a short file is never passed off as written.
    bool failed = std::ferror(f) != 0;
    return std::fclose(f) == 0 && !failed ? 0 : EOF;
}
