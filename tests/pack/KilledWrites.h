#pragma once

// The seccomp rules of a child that writes a file the safe way (a file without a name,
// forced to the disk, named, renamed over the target): where it is killed, and a folder
// that offers no unnamed files.

#include "FilteredChild.h"

#include <QFile>
#include <QMetaType>
#include <QString>

#include <fcntl.h>
#include <initializer_list>
#include <linux/seccomp.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

// The system call at which the child is killed.
enum class Kill { AtWrite, AtSync, AtLink, AtRename };
Q_DECLARE_METATYPE(Kill)

namespace fixtures {

inline std::vector<SyscallRule> rulesOf(std::initializer_list<long> numbers, unsigned action)
{
    std::vector<SyscallRule> rules;
    for (const long number : numbers)
        rules.push_back({number, action});
    return rules;
}

inline std::vector<SyscallRule> rulesOf(Kill kill, unsigned action = SECCOMP_RET_KILL_PROCESS)
{
    switch (kill) {
    case Kill::AtWrite:
        // The test's own output goes to descriptors 1 and 2; the written file is above.
        return {{SYS_write, action, SyscallRule::Test::AtLeast, 0, 3}};
    case Kill::AtSync:
        return rulesOf({SYS_fsync, SYS_fdatasync}, action);
    case Kill::AtLink:
        return rulesOf(
            {
#ifdef SYS_link
                SYS_link,
#endif
                SYS_linkat},
            action);
    case Kill::AtRename:
        return rulesOf(
            {
#ifdef SYS_rename
                SYS_rename,
#endif
#ifdef SYS_renameat
                SYS_renameat,
#endif
                SYS_renameat2},
            action);
    }
    return {};
}

// As a file system without O_TMPFILE answers.
inline std::vector<SyscallRule> NoUnnamedFileRules()
{
    const unsigned unnamed = O_TMPFILE & ~O_DIRECTORY;
    const unsigned refused = SECCOMP_RET_ERRNO | EOPNOTSUPP;
    return {
#ifdef SYS_open
        {SYS_open, refused, SyscallRule::Test::HasBits, 1, unnamed},
#endif
        {SYS_openat, refused, SyscallRule::Test::HasBits, 2, unnamed}};
}

inline std::vector<SyscallRule> operator+(std::vector<SyscallRule> rules, const std::vector<SyscallRule> &more)
{
    rules.insert(rules.end(), more.begin(), more.end());
    return rules;
}

inline bool offersUnnamedFiles(const QString &directory)
{
    const int fd = ::open(QFile::encodeName(directory).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    return fd >= 0 && ::close(fd) == 0;
}

} // namespace fixtures
