// Program end: the exit status rule, the batch end line, the driver closes, and the restart
// of the main program (a stub executable) with its working directory and arguments.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "convert/rep.h"
#include "data/dat_hooks.h"
#include "platform/exits.h"
#include "tests/convert/cvm_fixture.h"

namespace {

class cvm_exit_test : public cvm_test {
protected:
    // Runs cvm_exit here and returns the status it throws; the console output lands in out.
    int end(std::string& out) {
        testing::internal::CaptureStdout();
        int status = -1;
        try {
            cvm_exit();
        } catch (const program_exit& e) {
            status = e.status;
        }
        out = testing::internal::GetCapturedStdout();
        return status;
    }
};

TEST_F(cvm_exit_test, status_rule_and_batch_line) {
    struct c {
        int16_t run_state;
        int16_t batch;
        int status;
        int message;
    };
    const c cases[] = {
        {cvm_run_ok, 0, 0, 0},        {cvm_run_reported, 0, 1, 0},
        {cvm_run_stopped, 0, 0, 0},  // stopped by the user without a report
        {cvm_run_reported, 1, 1, 16}, {cvm_run_ok, 1, 0, 17},
        // A batch run that left a file unconverted did not do what its command line asked.
        {cvm_run_stopped, 1, 1, 16},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(testing::Message() << x.run_state << " batch " << x.batch);
        cvm.run_state = x.run_state;
        cvm.batch = x.batch;
        std::string out;
        EXPECT_EQ(end(out), x.status);
        EXPECT_EQ(out, x.message ? "\n" + cvm_message(int16_t(x.message)) + "\n\n" : "");
    }
}

TEST_F(cvm_exit_test, a_report_outside_a_run_decides_the_status) {
    // A warning outside a run (a directory typed into a field) sets the state; the next run
    // clears it, a report in it sets it again.
    rep_report(0, "T:\\NOSUCH", "");
    EXPECT_EQ(cvm_exit_status(), 1);
    cvm.run_state = cvm_run_ok;  // a run starts
    EXPECT_EQ(cvm_exit_status(), 0);
}

TEST_F(cvm_exit_test, closes_the_protocol_and_the_drivers) {
    open_protocol();
    std::string out;
    end(out);
    EXPECT_EQ(cvm.protocol_file, nullptr);
    EXPECT_EQ(calls("GD", drv_fn::close), 1);
    EXPECT_EQ(calls("DG", drv_fn::close), 1);
    EXPECT_EQ(calls("AD", drv_fn::close), 1);
    ASSERT_GE(calls("AD", ad_fn::cursor_shape), 1);
    // Before the alpha driver was initialised it stays unclosed.
    log.clear();
    cvm.alpha_status = 1;
    end(out);
    EXPECT_EQ(calls("AD", drv_fn::close), 0);
    EXPECT_EQ(calls("GD", drv_fn::close), 1);
}

TEST_F(cvm_exit_test, restart_room) {
    EXPECT_EQ(cvm_restart_add("A"), 0);
    EXPECT_EQ(cvm_restart_add("B"), 0);
    EXPECT_EQ(cvm_restart_add("C"), 0);
    EXPECT_EQ(cvm.run_state, cvm_run_ok);
    EXPECT_EQ(cvm_restart_add("D"), 1);  // dropped, with a warning
    EXPECT_EQ(cvm.restart_args, (std::vector<std::string>{"POMVEL.EXE", "-S", "A", "B", "C"}));
    EXPECT_EQ(cvm.run_state, cvm_run_reported);
    EXPECT_TRUE(shown("D"));
}

TEST_F(cvm_exit_test, restart_into_the_main_program) {
    std::filesystem::create_directories(tmp / "MAIN");
    std::filesystem::copy_file(PV_STUB_MAIN, tmp / "MAIN" / "pomvel");
    const std::string log_path = (tmp / "stub.log").string();
    setenv("PV_STUB_LOG", log_path.c_str(), 1);
    cvm.restart = 1;
    cvm.main_dir = "T:\\MAIN\\";
    cvm.restart_args = {"POMVEL.EXE", "-S", "DRAW1", "$X; rm -rf /", "THIRD"};
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            cvm_exit();
        } catch (const program_exit& e) {
            _exit(100 + e.status);
        }
        _exit(99);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);  // the stub's own status: the program was replaced
    EXPECT_EQ(read("stub.log"), std::filesystem::canonical(tmp / "MAIN").string() +
                                    "\nPOMVEL.EXE\n-S\nDRAW1\n$X; rm -rf /\nTHIRD\n");
}

TEST_F(cvm_exit_test, restart_failures_go_on_with_the_end) {
    cvm.restart = 1;
    cvm.run_state = cvm_run_reported;
    // The main directory cannot be entered: nothing printed.
    cvm.main_dir = "T:\\NOSUCH\\";
    std::string out;
    EXPECT_EQ(end(out), 1);
    EXPECT_EQ(out, "");
    // The main program cannot be started: the line with message 39 and the error number.
    std::filesystem::create_directories(tmp / "EMPTY");
    cvm.main_dir = "T:\\EMPTY\\";
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (tmp / "EMPTY").string().c_str(), 1);
    cvm.run_state = cvm_run_ok;
    EXPECT_EQ(end(out), 0);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(out, "\n\nT:\\EMPTY\\POMVEL.EXE\n" + cvm_message(39) + "  2\n\n\n");
}

TEST_F(cvm_exit_test, hooks_reach_the_reporter) {
    cvm_install_hooks();
    EXPECT_EQ(dat_prog_msg(36).substr(0, 2), "ny");
    EXPECT_EQ(dat_rep_report(0, "hooked", ""), 0);
    EXPECT_TRUE(shown("hooked"));
    cvm_file_scope scope;
    EXPECT_THROW(dat_rep_error(2, 4, "x"), file_abort);
    dat_hook = {};
}

}  // namespace
