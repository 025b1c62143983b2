/*
 * Runs a piece of work in a forked child under a seccomp filter built from system call rules, and
 * tells the caller how the child ended. The parent compiles the rules to BPF before the fork; the
 * child installs the filter, does the work and reports over a pipe whose first byte gives the kind
 * of report. The parent reads that pipe to its end before it reaps the child, unless the child
 * reports a trapped call and the caller asked to have it left standing.
 */
#include "FilteredChild.h"

#include "RuntimeErrors.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace fixtures {
namespace {

// What the child tells the test through its pipe: that it stands at a trapped call, or
// the message of what its work threw.
constexpr char StoppedReport = 'S';
constexpr char ThrownReport = 'T';

// Set before the fork, so the child inherits it; a signal handler takes no argument through which
// it could get the descriptor.
int g_reportFd = -1;

// Never returns, so the work can't go on past the trapped call. The loop is needed because pause
// returns after any other handled signal.
void standStill(int)
{
    const char report = StoppedReport;
    [[maybe_unused]] const ssize_t written = ::write(g_reportFd, &report, 1);
    for (;;)
        ::pause();
}

sock_filter statement(__u16 code, __u32 k)
{
    return sock_filter{code, 0, 0, k};
}

// Both offsets count instructions skipped after this one: 0 goes on to the next.
sock_filter jump(__u16 code, __u32 k, __u8 whenTrue, __u8 whenFalse)
{
    return sock_filter{code, whenTrue, whenFalse, k};
}

__u32 lowHalfOfArgument(unsigned argument)
{
    // Arguments are 64 bits wide but BPF loads 32. Argument 1 lies at 16 + 8 = 24, and its low
    // half at 24 or, on big-endian machines, 28.
    const auto offset = static_cast<__u32>(offsetof(seccomp_data, args) + argument * sizeof(__u64));
    return offset + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
}

__u16 comparison(SyscallRule::Test test)
{
    switch (test) {
    case SyscallRule::Test::AtLeast:
        return BPF_JGE;
    // One shared bit is enough: the value 6 matches an argument of 2.
    case SyscallRule::Test::HasBits:
        return BPF_JSET;
    default:
        return BPF_JEQ;
    }
}

// The first matching rule decides, so order matters; a call that no rule matches is allowed.
std::vector<sock_filter> filterOf(const std::vector<SyscallRule> &rules)
{
    std::vector<sock_filter> program;
    for (const SyscallRule &rule : rules) {
        const bool tested = rule.test != SyscallRule::Test::None;
        program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
        // A different number skips the rest of the rule: load, comparison and return when tested,
        // else just the return.
        program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(rule.number), 0, tested ? 3 : 1));
        if (tested) {
            program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, lowHalfOfArgument(rule.argument)));
            program.push_back(jump(BPF_JMP | comparison(rule.test) | BPF_K, rule.value, 0, 1));
        }
        program.push_back(statement(BPF_RET | BPF_K, rule.action));
    }
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return program;
}

void writeReport(const QByteArray &report)
{
    // A pipe may take only part of a long message, so each turn sends what is left.
    for (qsizetype done = 0; done < report.size();) {
        const ssize_t written =
            ::write(g_reportFd, report.constData() + done, static_cast<size_t>(report.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

[[noreturn]] void runChild(std::vector<sock_filter> program, const std::function<void()> &work)
{
    struct sigaction stand
    {
    };
    stand.sa_handler = standStill;
    ::sigaction(SIGSYS, &stand, nullptr);
    // A killed child leaves no core file, whatever the system does with them.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Without no_new_privs the kernel refuses a filter from an unprivileged process. The filter
    // goes in last, so the rules don't touch the setup above.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
        || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter, 0, 0) != 0)
        ::_exit(ChildFilterRefused);
    try {
        work();
    } catch (const RuntimeError &error) {
        writeReport(ThrownReport + error.message().toUtf8());
        ::_exit(ChildWorkThrew);
    }
    // _exit: the test process's buffers and exit handlers are the parent's alone.
    ::_exit(0);
}

} // namespace

QString ChildEnd::describe() const
{
    if (WIFSIGNALED(status))
        return u"the child was killed by signal %1"_s.arg(WTERMSIG(status));
    switch (WEXITSTATUS(status)) {
    case 0:
        return u"the child did its work to the end"_s;
    case ChildWorkThrew:
        return u"the child's work threw \"%1\""_s.arg(thrown);
    case ChildFilterRefused:
        return u"the kernel refused the child's system call filter"_s;
    default:
        return u"the child exited with %1"_s.arg(WEXITSTATUS(status));
    }
}

ChildEnd RunFilteredChild(const std::vector<SyscallRule> &rules, const std::function<void()> &work, pid_t *stopped)
{
    if (stopped != nullptr)
        *stopped = 0;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        qFatal("cannot make the pipe of a child");
    g_reportFd = report[1];
    // The child's reports pass whatever the rules say of writing.
    std::vector<SyscallRule> allRules{
        {SYS_write, SECCOMP_RET_ALLOW, SyscallRule::Test::Equal, 0, static_cast<unsigned>(report[1])}};
    // A write to another descriptor fails the first rule's test and falls through to the caller's
    // rules.
    allRules.insert(allRules.end(), rules.begin(), rules.end());
    std::vector<sock_filter> program = filterOf(allRules);

    const pid_t pid = ::fork();
    if (pid < 0)
        qFatal("cannot start a child");
    if (pid == 0) {
        ::close(report[0]);
        runChild(std::move(program), work);
    }
    ::close(report[1]);
    QByteArray reported;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(report[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        reported.append(buffer, count);
        // The child is neither killed nor reaped here: that passes to the caller with the pid, and
        // the returned end holds no result.
        if (stopped != nullptr && reported.startsWith(StoppedReport)) {
            ::close(report[0]);
            *stopped = pid;
            return {};
        }
    }
    ::close(report[0]);
    ChildEnd end;
    // Waiting only after the pipe is drained keeps a child with a long message from blocking on a
    // full pipe.
    while (::waitpid(pid, &end.status, 0) < 0 && errno == EINTR) {
    }
    if (reported.startsWith(ThrownReport))
        end.thrown = QString::fromUtf8(reported.sliced(1));
    return end;
}

} // namespace fixtures
