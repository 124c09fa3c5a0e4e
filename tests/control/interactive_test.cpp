// PVDXF in a real terminal (tmux): the settings mask, a run, the protocol viewer with find,
// a block written to a file and printing to the printer sink, saving the settings, leaving;
// the terminal is given back as it was.
#include <chrono>
#include <thread>

#include "tests/control/prog_fixture.h"

namespace {

class tmux_test : public prog_test {
protected:
    std::string session;
    // A server of the test's own, on a socket in its folder and without the user's settings:
    // what other tmux sessions run, or how the user set tmux up, changes nothing here.
    std::string tmux;

    void SetUp() override {
        prog_test::SetUp();
        if (std::system("tmux -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is missing";
        session = "pvctl" + std::to_string(getpid());
        tmux = "tmux -S '" + (work / "tmux.sock").string() + "' -f /dev/null";
    }
    void TearDown() override {
        if (!session.empty()) std::system((tmux + " kill-server 2>/dev/null").c_str());
        prog_test::TearDown();
    }
    std::string screen() const { return sh(tmux + " capture-pane -p -t " + session).out; }
    // Waits until the screen shows the text (at most 10 seconds).
    bool wait_for(const std::string& text) const {
        for (int i = 0; i < 200; ++i) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    void keys(const std::string& k) const {
        sh(tmux + " send-keys -t " + session + " " + k);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
};

}  // namespace

TEST_F(tmux_test, a_session_from_the_mask_through_the_viewer_to_the_end) {
    const fs::path prod = product_copy();
    const fs::path printer = work / "printer.out";
    // The session's script: the terminal's settings before and after the program compared.
    spill(work / "run.sh",
          "before=$(stty -g)\nPV_PRINTER='" + printer.string() + "' PV_SCREEN=terminal '" +
              (prod / "pvdxf").string() + "' -SSYMBOLS SAMPLE.PIC\necho EXIT=$?\n" +
              "[ \"$(stty -g)\" = \"$before\" ] && echo TERMINAL-RESTORED\nsleep 30\n");
    ASSERT_EQ(sh(tmux + " new-session -d -s " + session + " -x 80 -y 25 -c '" + work.string() +
                 "' 'sh run.sh'")
                  .status,
              0);

    // The mask, at the start button: the run, its end box.
    ASSERT_TRUE(wait_for("Start run")) << screen();
    EXPECT_NE(screen().find("SAMPLE.PIC"), std::string::npos);
    EXPECT_NE(screen().find("SAMPLE.DXF"), std::string::npos);
    keys("Enter");
    ASSERT_TRUE(wait_for("Finished without errors")) << screen();
    EXPECT_TRUE(fs::exists(work / "SAMPLE.DXF"));
    keys("Enter");

    // The protocol button (three fields up from the first).
    keys("Up Up Up Enter");
    ASSERT_TRUE(wait_for("Text viewer")) << screen();
    EXPECT_NE(screen().find("Drawing  " + dos_work() + "SAMPLE.PIC"), std::string::npos)
        << screen();
    // Find "DXF": the cursor goes to the DXF line.
    keys("C-q f");
    ASSERT_TRUE(wait_for("Find")) << screen();
    keys("DXF Enter Enter");
    ASSERT_TRUE(wait_for("Line = 5 ")) << screen();
    // Mark from there to the end of the result line and write it to a file.
    keys("C-k b Down Down End C-k k C-k w");
    ASSERT_TRUE(wait_for("File name")) << screen();
    keys("BLOCK.TXT Enter");
    ASSERT_TRUE(wait_for("Text viewer")) << screen();
    for (int i = 0; i < 40 && !fs::exists(work / "BLOCK.TXT"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(slurp(work / "BLOCK.TXT"),
              " file  " + dos_work() + "SAMPLE.DXF\r\n\r\n        Finished without errors");
    // Print the whole protocol (as shown: its tabs expanded) on the printer sink.
    keys("C-k p");
    ASSERT_TRUE(wait_for("Print the whole text")) << screen();
    keys("y");
    for (int i = 0; i < 40 && !fs::exists(printer); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string printed = slurp(printer);
    EXPECT_EQ(printed.substr(0, 2), "\r\n");
    ASSERT_GE(printed.size(), 4u);
    EXPECT_EQ(printed.substr(printed.size() - 4), "\r\n\f\x1a");
    EXPECT_NE(printed.find("        Finished without errors\r\n"), std::string::npos);

    // Leave the viewer, save the settings (two fields up), end with Esc.
    keys("Escape");
    ASSERT_TRUE(wait_for("Save the settings")) << screen();
    keys("Up Up Enter");
    for (int i = 0; i < 40 && slurp(prod / "PVDXF.SYS").find("SYMBOLS") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(slurp(prod / "PVDXF.SYS").substr(0, 24), "PVDXF.SYS Version 5.00\r\n");
    EXPECT_NE(slurp(prod / "PVDXF.SYS").find(dos_work() + "SYMBOLS\\\r\n"), std::string::npos);
    keys("Escape");
    ASSERT_TRUE(wait_for("EXIT=0")) << screen();
    EXPECT_TRUE(wait_for("TERMINAL-RESTORED")) << screen();
}

TEST_F(tmux_test, a_batch_run_in_a_terminal_still_asks_whether_to_stop) {
    const fs::path prod = product_copy();
    const std::string dxfpv = "'" + (prod / "dxfpv").string() + "'";
    fs::create_directories(work / "OUT");
    ASSERT_EQ(sh("'" + (prod / "pvdxf").string() + "' -B -SSYMBOLS SAMPLE.PIC 'OUT\\S.DXF'").status,
              0);
    const std::string good = slurp(work / "OUT" / "S.DXF");
    spill(work / "IN" / "A.DXF", slurp(work / "SAMPLE.PIC"));
    spill(work / "IN" / "B.DXF", good);
    spill(work / "IN" / "C.DXF", good.substr(0, good.size() / 2));
    spill(work / "IN" / "D.DXF", good);
    spill(work / "run.sh", "PV_SCREEN=terminal " + dxfpv +
                               " -B 'IN\\*.DXF' 'OUT\\*.PIC' 2>err.txt\necho EXIT=$?\nsleep 30\n");
    ASSERT_EQ(sh(tmux + " new-session -d -s " + session + " -x 80 -y 25 -c '" + work.string() +
                 "' 'sh run.sh'")
                  .status,
              0);
    // A is abandoned: the question waits; Enter goes on with B, C is abandoned, Esc stops.
    ASSERT_TRUE(wait_for("Esc stops the run")) << screen();
    EXPECT_FALSE(fs::exists(work / "OUT" / "B.PIC"));
    // The question empties the input before it waits, and its box may show a moment before:
    // a key that comes in that moment is typed again once the screen has stood still.
    const auto answer = [this](const std::string& key, const std::string& then) {
        for (int tries = 0; tries < 5; ++tries) {
            keys(key);
            for (int i = 0; i < 20; ++i) {
                if (screen().find(then) != std::string::npos) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return false;
    };
    ASSERT_TRUE(answer("Enter", "C.DXF           -> C.PIC")) << screen();
    ASSERT_TRUE(wait_for("Esc stops the run")) << screen();
    ASSERT_TRUE(answer("Escape", "EXIT=1")) << screen();
    EXPECT_TRUE(fs::exists(work / "OUT" / "B.PIC"));
    EXPECT_FALSE(fs::exists(work / "OUT" / "D.PIC"));
    EXPECT_NE(
        slurp(prod / "DXFPV.PRO")
            .find("\t" + dos_work() + "IN\\D.DXF\r\n\tNot converted - the run was stopped\r\n"),
        std::string::npos)
        << slurp(prod / "DXFPV.PRO");
    // Somebody watched: nothing on standard error.
    EXPECT_EQ(slurp(work / "err.txt"), "");
}

namespace {

// An xterm mouse report in SGR form for the left button at a cell: pressed (M) or let go (m).
std::string sgr_button(int row, int col, bool press) {
    const std::string bytes =
        "\033[<0;" + std::to_string(col) + ";" + std::to_string(row) + (press ? "M" : "m");
    std::string hex;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02x ", c);
        hex += b;
    }
    return hex;
}

}  // namespace

TEST_F(tmux_test, mouse_clicks_act_once_on_what_they_land_on) {
    const fs::path prod = product_copy();
    spill(work / "run.sh", "TERM=xterm-256color PV_SCREEN=terminal '" + (prod / "pvdxf").string() +
                               "' -SSYMBOLS SAMPLE.PIC\necho EXIT=$?\nsleep 30\n");
    ASSERT_EQ(sh(tmux + " new-session -d -s " + session + " -x 80 -y 25 -c '" + work.string() +
                 "' 'sh run.sh'")
                  .status,
              0);
    ASSERT_TRUE(wait_for("Start run")) << screen();
    // A click as a hand makes it: the button held for 100 ms.
    const auto click = [&](int row, int col) {
        sh(tmux + " send-keys -t " + session + " -H " + sgr_button(row, col, true));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sh(tmux + " send-keys -t " + session + " -H " + sgr_button(row, col, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    };
    const auto gone = [&](const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (screen().find(text) == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    };
    // Show the protocol, Esc, and a click on the same spot: the protocol again, no run.
    // Neither the viewer nor a field's line editor reads the pointer: a click made in them,
    // here on the spots of the start button and the protocol switch under them, is no click
    // on the mask once they are left.
    for (int i = 0; i < 2; ++i) {
        click(12, 30);
        ASSERT_TRUE(wait_for("Text viewer")) << screen();
        click(12, 54);
        keys("Escape");
        ASSERT_TRUE(gone("Text viewer")) << screen();
    }
    click(5, 30);
    ASSERT_TRUE(wait_for(dos_work() + "___")) << screen();
    click(9, 27);
    keys("Escape");
    ASSERT_TRUE(gone(dos_work() + "___")) << screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(screen().find("Finished"), std::string::npos) << screen();
    EXPECT_FALSE(fs::exists(work / "SAMPLE.DXF"));
    // The protocol switch toggled by one click, then the settings saved by one: the save
    // happens only when the switch's click opened nothing, and it opens nothing either.
    click(9, 27);
    click(12, 6);
    for (int i = 0; i < 40 && slurp(prod / "PVDXF.SYS").find("\r\ny\r\n") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(slurp(prod / "PVDXF.SYS").find("\r\nPRN\r\ny\r\n"), std::string::npos)
        << slurp(prod / "PVDXF.SYS");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(screen().find("Text viewer"), std::string::npos) << screen();
    // A quick tap: the press and its release reach the program in one read, which the
    // terminal library reports as one click. It is still a press on the switch, and the next
    // tap, on the save button, saves.
    const auto tap = [&](int row, int col) {
        sh(tmux + " send-keys -t " + session + " -H " + sgr_button(row, col, true) +
           sgr_button(row, col, false));
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    };
    tap(9, 27);
    tap(12, 6);
    for (int i = 0; i < 40 && slurp(prod / "PVDXF.SYS").find("\r\nn\r\n") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(slurp(prod / "PVDXF.SYS").find("\r\nPRN\r\nn\r\n"), std::string::npos)
        << slurp(prod / "PVDXF.SYS");
    keys("Escape");
    ASSERT_TRUE(wait_for("EXIT=0")) << screen();
    EXPECT_FALSE(fs::exists(work / "SAMPLE.DXF"));
}

TEST_F(tmux_test, start_up_warnings_stay_readable_until_enter) {
    const fs::path prod = product_copy();
    // A symbol directory too long for its field: a warning before the screen is up.
    spill(prod / "PVDXF.SYS",
          "PVDXF.SYS Version 5.00\n\nC:\\" + std::string(70, 'A') + "\\\n");
    spill(work / "run.sh", "PV_SCREEN=terminal '" + (prod / "pvdxf").string() +
                               "' NOPE.PIC\necho EXIT=$?\nsleep 30\n");
    ASSERT_EQ(sh(tmux + " new-session -d -s " + session + " -x 80 -y 25 -c '" + work.string() +
                 "' 'sh run.sh'")
                  .status,
              0);
    // Each warning is on the screen while the program waits for Enter, not drawn and then
    // painted over by the screen it waits on.
    ASSERT_TRUE(wait_for("<ENTER>")) << screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(screen().find("PVDXF.SYS (3)"), std::string::npos) << screen();
    EXPECT_NE(screen().find("Value too long"), std::string::npos) << screen();
    keys("Enter");
    ASSERT_TRUE(wait_for("No drawing found")) << screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_NE(screen().find(dos_work() + "NOPE.PIC"), std::string::npos) << screen();
    keys("Enter");
    ASSERT_TRUE(wait_for("Start run")) << screen();
    keys("Escape");
    ASSERT_TRUE(wait_for("EXIT=1")) << screen();
}
