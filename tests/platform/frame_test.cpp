// Input translation from hand-built SDL events, the end requests, the mouse
// clamp, frame timing guards and PresentFrame's end and pacing with SDL's
// event queue alone (no window).
#include "platform/engine_settings.h"
#include "platform/frame.h"
#include "platform/program_end.h"
#include "support/child_process.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The event is zeroed first, so the fields that no test sets have a known value. The same holds
// for the other event builders below.
SDL_Event Key(uint32_t type, SDL_Keycode sym, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Window(uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event Button(uint32_t type, uint8_t button, int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The events are applied in order and the end request is read once after the last, so a case can
// describe a press followed by a release.
struct EndCase {
    const char* name;
    std::vector<SDL_Event> events;
    bool escapeEnds;
    FrameEnd expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages. Without it
// the struct would be printed as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EndRequest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndRequest, FromEvents) {
    InputState s;
    // The events go straight into the state, without SDL's queue, so this needs no SDL
    // initialisation.
    for (const SDL_Event& e : GetParam().events)
        ApplyInputEvent(s, e);
    EXPECT_EQ(FrameEndRequest(s, GetParam().escapeEnds), GetParam().expected);
}

// Escape counts only when asked for, while Alt+F4 with either Alt key and a closed window count
// regardless. In FocusLossForgetsEscape no key-up follows, because a window without focus does not
// receive it; losing focus must therefore clear the key, or Escape would seem held.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndRequest,
    ::testing::Values(
        EndCase{"EscapeWhenAsked", {Key(SDL_KEYDOWN, SDLK_ESCAPE)}, true, FrameEnd::Escape},
        EndCase{"EscapeIgnoredByDefault", {Key(SDL_KEYDOWN, SDLK_ESCAPE)}, false, FrameEnd::None},
        EndCase{"EscapeReleased",
                {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE)},
                true,
                FrameEnd::None},
        EndCase{"AltF4", {Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT)}, false, FrameEnd::AltF4},
        EndCase{"RightAltF4", {Key(SDL_KEYDOWN, SDLK_F4, KMOD_RALT)}, false, FrameEnd::AltF4},
        EndCase{"F4Alone", {Key(SDL_KEYDOWN, SDLK_F4)}, true, FrameEnd::None},
        EndCase{"CtrlF4", {Key(SDL_KEYDOWN, SDLK_F4, KMOD_LCTRL)}, true, FrameEnd::None},
        EndCase{"WindowClosed", {Window(SDL_WINDOWEVENT_CLOSE)}, false, FrameEnd::WindowClosed},
        EndCase{"Quit", {SDL_Event{SDL_QUIT}}, false, FrameEnd::WindowClosed},
        EndCase{"FocusLossForgetsEscape",
                {Key(SDL_KEYDOWN, SDLK_ESCAPE), Window(SDL_WINDOWEVENT_FOCUS_LOST)},
                true,
                FrameEnd::None},
        EndCase{"OtherKey", {Key(SDL_KEYDOWN, SDLK_a, KMOD_LALT)}, true, FrameEnd::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mouse, ButtonsAndClampedPosition) {
    InputState s;
    ApplyInputEvent(s, Motion(100, 50));
    EXPECT_EQ(ReadMouseState(s, 800, 480).X, 100);
    ApplyInputEvent(s, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 120, 60));
    MouseReading m = ReadMouseState(s, 800, 480);
    EXPECT_EQ(m.X, 120);
    EXPECT_EQ(m.Y, 60);
    EXPECT_EQ(m.Left, 1);
    EXPECT_EQ(m.Right, 0);
    // The point (900, -7) lies outside the 800 by 480 area and is pulled to (800, 0). The upper
    // limits are inclusive: X may be 800, not just 799.
    ApplyInputEvent(s, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 900, -7));
    m = ReadMouseState(s, 800, 480);
    EXPECT_EQ(m.X, 800);
    EXPECT_EQ(m.Y, 0);
    EXPECT_EQ(m.Right, 1);
    // A release carries a position as well, so Y moves to 999 and is clamped to 480. Only the
    // named button changes; the right one stays down.
    ApplyInputEvent(s, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 999));
    m = ReadMouseState(s, 800, 480);
    EXPECT_EQ(m.Left, 0);
    EXPECT_EQ(m.Right, 1);
    EXPECT_EQ(m.Y, 480);
    ApplyInputEvent(s, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10));
    EXPECT_EQ(ReadMouseState(s, 800, 480).Left, 0);
}

TEST(FrameTiming, DurationIsGuarded) {
    EXPECT_EQ(FrameDurationMs(1000, 1000, 1000000), 1.0) << "a counter that stood still";
    EXPECT_EQ(FrameDurationMs(2000, 1000, 1000000), 1.0) << "a counter that ran back";
    // The arguments are the earlier count, the later count and the ticks per second: 16000 ticks
    // at 1000000 a second are 16 ms.
    EXPECT_EQ(FrameDurationMs(0, 16000, 1000000), 16.0);
    // A huge difference is capped at 60000 ms. At this frequency the uncapped result would be
    // about 1.8e16 ms.
    EXPECT_EQ(FrameDurationMs(0, UINT64_MAX, 1000000), 60000.0);
    // A frequency of zero gives the same 1 ms as a stopped counter, instead of a division by zero.
    EXPECT_EQ(FrameDurationMs(0, 5, 0), 1.0);
    // A limit of zero or less gives a period of 2 ms. A positive limit gives 1000 divided by it:
    // 50 gives 20 ms, and 5555 gives about 0.18 ms.
    EXPECT_EQ(FramePeriodMs(-1), 2.0);
    EXPECT_EQ(FramePeriodMs(0), 2.0);
    EXPECT_EQ(FramePeriodMs(50), 20.0);
    EXPECT_NEAR(FramePeriodMs(5555), 0.18, 0.0001);
}

class PresentFrameEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Frame state and SDL's event queue outlive a single test, so both are cleared here;
        // otherwise a leftover event or deadline would leak into the next one.
        ResetFrameState();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        ResetFrameState();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Takes the event by value so that a temporary can be passed, although SDL_PushEvent wants a
    // pointer. SDL copies the event into its queue, so the local may go away.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
};

struct PresentEndCase {
    const char* name;
    SDL_Event event;
    bool escapeEnds;
    int exitCode; // 77: PresentFrame returned
};

void PrintTo(const PresentEndCase& c, std::ostream* os) {
    *os << c.name;
}

class PresentFrameEnds : public ::testing::TestWithParam<PresentEndCase> {};

TEST_P(PresentFrameEnds, ThroughEndProgram) {
    const PresentEndCase& c = GetParam();
    // PresentFrame may end the whole process, so each case runs in a child. Ending there gives
    // code 0 and the output "exit"; if PresentFrame returns, the code is 77 and there is no
    // output.
    ChildResult r = RunInChild([&] {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        SetEscapeEndsProgram(c.escapeEnds ? 1.0 : 0.0);
        // SDL_PushEvent takes a pointer to a non-const event, and the case is const, hence the
        // copy.
        SDL_Event e = c.event;
        SDL_PushEvent(&e);
        PresentFrame();
    });
    EXPECT_EQ(r.ExitCode, c.exitCode);
    EXPECT_EQ(r.Out, c.exitCode == 0 ? "exit\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresentFrameEnds,
    ::testing::Values(PresentEndCase{"Escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), true, 0},
                      PresentEndCase{"EscapeNotAsked", Key(SDL_KEYDOWN, SDLK_ESCAPE), false, 77},
                      PresentEndCase{"AltF4", Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), false, 0},
                      PresentEndCase{"Close", Window(SDL_WINDOWEVENT_CLOSE), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresentFrameEvents, KeepsTheFrameDeadlineAndMeasuresTheFrame) {
    StartFrameClock();
    SetFrameRateLimit(50); // 20 ms a frame
    // This first frame sets the deadline that the second is held to; only the second is timed. A
    // little of the 20 ms has passed before start is taken, so the bounds are slightly lower. The
    // upper bound is loose enough for a busy machine.
    PresentFrame();
    auto start = std::chrono::steady_clock::now();
    PresentFrame();
    double waited =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 18.0);
    EXPECT_GE(GetLastFrameDuration(), 19.0);
    EXPECT_LT(GetLastFrameDuration(), 1000.0);
}

TEST_F(PresentFrameEvents, FirstFrameDurationIsPositive) {
    StartFrameClock();
    // No frame has been presented yet, and the duration is already 1 rather than 0, so code that
    // divides by it works from the start.
    EXPECT_EQ(GetLastFrameDuration(), 1.0);
}

TEST_F(PresentFrameEvents, MouseReadsWhatTheFramePolled) {
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200));
    PresentFrame();
    int32_t x, y, left, right;
    ReadMouseInput(x, y, left, right);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
}

TEST_F(PresentFrameEvents, PausesWhileFocusIsLostOnlyWhenAsked) {
    for (bool pause : {false, true}) {
        SetPauseOnFocusLoss(pause ? 1 : 0);
        Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
        // Measured from before the thread starts, so the focus comes back at
        // least 150 ms after start however late this thread runs on.
        auto start = std::chrono::steady_clock::now();
        // The focus must come back from another thread, because PresentFrame holds this one while
        // it pauses. A paused frame thus takes at least 150 ms, and the limit of 100 separates it
        // from one that does not pause.
        std::thread regain([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            SDL_Event e = Window(SDL_WINDOWEVENT_FOCUS_GAINED);
            SDL_PushEvent(&e);
        });
        PresentFrame();
        double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // Joining ensures that the focus event is queued before the PresentFrame below polls for
        // it. A std::thread destroyed while still joinable would also terminate the program.
        regain.join();
        if (pause)
            EXPECT_GE(took, 100.0);
        else
            EXPECT_LT(took, 100.0);
        PresentFrame(); // takes the focus event if it came after
        EXPECT_TRUE(FrameInput().HasFocus);
    }
}

TEST(ExitHandlers, RunLastRegisteredFirst) {
    ChildResult r = RunInChild([] {
        RegisterExitHandler([] { std::fputs("first\n", stdout); });
        RegisterExitHandler([] { std::fputs("second\n", stdout); });
        GetProjectName() = "SKERRY";
        // std::exit runs the registered handlers and then flushes stdout, so their text reaches
        // the captured output.
        std::exit(0);
    });
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, "second\nfirst\n");
}

TEST(ProjectName, MadeOnceAndKept) {
    EngineString& name = GetProjectName();
    name = "SKERRY";
    // The same address on a second call means there is one object, so a caller may keep the
    // reference.
    EXPECT_EQ(&GetProjectName(), &name);
    EXPECT_STREQ(GetProjectName().c_str(), "SKERRY");
}

} // namespace
