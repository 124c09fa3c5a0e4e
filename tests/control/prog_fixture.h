// Test fixture for the whole converters run as programs: a host work directory with a short
// DOS name, the sample drawing and its symbols, a copy of the product directory, and a way
// to run a command and collect its status and output.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

struct prog_result {
    int status = -1;
    std::string out;
};

class prog_test : public ::testing::Test {
protected:
    fs::path work;  // /tmp/pvXXXXXX: a name the DOS view shows as it is (upper-cased)

    void SetUp() override {
        // The shells start from a directory that exists, whatever an earlier test removed.
        ASSERT_EQ(chdir("/tmp"), 0);
        char buf[] = "/tmp/pvXXXXXX";
        ASSERT_NE(mkdtemp(buf), nullptr);
        work = buf;
        fs::copy(fs::path(PV_SOURCE_DIR) / "examples", work, fs::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    // The work directory as the programs show it: C:\TMP\PVXXXXXX\ .
    std::string dos_work() const {
        std::string s = "C:" + work.string() + "\\";
        for (char& c : s) {
            if (c == '/') c = '\\';
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return s;
    }
    // Runs a shell command in the work directory (memory screen, no keys unless given).
    // Standard input is empty unless the command pipes something in.
    prog_result sh(const std::string& cmd) const {
        prog_result r;
        std::string full =
            "cd '" + work.string() + "' && exec </dev/null && PV_SCREEN=memory " + cmd + " 2>&1";
        FILE* p = popen(full.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
    static std::string slurp(const fs::path& p) {
        std::ifstream i(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(i), {});
    }
    static void spill(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream o(p, std::ios::binary);
        o << bytes;
    }
    // A copy of the product directory with both programs (no protocols): a product that can be
    // damaged.
    fs::path product_copy() const {
        fs::path prod = work / "PROD";
        fs::create_directories(prod);
        for (auto& e : fs::directory_iterator(PV_PRODUCT_DIR))
            if (e.is_regular_file() && e.path().extension() != ".PRO")
                fs::copy_file(e.path(), prod / e.path().filename());
        // The settings as shipped, whatever a run of the build's product saved there.
        for (const char* sys : {"PVDXF.SYS", "DXFPV.SYS"})
            fs::copy_file(fs::path(PV_SOURCE_DIR) / "resources" / sys, prod / sys,
                          fs::copy_options::overwrite_existing);
        return prod;
    }
};
