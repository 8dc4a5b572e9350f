// Runs a piece of a test in a forked child and collects what it wrote to the
// standard output and error and how it ended, for the paths that end the
// process (EndProgram).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ChildResult {
    int ExitCode = -1; // -1 when the child did not exit normally
    std::string Out;
    std::string Err;
};

inline std::string ReadAllFromFd(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

// Runs body in a child; a body that returns ends the child with code 77. A
// child that hangs is stopped by an alarm after a minute and reads as not
// exited (-1), so a hang fails the test instead of stalling the suite.
inline ChildResult RunInChild(const std::function<void()>& body) {
    ChildResult result;
    std::fflush(stdout);
    std::fflush(stderr);
    char outName[] = "/tmp/skerry_child_outXXXXXX";
    char errName[] = "/tmp/skerry_child_errXXXXXX";
    int outFd = mkstemp(outName);
    int errFd = mkstemp(errName);
    if (outFd < 0 || errFd < 0)
        return result;
    unlink(outName);
    unlink(errName);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        alarm(60);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(77);
    }
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);
    if (pid > 0 && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    result.Out = ReadAllFromFd(outFd);
    result.Err = ReadAllFromFd(errFd);
    close(outFd);
    close(errFd);
    return result;
}
