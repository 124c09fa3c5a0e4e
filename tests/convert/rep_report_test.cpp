// Report levels: what reaches the window, the console, the protocol and the run state.
#include <gtest/gtest.h>

#include <optional>

#include "convert/rep.h"
#include "platform/exits.h"
#include "tests/convert/cvm_fixture.h"

namespace {

// Sends reports through recorded drivers and checks where each one lands: window, console,
// protocol file and run state. The main table sets run, switch and alpha state for each row,
// catches the two exceptions by which a report can leave, and compares the log and the output with
// the row. Smaller tests cover error texts, the protocol layout, the pointer failure hook and a
// full window stack. The driver log and cvm are shared by all steps of a test, so they must be
// reset between reports.
class rep_test : public cvm_test {};

// The ways out of rep_report: a plain return, file_abort for the current file, or program_exit for
// the whole program.
enum rep_outcome { returns, abandons, ends };

TEST_F(rep_test, levels) {
    // The fields from level to alpha_status are inputs, the rest is expected. waits counts the
    // get-key calls, and result matters only when the call returns.
    struct c {
        const char* what;
        int16_t level;
        int16_t protocol_switch;
        bool in_run;
        int16_t alpha_status;
        bool window;
        int waits;
        bool console;
        bool logged;
        rep_outcome outcome;
        int16_t result;
    };
    // Levels 4, 5 and 6 are the console forms of 0, 1 and 2. With the switch on in a run, level 2
    // closes its window without a wait, while level 6 still waits once; both log and abandon the
    // file.
    const c cases[] = {
        {"warning outside a run", 0, 0, false, 0, true, 1, false, false, returns, 0},
        {"warning outside a run, switch on, still waits", 0, 1, false, 0, true, 1, false, false,
         returns, 0},
        {"warning in a run, switch on: closes at once", 0, 1, true, 0, true, 0, false, true,
         returns, 0},
        {"warning in a run, switch off", 0, 0, true, 0, true, 1, false, true, returns, 0},
        {"abandon in a run", 2, 1, true, 0, true, 0, false, true, abandons, 0},
        {"abandon outside a run becomes a warning", 2, 0, false, 0, true, 1, false, false, returns,
         0},
        {"fatal", 1, 0, false, 0, true, 1, false, false, ends, 0},
        {"fatal in text mode before the alpha driver", 5, 0, false, 1, false, 0, true, false, ends,
         0},
        {"warning in text mode waits for a key", 4, 0, false, 0, false, 1, true, false, returns, 0},
        {"abandon in text mode in a run", 6, 1, true, 0, false, 1, true, true, abandons, 0},
        {"other level returns", 3, 0, false, 0, true, 1, false, false, returns, 3},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        log.clear();
        // Each row starts from the ok state, otherwise the checks for cvm_run_reported could pass
        // on what the previous row left.
        cvm.run_state = cvm_run_ok;
        cvm.file_reported = 0;
        cvm.alpha_status = x.alpha_status;
        cvm.logging = x.in_run ? 1 : 0;
        cvm_set_protocol_switch(x.protocol_switch);
        if (cvm.protocol_file) dos_fclose(cvm.protocol_file);
        // Mode w+t empties the file, so the comparison below sees this row's text alone.
        open_protocol();

        testing::internal::CaptureStdout();
        rep_outcome got = returns;
        int16_t result = -99;
        int status = -1;
        {
            // Only rows inside a run get a file scope. It ends with this block, before in_file is
            // checked to be false again.
            std::optional<cvm_file_scope> scope;
            if (x.in_run) scope.emplace();
            try {
                result = rep_report(x.level, "first text", "second text");
            } catch (const file_abort& a) {
                got = abandons;
                // A report abandons with -2; Esc in the progress display uses -3.
                EXPECT_EQ(a.value, -2);
            } catch (const program_exit& e) {
                got = ends;
                status = e.status;
            }
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(got, x.outcome);
        if (got == returns) {
            EXPECT_EQ(result, x.result);
        }
        if (got == ends) {
            EXPECT_EQ(status, 1);
        }
        EXPECT_EQ(shown("first text") && shown("second text"), x.window);
        EXPECT_EQ(calls("DG", dg_fn::get_key), x.waits);
        EXPECT_EQ(out.find("\n  first text\n  second text\n") != std::string::npos, x.console);
        if (x.console) {
            EXPECT_EQ(out[0], '\a');
        }
        // The prompt belongs to the wait: with alpha_status 1 there is neither a prompt nor a key
        // read.
        EXPECT_EQ(out.find("<ENTER>") != std::string::npos, x.console && x.alpha_status == 0);
        // After a fatal report the protocol is not compared, so the logged column has no effect in
        // those rows.
        if (got != ends) {
            EXPECT_EQ(protocol(), x.logged ? "\tfirst text\r\n\tsecond text\r\n" : "");
        }
        EXPECT_EQ(cvm.run_state, cvm_run_reported);
        EXPECT_EQ(cvm.file_reported, cvm_run_reported);
        EXPECT_FALSE(cvm.in_file);
        EXPECT_EQ(win.count, 0);
    }
}

TEST_F(rep_test, window_title_and_error_text) {
    std::string title, text2;
    // Record 0 holds the window title. Reading the expected texts from the message file keeps the
    // test independent of their wording.
    msg_read("MESERROR", 0, title);
    msg_read("MESERROR", 50, text2);
    ASSERT_FALSE(title.empty());
    ASSERT_FALSE(text2.empty());
    EXPECT_EQ(rep_error(0, 50, "T:\\NOSUCH\\"), 0);
    EXPECT_TRUE(shown(title));
    EXPECT_TRUE(shown("T:\\NOSUCH\\"));
    EXPECT_TRUE(shown(text2));
    // A number that the file lacks gives an empty message, not garbage.
    log.clear();
    EXPECT_EQ(rep_error(0, 1500, "only"), 0);
    EXPECT_TRUE(shown("only"));
}

TEST_F(rep_test, protocol_forms) {
    open_protocol();
    // With a null first text only a tab and the second text are written, without a line end, so
    // the next entry continues on the same line.
    rep_log(nullptr, "alone");
    rep_log("a", "b");
    dos_fclose(cvm.protocol_file);
    // TearDown closes whatever this pointer holds, so leaving it set would close the file twice.
    cvm.protocol_file = nullptr;
    rep_log("closed", "skipped");
    EXPECT_EQ(read("PVDXF.PRO"), "\talone\ta\r\n\tb\r\n");
}

TEST_F(rep_test, pointer_failure_hook) {
    EXPECT_EQ(rep_dig_failure(), 2);
    EXPECT_TRUE(shown(cvm_message(19)));
    EXPECT_TRUE(shown(cvm_message(20)));
    EXPECT_EQ(cvm.run_state, cvm_run_reported);
}

}  // namespace

namespace {

TEST_F(rep_test, refused_window_shows_nothing_elsewhere) {
    // Fills the window stack to its limit, so the report cannot open its own window.
    for (int i = 0; i < win_max_open; ++i)
        ASSERT_EQ(win_open(int16_t(20 + i), "", 0, 0, 0, 0x07, 1, 1, 3, 10), 0);
    log.clear();
    EXPECT_EQ(rep_report(0, "first text", "second text"), 0);
    EXPECT_FALSE(shown("first text"));
    EXPECT_EQ(win.count, win_max_open);
    EXPECT_EQ(calls("DG", dg_fn::get_key), 1);  // the key is still awaited
}

}  // namespace
