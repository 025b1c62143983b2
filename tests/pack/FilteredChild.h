#pragma once

// A child process whose kernel kills it, refuses a call or stops it at a system call
// the test chooses (a seccomp filter of its own). Unlike a preloaded library or a
// debugger, it needs neither ptrace rights nor care under the sanitizers, and what
// the filter does cannot be missed: the call never runs.

#include <QString>

#include <functional>
#include <sys/types.h>
#include <vector>

namespace fixtures {

struct SyscallRule
{
    // Where `argument` is tested, its low 32 bits must equal `value`, be at least
    // `value`, or have every bit of `value`.
    enum class Test { None, Equal, AtLeast, HasBits };

    long number;
    unsigned action; // SECCOMP_RET_KILL_PROCESS, SECCOMP_RET_TRAP or SECCOMP_RET_ERRNO | errno
    Test test = Test::None;
    unsigned argument = 0;
    unsigned value = 0;
};

struct ChildEnd
{
    int status = 0; // as waitpid gives it
    QString thrown; // the message of the RuntimeError that ended `work`, if one did
    QString describe() const;
};

// Exit codes of a child that ended on its own.
constexpr int ChildWorkThrew = 120;
constexpr int ChildFilterRefused = 121;

// Runs `work` in a forked child whose system calls meet `rules` (the first that
// matches acts) from then on, and waits for its end. A call that a rule of
// SECCOMP_RET_TRAP meets stops the child where it stands instead: its id is then
// given in `stopped` (0 otherwise), and the caller ends it.
ChildEnd RunFilteredChild(const std::vector<SyscallRule> &rules, const std::function<void()> &work,
                          pid_t *stopped = nullptr);

} // namespace fixtures
