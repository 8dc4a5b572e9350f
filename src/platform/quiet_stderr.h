// Runs a call with the standard error sent to /dev/null: for the probes of
// system libraries (sound servers, windowing drivers) that print their own
// complaints there, while the program's standard error carries its own
// lines only. The reasons the program needs come back through return values
// (SDL_GetError). Start-up is single threaded: nothing else writes meanwhile.
#pragma once
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

template <typename F> auto WithStandardErrorQuiet(F fn) {
    std::fflush(stderr);
    int saved = dup(2);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool redirected = saved >= 0 && null >= 0 && dup2(null, 2) >= 0;
    auto result = fn();
    std::fflush(stderr);
    if (redirected)
        dup2(saved, 2);
    if (null >= 0)
        close(null);
    if (saved >= 0)
        close(saved);
    return result;
}
