/*
 * Writes go through prepareWrite, which grows the bytes, then commitWrite, which moves the
 * position and cuts the excess.
 */
#include "MemoryStream.h"

#include <algorithm>

QByteArray MemoryStream::takeBytes()
{
    m_position = 0;
    return std::exchange(m_bytes, {});
}

char *MemoryStream::prepareWrite(qsizetype length)
{
    m_sizeBeforeWrite = m_bytes.size();
    const qsizetype needed = m_position + length;
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::max(needed, m_bytes.capacity() * 2));
    if (needed > m_bytes.size())
        m_bytes.resize(needed);
    return m_bytes.data() + m_position;
}

void MemoryStream::commitWrite(qsizetype written)
{
    // With 10 bytes and position 8, preparing 5 gives 13; committing 1 leaves position 9 and 10
    // bytes.
    m_position += written;
    // prepareWrite may have grown the stream further than was written.
    m_bytes.truncate(std::max(m_position, m_sizeBeforeWrite));
}
