#pragma once

#include <QByteArrayView>

#include <utility>

// A file descriptor that is closed however the function that holds it ends.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    // Closes it now, so that a late write error of the file system is seen.
    bool close();

private:
    int m_fd;
};

// Writes every byte at the descriptor's position, without a buffer, seeing every
// error: false when a write fails, with errno telling why.
bool WriteAllBytes(int fd, QByteArrayView bytes);
