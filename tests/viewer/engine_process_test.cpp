// The platform's start and end in child processes of their own, each with
// its own display connection: what InitEngine makes, and EndProgram running
// the shut-down with the program's end hook once.
#include "images/context_2d.h"
#include "objects/object_table.h"
#include "packs/media_pack.h"
#include "platform/engine_settings.h"
#include "platform/error_log.h"
#include "platform/files.h"
#include "platform/frame.h"
#include "platform/gl_window.h"
#include "platform/program_end.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "viewer/engine_startup.h"
#include "viewer/file_channels.h"

#include <SDL.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Starts the engine for real in child processes and reads the outcome from what each child prints,
// its exit code and the ErrorLog.txt it leaves. A child is needed because the start changes state
// of the whole process, such as the current folder, and because EndProgram does not return to the
// test. Exit code 3 is kept for a start that failed, apart from the 0 and 1 of an ordinary end.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EngineProcess, StartMakesTheWindowAndTheSubsystems) {
    TestTempFolder temp;
    ChildResult r = RunInChild([] {
        if (!InitEngine(nullptr, 1, "SKERRY"))
            std::_Exit(3);
        SDL_Window* w = GlWindow();
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        // With a null buffer getcwd allocates the text itself, which is why it is freed below.
        char* cwd = getcwd(nullptr, 0);
        std::printf("title %s\nsize %d x %d\nfullscreen %d\n", SDL_GetWindowTitle(w), width, height,
                    (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) ? 1 : 0);
        std::printf("slots %d\n", ActiveRenderer ? ActiveRenderer->ObjectSlots.Count : -1);
        std::printf("2D context %d\n", Context2D ? 1 : 0);
        std::printf("font slot 0 image %d x %d\n", Context2D->SpriteTable[FontSpriteBase].Width,
                    Context2D->SpriteTable[FontSpriteBase].Height);
        // ExecutableFolder ends in a slash and getcwd gives none, so one is added before
        // comparing.
        std::printf("cwd is exe folder %d\n", std::string(cwd) + "/" == ExecutableFolder());
        std::printf("pack is exe %d\n",
                    MediaResolver && ExecutablePath() == MediaResolver->PackName && VideoResolver &&
                        ExecutablePath() == VideoResolver->PackName);
        std::printf("pointer shown %d\n", SDL_ShowCursor(SDL_QUERY));
        std::free(cwd);
        // Other test windows on the same display may take the focus; the
        // frame must not wait for it here.
        SetPauseOnFocusLoss(0);
        PresentFrame();
        double first = GetLastFrameDuration();
        // The first frame has no earlier one to be measured from. A positive value under 5000
        // shows that the clock was set at the start and not left at zero.
        std::printf("first frame measured from the start %d\n", first > 0 && first < 5000);
        // _Exit does not flush the standard streams, so without this the printed lines could be
        // lost. It also skips exit handlers, so the expected text has no "exit" line.
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "title SKERRY\nsize 800 x 480\nfullscreen 0\nslots 4096\n2D context 1\n"
                     "font slot 0 image 128 x 64\n"
                     "cwd is exe folder 1\npack is exe 1\npointer shown 0\n"
                     "first frame measured from the start 1\n");
    // The log is in the test's folder although the child's current folder ends up as the
    // executable's.
    EXPECT_EQ(ReadText(temp.File("ErrorLog.txt")), "Start new log...\n");
}

TEST(EngineProcess, EndRunsTheEndHookOnceBeforeTheReleaseAndExitsZero) {
    TestTempFolder temp;
    temp.Write("a.txt", "line\n");
    // Taken from temp as a path, because InitEngine moves the current folder to the executable's,
    // where plain "a.txt" would not name this file.
    std::string file = temp.File("a.txt");
    ChildResult r = RunInChild([&] {
        if (!InitEngine(nullptr, 1, "SKERRY"))
            std::_Exit(3);
        OpenChannelOnFile(2, file.c_str(), 1);
        // Runs before anything is released: window, renderer, 2D context and channel 2 must all
        // still be there.
        PlatformEndHook = [] {
            std::printf("hook: window %d renderer %d 2D %d channel open %d\n",
                        HasGlWindow() ? 1 : 0, ActiveRenderer ? 1 : 0, Context2D ? 1 : 0,
                        IsChannelOpen(2) ? 1 : 0);
            // Without a guard this call would enter the shut-down again and run the hook a second
            // time. "hook: back" shows that it returned.
            EndProgram(); // a second end during the first returns at once
            std::printf("hook: back\n");
        };
        // Runs after the shut-down, so it sees the released state: each of the four flags is 0,
        // including channel 2, which the child never closed itself.
        RegisterExitHandler([] {
            std::printf("at exit: window %d renderer %d 2D %d channel open %d\n",
                        HasGlWindow() ? 1 : 0, ActiveRenderer ? 1 : 0, Context2D ? 1 : 0,
                        IsChannelOpen(2) ? 1 : 0);
        });
        EndProgram();
    });
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Out, "hook: window 1 renderer 1 2D 1 channel open 1\nhook: back\nexit\n"
                     "at exit: window 0 renderer 0 2D 0 channel open 0\n");
}

TEST(EngineProcess, DebugSwitchWritesTheStatusRecord) {
    TestTempFolder temp;
    ChildResult r = RunInChild([] {
        // Set before InitEngine, so the switch is already on when the engine starts.
        EngineSettings.DebugSwitch = 1;
        if (!InitEngine(nullptr, 1, "SKERRY"))
            std::_Exit(3);
        // Code 9 ends the program with exit code 1 and, with the switch on, adds the record after
        // the log's first line.
        EndProgramOnError(9);
    });
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(ReadText(temp.File("ErrorLog.txt")),
              "Start new log...\nRun-time error record: code 9 (out of bounds), line 0, current "
              "line 0\n");
}

} // namespace
