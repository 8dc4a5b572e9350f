// A hidden 800 x 480 window with a GL compatibility context for GL tests,
// opened once per test process and kept until it ends. Tests that need it
// call RequireGlContext() and fail with the reason when no display
// can be opened (scripts/test.sh always provides one).
#pragma once

#include "platform/gl_window.h"

#include <gtest/gtest.h>

inline bool OpenTestGlContext() {
    static bool opened = [] {
        GlWindowSettings settings;
        settings.Title = "SKERRY test";
        settings.Visible = false;
        return CreateGlWindow(settings);
    }();
    return opened;
}

#define RequireGlContext()                                                                         \
    do {                                                                                           \
        if (!OpenTestGlContext())                                                                  \
            GTEST_FAIL() << "no GL context: " << GlWindowError();                                  \
    } while (0)
