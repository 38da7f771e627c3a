// Permission bits do not stop root, and CI runs the tests as root. A test of an unwritable place runs
// its body here as the unprivileged user "nobody" instead: in a child process that drops root's
// rights first, whose gtest failures are printed there and fail the test here.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace unprivileged {

constexpr uid_t kNobody = 65534;

// Runs body as this user, or as "nobody" when this user is root. False when root could not drop
// its rights (the caller skips).
inline bool Run(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return true;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(77);
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as an unprivileged user failed (its messages are above), status " << status;
    return true;
}

} // namespace unprivileged
