/*
 * Closes descriptors and writes whole byte ranges through system calls, reporting failure by false
 * and errno.
 */
#include "FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool Descriptor::close()
{
    // The number is given up first, so the destructor cannot close it again.
    return ::close(release()) == 0;
}

bool WriteAllBytes(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype size = bytes.size();
    while (size > 0) {
        // A write may take fewer bytes than asked; the loop continues after them.
        const ssize_t written = ::write(fd, data, static_cast<size_t>(std::min<qsizetype>(size, 1 << 30)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing would be tried for ever.
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
