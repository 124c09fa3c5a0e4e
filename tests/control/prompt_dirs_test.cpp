// The file-name prompt of the converters' protocol viewer completes a bare name with the
// program's default directory for its extension.
#include "tests/control/prog_fixture.h"

using prompt_dirs_test = prog_test;

TEST_F(prompt_dirs_test, a_block_written_from_the_protocol_viewer_lands_in_its_kind_of_directory) {
    const fs::path prod = product_copy();
    fs::create_directories(work / "DWG");
    fs::rename(work / "SAMPLE.PIC", work / "DWG" / "SAMPLE.PIC");
    // The run fills the protocol (a pointer move after the start button keeps the progress
    // display's polls off the keys that follow); three fields up from the first is the
    // protocol button; in the viewer the first two lines are marked and written under a bare
    // name.
    struct row {
        const char* name;
        fs::path lands;
    } rows[] = {
        {"BLK.SYB", work / "SYMBOLS" / "BLK.SYB"},  // the symbol directory of -S
        {"BLK.SYS", prod / "BLK.SYS"},              // the configuration directory
        {"BLK.DAT", prod / "BLK.DAT"},              // the program directory
        {"BLK", work / "BLK"},                      // the start directory
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string keys = std::string("Enter move 25 80 Enter Up Up Up Enter C-k b Down End C-k k C-k w ") +
            r.name + " Enter Esc Esc";
        prog_result res = sh("PV_KEYS='" + keys + "' '" + (prod / "pvdxf").string() +
                             "' -SSYMBOLS 'DWG\\SAMPLE.PIC' 'DWG\\SAMPLE.DXF'");
        EXPECT_EQ(res.status, 0) << res.out;
        EXPECT_TRUE(fs::exists(work / "DWG" / "SAMPLE.DXF"));
        EXPECT_TRUE(fs::exists(r.lands)) << res.out;
        EXPECT_NE(slurp(r.lands).find("----------"), std::string::npos);
        EXPECT_FALSE(fs::exists(work / "DWG" / r.name));
        fs::remove(r.lands);
    }
}
