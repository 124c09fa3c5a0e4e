// Test fixture: a temporary directory mapped as drive T: (current drive and directory), and
// resource files compiled from small sources by the product's own resource compiler.
#pragma once
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos_file.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

class res_test : public ::testing::Test {
protected:
    std::filesystem::path tmp;
    std::string process_cwd;  // where the process stood before T: became its directory

    void SetUp() override {
        test_reset_all();
        std::error_code ec;
        process_cwd = std::filesystem::current_path(ec).string();
        char buf[] = "/tmp/restestXXXXXX";
        ASSERT_NE(mkdtemp(buf), nullptr);
        tmp = std::filesystem::canonical(buf);
        setenv("PV_DRIVES", ("T=" + tmp.string()).c_str(), 1);
        dos_drives_init();
        ASSERT_EQ(dos_set_drive(20), 0);
        ASSERT_EQ(dos_chdir("T:\\"), 0);
    }
    void TearDown() override {
        test_leave_dir(tmp.string(), process_cwd);
        std::error_code ec;
        std::filesystem::remove_all(tmp, ec);
    }

    // Writes a text (or bytes) to a host file below the temporary directory.
    void write(const std::string& rel, const std::string& bytes) {
        std::filesystem::path p = tmp / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream o(p, std::ios::binary);
        o << bytes;
    }
    std::string read(const std::string& rel) {
        std::ifstream i(tmp / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(i), {});
    }
    static std::string rescomp_path() { return std::string(PV_BINARY_DIR) + "/tools/rescomp"; }
    // Runs rescomp KIND on a source text; the binary lands at rel. Returns its exit status.
    int compile(const std::string& kind, const std::string& source, const std::string& rel) {
        write(rel + ".src", source);
        std::filesystem::create_directories((tmp / rel).parent_path());
        std::string cmd = rescomp_path() + " " + kind + " '" + (tmp / (rel + ".src")).string() +
                          "' '" + (tmp / rel).string() + "' 2>/dev/null";
        return WEXITSTATUS(std::system(cmd.c_str()));
    }
    // Open descriptors of the process, to show that a reader closed its file.
    static int open_fds() {
        int n = 0;
        if (DIR* d = opendir("/proc/self/fd")) {
            while (readdir(d)) ++n;
            closedir(d);
        }
        return n;
    }
};
