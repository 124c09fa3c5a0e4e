// Text and binary streams, device names, rename, delete and the critical-error path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

class DosStream : public ::testing::Test {
protected:
    struct reset {
        reset() {
            test_reset_all();
            dos = {};
        }
    } reset_first;  // before the drive is mapped
    temp_drive t;

    std::string read_all(const char* mode, const std::string& rel) {
        dos_file f(dos_fopen(t.dos(rel).c_str(), mode));
        EXPECT_TRUE(f);
        std::string s;
        if (!f) return s;
        char buf[7];  // a small buffer: the conversions must hold across block ends
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) s.append(buf, n);
        EXPECT_FALSE(std::ferror(f.get()));
        return s;
    }
};

TEST_F(DosStream, TextModeReadsAndWrites) {
    struct {
        const char* name;
        std::string disk;  // bytes on disk
        std::string text;  // what a text-mode read gives
    } cases[] = {
        {"crlf", "A\r\nB\r\n", "A\nB\n"},
        {"bare lf", "A\nB\n", "A\nB\n"},
        {"no final newline", "A\r\nB", "A\nB"},
        {"lone cr", "A\rB\r", "A\rB\r"},
        {"ctrl-z ends",
         "A\r\nB\x1a"
         "C\r\n",
         "A\nB"},
        {"cr before ctrl-z", "A\r\x1a\n", "A\r"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.write("IN.TXT", c.disk);
        EXPECT_EQ(read_all("rt", "IN.TXT"), c.text);
        EXPECT_EQ(read_all("r", "IN.TXT"), c.text);   // no letter is text mode
        EXPECT_EQ(read_all("rb", "IN.TXT"), c.disk);  // binary changes nothing
    }
    // Writing: every LF becomes CR LF, in text mode only; a text read back is the text written.
    {
        dos_file f(dos_fopen(t.dos("OUT.TXT").c_str(), "wt"));
        ASSERT_TRUE(f);
        std::fputs("0\nLINE\n\nlast", f.get());
        EXPECT_EQ(f.close(), 0);
    }
    EXPECT_EQ(t.read("OUT.TXT"), "0\r\nLINE\r\n\r\nlast");
    EXPECT_EQ(read_all("rt", "OUT.TXT"), "0\nLINE\n\nlast");
    {
        dos_file f(dos_fopen(t.dos("OUT.TXT").c_str(), "at"));
        ASSERT_TRUE(f);
        std::fputs("\nmore\n", f.get());
    }
    EXPECT_EQ(t.read("OUT.TXT"), "0\r\nLINE\r\n\r\nlast\r\nmore\r\n");
    t.write("Z.TXT", "one\r\n\x1a");
    {
        dos_file f(dos_fopen(t.dos("Z.TXT").c_str(), "at"));
        ASSERT_TRUE(f);
        std::fputs("two\n", f.get());
    }
    EXPECT_EQ(read_all("rt", "Z.TXT"), "one\ntwo\n");
    // Appending for update: the text reads from the start, and writes land at the end.
    t.write("U.TXT", "one\r\n\x1a");
    {
        dos_file f(dos_fopen(t.dos("U.TXT").c_str(), "a+t"));
        ASSERT_TRUE(f);
        char line[16];
        ASSERT_TRUE(std::fgets(line, sizeof line, f.get()));
        EXPECT_STREQ(line, "one\n");
        ASSERT_EQ(std::fseek(f.get(), 0, SEEK_SET), 0);
        std::fputs("two\n", f.get());
        ASSERT_EQ(std::fseek(f.get(), 0, SEEK_SET), 0);
        std::string back;
        for (int ch; (ch = std::fgetc(f.get())) != EOF;) back += static_cast<char>(ch);
        EXPECT_EQ(back, "one\ntwo\n");
    }
    EXPECT_EQ(t.read("U.TXT"), "one\r\ntwo\r\n");
    {
        dos_file f(dos_fopen(t.dos("BIN.DAT").c_str(), "wb"));
        ASSERT_TRUE(f);
        std::fwrite("a\nb\r\n\x1a", 1, 6, f.get());
    }
    EXPECT_EQ(t.read("BIN.DAT"), std::string("a\nb\r\n\x1a"));
}

TEST_F(DosStream, LargeTextCrossesBlocksIntact) {
    // Lines long and short, with CR LF pairs falling on every offset of the 64 KiB blocks.
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += std::string(static_cast<size_t>(i % 23), 'x') + std::to_string(i) + "\n";
    {
        dos_file f(dos_fopen(t.dos("BIG.DXF").c_str(), "wt"));
        ASSERT_TRUE(f);
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f.get()), text.size());
        ASSERT_EQ(f.close(), 0);
    }
    std::string disk = t.read("BIG.DXF");
    EXPECT_EQ(disk.size(), text.size() + 40000);
    dos_file f(dos_fopen(t.dos("BIG.DXF").c_str(), "rt"));
    ASSERT_TRUE(f);
    std::string back;
    char line[256];
    while (std::fgets(line, sizeof line, f.get())) back += line;
    EXPECT_TRUE(std::feof(f.get()));
    EXPECT_EQ(back, text);
    f.close();
    // A CR as the last byte of a 64 KiB read: its LF comes with the next read.
    const std::string a(65535, 'a');
    struct {
        std::string disk, text;
    } edges[] = {{a + "\r\nb\r\n", a + "\nb\n"},
                 {a + "\rx", a + "\rx"},
                 {a + "\r", a + "\r"},
                 {a + "\r\x1a", a + "\r"}};
    for (const auto& e : edges) {
        t.write("EDGE.TXT", e.disk);
        EXPECT_EQ(read_all("rt", "EDGE.TXT"), e.text);
    }
}

// What DOS text mode makes of bytes on disk: nothing from Ctrl-Z on, CR LF read as LF.
std::string dos_text_model(const std::string& disk) {
    std::string d = disk.substr(0, disk.find('\x1a'));
    std::string out;
    for (size_t i = 0; i < d.size(); ++i) {
        if (d[i] == '\r' && i + 1 < d.size() && d[i + 1] == '\n') continue;
        out += d[i];
    }
    return out;
}

TEST_F(DosStream, RandomTextsMatchTheModel) {
    // Dense CR, LF and Ctrl-Z at every offset, read through a tiny stdio buffer so that the
    // conversion is cut at every place, and through the normal one.
    unsigned seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int round = 0; round < 300; ++round) {
        size_t len = round < 280 ? next() % 80 : 65536 - 40 + next() % 80;
        std::string disk;
        for (size_t i = 0; i < len; ++i) {
            unsigned r = next() % 16;
            disk += r < 5                       ? '\r'
                    : r < 10                    ? '\n'
                    : r == 10 && round % 3 == 0 ? '\x1a'
                                                : static_cast<char>('a' + r);
        }
        t.write("R.TXT", disk);
        std::string want = dos_text_model(disk);
        ASSERT_EQ(read_all("rt", "R.TXT"), want) << "round " << round;
        dos_file f(dos_fopen(t.dos("R.TXT").c_str(), "rt"));
        ASSERT_TRUE(f);
        char small[13];
        ASSERT_EQ(setvbuf(f.get(), small, _IOFBF, sizeof small), 0);
        std::string got;
        for (int c; (c = std::fgetc(f.get())) != EOF;) got += static_cast<char>(c);
        f.close();
        ASSERT_EQ(got, want) << "round " << round;
        // Writing any text without Ctrl-Z and reading it back gives the text again.
        std::string text = want;
        {
            dos_file w(dos_fopen(t.dos("W.TXT").c_str(), "wt"));
            ASSERT_TRUE(w);
            ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), w.get()), text.size());
        }
        std::string on_disk;
        for (char c : text) on_disk += c == '\n' ? std::string("\r\n") : std::string(1, c);
        ASSERT_EQ(t.read("W.TXT"), on_disk);
        ASSERT_EQ(read_all("rt", "W.TXT"), text);
    }
}

TEST_F(DosStream, SeekAndTellAreFileOffsets) {
    t.write("A.BIN", "0123456789");
    dos_file f(dos_fopen(t.dos("A.BIN").c_str(), "r+b"));
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fseek(f.get(), 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(f.get()), 10);
    ASSERT_EQ(std::fseek(f.get(), 4, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(f.get()), '4');
    EXPECT_EQ(std::ftell(f.get()), 5);
    ASSERT_EQ(std::fseek(f.get(), 0, SEEK_CUR), 0);
    std::fputc('X', f.get());
    f.close();
    EXPECT_EQ(t.read("A.BIN"), "01234X6789");
}

TEST_F(DosStream, OpenFailuresGiveDosErrors) {
    t.mkdir("DIR");
    struct {
        const char* path;
        const char* mode;
        int16_t err;
    } cases[] = {
        {"T:\\MISSING.PIC", "rb", dos_err_file_not_found},
        {"T:\\NODIR\\A.PIC", "wb", dos_err_path_not_found},
        {"T:\\DIR", "rb", dos_err_access_denied},
        {"T:\\DIR", "wb", dos_err_access_denied},
        {"Q:\\A.PIC", "wb", dos_err_invalid_drive},
        {"T:\\A.PIC", "x", dos_err_bad_function},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(dos_fopen(c.path, c.mode), nullptr);
        EXPECT_EQ(dos_last_error(), c.err);
    }
    // A FIFO or a terminal is no file, for reading or as an output: refused with error 5, never
    // blocked on, never taken for a drive that is not ready.
    ASSERT_EQ(mkfifo(t.host_path("PIPE.DXF").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/tty", t.host_path("TTY.DXF").c_str()), 0);
    for (const char* name : {"PIPE.DXF", "TTY.DXF"})
        for (const char* mode : {"rt", "wt", "wb", "at", "r+b"}) {
            SCOPED_TRACE(std::string(name) + " " + mode);
            EXPECT_EQ(dos_fopen(t.dos(name).c_str(), mode), nullptr);
            EXPECT_EQ(dos_last_error(), dos_err_access_denied);
        }
}

TEST_F(DosStream, FailedWriteIsNeverCountedAsWritten) {
    // A block larger than the stream's buffer goes straight to the write callback; when the
    // device takes none of it, fwrite must count nothing written, in binary and in text mode.
    setenv("PV_PRINTER", "/dev/full", 1);
    const std::string block(70000, 'x');
    for (const char* mode : {"wb", "wt"}) {
        SCOPED_TRACE(mode);
        dos_file f(dos_fopen("PRN", mode));
        ASSERT_TRUE(f);
        EXPECT_EQ(std::fwrite(block.data(), 1, block.size(), f.get()), 0u);
        EXPECT_TRUE(std::ferror(f.get()));
        EXPECT_EQ(f.close(), EOF);
    }
    unsetenv("PV_PRINTER");
}

// Pieces larger and smaller than the stream's buffer (the larger ones pass it by) write the
// same bytes, in binary and in text mode.
TEST_F(DosStream, PiecesOfAnySizeWriteTheSameBytes) {
    std::string data;
    for (int i = 0; data.size() < 3u << 20; ++i) data += std::to_string(i) + (i % 7 ? " " : "\n");
    for (const char* mode : {"wb", "wt"}) {
        SCOPED_TRACE(mode);
        dos_file f(dos_fopen(t.dos("BIG.PIC").c_str(), mode));
        ASSERT_TRUE(f);
        for (size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 3 % 1500007)
            ASSERT_EQ(std::fwrite(data.data() + at, 1, std::min(piece, data.size() - at), f.get()),
                      std::min(piece, data.size() - at));
        ASSERT_EQ(f.close(), 0);
        EXPECT_EQ(read_all(mode[1] == 'b' ? "rb" : "rt", "BIG.PIC"), data);
    }
}

TEST_F(DosStream, DeviceNamesNeverCreateFiles) {
    unsetenv("PV_PRINTER");
    const char* devices[] = {"T:\\NUL", "T:\\nul.pic", "T:\\DIR\\CON.TXT",
                             "AUX",     "COM1",        "T:\\PRN:"};
    for (const char* d : devices) {
        SCOPED_TRACE(d);
        EXPECT_TRUE(dos_is_device(d));
        dos_file f(dos_fopen(d, "wt"));
        ASSERT_EQ(static_cast<bool>(f), std::string(d) != "T:\\PRN:");
        if (f) {
            EXPECT_GT(std::fputs("discarded\n", f.get()), -1);
            EXPECT_EQ(f.close(), 0);
        }
    }
    EXPECT_FALSE(dos_is_device("T:\\NULL.PIC"));
    EXPECT_FALSE(dos_is_device("T:\\LPT4"));
    EXPECT_FALSE(dos_is_device("T:\\CONFIG.SYS"));
    EXPECT_FALSE(t.exists("NUL"));
    EXPECT_FALSE(t.exists("nul.pic"));
    EXPECT_FALSE(t.exists("PRN"));
    EXPECT_EQ(dos_access("T:\\NUL", 0), 0);
    EXPECT_NE(dos_delete("T:\\NUL"), 0);
    // The printer is the host file named by PV_PRINTER, appended to, in the stream's mode.
    t.write("printer.out", "old\n");
    setenv("PV_PRINTER", t.host_path("printer.out").c_str(), 1);
    {
        dos_file f(dos_fopen("LPT1", "wt"));
        ASSERT_TRUE(f);
        std::fputs("line\n\f", f.get());
    }
    EXPECT_EQ(t.read("printer.out"), "old\nline\r\n\f");
    // A write that fails is reported, by the stream and by its close.
    setenv("PV_PRINTER", "/dev/full", 1);
    {
        dos_file f(dos_fopen("PRN", "wt"));
        ASSERT_TRUE(f);
        std::fputs("line\n", f.get());
        EXPECT_EQ(std::fflush(f.get()), EOF);
        EXPECT_TRUE(std::ferror(f.get()));
        EXPECT_EQ(f.close(), EOF);
    }
    unsetenv("PV_PRINTER");
}

TEST_F(DosStream, RenameNeverReplacesDeleteRefusesReadOnly) {
    t.write("A.PIC", "a");
    t.write("b.pic", "b");
    t.mkdir("SUB");
    EXPECT_EQ(dos_rename("T:\\A.PIC", "T:\\B.PIC"), dos_err_access_denied);  // b.pic exists
    EXPECT_EQ(t.read("b.pic"), "b");
    EXPECT_EQ(dos_rename("T:\\MISSING", "T:\\C.PIC"), dos_err_file_not_found);
    EXPECT_EQ(dos_rename("T:\\A.PIC", "C:\\TMP\\A.PIC"), dos_err_not_same_device);
    EXPECT_EQ(dos_rename("T:\\A.PIC", "T:\\SUB\\C.PIC"), 0);
    EXPECT_EQ(t.read("SUB/C.PIC"), "a");
    EXPECT_FALSE(t.exists("A.PIC"));

    chmod(t.host_path("b.pic").c_str(), 0444);
    EXPECT_EQ(dos_delete("T:\\B.PIC"), dos_err_access_denied);
    EXPECT_TRUE(t.exists("b.pic"));
    EXPECT_EQ(dos_access("T:\\B.PIC", 2), -1);
    EXPECT_EQ(dos_fopen("T:\\B.PIC", "wb"), nullptr);
    EXPECT_EQ(dos_fopen("T:\\B.PIC", "r+b"), nullptr);
    EXPECT_EQ(t.read("b.pic"), "b");
    dos_file ro(dos_fopen("T:\\B.PIC", "rb"));
    EXPECT_TRUE(ro);
    EXPECT_EQ(dos_access("T:\\B.PIC", 4), 0);
    EXPECT_EQ(dos_delete("T:\\SUB"), dos_err_access_denied);
    EXPECT_EQ(dos_delete("T:\\SUB\\C.PIC"), 0);
    EXPECT_EQ(dos_delete("T:\\SUB\\C.PIC"), dos_err_file_not_found);
    EXPECT_EQ(dos_mkdir("T:\\SUB"), dos_err_access_denied);
    EXPECT_EQ(dos_mkdir("T:\\NEW"), 0);
    EXPECT_TRUE(t.exists("NEW"));
    EXPECT_EQ(dos_rmdir("T:\\NEW"), 0);
    EXPECT_EQ(dos_rmdir("T:\\NEW"), dos_err_path_not_found);
    EXPECT_GT(dos_free_space(t.drive()), 0);
    EXPECT_EQ(dos_free_space(17), -1);
}

// A run stopped by a signal (Ctrl-C, a closed terminal, kill) leaves no temporary file of the
// output it was writing behind; a committed or deleted one is no longer looked after.
TEST_F(DosStream, TemporaryFilesGoWithATerminatingSignal) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        const auto run_and_stop = [&] {
            std::string done, dropped, open;
            dos_file a(dos_open_temp("T:\\DONE.DXF", "wb", done));
            a.close();
            dos_replace(done.c_str(), "T:\\DONE.DXF");
            dos_file b(dos_open_temp("T:\\DROP.DXF", "wb", dropped));
            b.close();
            dos_delete(dropped.c_str());
            t.write("DROP.$$$", "not the run's");
            dos_file c(dos_open_temp("T:\\OPEN.PIC", "wb", open));
            std::fputs("half", c.get());
            std::fflush(c.get());
            std::raise(sig);
        };
        EXPECT_EXIT(run_and_stop(), testing::KilledBySignal(sig), "");
        EXPECT_FALSE(t.exists("OPEN.$$$"));
        EXPECT_TRUE(t.exists("DONE.DXF"));
        EXPECT_EQ(t.read("DROP.$$$"), "not the run's");
        std::remove(t.host_path("DONE.DXF").c_str());
        std::remove(t.host_path("DROP.$$$").c_str());
    }
}

TEST_F(DosStream, TemporaryFileCommittedByReplace) {
    t.write("OUT.DXF", "old");
    std::string temp;
    dos_file f(dos_open_temp("T:\\OUT.DXF", "wb", temp));
    ASSERT_TRUE(f);
    EXPECT_EQ(temp, "T:\\OUT.$$$");
    std::string second;
    dos_file g(dos_open_temp("T:\\OUT.DXF", "wb", second));  // the first one is taken
    ASSERT_TRUE(g);
    EXPECT_EQ(second, "T:\\OUT.$00");
    g.close();
    EXPECT_EQ(dos_delete(second.c_str()), 0);
    std::fputs("new", f.get());
    EXPECT_EQ(f.close(), 0);
    EXPECT_EQ(t.read("OUT.DXF"), "old");  // untouched until the commit
    EXPECT_EQ(dos_replace(temp.c_str(), "T:\\OUT.DXF"), 0);
    EXPECT_EQ(t.read("OUT.DXF"), "new");
    EXPECT_FALSE(t.exists("OUT.$$$"));

    // Exclusive creation never follows a planted link, even a dangling one.
    ASSERT_EQ(symlink((t.host() + "/elsewhere").c_str(), t.host_path("X.$$$").c_str()), 0);
    EXPECT_EQ(dos_fopen("T:\\X.$$$", "wbx"), nullptr);
    EXPECT_EQ(dos_last_error(), dos_err_file_exists);
    EXPECT_FALSE(t.exists("elsewhere"));
    dos_file h(dos_open_temp("T:\\X.SYB", "wb", temp));
    ASSERT_TRUE(h);
    EXPECT_EQ(temp, "T:\\X.$00");
    h.close();

    // Replace refuses a read-only target, a directory and another drive; the old file stays.
    t.write("RO.DXF", "ro");
    chmod(t.host_path("RO.DXF").c_str(), 0444);
    EXPECT_EQ(dos_replace(temp.c_str(), "T:\\RO.DXF"), dos_err_access_denied);
    EXPECT_EQ(t.read("RO.DXF"), "ro");
    t.mkdir("DIR");
    EXPECT_EQ(dos_replace(temp.c_str(), "T:\\DIR"), dos_err_access_denied);
    EXPECT_EQ(dos_replace(temp.c_str(), "C:\\TMP\\X.SYB"), dos_err_not_same_device);
    EXPECT_EQ(dos_replace(temp.c_str(), "T:\\NEW.SYB"), 0);  // no target yet: a plain rename
    EXPECT_TRUE(t.exists("NEW.SYB"));
}

int crit_calls;
int crit_last_code;
int crit_retry_after;  // retry this many times, clearing the failure at the last retry
int crit_handler_for_test(int code, int drive) {
    ++crit_calls;
    crit_last_code = code;
    if (crit_retry_after == 0) return 0;
    if (--crit_retry_after == 0) dos_fail_drive(drive, false);
    return 1;
}

TEST_F(DosStream, FailingDriveAsksTheCriticalHandler) {
    t.write("A.PIC", "a");
    dos_set_critical_handler(crit_handler_for_test);
    dos_fail_drive(t.drive(), true);
    crit_calls = 0;
    crit_retry_after = 0;  // fail the call
    EXPECT_EQ(dos_fopen(t.dos("A.PIC").c_str(), "rb"), nullptr);
    EXPECT_EQ(dos_last_error(), dos_err_not_ready);
    EXPECT_EQ(crit_calls, 1);
    EXPECT_EQ(crit_last_code, 2);
    dos_find ff;
    EXPECT_EQ(dos_find_first(t.dos("*.*").c_str(), 0, ff), dos_err_not_ready);
    EXPECT_EQ(dos_free_space(t.drive()), -1);
    EXPECT_EQ(crit_calls, 3);
    crit_calls = 0;
    crit_retry_after = 2;  // retry twice; the drive is ready again on the second
    dos_file f(dos_fopen(t.dos("A.PIC").c_str(), "rb"));
    EXPECT_TRUE(f);
    EXPECT_EQ(crit_calls, 2);
    // Without a handler the call fails.
    dos_set_critical_handler(nullptr);
    dos_fail_drive(t.drive(), true);
    EXPECT_EQ(dos_fopen(t.dos("A.PIC").c_str(), "rb"), nullptr);
    EXPECT_EQ(dos_last_error(), dos_err_not_ready);
}

TEST(DosErrors, ErrnoMapping) {
    struct {
        int e;
        int16_t dos;
        int critical;
    } cases[] = {{ENOENT, 2, -1}, {ENOTDIR, 3, -1}, {EMFILE, 4, -1},
                 {EACCES, 5, -1}, {EEXIST, 5, -1},  {EXDEV, 17, -1},
                 {EROFS, 19, 0},  {ENXIO, 21, 2},   {EIO, 31, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(dos_error_from_errno(c.e), c.dos) << c.e;
        EXPECT_EQ(dos_critical_code(c.e, true), c.critical) << c.e;
    }
    EXPECT_EQ(dos_critical_code(EIO, false), 11);
}

}  // namespace
