// The user's folder over a read-only program directory: which file a name reaches for reading
// and for writing, what makes the folder, and when there is none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dos_file.h"
#include "platform/dos_overlay.h"
#include "tests/support/temp_drive.h"
#include "tests/support/test_reset.h"

namespace {

// An environment variable set (or unset) for one test and given back afterwards.
class env_var {
public:
    env_var(const char* name, const char* value) : name_(name) {
        if (const char* v = std::getenv(name)) before_ = v;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~env_var() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> before_;
};

class DosOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_all();
        dos = {};
        dos_overlay = {};
    }
    void TearDown() override {
        dos_overlay = {};
        dos = {};
    }
    static std::string read(const char* dos_path) {
        dos_file f(dos_fopen(dos_path, "rb"));
        if (!f) return "<" + std::to_string(dos_last_error()) + ">";
        char buf[64];
        return std::string(buf, std::fread(buf, 1, sizeof buf, f.get()));
    }
    static bool write(const char* dos_path, const char* mode, const std::string& bytes) {
        dos_file f(dos_fopen(dos_path, mode));
        return f && std::fputs(bytes.c_str(), f.get()) >= 0 && f.close() == 0;
    }
};

TEST_F(DosOverlay, ReadsTheUsersFileFirstAndWritesOnlyThere) {
    temp_drive t;
    t.write("INST/BOTH.TXT", "install");
    t.write("INST/ONLY.TXT", "install");
    t.write("USER/pv-tools/both.txt", "user");
    env_var xdg("XDG_DATA_HOME", t.host_path("USER").c_str());
    chmod(t.host_path("INST").c_str(), 0555);
    ASSERT_EQ(dos_overlay_init(t.host_path("INST")), "");
    ASSERT_EQ(dos_overlay.user, t.host_path("USER/pv-tools"));

    EXPECT_EQ(read("T:\\INST\\BOTH.TXT"), "user");
    EXPECT_EQ(read("T:\\INST\\ONLY.TXT"), "install");
    EXPECT_EQ(read("T:\\INST\\NONE.TXT"), "<2>");
    // Written, appended, or committed through a temporary: always the user's copy.
    EXPECT_TRUE(write("T:\\INST\\ONLY.TXT", "wb", "mine"));
    EXPECT_TRUE(write("T:\\INST\\NEW.PRO", "ab", "log"));
    std::string temp;
    {
        dos_file f(dos_open_temp("T:\\INST\\SET.SYS", "wt", temp));
        ASSERT_TRUE(f);
        std::fputs("saved\n", f.get());
        ASSERT_EQ(f.close(), 0);
    }
    ASSERT_EQ(dos_replace(temp.c_str(), "T:\\INST\\SET.SYS"), 0);
    EXPECT_EQ(read("T:\\INST\\ONLY.TXT"), "mine");
    EXPECT_EQ(t.read("USER/pv-tools/NEW.PRO"), "log");
    EXPECT_EQ(t.read("USER/pv-tools/SET.SYS"), "saved\r\n");
    EXPECT_EQ(t.read("INST/ONLY.TXT"), "install");
    EXPECT_FALSE(t.exists("INST/NEW.PRO"));
    EXPECT_FALSE(t.exists("INST/SET.SYS"));
    // Deleting reaches the user's copy; the install's shows through again.
    EXPECT_EQ(dos_delete("T:\\INST\\ONLY.TXT"), 0);
    EXPECT_EQ(read("T:\\INST\\ONLY.TXT"), "install");
    // Other directories are untouched by it.
    EXPECT_TRUE(write("T:\\NEW.PRO", "wb", "here"));
    EXPECT_EQ(t.read("NEW.PRO"), "here");
    chmod(t.host_path("INST").c_str(), 0755);
}

TEST_F(DosOverlay, OnlyAReadOnlyProgramDirectoryGetsAFolderAndAMissingOneIsSaid) {
    temp_drive t;
    t.mkdir("INST");
    env_var xdg("XDG_DATA_HOME", t.host_path("xdg").c_str());
    // A writable product directory (a build tree) is used as it is: nothing is made.
    EXPECT_EQ(dos_overlay_init(t.host_path("INST")), "");
    EXPECT_TRUE(dos_overlay.user.empty());
    EXPECT_FALSE(t.exists("xdg"));

    chmod(t.host_path("INST").c_str(), 0555);
    t.write("file", "x");
    using opt = std::optional<std::string>;
    struct row {
        opt xdg, home;
        opt folder;  // the folder made; none: a line says why
    } rows[] = {
        {t.host_path("file"), std::nullopt, std::nullopt},  // no folder can be made in a file
        {std::nullopt, std::nullopt, std::nullopt},
        {"xdg", "/proc/no-such-home", std::nullopt},  // a relative XDG_DATA_HOME means nothing
        {std::nullopt, t.host_path("home"), t.host_path("home/.local/share/pv-tools")},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.xdg.value_or("-") + " " + r.home.value_or("-"));
        env_var ex("XDG_DATA_HOME", r.xdg ? r.xdg->c_str() : nullptr);
        env_var eh("HOME", r.home ? r.home->c_str() : nullptr);
        const std::string said = dos_overlay_init(t.host_path("INST"));
        if (r.folder) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(dos_overlay.user, *r.folder);
            struct stat st;
            ASSERT_EQ(stat(r.folder->c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        } else {
            EXPECT_NE(said, "");
            EXPECT_EQ(said.back(), '\n');
            EXPECT_TRUE(dos_overlay.user.empty());
        }
    }
    chmod(t.host_path("INST").c_str(), 0755);
}

}  // namespace
