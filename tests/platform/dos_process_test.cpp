// The process: own path, PATH, program search, exec, console lines, start-up descriptors.
#include <gtest/gtest.h>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include "platform/dos_file.h"
#include "platform/process.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

// Tests how the program finds its own path, translates PATH, searches for and starts other
// programs, writes console lines and repairs its standard descriptors. The fixture clears the
// global state before a test and puts PATH and the hooks back after it, because both outlive the
// fixture object. Steps that would replace the process or close its descriptors run in a forked
// child, which reports through its exit status and, for the exec, an output file.
class DosProcess : public ::testing::Test {
protected:
    // Declared before t so that the global state is cleared first and the drive mapped afterwards
    // survives.
    struct reset {
        reset() {
            test_reset_all();
            dos = {};
            dos_proc = {};
        }
    } reset_first;
    temp_drive t{'T', true};
    // getenv returns null for an unset variable, and a std::string must not be built from null. An
    // unset PATH is therefore put back as an empty one.
    std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    void TearDown() override {
        setenv("PATH", saved_path.c_str(), 1);
        dos_hook = {};
    }
    void script(const std::string& rel, const std::string& body, mode_t mode = 0755) {
        // The "#!" line makes the kernel run the body with /bin/sh, so a plain text file serves as
        // a program once its mode allows execution.
        t.write(rel, "#!/bin/sh\n" + body);
        chmod(t.host_path(rel).c_str(), mode);
    }
};

TEST_F(DosProcess, OwnPathAndPathList) {
    // Wherever the build lies, the program finds itself on a drive.
    std::string self = dos_program_path();
    // Must hold before the substr below, which throws when its start lies past the end.
    ASSERT_GE(self.size(), 3u);
    EXPECT_EQ(self.substr(1, 2), ":\\");
    EXPECT_NE(self.find("TEST_PLATFORM"), std::string::npos);
    std::string host;
    ASSERT_EQ(dos_resolve(self.c_str(), host, true), 0);
    // Both sides are made canonical so that symbolic links on the way do not make the same file
    // look different.
    EXPECT_EQ(std::filesystem::canonical(host), std::filesystem::canonical("/proc/self/exe"));
    t.mkdir("bin");
    // The relative and the empty entry have no place in the result; the other two become DOS paths
    // joined by ';'.
    std::string path = "/usr/bin:relative::" + t.host_path("bin");
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(dos_path_list(), "C:\\USR\\BIN;T:\\BIN");
}

TEST_F(DosProcess, FindsProgramsAsDosDid) {
    script("Tool", "exit 0\n");
    script("bin/other", "exit 0\n");
    script("bin/plain.txt", "exit 0\n", 0644);  // not executable
    script("bin/SETUP.EXE", "exit 0\n");
    setenv("PATH", ("/nonexistent:" + t.host_path("bin")).c_str(), 1);
    struct {
        const char* name;
        const char* host;  // relative to the drive; "" = not found
    } cases[] = {
        {"TOOL.EXE", "Tool"},  // the current directory first, ".EXE" taken off, case ignored
        {"tool", "Tool"},           {"OTHER.EXE", "bin/other"},  // then PATH
        {"SETUP", "bin/SETUP.EXE"},                              // ".EXE" added
        {"PLAIN.TXT", ""},          {"T:\\BIN\\OTHER", "bin/other"}, {"T:\\TOOL.EXE\\X", ""},
        {"T:\\OTHER.EXE", ""},  // a named directory is the only place looked at
        {"MISSING.EXE", ""},
    };
    for (const auto& c : cases) {
        std::string found = dos_find_program(c.name);
        EXPECT_EQ(found, *c.host ? t.host_path(c.host) : "") << c.name;
    }
}

TEST_F(DosProcess, ExecFlushesRestoresAndClosesFiles) {
    // The new program lists its open descriptors; a file this one opened must not be among them.
    script("SHOW", "echo args \"$0\" \"$1\" \"$2\"\nls -l /proc/$$/fd\n");
    t.write("KEEP.DAT", "x");
    std::string out = t.host_path("out.txt");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Descriptor 1 now leads to out.txt, and the exec passes it on, so text from this process
        // and from the script lands in one file in order.
        dup2(fd, 1);
        close(fd);
        // Static, so the lambda can use it without a capture; a second call of the hook would
        // print "hook 2".
        static int hook_calls = 0;
        dos_hook.before_exec = [] {
            ++hook_calls;
            std::printf("hook %d\n", hook_calls);
        };
        FILE* keep = dos_fopen(t.dos("KEEP.DAT").c_str(), "rb");
        std::fputs("buffered ", stdout);  // must be out before the exec
        int e = dos_exec("SHOW.EXE", {"SHOW", "A B", "c"});
        (void)keep;
        // Reached only when the exec fails; adding 100 keeps the errno apart from the script's own
        // 0. _exit skips the exit handlers and stdio buffers copied from the test runner.
        _exit(100 + e);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string text = t.read("out.txt");
    // rfind from position 0 matches only at the start. The hook's own printf is buffered too, so
    // the flush has to come after the hook.
    EXPECT_EQ(text.rfind("buffered hook 1\nargs ", 0), 0u) << text;
    // If "A B" were split at the blank, B would become $2 and c would not be printed.
    EXPECT_NE(text.find(" A B c\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("KEEP.DAT"), std::string::npos) << text;
    // Not found: the errno comes back and nothing else happens.
    EXPECT_EQ(dos_exec("NOSUCH.EXE", {"NOSUCH"}), ENOENT);
}

TEST_F(DosProcess, ConsoleLinesGoThroughTheScreenWhileItIsUp) {
    // Static for the captureless lambda below, and cleared at once because it keeps its text when
    // the test is repeated.
    static std::string seen;
    seen.clear();
    testing::internal::CaptureStdout();
    dos_console_write("plain\n");
    dos_hook.console_line = [](const char* text) { seen += text; };
    dos_console_write("on screen\n");
    dos_hook.console_line = nullptr;
    // Pushes out what is still buffered before the captured text is read.
    dos_console_flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "plain\n");
    EXPECT_EQ(seen, "on screen\n");
    EXPECT_TRUE(dos_get_break());
    dos_set_break(false);
    EXPECT_FALSE(dos_get_break());
}

TEST_F(DosProcess, StartReopensClosedStandardDescriptors) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A new file takes the lowest free descriptor, so with 0 and 2 left closed later files
        // would become standard input or error.
        close(0);
        close(2);
        unsetenv("PV_DRIVES");
        char arg0[] = "x";
        char* argv[] = {arg0, nullptr};
        dos_platform_init(1, argv);
        // readlink writes no terminating zero; the zeroed buffer and the size less one supply it.
        char target[64] = {};
        bool ok = readlink("/proc/self/fd/0", target, sizeof target - 1) > 0 &&
                  std::string(target) == "/dev/null";
        // Cleared again so that no tail of the first answer can follow a shorter second one.
        std::fill(std::begin(target), std::end(target), 0);
        ok = ok && readlink("/proc/self/fd/2", target, sizeof target - 1) > 0 &&
             std::string(target) == "/dev/null";
        // A file opened now must not take descriptor 0 or 2.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
