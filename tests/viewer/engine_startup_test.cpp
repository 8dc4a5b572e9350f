// A start without any display: the platform says why on the standard error,
// makes nothing beyond the window step, and the end reports failure.
#include "objects/object_table.h"
#include "packs/media_pack.h"
#include "platform/program_end.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "viewer/engine_startup.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineStart, NoDisplayIsAFailedStartWithTheReason) {
    TestTempFolder temp;
    ChildResult r = RunInChild([] {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        bool started = InitEngine(nullptr, 1, "SKERRY");
        std::fprintf(stderr, "started %d renderer %d resolver %d\n", started ? 1 : 0,
                     ActiveRenderer ? 1 : 0, MediaResolver ? 1 : 0);
        // Asked again, the platform does not claim a start it never made.
        std::fprintf(stderr, "again %d\n", InitEngine(nullptr, 1, "SKERRY") ? 1 : 0);
        if (!started)
            EndProgram();
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Out, "exit\n");
    EXPECT_EQ(r.Err.rfind("SKERRY: cannot start: no window: x11: ", 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find("wayland"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("\nstarted 0 renderer 0 resolver 0\nagain 0\n"), std::string::npos)
        << r.Err;
}

} // namespace
