// An install made read-only and run by a user who cannot write it: protocols and saved settings
// go to the user's own folder and come back in the next run, colset edits the configuration
// file of the folder it runs in (else the product's, in the user's folder), and the installed
// files stay as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "tests/control/prog_fixture.h"

namespace {

std::string bytes_of(const fs::path& p) {
    std::ifstream i(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(i), {});
}

// Every entry of a tree: its mode and its bytes (a link: its target).
std::map<std::string, std::string> tree_of(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        struct stat st;
        if (lstat(e.path().c_str(), &st) != 0) continue;
        std::string what = std::to_string(st.st_mode) + ":";
        if (e.is_symlink())
            what += fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            what += bytes_of(e.path());
        out[fs::relative(e.path(), root).string()] = what;
    }
    return out;
}

// The entry of dir whose name is name ignoring case ("" when none): the DOS view's match.
fs::path find_ci(const fs::path& dir, const std::string& name) {
    auto up = [](std::string s) {
        for (char& c : s)
            if (c >= 'a' && c <= 'z') c = char(c - 32);
        return s;
    };
    if (!fs::is_directory(dir)) return {};
    for (const auto& e : fs::directory_iterator(dir))
        if (up(e.path().filename().string()) == up(name)) return e.path();
    return {};
}

// The colour of mask set 0's text changed to 02h by pointer, saved on the closing question.
const char colset_keys[] = "move 7 21 press release move 2 60 press release move 3 14 press "
                           "release move 12 60 press release Esc y";

}  // namespace

class install_test : public prog_test {
protected:
    fs::path prefix, home, bin;
    std::string user;  // what runs a command as the unprivileged user (empty: we are one)
    std::map<std::string, std::string> installed;

    void SetUp() override {
        prog_test::SetUp();
        if (HasFatalFailure()) return;
        prefix = work / "PREFIX";
        home = work / "home";
        bin = prefix / "bin";
        for (const char* d : {"home", "BACK", "CNF", "EMPTY"}) fs::create_directories(work / d);
        fs::copy_file(fs::path(PV_PRODUCT_DIR) / "POMVEL.CNF", work / "CNF" / "POMVEL.CNF");
        if (geteuid() == 0) {
            if (std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true "
                            ">/dev/null 2>&1") != 0)
                GTEST_SKIP() << "run as root, and setpriv cannot switch to an unprivileged user";
            // The work folder is the user's; the install below stays root's.
            ASSERT_EQ(sh("chown -R 65534:65534 .").status, 0);
            user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        }
        ASSERT_EQ(sh("cmake --install '" PV_BINARY_DIR "' --prefix '" + prefix.string() +
                     "' >/dev/null && chmod -R a-w '" + prefix.string() + "'")
                      .status,
                  0);
        installed = tree_of(prefix);
    }
    void TearDown() override {
        sh("chmod -R u+w '" + prefix.string() + "'");
        prog_test::TearDown();
    }
    // A command run as the user in a folder of the work directory, with an own HOME and no
    // XDG_DATA_HOME unless env sets one.
    prog_result run(const std::string& cmd, const std::string& env = "",
                    const std::string& folder = ".") const {
        return sh("cd '" + folder + "' && " + user + "env -u XDG_DATA_HOME HOME='" + home.string() +
                  "' " + env + " " + cmd);
    }
    fs::path mine() const { return home / ".local" / "share" / "pv-tools"; }
};

TEST_F(install_test, protocols_and_saved_settings_are_the_users_own) {
    prog_result r = run(bin.string() + "/pvdxf -B -SSYMBOLS SAMPLE.PIC OUT.DXF");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(slurp(mine() / "PVDXF.PRO").find("DXF file  " + dos_work() + "OUT.DXF\r\n"),
              std::string::npos);
    r = run(bin.string() + "/dxfpv -B -SBACK OUT.DXF BACK.PIC");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(slurp(mine() / "DXFPV.PRO").find(dos_work() + "BACK.PIC"), std::string::npos);

    // The shipped settings look for symbols in the start directory: this drawing's are not there.
    EXPECT_EQ(run(bin.string() + "/pvdxf -B SAMPLE.PIC FIRST.DXF").status, 1);
    // Saved from the mask (the save button, two fields above the start button)...
    r = run(bin.string() + "/pvdxf -SSYMBOLS SAMPLE.PIC", "PV_KEYS='Up Up Enter Esc'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(slurp(mine() / "PVDXF.SYS").find(dos_work() + "SYMBOLS\\\r\n"), std::string::npos);
    // ...they are the next run's.
    r = run(bin.string() + "/pvdxf -B SAMPLE.PIC AGAIN.DXF");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(work / "AGAIN.DXF"));

    EXPECT_EQ(tree_of(prefix), installed);
}

TEST_F(install_test, the_users_folder_follows_the_environment_and_its_absence_is_said) {
    struct row {
        std::string env;
        fs::path folder;  // where the protocol goes; empty: nowhere, with a line saying so
        const char* says;
    };
    const row rows[] = {
        {"XDG_DATA_HOME='" + (work / "xdg").string() + "'", work / "xdg" / "pv-tools", ""},
        // A relative XDG_DATA_HOME means nothing: the folder under HOME.
        {"XDG_DATA_HOME=xdg", mine(), ""},
        {"-u HOME", {}, "neither XDG_DATA_HOME nor HOME names a folder of yours"},
        {"HOME=/proc/none", {}, "/proc/none/.local/share/pv-tools for your settings"},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.env);
        std::error_code ec;
        fs::remove_all(work / "xdg", ec);
        fs::remove_all(home / ".local", ec);
        const std::string cmd =
            "env " + c.env + " " + bin.string() + "/pvdxf -B -SSYMBOLS " + "SAMPLE.PIC OUT.DXF";
        prog_result r = run(cmd);
        // Converted all the same; a batch run without its protocol ends with status 1.
        EXPECT_EQ(r.status, c.folder.empty() ? 1 : 0) << r.out;
        EXPECT_TRUE(fs::exists(work / "OUT.DXF"));
        if (c.folder.empty()) {
            EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("PVDXF.PRO  cannot be opened"), std::string::npos) << r.out;
            EXPECT_FALSE(fs::exists(mine()));
        } else {
            EXPECT_NE(slurp(c.folder / "PVDXF.PRO").find("OUT.DXF"), std::string::npos);
            EXPECT_EQ(r.out.find("cannot be saved"), std::string::npos) << r.out;
        }
    }
    EXPECT_EQ(tree_of(prefix), installed);
}

TEST_F(install_test, colset_edits_its_folders_configuration_or_else_the_products_own) {
    const std::string before = slurp(work / "CNF" / "POMVEL.CNF");
    const std::string keys = std::string("PV_KEYS='") + colset_keys + "'";
    // A folder holding only the configuration file: that file is edited, the old one kept.
    prog_result r = run(bin.string() + "/colset", keys, "CNF");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(slurp(work / "CNF" / "POMVEL.CNF").find("MSK  0x02 0x1e 0x70\r\n"),
              std::string::npos);
    EXPECT_EQ(slurp(work / "CNF" / "POMVEL.old"), before);
    EXPECT_TRUE(find_ci(mine(), "POMVEL.CNF").empty());

    // A folder without one: the product's, saved in the user's folder; a second session reads
    // that one back (its ".old" is the first session's result).
    for (int session = 0; session < 2; ++session) {
        r = run(bin.string() + "/colset", keys, "EMPTY");
        ASSERT_EQ(r.status, 0) << r.out;
    }
    EXPECT_TRUE(fs::is_empty(work / "EMPTY"));
    const fs::path saved = find_ci(mine(), "POMVEL.CNF");
    ASSERT_FALSE(saved.empty());
    EXPECT_NE(slurp(saved).find("MSK  0x02 0x1e 0x70\r\n"), std::string::npos);
    EXPECT_EQ(slurp(find_ci(mine(), "POMVEL.OLD")), slurp(saved));
    EXPECT_EQ(tree_of(prefix), installed);
}
