// PVDXF's settings mask worked by the pointer as a hand works it: each press held over several
// readings of the pointer, and presses on a spot that the highlight has moved away from.
#include "tests/control/prog_fixture.h"

namespace {

class pointer_session : public prog_test {
protected:
    fs::path prod;
    void SetUp() override {
        prog_test::SetUp();
        prod = product_copy();
    }
    prog_result run(const std::string& keys) {
        spill(work / "keys.txt", keys + "\n");
        return sh("PV_KEYS=keys.txt PV_SCREEN_DUMP=dump.txt '" + (prod / "pvdxf").string() +
                  "' -SSYMBOLS SAMPLE.PIC");
    }
};

// The buttons' row and the columns where their fields begin.
constexpr const char* save_button = "move 12 6 ";
constexpr const char* protocol_button = "move 12 30 ";
constexpr const char* start_button = "move 12 54 ";
const std::string held_press = "press hold 25 release ";

TEST_F(pointer_session, a_press_on_the_protocol_button_again_runs_nothing) {
    const struct {
        const char* what;
        std::string keys;
        bool converted;
    } cases[] = {
        {"the start button converts", start_button + held_press + "Enter Esc", true},
        {"the protocol, Esc, and the same spot again",
         protocol_button + held_press + "Esc " + held_press + "Esc Esc", false},
        {"the protocol after the keyboard moved the highlight to the start button",
         protocol_button + held_press + "Esc Right " + held_press + "Esc Esc", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        fs::remove(work / "SAMPLE.DXF");
        const prog_result r = run(k.keys);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(fs::exists(work / "SAMPLE.DXF"), k.converted);
    }
}

TEST_F(pointer_session, a_held_press_toggles_the_protocol_switch_once_and_saves_once) {
    // Protocol without stops, then Save the settings, each by one held press; then the start
    // button by the keyboard (one Right from the field current after a save). The keys reach
    // the mask only when neither press opened anything (the printer's line editor, the
    // protocol viewer) that would take them.
    const prog_result r =
        run("move 9 27 " + held_press + save_button + held_press + "Right Enter Enter Esc");
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string sys = slurp(prod / "PVDXF.SYS");
    EXPECT_NE(sys.find("\r\nPRN\r\ny\r\n"), std::string::npos) << sys;
    EXPECT_TRUE(fs::exists(work / "SAMPLE.DXF"));
}

}  // namespace
