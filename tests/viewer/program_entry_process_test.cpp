// The process entry in a child process: a start with no display ends through
// EndProgram without running the main routine.
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "viewer/program_entry.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(ProgramEntry, AFailedStartPrintsExitAndNeverRunsTheViewer) {
    TestTempFolder temp; // the start restarts the run log there
    ChildResult r = RunInChild([] {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        const char* argv[] = {"skerry", "--whatever"};
        SetProcessArguments(2, argv);
        RunProgram(nullptr, nullptr, "--whatever", 10);
        std::printf("RunProgram returned\n");
    });
    EXPECT_EQ(r.Out, "exit\n"); // nothing of the main routine, and no return
    EXPECT_EQ(r.ExitCode, 1) << "a failed start is reported as a failure";
    EXPECT_NE(r.Err, "") << "the reason is on the standard error";
    EXPECT_STREQ(CommandLineText().c_str(), "") << "only the child stored its command line";
}

} // namespace
