// -h and --help of all four programs: the usage on standard output, status 0, before anything
// is set up (no driver, no screen, no file looked for or written, no start-up warnings).
#include <set>
#include <sstream>

#include "tests/control/prog_fixture.h"

namespace {

// The environment variables the README lists: every `PV_NAME` of its "Environment:" list.
std::set<std::string> readme_variables() {
    std::ifstream in(fs::path(PV_SOURCE_DIR) / "README.md");
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line) && line != "Environment:") {}
    std::getline(in, line);  // the blank line before the list
    while (std::getline(in, line) && !line.empty())
        for (size_t at = line.find("`PV_"); at != std::string::npos; at = line.find("`PV_", at)) {
            const size_t end = line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_", ++at);
            names.insert(line.substr(at, end - at));
        }
    return names;
}

}  // namespace

using usage_test = prog_test;

TEST_F(usage_test, every_program_prints_its_usage_and_ends_with_status_0) {
    const std::set<std::string> variables = readme_variables();
    ASSERT_GE(variables.size(), 6u);
    struct program {
        const char* path;
        const char* name;
    };
    for (const program& p : {program{PV_PVDXF, "pvdxf"}, program{PV_DXFPV, "dxfpv"},
                             program{PV_COLSET, "colset"}, program{PV_PVFKEY, "pvfkey"}}) {
        for (const char* ask : {"-h", "--help"}) {
            SCOPED_TRACE(std::string(p.name) + " " + ask);
            fs::remove_all(work / "run");
            fs::create_directories(work / "run");
            // A bad drive table and a screen that would need a terminal: neither is reached.
            prog_result r = sh("cd run && (PV_DRIVES=nonsense PV_SCREEN=terminal TERM=dumb '" +
                               std::string(p.path) + "' " + ask + " 2>../err.txt)");
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out.rfind(std::string("Usage: ") + p.name, 0), 0u) << r.out;
            for (const std::string& v : variables) EXPECT_NE(r.out.find(v), std::string::npos) << v;
            EXPECT_NE(r.out.find("XDG_DATA_HOME"), std::string::npos);
            EXPECT_EQ(slurp(work / "err.txt"), "");
            EXPECT_TRUE(fs::is_empty(work / "run"));
        }
        // A usage that cannot be written is no success.
        EXPECT_EQ(sh(std::string("'") + p.path + "' --help >/dev/full").status, 1) << p.name;
    }
}
